/*
 * Builds the menu from which the readers are opened and to which their home buttons return. The
 * layout creates the controls, and the constructor ties clicks to handlers by control name. Each
 * handler either switches to a reader, which unloads this menu, or ends the program.
 */
#include "frmchoisir.h"

using namespace forms;

namespace {

// Controls inside a frame are placed from the frame's own corner: btntitre and Command1 both stand
// at 120, 360, yet appear in different frames.
FormLayout screenLayout()
{
    return {
        .name = QStringLiteral("frmchoisir"),
        .caption = QStringLiteral("Grammaire de Dorvelaquin le Jeune"),
        .clientWidth = 7230,
        .clientHeight = 6330,
        .controls = {
            frame("Frame2", {3720, 120, 3375, 5535}, "A propos de la grammaire", 1, {
                button("Command2", {120, 840, 1095, 375}, "Grammaire", 4),
                button("Command1", {120, 360, 1095, 375}, "Dorvelaquin", 2),
                label("Label2", {1320, 840, 1455, 495}, "Informations sur la grammaire", 5),
                label("Label1", {1320, 360, 1695, 495}, "Petite biographie de Dorvelaquin", 3),
            }),
            frame("Frame1", {120, 120, 3495, 5535}, "Lecture de la grammaire", 0, {
                button("btnch1", {120, 1800, 1095, 375}, "Chapitre 1", 12),
                button("Command5", {120, 1320, 1095, 375}, "Introduction", 10),
                button("Command4", {120, 840, 1095, 375}, "Preface", 8),
                button("btntitre", {120, 360, 1095, 375}, "Titre", 6),
                label("Label6", {1320, 1800, 2055, 375}, "Les noms, les couleurs", 13),
                label("Label5", {1320, 1320, 1935, 375}, "Introduction à la grammaire", 11),
                label("Label4", {1320, 840, 2055, 375}, "Préface de l'Editeur", 9),
                label("Label3", {1320, 360, 2055, 375}, "Pages de titre ", 7),
            }),
            image("Image1", {6360, 5760, 750, 540}, "exit.bmp").bordered(),
        },
    };
}

} // namespace

// The names bound here must match the layout's exactly, as they are plain strings that the
// compiler can't compare.
frmchoisir::frmchoisir()
    : Screen(screenLayout())
{
    onClick(QStringLiteral("btntitre"), [this] { btntitre_Click(); });
    onClick(QStringLiteral("Command4"), [this] { Command4_Click(); });
    onClick(QStringLiteral("Command5"), [this] { Command5_Click(); });
    onClick(QStringLiteral("Image1"), [this] { Image1_Click(); });
}

void frmchoisir::btntitre_Click()
{
    switchTo(QStringLiteral("frmtitre"));
}

void frmchoisir::Command4_Click()
{
    switchTo(QStringLiteral("frmpreface"));
}

// Opens only the first introduction screen; frmintro2 is reached by paging past its last spread,
// and frmintro3 by paging back from there.
void frmchoisir::Command5_Click()
{
    switchTo(QStringLiteral("frmintro"));
}

// A picture serves as the exit button here. The call doesn't return, so nothing placed after it
// would run.
void frmchoisir::Image1_Click()
{
    endProgram();
}
