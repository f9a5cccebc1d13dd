/*
 * Holds the French text for the book pages as three fixed lists of topics: a preface, an
 * introduction to the script and a grammar. Each function builds its list on the first call, keeps
 * it for the rest of the program and hands out a read-only view of it. The functions share no
 * state and may be called in any order. The text carries no layout: a topic is a title and a run
 * of sentences, and joining, wrapping and choosing among them is left to the caller.
 */
#include "prose.h"

// Returns seven topics about the making of the book, with four or five sentences each, 32 in all.
// The view holds a pointer and a length, so passing it around copies no text, and the const
// element type keeps callers from changing the shared list. Take the number of topics from the
// view rather than writing 7 elsewhere, since the other two lists have a different length. The
// order here is the order a caller sees when it walks the view from the front.
std::span<const Topic> prefaceTopics()
{
    // A function-local static is built when control first reaches it, and the language makes that
    // safe when several threads arrive together. Long sentences are split over source lines as
    // adjacent literals, which the compiler joins with nothing in between, so the blank before the
    // closing quote is part of the text: without it "sa vie " and "entière" would print as one
    // word. The comma is what ends a sentence. Leaving one out still compiles, but silently fuses
    // two sentences into a single entry and shortens the topic by one.
    static const std::vector<Topic> topics{
        {"Du manuscrit",
         {"Le volume que nous présentons au public est l’œuvre d’un homme qui consacra sa vie "
          "entière à l’étude des monuments de l’ancienne Égypte.",
          "L’auteur n’a pu voir l’impression de son travail; la mort l’a surpris au moment où il "
          "mettait la dernière main aux feuilles que l’on va lire.",
          "Nous avons trouvé le manuscrit dans l’état où il l’avait laissé, couvert de ratures, "
          "de renvois et de notes marginales d’une écriture souvent difficile.",
          "Chaque page témoigne d’une patience que rien ne rebutait, et d’un scrupule qui le "
          "portait à recommencer dix fois la même démonstration.",
          "Les cahiers, au nombre de quarante-deux, étaient cousus en liasses et numérotés de sa "
          "main."}},
        {"De la tâche de l’éditeur",
         {"Notre tâche s’est bornée à mettre en ordre ces matériaux, sans rien ajouter qui fût de "
          "notre propre invention.",
          "Lorsque deux rédactions d’un même passage se présentaient, nous avons suivi la plus "
          "récente, en indiquant l’autre par une note.",
          "Nous avons conservé jusqu’aux tours de phrase de l’auteur, même lorsqu’ils paraissaient "
          "vieillis ou trop concis.",
          "Les lacunes, heureusement rares, sont signalées au lecteur par des crochets.",
          "Il eût été facile de polir le style; nous avons préféré laisser à l’ouvrage la "
          "physionomie d’un travail sorti tout entier d’une même main."}},
        {"Des caractères",
         {"La gravure des signes hiéroglyphiques a demandé plus de trois années de soins.",
          "Chaque caractère a été dessiné d’après les empreintes et les calques rapportés "
          "d’Égypte, puis réduit à la mesure de la ligne typographique.",
          "Le fondeur a su donner à ces figures une netteté qui permet de les distinguer sans "
          "peine, même dans les plus petits corps.",
          "On a disposé les signes de manière qu’ils se lisent dans le même sens que le texte "
          "français qui les accompagne.",
          "Quelques figures ont dû être tracées à la main et reportées sur bois, faute de "
          "poinçons assez nombreux."}},
        {"Des secours reçus",
         {"Nous devons une reconnaissance particulière aux personnes qui ont bien voulu nous "
          "ouvrir leurs collections et leurs bibliothèques.",
          "Plusieurs savants ont relu les épreuves avec un zèle dont nous ne saurions trop les "
          "remercier.",
          "Sans leur concours, bien des erreurs seraient restées dans ces pages.",
          "Qu’il nous soit permis de rappeler aussi le dévouement des ouvriers de l’imprimerie, "
          "qui ont composé avec une exactitude rare un texte hérissé de difficultés."}},
        {"Du plan de l’ouvrage",
         {"L’ouvrage se divise en deux parties inégales.",
          "La première expose la nature et le mécanisme de l’écriture sacrée; la seconde traite "
          "des formes de la langue, des noms, des pronoms et du verbe.",
          "Une introduction, que l’auteur regardait comme la clef de tout le livre, en précède "
          "l’exposition.",
          "On y trouvera l’histoire de ses recherches et les principes qui l’ont guidé dans le "
          "déchiffrement des textes.",
          "Le lecteur qui voudra suivre l’ordre des chapitres passera ainsi, par degrés, du signe "
          "isolé au mot, et du mot à la phrase entière."}},
        {"Des études de l’auteur",
         {"Dès sa jeunesse, l’auteur avait appris l’hébreu, l’arabe et le copte, persuadé que "
          "l’on ne comprendrait jamais les monuments sans connaître les langues de l’Orient.",
          "Il passait ses journées dans les cabinets d’antiques, un crayon à la main, relevant "
          "les inscriptions des stèles et des cercueils.",
          "Ses carnets de voyage renferment plusieurs milliers de copies, dont la plupart n’ont "
          "jamais été publiées.",
          "Ce long commerce avec les textes explique la sûreté de ses lectures et la prudence de "
          "ses conclusions."}},
        {"Des planches",
         {"Les planches placées en tête du volume reproduisent des monuments que l’auteur avait "
          "étudiés de près.",
          "Il en avait lui-même préparé les dessins, que nous avons fait graver sans y rien changer.",
          "La stèle du frontispice est tirée d’un estampage qu’il conservait parmi ses papiers.",
          "Le lecteur y trouvera, réunis sur une même pierre, la plupart des signes dont il est "
          "parlé dans les premiers chapitres."}},
    };
    // The vector converts to a span over its own elements. That is sound because the vector is
    // static and const: it outlives the call and does not reallocate, so the view, the titles and
    // the sentence pointers stay valid until static objects are destroyed at exit. With a plain
    // local vector the same line would return a dangling view. The texts themselves are string
    // literals and last as long as the program, so a sentence pointer may be kept even after a
    // copied Topic is gone.
    return topics;
}

// Returns eleven topics on the script itself, 56 sentences in all; the topic on the nature of the
// signs has six sentences and the others five. Several statements describe what signs.cpp draws,
// so the two should be changed together. The mouth is said to be worth r, the water n, the owl m,
// the loaf t and the basket k, which are the readings in signTable. The cartouche is described as
// an oval closed by a bar, which is how drawCartouche builds it.
std::span<const Topic> introductionTopics()
{
    // Sentences within a topic lean on the ones before them. "La première" and "La troisième"
    // count through the three scripts named in the opening sentence, and "Elle ne se prononce pas"
    // needs the mute figure introduced just before it. A caller that shortens a topic keeps good
    // sense by taking sentences from the front, while shuffling them or starting in the middle
    // leaves pronouns with nothing to point at. For the same reason a new sentence belongs where
    // its references still resolve, not simply at the end of the list.
    static const std::vector<Topic> topics{
        {"Des trois écritures",
         {"Les anciens Égyptiens ont fait usage de trois sortes d’écritures, que les Grecs ont "
          "désignées par les noms d’hiéroglyphique, d’hiératique et de démotique.",
          "La première, réservée aux monuments, reproduit avec soin la figure des objets; la "
          "seconde, tracée au calame sur le papyrus, n’en est qu’une forme abrégée.",
          "La troisième, plus cursive encore, servait aux actes de la vie civile et aux contrats.",
          "Ces trois écritures ne sont point trois systèmes différents, mais trois degrés d’un "
          "même système.",
          "Un même texte peut passer de l’une à l’autre sans rien perdre de son sens, comme un mot "
          "français s’écrit en lettres capitales ou en écriture courante."}},
        {"De la nature des signes",
         {"Les signes de l’écriture sacrée se partagent en trois classes.",
          "Les uns représentent l’objet même dont ils offrent l’image: un œil signifie l’œil, un "
          "soleil signifie le soleil ou le jour.",
          "D’autres expriment une idée par une image qui s’y rattache, comme le sceptre pour la "
          "puissance, ou la plume pour la justice.",
          "Les derniers enfin, et ce sont les plus nombreux, n’ont qu’une valeur de son et "
          "peignent les articulations de la langue parlée.",
          "C’est la découverte de cette troisième classe qui a ouvert la voie à la lecture des "
          "textes.",
          "Il ne faut donc pas chercher sous chaque figure un sens caché, comme l’ont fait les "
          "interprètes des siècles passés."}},
        {"Du sens de l’écriture",
         {"Les hiéroglyphes s’écrivent indifféremment de droite à gauche, de gauche à droite, ou "
          "en colonnes verticales.",
          "Le sens de la lecture se reconnaît à l’orientation des figures d’hommes et d’animaux: "
          "elles regardent toujours le commencement de la ligne.",
          "Sur les portes des temples, deux inscriptions symétriques se font souvent face, l’une "
          "tournée vers la droite, l’autre vers la gauche.",
          "Le graveur recherchait avant tout l’harmonie de la surface, et disposait les signes en "
          "groupes réguliers.",
          "Deux signes bas se placent l’un au-dessus de l’autre; un signe haut occupe seul toute "
          "la hauteur de la ligne."}},
        {"Des signes phonétiques",
         {"Le nombre des signes phonétiques simples est moins grand qu’on ne l’a cru d’abord.",
          "Une vingtaine de caractères suffisent à rendre toutes les articulations de la langue; "
          "les autres n’en sont que des variantes.",
          "La bouche vaut r, l’eau vaut n, la chouette m, le pain t, la corbeille k.",
          "Les voyelles ne sont que rarement écrites; le lecteur les restituait d’après l’usage, "
          "comme on le fait encore dans les écritures de l’Orient.",
          "Le même son peut être rendu par plusieurs signes, au choix du scribe et selon la place "
          "dont il dispose."}},
        {"Des déterminatifs",
         {"Après les signes de son, le scribe place souvent une figure muette, que nous nommons "
          "déterminatif.",
          "Elle ne se prononce pas, mais indique à quelle classe d’idées appartient le mot qui "
          "précède.",
          "Un homme assis suit les noms de personnes, des jambes les verbes de mouvement, un "
          "rouleau de papyrus les idées abstraites.",
          "Ces signes lèvent l’incertitude que laisserait l’absence des voyelles, et distinguent "
          "des mots qui s’écriraient autrement de la même manière.",
          "On ne saurait trop recommander au lecteur de s’exercer à les reconnaître dès le début "
          "de ses études."}},
        {"Des cartouches",
         {"Les noms des rois sont enfermés dans un contour ovale, terminé par une barre, que l’on "
          "nomme cartouche.",
          "C’est en comparant les noms ainsi isolés que les premiers déchiffreurs ont pu fixer la "
          "valeur de plusieurs lettres.",
          "Chaque souverain portait plusieurs noms, dont deux seulement sont ordinairement placés "
          "dans des cartouches.",
          "Le premier est un nom de règne, pris à l’avènement; le second est le nom propre, reçu à "
          "la naissance.",
          "Les titres qui précèdent les cartouches se répètent d’un règne à l’autre et fournissent "
          "d’excellents exercices de lecture."}},
        {"De l’écriture hiératique",
         {"L’écriture hiératique est celle des prêtres et des scribes de profession.",
          "Elle se trace de droite à gauche, en lignes horizontales, avec un calame trempé dans une "
          "encre noire ou rouge.",
          "Les figures y sont réduites à quelques traits, dans lesquels on reconnaît encore, avec "
          "un peu d’habitude, l’image primitive.",
          "Les titres et les premiers mots des chapitres sont écrits à l’encre rouge, d’où est venu "
          "l’usage de nos rubriques.",
          "Presque tous les papyrus funéraires et les textes littéraires nous sont parvenus sous "
          "cette forme."}},
        {"Des matières qui reçoivent l’écriture",
         {"Les Égyptiens écrivaient sur la pierre, le bois, la toile, le cuir et surtout sur le "
          "papyrus.",
          "Cette dernière matière se préparait avec la tige d’un roseau qui croissait dans les "
          "marais du Delta.",
          "On la coupait en lames minces, que l’on disposait en deux couches croisées, puis que "
          "l’on pressait et polissait.",
          "Les feuilles, collées bout à bout, formaient des rouleaux dont quelques-uns atteignent "
          "une longueur considérable.",
          "Les éclats de calcaire et les tessons de poterie servaient aux brouillons et aux "
          "exercices des écoliers."}},
        {"Des anciens interprètes",
         {"Pendant de longs siècles, on a regardé les hiéroglyphes comme une écriture purement "
          "symbolique.",
          "Les auteurs de l’Antiquité n’en connaissaient guère que le sens mystique attribué à "
          "quelques figures.",
          "Les savants des temps modernes, trompés par ces récits, ont dépensé des trésors "
          "d’érudition à chercher des allégories là où il n’y avait que des syllabes.",
          "L’étude patiente des inscriptions bilingues a enfin dissipé ces illusions.",
          "On ne saurait cependant blâmer trop sévèrement des hommes qui manquaient des monuments "
          "dont nous disposons aujourd’hui."}},
        {"De la langue copte",
         {"La langue des anciens Égyptiens ne s’est pas entièrement perdue: elle survit, "
          "transformée, dans la langue copte.",
          "Les chrétiens d’Égypte l’écrivaient avec les lettres grecques, augmentées de quelques "
          "signes empruntés à l’écriture démotique.",
          "C’est par le copte que l’on peut retrouver la prononciation approximative des mots et "
          "le sens de beaucoup de racines.",
          "Tout lecteur qui voudra pénétrer dans l’étude des textes devra donc posséder au moins "
          "les éléments de cette langue.",
          "Les livres liturgiques conservés dans les monastères en offrent des restes nombreux et "
          "d’une grande pureté."}},
        {"De la méthode suivie dans cet ouvrage",
         {"Nous avons suivi dans cet ouvrage une marche constante: aller du connu à l’inconnu.",
          "Chaque règle est appuyée sur des exemples tirés des monuments, et chaque exemple est "
          "accompagné de sa transcription.",
          "Le lecteur fera bien de copier lui-même les signes, afin de s’en rendre la forme "
          "familière.",
          "Quelques semaines d’exercice suffisent pour lire couramment les légendes les plus "
          "simples.",
          "Les textes historiques et religieux demandent une plus longue patience."}},
    };
    // This view covers a different vector from the one behind prefaceTopics, so an index means
    // nothing across the lists: topic 2 is about the printing types there and about the direction
    // of writing here. Repeated calls return views of the same elements, so the address of a Topic
    // can serve to recognise it within one run, for instance to avoid setting the same topic
    // twice.
    return topics;
}

// Returns eleven grammar topics with four or five sentences each, 51 in all. They run from the
// noun through article, adjective, pronoun and the small words to the verb and word order, and
// close with numbers and spelling. As in the introduction, some lines rest on the drawn signs: the
// feminine ending is the segment of a sphere worth t, which is the shape and reading of the loaf,
// and the horned snake of the masculine pronoun matches the viper, drawn with two short strokes on
// its head.
std::span<const Topic> grammarTopics()
{
    // The texts hold accented letters, the œ ligature and curved apostrophes, so bytes and
    // characters differ: in UTF-8 "l’œil" has five characters but eight bytes, three for the
    // apostrophe and two for the ligature. Line lengths must therefore be measured on decoded
    // text, and cutting a sentence at a byte offset can split a letter. The file has to be saved
    // and compiled with the encoding the reader of these pointers expects. A search typed with a
    // straight apostrophe will not match.
    static const std::vector<Topic> topics{
        {"Du genre des noms",
         {"La langue égyptienne ne connaît que deux genres, le masculin et le féminin.",
          "Le féminin se marque, dans l’écriture, par le segment de sphère qui vaut t, placé à la "
          "fin du mot.",
          "Ainsi le mot qui signifie frère devient sœur par la seule addition de ce signe.",
          "Les noms de pays, de villes et la plupart des noms abstraits sont du genre féminin.",
          "Le genre des autres noms ne peut s’apprendre que par l’usage et la lecture des textes."}},
        {"Du nombre",
         {"Le pluriel s’exprime de plusieurs manières.",
          "La plus ancienne consiste à répéter trois fois le signe qui représente l’objet; trois "
          "maisons figurent les maisons.",
          "Plus souvent, le scribe se contente d’ajouter trois traits après le mot, ou de tripler "
          "seulement le déterminatif.",
          "Le duel, usité pour les objets qui vont par paire, se marque par deux traits ou par la "
          "répétition du signe.",
          "Le copte a conservé quelques traces de ces formes, mais il les a le plus souvent "
          "remplacées par l’article."}},
        {"De l’article",
         {"L’article n’apparaît que tard dans les textes; les inscriptions anciennes l’ignorent "
          "presque entièrement.",
          "Il a d’abord été un démonstratif, et n’a perdu que peu à peu sa force première.",
          "Il varie selon le genre et le nombre, comme l’article des langues de l’Europe.",
          "On le trouve sans cesse dans les papyrus d’époque récente et dans les contrats "
          "démotiques."}},
        {"Des adjectifs",
         {"L’adjectif égyptien se place après le nom qu’il qualifie.",
          "Il prend, comme le nom, la marque du féminin et celle du pluriel.",
          "Les degrés de comparaison ne s’expriment point par des formes particulières, mais par "
          "une préposition qui signifie plus que.",
          "Plusieurs adjectifs s’emploient aussi comme noms, et désignent alors la qualité "
          "elle-même."}},
        {"Des pronoms",
         {"Les pronoms personnels se divisent en pronoms isolés et en pronoms affixes.",
          "Les seconds se joignent à la fin des noms pour marquer la possession, et à la fin des "
          "verbes pour marquer le sujet.",
          "Le pronom de la première personne s’écrit souvent par la seule figure de l’homme "
          "assis, portant la main à la bouche.",
          "Le serpent à cornes représente le pronom de la troisième personne du masculin.",
          "Ces petits mots, d’apparence modeste, sont la clef de la construction de la phrase."}},
        {"Des prépositions",
         {"Les prépositions sont en petit nombre, mais d’un usage très étendu.",
          "La plus fréquente, que la chouette représente ordinairement, marque à la fois le lieu, "
          "le temps et le moyen.",
          "Une autre, figurée par la bouche, indique la direction vers un objet ou une personne.",
          "Leur sens précis dépend souvent du verbe qui les précède, et l’on ne peut en donner une "
          "liste de valeurs fixes.",
          "Le copte les a conservées presque toutes, sous une forme à peine altérée."}},
        {"Des particules",
         {"Les particules servent à lier les propositions et à marquer les nuances de la pensée.",
          "Les unes se placent en tête de la phrase et annoncent une affirmation ou une "
          "interrogation.",
          "D’autres suivent le premier mot et répondent à peu près à nos conjonctions.",
          "Le scribe les supprime volontiers dans les textes gravés, où la place est mesurée.",
          "Leur étude, longtemps négligée, est une des plus utiles pour l’intelligence des textes "
          "suivis."}},
        {"Du verbe",
         {"Le verbe égyptien n’a point la richesse de formes du verbe grec ou latin.",
          "Le temps et le mode se marquent le plus souvent par des particules placées devant la "
          "racine, ou par des auxiliaires.",
          "La racine elle-même demeure presque invariable, et le sujet la suit immédiatement.",
          "Cette simplicité apparente cache pourtant des nuances que l’on ne découvre qu’après "
          "une longue fréquentation des textes.",
          "Nous exposerons ces formes dans l’ordre où elles se présentent le plus fréquemment sur "
          "les monuments."}},
        {"De l’ordre des mots",
         {"L’ordre des mots est d’une grande fixité.",
          "Le verbe vient en tête de la proposition; il est suivi du sujet, puis du complément "
          "direct, puis des compléments indirects.",
          "Les adjectifs se placent après le nom qu’ils qualifient et s’accordent avec lui en "
          "genre et en nombre.",
          "Le génitif suit le nom qui le régit, tantôt directement, tantôt par l’intermédiaire "
          "d’une particule.",
          "Cette régularité rend la traduction plus aisée qu’on ne le croirait à la vue des "
          "textes."}},
        {"De la numération",
         {"Les nombres s’écrivent au moyen de signes particuliers, répétés autant de fois qu’il "
          "est nécessaire.",
          "Un trait vertical vaut l’unité, une anse la dizaine, une corde enroulée la centaine, "
          "une fleur de lotus le millier.",
          "Le scribe dispose ces signes en groupes réguliers, les plus forts à la tête.",
          "Les nombres ordinaux se forment des cardinaux par l’addition d’une terminaison."}},
        {"De l’orthographe",
         {"L’orthographe égyptienne n’a jamais été fixée d’une manière absolue.",
          "Un même mot s’écrit tantôt avec tous ses signes phonétiques, tantôt avec un seul signe "
          "suivi de son déterminatif.",
          "Ces variantes, loin d’embarrasser le lecteur, l’aident souvent à reconnaître la valeur "
          "des signes douteux.",
          "Nous en avons réuni un grand nombre dans les tableaux qui terminent ce volume."}},
    };
    // No topic in the three lists is empty, and new ones should keep to that. A caller that picks
    // a sentence with Prng::below passes the number of sentences as the divisor of a remainder,
    // and a count of zero has no valid result there. The same holds for picking a topic from the
    // returned view.
    return topics;
}
