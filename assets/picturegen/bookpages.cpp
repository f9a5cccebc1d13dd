/*
 * Typesets a book section into page images, one page per call. State keeps a queue of line slots
 * that is refilled topic by topic; each page takes slots from its front and leaves the rest for
 * the next, so pages depend on those printed before them. printPage first assigns slots and a
 * figure to lines, then draws them, because the spacing is known only once the page is full. The
 * text draws on one random generator per section, while paper, tilt and figures use a seed per
 * page.
 */
#include "bookpages.h"

#include "figures.h"
#include "prng.h"
#include "prose.h"
#include "signs.h"
#include "typesetter.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <deque>
#include <span>
#include <vector>

namespace {

enum class Numbering { Roman, Arabic };
enum class Headings { Asterisms, Paragraphs, Chapters };
enum class Ending { Signature, EndOfPart, RunsOn };
enum class HeadRule { None, Thin };

enum class TopicPlace { Opening, RunningOn };
enum class Initial { Plain, DropCapital };

// The page counts from 0 within the section and is compared with pageIndex, not with the printed
// page number.
struct FigurePlacement {
    int page;
    FigureKind kind;
};

// styleOf fills this by position, so a field added or moved here needs the same change in its
// three initialisers. Lengths are in pixels of the page image.
struct SectionStyle {
    QString family;
    int textPixels;
    qreal lineStep;
    int lineCount; // lines in a full text block
    qreal measure;
    QString versoHead;
    QString rectoHead;
    // Its parity matters as well as its value: odd numbers are laid out as right-hand pages.
    int firstPageNumber;
    Numbering numbering;
    HeadRule headRule;
    QColor paper;
    // Seeds the text generator directly and, mixed with the page index, the look of each page.
    std::uint64_t seed;
    std::span<const Topic> topics;
    Headings headings;
    std::vector<FigurePlacement> figures;
    // Figures are numbered through the sections: the preface has two, so the introduction starts
    // at 3, and its four put the second part at 7.
    int firstFigureNumber;
    Ending ending;
};

SectionStyle styleOf(BookSection section)
{
    switch (section) {
    case BookSection::Preface:
        return {QStringLiteral("P052"), 17, 23, 29, 408,
                QStringLiteral("PRÉFACE DE L’ÉDITEUR."), QStringLiteral("PRÉFACE DE L’ÉDITEUR."),
                5, Numbering::Roman, HeadRule::None, QColor(237, 227, 201), 0x50524546ULL,
                prefaceTopics(), Headings::Asterisms,
                {{2, FigureKind::SignRow}, {5, FigureKind::Quadrats}}, 1, Ending::Signature};
    case BookSection::Introduction:
        return {QStringLiteral("C059"), 16, 22, 31, 412,
                QStringLiteral("GRAMMAIRE ÉGYPTIENNE."), QStringLiteral("INTRODUCTION."),
                1, Numbering::Arabic, HeadRule::Thin, QColor(234, 221, 192), 0x494E5452ULL,
                introductionTopics(), Headings::Paragraphs,
                {{1, FigureKind::SignTable}, {4, FigureKind::Cartouches},
                 {7, FigureKind::SignRow}, {10, FigureKind::Quadrats}},
                3, Ending::EndOfPart};
    case BookSection::IntroductionSecondPart:
        return {QStringLiteral("Nimbus Roman"), 17, 22.5, 30, 404,
                QStringLiteral("GRAMMAIRE ÉGYPTIENNE."),
                QStringLiteral("INTRODUCTION. — SECONDE PARTIE."),
                13, Numbering::Arabic, HeadRule::Thin, QColor(239, 230, 209), 0x47524D52ULL,
                grammarTopics(), Headings::Chapters,
                {{1, FigureKind::Quadrats}, {3, FigureKind::SignTable},
                 {6, FigureKind::Cartouches}, {9, FigureKind::SignRow}},
                7, Ending::RunsOn};
    }
    return styleOf(BookSection::Preface);
}

// Takes the largest value that still fits, again and again. With the subtractive pairs in the
// table, 49 gives XL, then IX. Zero or a negative number gives an empty string.
QString upperRoman(int number)
{
    static constexpr std::pair<int, const char *> parts[] = {
        {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"},
        {50, "L"},   {40, "XL"},  {10, "X"},  {9, "IX"},  {5, "V"},   {4, "IV"}, {1, "I"}};
    QString out;
    for (const auto &[value, letters] : parts) {
        while (number >= value) {
            out += QLatin1String(letters);
            number -= value;
        }
    }
    return out;
}

// Expects a number from 1 on. After twelve the ordinals start again, so 13 gives PREMIER.
const char *chapterOrdinal(int number)
{
    static constexpr const char *ordinals[] = {
        "PREMIER", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};
    return ordinals[(number - 1) % int(std::size(ordinals))];
}

// One line slot of the text block.
struct Slot {
    enum class Kind { Text, Blank, Heading, ChapterLabel, ChapterTitle, Asterism } kind = Kind::Blank;
    SetLine line;
    // What it holds depends on the kind: the drop capital of a text line, the section sign and
    // number of a heading, or the whole chapter label.
    QString lead;
    QString title;
    // On the first slot of a heading or a break: the lines that must fit on
    // the page with it (its own and the text's first ones), how many slots
    // the group has, and what becomes of it on a page too full for it.
    int keepTogether = 0;
    int groupSize = 0;
    // NextPage ends the page in front of the group, though a figure still waiting is set first;
    // Drop throws away the group's slots and lets the text run on.
    enum class WhenShort { NextPage, Drop } whenShort = WhenShort::NextPage;
};

// keepTogether stays 0, so a paragraph may break across pages after any of its lines.
Slot textSlot(SetLine line, const QString &dropCapital = {})
{
    Slot slot;
    slot.kind = Slot::Kind::Text;
    slot.line = std::move(line);
    slot.lead = dropCapital;
    return slot;
}

Slot plainSlot(Slot::Kind kind, const QString &lead = {}, const QString &title = {})
{
    Slot slot;
    slot.kind = kind;
    slot.lead = lead;
    slot.title = title;
    return slot;
}

// setPixelSize takes whole pixels, so fractional sizes are rounded: the preface's drop capital
// asks for 23 * 2.35 = 54.05 and gets 54. Measuring and drawing must both go through here to agree
// on widths.
QFont bookFont(const QString &family, qreal pixels, QFont::Style slant = QFont::StyleNormal)
{
    QFont font(family);
    font.setPixelSize(int(std::lround(pixels)));
    font.setStyle(slant);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The spacing is a percentage of the normal advance, where 100 changes nothing, so the default
// sets the letters slightly apart.
QFont smallCaps(const QString &family, qreal pixels, qreal spacingPercent = 108)
{
    QFont font = bookFont(family, pixels);
    font.setCapitalization(QFont::SmallCaps);
    font.setLetterSpacing(QFont::PercentageSpacing, spacingPercent);
    return font;
}

// Draws with the painter's current pen and leaves the font set on the painter, so callers choose
// the colour first and set their own font afterwards.
void drawCentredText(QPainter &painter, const QString &text, const QFont &font, qreal centreX, qreal baseline)
{
    painter.setFont(font);
    painter.drawText(QPointF(centreX - QFontMetricsF(font).horizontalAdvance(text) / 2, baseline), text);
}

} // namespace

QString romanNumeral(int number)
{
    return upperRoman(number).toLower();
}

// Lives as long as the SectionPrinter and carries the text from page to page. Members are
// initialised in the order they are declared, so style must stay above rng and body, whose
// initialisers read it.
struct SectionPrinter::State {
    BookSection section;
    SectionStyle style;
    int pageCount;
    int pageIndex = 0;
    Prng rng;
    Typesetter body;
    // Lines already set but not yet placed on a page. The front is the next line to print, and a
    // paragraph cut by the page end continues from here.
    std::deque<Slot> pending;
    // A permutation of the indices into style.topics; topicCursor is the position of the next one
    // to use.
    std::vector<std::size_t> topicOrder;
    std::size_t topicCursor = 0;
    int headingNumber = 0;
    int topicsSinceBreak = 0;
    int round = 0; // how many times all the topics have been set

    State(BookSection which, int pages)
        : section(which),
          style(styleOf(which)),
          pageCount(pages),
          rng(style.seed),
          body(bookFont(style.family, style.textPixels), style.measure)
    {
        // The first round follows the topics as listed, which keeps headings and their numbers in
        // a sensible order; shuffling starts with the second.
        for (std::size_t i = 0; i < style.topics.size(); ++i)
            topicOrder.push_back(i);
    }

    qreal indent() const { return style.textPixels * 1.4; }

    // Queues the lines of the next topic: its heading, then one or two
    // paragraphs. Headings are set on the first round through the topics
    // only; later rounds run on as plain prose, a sentence left out here and
    // there so that no paragraph comes back word for word.
    void queueNextTopic(TopicPlace place)
    {
        const bool opening = place == TopicPlace::Opening;
        // The topics are used up, so a new round begins. The last topic is noted before the
        // shuffle, since the order is overwritten in place. back() needs at least one topic in the
        // section.
        if (topicCursor == topicOrder.size()) {
            const std::size_t last = topicOrder.back();
            // A Fisher-Yates shuffle from the back, fed by the section's generator, so the same
            // section comes out with the same order on each run.
            for (std::size_t i = topicOrder.size(); i > 1; --i)
                std::swap(topicOrder[i - 1], topicOrder[std::size_t(rng.below(int(i)))]);
            if (topicOrder.front() == last) // never the same topic twice running
                std::swap(topicOrder.front(), topicOrder.back());
            topicCursor = 0;
            ++round;
        }
        const Topic &topic = style.topics[topicOrder[topicCursor++]];
        // The heading has to be queued before the paragraphs, because its keepTogether also counts
        // the text lines that follow it.
        queueHeading(topic, place);

        std::vector<QString> sentences;
        for (const char *sentence : topic.sentences)
            sentences.push_back(QString::fromUtf8(sentence));
        // The offset of 1 spares the first sentence, which introduces the topic. Topics of fewer
        // than four sentences are left whole.
        if (round > 0 && sentences.size() >= 4)
            sentences.erase(sentences.begin() + 1 + rng.below(int(sentences.size()) - 1));
        std::size_t split = sentences.size();
        // With below(n) giving 0 to n - 1, as the shuffle above relies on, five sentences split
        // after the second or third, so both paragraphs keep at least two.
        if (sentences.size() > 4 && rng.chance(0.55))
            split = 2 + std::size_t(rng.below(int(sentences.size()) - 3));
        QStringList first;
        QStringList second;
        for (std::size_t i = 0; i < sentences.size(); ++i)
            (i < split ? first : second) << sentences[i];
        queueParagraph(first.join(u' '), opening ? Initial::DropCapital : Initial::Plain);
        if (!second.isEmpty())
            queueParagraph(second.join(u' '), Initial::Plain);
    }

    // Queues slots that belong together and marks the first with their needs. The leading blank is
    // removed before counting, so a heading of three slots with two text lines asks for 5 lines,
    // but only 4 at the opening.
    void queueGroup(std::vector<Slot> group, int textLines, Slot::WhenShort whenShort, TopicPlace place)
    {
        if (place == TopicPlace::Opening)
            group.erase(group.begin()); // the opening's own spacing stands before it
        group.front().keepTogether = int(group.size()) + textLines;
        group.front().groupSize = int(group.size());
        group.front().whenShort = whenShort;
        for (Slot &slot : group)
            pending.push_back(std::move(slot));
    }

    void queueHeading(const Topic &topic, TopicPlace place)
    {
        const QString title = QString::fromUtf8(topic.title) + u'.';
        switch (style.headings) {
        case Headings::Asterisms:
            // The counter is raised only for running-on topics, because && stops before it at the
            // opening. It is not reset; the remainder puts a break before the third such topic,
            // the sixth and so on, in later rounds too.
            if (place == TopicPlace::RunningOn && ++topicsSinceBreak % 3 == 0) {
                queueGroup({plainSlot(Slot::Kind::Blank), plainSlot(Slot::Kind::Asterism),
                            plainSlot(Slot::Kind::Blank)},
                           1, Slot::WhenShort::Drop, place);
            }
            break;
        case Headings::Paragraphs:
            if (round == 0) {
                ++headingNumber;
                queueGroup({plainSlot(Slot::Kind::Blank),
                            plainSlot(Slot::Kind::Heading,
                                      QStringLiteral("§ %1. — ").arg(upperRoman(headingNumber)), title),
                            plainSlot(Slot::Kind::Blank)},
                           2, Slot::WhenShort::NextPage, place);
            }
            break;
        case Headings::Chapters:
            if (round == 0) {
                ++headingNumber;
                queueGroup({plainSlot(Slot::Kind::Blank),
                            plainSlot(Slot::Kind::ChapterLabel,
                                      QStringLiteral("CHAPITRE %1.").arg(QLatin1String(chapterOrdinal(headingNumber)))),
                            plainSlot(Slot::Kind::ChapterTitle, {}, title), plainSlot(Slot::Kind::Blank)},
                           2, Slot::WhenShort::NextPage, place);
            }
            break;
        }
    }

    // For a drop capital, the first letter is cut from the text and travels in the first slot's
    // lead, while the rest is set beside it. The 2 passed with its width matches drawSlot, which
    // stands the letter on the second line's baseline.
    void queueParagraph(const QString &text, Initial initial)
    {
        const bool dropCapital = initial == Initial::DropCapital;
        std::vector<SetLine> lines;
        if (dropCapital)
            lines = body.setParagraph(text.mid(1), dropCapitalWidth(text.left(1)), 2);
        else
            lines = body.setParagraph(text, indent());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const QString capital = dropCapital && i == 0 ? text.left(1) : QString();
            pending.push_back(textSlot(std::move(lines[i]), capital));
        }
    }

    QFont dropCapitalFont() const { return bookFont(style.family, style.lineStep * 2.35); }
    qreal dropCapitalWidth(const QString &letter) const
    {
        // Adds a little air, about a third of the text size, between the capital and the lines
        // beside it.
        return QFontMetricsF(dropCapitalFont()).horizontalAdvance(letter) + style.textPixels * 0.35;
    }

    QImage printPage(QSize size, PageTone tone);
    int drawOpening(QPainter &painter, qreal left, qreal top, const QColor &ink, const QColor &ground);
    void drawRunningHead(QPainter &painter, int number, qreal left, qreal top, const QColor &ink);
    void drawSlot(QPainter &painter, const Slot &slot, qreal left, qreal baseline, const QColor &ink);
    void drawEnding(QPainter &painter, qreal left, qreal top, int slot, const QColor &ink, const QColor &ground);
};

SectionPrinter::SectionPrinter(BookSection section, int pageCount)
    : state_(std::make_unique<State>(section, pageCount))
{
}

SectionPrinter::~SectionPrinter() = default;

// The index moves on only after printing, because printPage reads it for the page number, the
// seed, the figure and the opening and closing tests.
QImage SectionPrinter::printNextPage(QSize size, PageTone tone)
{
    QImage page = state_->printPage(size, tone);
    ++state_->pageIndex;
    return page;
}

// Places the head above the text block with the page number at the outer edge: right on odd pages,
// left on even ones. The opening page has no running head and gets its number at the foot.
void SectionPrinter::State::drawRunningHead(QPainter &painter, int number, qreal left, qreal top,
                                            const QColor &ink)
{
    const bool recto = number % 2 == 1;
    const qreal baseline = top - style.lineStep * 1.25;
    painter.setPen(ink);
    drawCentredText(painter, recto ? style.rectoHead : style.versoHead,
                    smallCaps(style.family, 14), left + style.measure / 2, baseline);
    const QString numeral = style.numbering == Numbering::Roman ? romanNumeral(number)
                                                                : QString::number(number);
    const QFont numberFont = bookFont(style.family, 15);
    const qreal numberWidth = QFontMetricsF(numberFont).horizontalAdvance(numeral);
    painter.setFont(numberFont);
    painter.drawText(QPointF(recto ? left + style.measure - numberWidth : left, baseline), numeral);
    if (style.headRule == HeadRule::Thin) {
        painter.setPen(QPen(ink, 0.8));
        painter.drawLine(QPointF(left, baseline + 6), QPointF(left + style.measure, baseline + 6));
    }
}

// Draws the head of the section's first page; returns the slot the text starts at.
int SectionPrinter::State::drawOpening(QPainter &painter, qreal left, qreal top, const QColor &ink,
                                       const QColor &ground)
{
    const qreal centre = left + style.measure / 2;
    const qreal step = style.lineStep;
    auto frieze = [&](qreal y) {
        painter.setPen(QPen(ink, 1.2));
        painter.drawLine(QPointF(left, y), QPointF(left + style.measure, y));
        painter.drawLine(QPointF(left, y + 30), QPointF(left + style.measure, y + 30));
        painter.setPen(QPen(ink, 0.6));
        painter.drawLine(QPointF(left, y + 3), QPointF(left + style.measure, y + 3));
        painter.drawLine(QPointF(left, y + 27), QPointF(left + style.measure, y + 27));
        const std::span<const SignInfo> signs = allSigns();
        // The cell is widened so that whole cells fill the measure exactly: 408 / 26 gives 15
        // signs, each in a cell of 27.2.
        const int count = int(style.measure / 26);
        const qreal cell = style.measure / count;
        for (int i = 0; i < count; ++i) {
            // Steps through the sign list by sevens from a start set by the seed, wrapping at its
            // end, so sections can show different friezes while each repeats its own on every run.
            const Sign sign = signs[std::size_t((i * 7 + int(style.seed % 23)) % int(signs.size()))].sign;
            drawSign(painter, sign, QRectF(left + cell * i + 4, y + 6, cell - 8, 18), ink, ground,
                     i < count / 2 ? Facing::Right : Facing::Left);
        }
    };
    auto rule = [&](qreal y, qreal halfWidth) {
        painter.setPen(QPen(ink, 0.9));
        painter.drawLine(QPointF(centre - halfWidth, y), QPointF(centre + halfWidth, y));
    };

    painter.setPen(ink);
    switch (section) {
    case BookSection::Preface:
        frieze(top + step);
        painter.setPen(ink);
        drawCentredText(painter, QStringLiteral("PRÉFACE DE L’ÉDITEUR."),
                        smallCaps(style.family, 24, 112), centre, top + step * 4.6);
        rule(top + step * 5.5, 30);
        // The return value must clear what is drawn above: here the rule lies at 5.5 line steps
        // and the text starts at slot 7. Moving anything in the head may mean changing this
        // number.
        return 7;
    case BookSection::Introduction:
        drawWingedDisc(painter, QRectF(centre - 85, top + step * 0.6, 170, 52), ink, ground);
        painter.setPen(ink);
        drawCentredText(painter, QStringLiteral("INTRODUCTION."), smallCaps(style.family, 28, 115),
                        centre, top + step * 4.6);
        drawCentredText(painter, QStringLiteral("PREMIÈRE PARTIE."), smallCaps(style.family, 16),
                        centre, top + step * 6);
        drawCentredText(painter, QStringLiteral("De l’écriture égyptienne considérée en général."),
                        bookFont(style.family, 16, QFont::StyleItalic), centre, top + step * 7.1);
        rule(top + step * 7.8, 24);
        return 9;
    case BookSection::IntroductionSecondPart:
        frieze(top + step * 0.5);
        painter.setPen(ink);
        drawCentredText(painter, QStringLiteral("INTRODUCTION."), smallCaps(style.family, 22, 112),
                        centre, top + step * 3.8);
        drawCentredText(painter, QStringLiteral("SECONDE PARTIE."), smallCaps(style.family, 19, 110),
                        centre, top + step * 5.1);
        drawCentredText(painter, QStringLiteral("Des éléments de la langue égyptienne."),
                        bookFont(style.family, 17, QFont::StyleItalic), centre, top + step * 6.2);
        rule(top + step * 6.9, 40);
        return 8;
    }
    return 0;
}

void SectionPrinter::State::drawSlot(QPainter &painter, const Slot &slot, qreal left, qreal baseline,
                                     const QColor &ink)
{
    const qreal centre = left + style.measure / 2;
    painter.setPen(ink);
    switch (slot.kind) {
    case Slot::Kind::Blank:
        break;
    case Slot::Kind::Text:
        body.drawLine(painter, slot.line, QPointF(left, baseline));
        if (!slot.lead.isEmpty()) {
            // The drop capital stands on the baseline of the paragraph's second line.
            painter.setFont(dropCapitalFont());
            // Only the first slot of the opening paragraph has a lead, so this reaches down one
            // line step into the slot below, which was set narrower to make room.
            painter.drawText(QPointF(left, baseline + style.lineStep), slot.lead);
        }
        break;
    case Slot::Kind::Heading: {
        const QFont lead = smallCaps(style.family, style.textPixels);
        const QFont title = bookFont(style.family, style.textPixels, QFont::StyleItalic);
        const qreal leadWidth = QFontMetricsF(lead).horizontalAdvance(slot.lead);
        // The number and the title use different fonts, so their widths are measured separately
        // and added, and the pair is centred as one line.
        const qreal x = centre - (leadWidth + QFontMetricsF(title).horizontalAdvance(slot.title)) / 2;
        painter.setFont(lead);
        painter.drawText(QPointF(x, baseline), slot.lead);
        painter.setFont(title);
        painter.drawText(QPointF(x + leadWidth, baseline), slot.title);
        break;
    }
    case Slot::Kind::ChapterLabel:
        drawCentredText(painter, slot.lead, smallCaps(style.family, style.textPixels + 1, 115), centre, baseline);
        break;
    case Slot::Kind::ChapterTitle:
        drawCentredText(painter, slot.title, bookFont(style.family, style.textPixels, QFont::StyleItalic),
                        centre, baseline);
        break;
    case Slot::Kind::Asterism:
        drawCentredText(painter, QStringLiteral("*    *    *"), bookFont(style.family, style.textPixels),
                        centre, baseline);
        break;
    }
}

void SectionPrinter::State::drawEnding(QPainter &painter, qreal left, qreal top, int slot, const QColor &ink,
                                       const QColor &ground)
{
    const qreal centre = left + style.measure / 2;
    // slot is the first line left free by the text, and the offsets below count down from its
    // baseline.
    const qreal baseline = top + style.lineStep * (slot + 0.75);
    painter.setPen(ink);
    if (style.ending == Ending::Signature) {
        const QFont signature = smallCaps(style.family, style.textPixels, 110);
        const QString editor = QStringLiteral("L’ÉDITEUR.");
        painter.setFont(signature);
        painter.drawText(QPointF(left + style.measure - QFontMetricsF(signature).horizontalAdvance(editor)
                                     - style.textPixels * 2,
                                 baseline + style.lineStep),
                         editor);
        painter.setFont(bookFont(style.family, style.textPixels - 1, QFont::StyleItalic));
        painter.drawText(QPointF(left + indent(), baseline + style.lineStep * 2.2),
                         QStringLiteral("Paris, le 15 avril 1836."));
        drawWingedDisc(painter, QRectF(centre - 45, baseline + style.lineStep * 4, 90, 28), ink, ground);
    } else if (style.ending == Ending::EndOfPart) {
        painter.setPen(QPen(ink, 0.9));
        painter.drawLine(QPointF(centre - 50, baseline + style.lineStep * 0.6),
                         QPointF(centre + 50, baseline + style.lineStep * 0.6));
        painter.setPen(ink);
        drawCentredText(painter, QStringLiteral("FIN DE LA PREMIÈRE PARTIE."),
                        smallCaps(style.family, style.textPixels, 115), centre,
                        baseline + style.lineStep * 2);
        // The row mirrors itself about the feather: five cells of 30 make 150, hence the start 75
        // left of centre, and each 22-pixel sign has 4 pixels of air on both sides.
        const Sign signs[] = {Sign::Ankh, Sign::Eye, Sign::Feather, Sign::Eye, Sign::Ankh};
        for (int i = 0; i < 5; ++i)
            drawSign(painter, signs[i], QRectF(centre - 75 + 30 * i + 4, baseline + style.lineStep * 3, 22, 22),
                     ink, ground, i < 2 ? Facing::Right : Facing::Left);
    }
}

QImage SectionPrinter::State::printPage(QSize size, PageTone tone)
{
    // The printed number decides the side of the sheet, the running head and the signature mark;
    // pageIndex decides the figure and the opening.
    const int number = style.firstPageNumber + pageIndex;
    const bool recto = number % 2 == 1;
    const bool opening = pageIndex == 0;
    // Sections that run on are not closed, so their last page is filled like the others.
    const bool closing = pageIndex == pageCount - 1 && style.ending != Ending::RunsOn;
    // Each page has its own seed, apart from the text generator, so a change to the tilt, the
    // paper or the figure position takes no numbers from the sequence that shuffles and splits the
    // text.
    const std::uint64_t pageSeed = style.seed * 1000003ULL + std::uint64_t(pageIndex) * 7919ULL;
    Prng pageRng(pageSeed);

    const PaperLook look{style.paper, QColor(36, 29, 23), tone, pageSeed};
    const QColor ink = toned(look.ink, tone);
    const QColor ground = toned(look.paper, tone);
    QImage page = makePaper(size, look);

    const qreal blockHeight = style.lineCount * style.lineStep;
    // The side towards the spine gets 44% of the spare width. On a page 600 wide with a measure of
    // 408, inner is 84.48, so a right-hand page starts there and a left-hand page at 107.52.
    const qreal inner = (size.width() - style.measure) * 0.44;
    const qreal left = recto ? inner : size.width() - style.measure - inner;
    const qreal top = (size.height() - blockHeight) * 0.47;
    // Distance from the top of a slot to the baseline of its text.
    const qreal ascent = style.lineStep * 0.74;

    QPainter painter(&page);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // The sheet never lies quite square on the scanner glass.
    const QPointF middle(size.width() / 2.0, size.height() / 2.0);
    // Moves the origin to the middle, turns, and moves back, so the page does not swing about its
    // corner. The paper is already in the image and stays square; only what is drawn from here on
    // tilts and shifts.
    painter.translate(middle);
    painter.rotate(pageRng.uniform(-0.3, 0.3));
    painter.translate(-middle + QPointF(pageRng.uniform(-3, 3), pageRng.uniform(-4, 4)));

    int slot = 0;
    if (opening) {
        slot = drawOpening(painter, left, top, ink, ground);
        // Only the first topic is queued as an opening, which gives it the drop capital and a
        // heading without a blank above it.
        queueNextTopic(TopicPlace::Opening);
    } else {
        drawRunningHead(painter, number, left, top, ink);
    }

    // The figure still to be set on this page, if any.
    const FigurePlacement *figure = nullptr;
    // Should two placements name the same page, the last one is set.
    for (const FigurePlacement &placement : style.figures) {
        if (placement.page == pageIndex)
            figure = &placement;
    }
    int figureSlot = 0;
    int figureSlots = 0;
    // Counts the placements on earlier pages: the introduction's figure on page index 7 has two
    // before it, so it is number 3 + 2 = 5.
    int figureNumber = style.firstFigureNumber;
    if (figure) {
        for (const FigurePlacement &placement : style.figures)
            figureNumber += placement.page < pageIndex ? 1 : 0;
        // A line's worth of air is shared above and below the figure.
        figureSlots = int(std::ceil(figureHeight(figure->kind) / style.lineStep)) + 1;
        // Lines left once the head and the figure are taken off. The figure starts 30 to 75% of
        // the way down them: with 20 lines of room, 6 to 15 lines below the first text line.
        const int room = style.lineCount - figureSlots - slot;
        figureSlot = slot + int(room * pageRng.uniform(0.3, 0.75));
    }

    // First decide what goes in which line, then draw: a page that has to
    // end short because a heading goes over shares the unused lines out
    // around its headings and figure, as a compositor would.
    struct Placed {
        Slot slot;
        int line = 0;
        // How many stretchable gaps lie above this item; it is moved down by that many shares of
        // the spare lines.
        int stretchesBefore = 0;
        const FigurePlacement *figure = nullptr;
    };
    std::vector<Placed> placed;
    // Gaps that can take extra space. Lines left unused go into shortBy, and the two are combined
    // only after the loop.
    int stretches = 0;
    int shortBy = 0;
    bool closeHere = false;

    const int closingFill = int(style.lineCount * 0.45);
    bool paragraphEnded = false; // the last line placed closed a paragraph
    int resumeAfterFigure = -1;
    // Each pass sets the figure, sets one slot, discards queued slots or ends the page. slot grows
    // only when something is placed.
    while (slot < style.lineCount) {
        // Tested first, so that the figure goes in before more text is taken from the queue.
        // Clearing the pointer afterwards frees the rest of the page for text.
        if (figure && slot >= figureSlot) {
            placed.push_back({{}, slot, stretches, figure});
            slot += figureSlots;
            resumeAfterFigure = slot;
            figure = nullptr;
            // Raised after the figure is stored, so the extra space opens below it and not above.
            ++stretches;
            continue;
        }
        if (closing && slot >= closingFill && paragraphEnded) {
            pending.clear();
            closeHere = true;
            break;
        }
        if (pending.empty())
            queueNextTopic(TopicPlace::RunningOn);
        const Slot &next = pending.front();
        // A figure still to come acts as the foot of the page, so a heading is not parted from its
        // first text lines by it.
        const int limit = figure ? figureSlot : style.lineCount;
        // A heading that needs 5 lines on a page of 31 still fits at slot 26, but not at 27.
        if (next.keepTogether > 0 && slot + next.keepTogether > limit) {
            if (next.whenShort == Slot::WhenShort::Drop) {
                // The whole group goes, since its later slots carry no keepTogether and would be
                // set on their own. The slot count is unchanged, so text takes the place.
                for (int i = next.groupSize; i > 0 && !pending.empty(); --i)
                    pending.pop_front();
                continue;
            }
            if (figure) {
                // The next pass then sets the figure at once and clears it, so the heading is
                // tried again against the full page and the loop cannot stall here.
                figureSlot = slot; // set the figure here and the heading after it
                continue;
            }
            // The group stays at the front of the queue and opens the next page.
            shortBy = style.lineCount - slot; // the heading goes to the next page
            break;
        }
        const bool topOfBlock = slot == 0 || slot == resumeAfterFigure;
        // Spacing is pointless at the head of the block or right under a figure. The blank may be
        // the marked first slot of a group, but its keepTogether has been checked by now.
        if (next.kind == Slot::Kind::Blank && topOfBlock) {
            pending.pop_front();
            continue;
        }
        if (next.keepTogether > 0 && !topOfBlock)
            ++stretches;
        // Copies the slot, because next refers to the queue's front and is no longer valid after
        // pop_front. For the same reason paragraphEnded is worked out before the pop.
        placed.push_back({next, slot, stretches, nullptr});
        paragraphEnded = next.kind == Slot::Kind::Text && next.line.align == LineAlign::Left;
        pending.pop_front();
        ++slot;
    }

    // Each gap gets an equal share, at most 1.5 lines: 4 spare lines over 3 gaps give 1.33 each,
    // over 2 gaps only 1.5, and the remainder stays empty at the foot. Without gaps the division
    // is skipped.
    const qreal stretch = stretches > 0 ? std::min(1.5, double(shortBy) / stretches) * style.lineStep : 0.0;
    for (const Placed &item : placed) {
        const qreal y = top + item.line * style.lineStep + item.stretchesBefore * stretch;
        if (item.figure) {
            const qreal height = figureHeight(item.figure->kind);
            // Half of what the reserved slots leave over: a figure 100 high at a line step of 22
            // reserves 6 slots, or 132, so 16 goes above and 16 below.
            const qreal air = (figureSlots * style.lineStep - height) / 2;
            drawFigure(painter, item.figure->kind, figureNumber,
                       QRectF(left, y + air, style.measure, height), {style.family, ink, ground}, pageSeed + 17);
        } else {
            drawSlot(painter, item.slot, left, y + ascent, ink);
        }
    }
    // A page closed this way has shortBy 0 and so no stretching, which is why the plain slot
    // number still gives the right height for the ending.
    if (closeHere)
        drawEnding(painter, left, top, slot, ink, ground);

    if (opening) {
        painter.setPen(ink);
        const QString numeral = style.numbering == Numbering::Roman ? romanNumeral(number)
                                                                    : QString::number(number);
        drawCentredText(painter, numeral, bookFont(style.family, 15), left + style.measure / 2,
                        top + blockHeight + style.lineStep * 1.6);
    }
    // Eight pages make a sheet, so page 17 carries the mark 3. An opening page is left out, as its
    // foot already holds the page number.
    if (!opening && number % 8 == 1 && style.numbering == Numbering::Arabic) {
        // The printer's signature mark at the foot of the first page of each sheet.
        painter.setPen(ink);
        painter.setFont(smallCaps(style.family, 12));
        const qreal baseline = top + blockHeight + style.lineStep * 1.3;
        painter.drawText(QPointF(left, baseline), QStringLiteral("GRAMM. ÉGYPT."));
        painter.setFont(bookFont(style.family, 12));
        painter.drawText(QPointF(left + style.measure / 2, baseline), QString::number(number / 8 + 1));
    }
    // The painter has to let go of the image before it is shaded and, for grey pages, replaced by
    // a converted one.
    painter.end();

    // The gutter is on the side of the inner margin: left on odd pages, right on even ones.
    shadeLikeScan(page, recto ? GutterSide::Left : GutterSide::Right, pageSeed);
    // Converted last, so that painting and shading work in the format makePaper chose.
    if (tone == PageTone::Grey)
        page = page.convertToFormat(QImage::Format_Grayscale8);
    return page;
}
