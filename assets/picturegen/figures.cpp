/*
 * Draws numbered figures of signs into a rectangle of the page, each with a French caption at the
 * bottom. drawFigure seeds one generator and hands it to the drawing function for the kind; signs,
 * groupings and caption are all drawn from it in sequence. The layouts use fixed offsets from the
 * top of the area and place the caption from its bottom, so the area should have the height
 * figureHeight gives for the same kind. Adding, removing or reordering a random draw changes what
 * follows it in that figure.
 */
#include "figures.h"

#include "prng.h"
#include "signs.h"

#include <QFont>
#include <QFontMetricsF>

#include <algorithm>
#include <vector>

namespace {

// Strip at the foot of each figure, included in figureHeight; the caption baseline lies 10 above
// the bottom of the area.
constexpr qreal captionHeight = 30;

// Sizes are in pixels rather than points, so the text keeps its proportion to the fixed pixel
// offsets of the layouts whatever the resolution of the device.
QFont figureFont(const FigureStyle &style, int pixelSize, QFont::Style slant)
{
    QFont font(style.family);
    font.setPixelSize(pixelSize);
    font.setStyle(slant);
    return font;
}

// The point gives the middle of the text horizontally and its baseline vertically. The painter
// keeps this font afterwards, while the pen is the caller's to set beforehand.
void drawCentred(QPainter &painter, const QString &text, const QFont &font, QPointF centreBaseline)
{
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.drawText(QPointF(centreBaseline.x() - metrics.horizontalAdvance(text) / 2,
                             centreBaseline.y()),
                     text);
}

// "Fig. 4. — " upright, the rest in italics, centred under the figure.
void drawCaption(QPainter &painter, int number, const QString &text, const QRectF &area,
                 const FigureStyle &style)
{
    const QFont upright = figureFont(style, 14, QFont::StyleNormal);
    const QFont italic = figureFont(style, 14, QFont::StyleItalic);
    const QString label = QStringLiteral("Fig. %1. — ").arg(number);
    const qreal labelWidth = QFontMetricsF(upright).horizontalAdvance(label);
    const qreal textWidth = QFontMetricsF(italic).horizontalAdvance(text);
    // The two parts are measured in their own fonts and centred as one line. With a label 40 wide
    // and a text 200 wide around x = 268, the label starts at 148 and the text at 188.
    const qreal left = area.center().x() - (labelWidth + textWidth) / 2;
    const qreal baseline = area.bottom() - 10;
    painter.setPen(style.ink);
    painter.setFont(upright);
    painter.drawText(QPointF(left, baseline), label);
    painter.setFont(italic);
    painter.drawText(QPointF(left + labelWidth, baseline), text);
}

// Draws without replacement, so no sign comes up twice in one result. If the pool runs out first
// the result is shorter than count, yet the row and the table index it up to count; the table
// therefore needs at least 14 signs in the pool.
std::vector<Sign> pickSigns(Prng &rng, int count)
{
    std::vector<Sign> pool;
    for (const SignInfo &info : allSigns()) {
        // The seated man is kept back because drawQuadrats sets him as the silent sign closing a
        // word.
        if (info.sign != Sign::SeatedMan)
            pool.push_back(info.sign);
    }
    std::vector<Sign> picked;
    for (int i = 0; i < count && !pool.empty(); ++i) {
        const int at = rng.below(int(pool.size()));
        picked.push_back(pool[std::size_t(at)]);
        pool.erase(pool.begin() + at);
    }
    return picked;
}

// Takes the array by reference so that std::size sees its length; a caption can be added to a list
// without touching a count. It uses one draw from the generator.
template <typename Captions>
QString pickCaption(Prng &rng, const Captions &captions)
{
    return QString::fromUtf8(captions[std::size_t(rng.below(int(std::size(captions))))]);
}

void drawSignRow(QPainter &painter, int number, const QRectF &area, const FigureStyle &style, Prng &rng)
{
    const int count = 6 + rng.below(3);
    const std::vector<Sign> signs = pickSigns(rng, count);
    const qreal cell = 44;
    const qreal rowWidth = cell * count;
    // The frame is 8 wider than the cells on either side: eight signs take 8 * 44 = 352, and the
    // frame 368. It ends 76 below the top of the area, clear of the caption.
    const QRectF frame(area.center().x() - rowWidth / 2 - 8, area.top() + 4, rowWidth + 16, 72);
    painter.setPen(QPen(style.ink, 0.8));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame);

    const QFont label = figureFont(style, 14, QFont::StyleItalic);
    for (int i = 0; i < count; ++i) {
        const QRectF box(frame.left() + 8 + cell * i + 6, frame.top() + 6, cell - 12, 36);
        drawSign(painter, signs[std::size_t(i)], box, style.ink, style.ground);
        // Set again for each cell, so that the value is written in ink whatever pen drawing the
        // sign has left.
        painter.setPen(style.ink);
        drawCentred(painter, QString::fromUtf8(signInfo(signs[std::size_t(i)]).value), label,
                    QPointF(box.center().x(), frame.top() + 62));
    }
    static constexpr const char *captions[] = {
        "Signes simples et leur valeur.",
        "Quelques lettres de l’alphabet sacré.",
        "Signes de son les plus fréquents.",
    };
    drawCaption(painter, number, pickCaption(rng, captions), area, style);
}

void drawSignTable(QPainter &painter, int number, const QRectF &area, const FigureStyle &style, Prng &rng)
{
    const int columns = 7;
    const int rows = 2;
    const std::vector<Sign> signs = pickSigns(rng, columns * rows);
    // Cells are 54 wide when the area is at least 398 wide and shrink below that: an area of 300
    // gives (300 - 20) / 7 = 40.
    const qreal cellWidth = std::min<qreal>(54, (area.width() - 20) / columns);
    const qreal cellHeight = 52;
    const QRectF grid(area.center().x() - cellWidth * columns / 2, area.top() + 6,
                      cellWidth * columns, cellHeight * rows);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(style.ink, 1.4));
    painter.drawRect(grid);
    painter.setPen(QPen(style.ink, 0.7));
    // The inner rules start at 1 and stop before the last edge, since the heavier outer frame is
    // already drawn there.
    for (int c = 1; c < columns; ++c)
        painter.drawLine(QPointF(grid.left() + cellWidth * c, grid.top()),
                         QPointF(grid.left() + cellWidth * c, grid.bottom()));
    for (int r = 1; r < rows; ++r)
        painter.drawLine(QPointF(grid.left(), grid.top() + cellHeight * r),
                         QPointF(grid.right(), grid.top() + cellHeight * r));

    const QFont label = figureFont(style, 13, QFont::StyleItalic);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Signs are laid out row by row: row 1, column 2 takes number 1 * 7 + 2 = 9.
            const Sign sign = signs[std::size_t(r * columns + c)];
            const QRectF cell(grid.left() + cellWidth * c, grid.top() + cellHeight * r, cellWidth,
                              cellHeight);
            drawSign(painter, sign, QRectF(cell.left() + 9, cell.top() + 5, cell.width() - 18, 28),
                     style.ink, style.ground);
            painter.setPen(style.ink);
            drawCentred(painter, QString::fromUtf8(signInfo(sign).value), label,
                        QPointF(cell.center().x(), cell.bottom() - 6));
        }
    }
    static constexpr const char *captions[] = {
        "Tableau des principaux signes phonétiques.",
        "Valeurs des signes simples, d’après les monuments.",
    };
    drawCaption(painter, number, pickCaption(rng, captions), area, style);
}

void drawCartouches(QPainter &painter, int number, const QRectF &area, const FigureStyle &style, Prng &rng)
{
    const QFont label = figureFont(style, 14, QFont::StyleItalic);
    const qreal height = 150;
    const qreal width = 50;
    for (int k = 0; k < 2; ++k) {
        // Each cartouche draws from a full pool, so a sign may appear in both but not twice in the
        // same one.
        const std::vector<Sign> signs = pickSigns(rng, 3 + rng.below(2));
        const qreal centreX = area.left() + area.width() * (k == 0 ? 0.33 : 0.67);
        const QRectF box(centreX - width / 2, area.top() + 8, width, height);
        drawCartouche(painter, box, signs, style.ink, style.ground, CartoucheTie::Bottom);
        // The reading joins the values in the same order as the signs handed to drawCartouche;
        // reordering one without the other would make the transcription wrong.
        QString reading;
        for (Sign sign : signs)
            reading += QString::fromUtf8(signInfo(sign).value);
        painter.setPen(style.ink);
        drawCentred(painter, QStringLiteral("(%1) %2").arg(QChar(u'a' + k)).arg(reading), label,
                    QPointF(centreX, box.bottom() + 20));
    }
    static constexpr const char *captions[] = {
        "Deux cartouches, lus de haut en bas.",
        "Cartouches royaux: nom de règne et nom propre.",
    };
    drawCaption(painter, number, pickCaption(rng, captions), area, style);
}

// One quadrat of a line of signs: one, two or three signs filling a square.
struct Quadrat {
    std::vector<Sign> signs;
    enum class Layout { Alone, Stacked, SideBySide } layout = Layout::Alone;
};

std::vector<Sign> signsOfShape(SignShape shape)
{
    std::vector<Sign> out;
    for (const SignInfo &info : allSigns()) {
        if (info.shape == shape && info.sign != Sign::SeatedMan)
            out.push_back(info.sign);
    }
    return out;
}

// Picks the layout first and then signs whose shape suits it: a square sign alone, flat ones
// stacked, tall ones side by side. The three lists are built once, on the first call, and each
// must hold at least one sign. Signs are drawn with replacement, so a pair may be the same sign
// twice.
Quadrat randomQuadrat(Prng &rng)
{
    static const std::vector<Sign> tall = signsOfShape(SignShape::Tall);
    static const std::vector<Sign> flat = signsOfShape(SignShape::Flat);
    static const std::vector<Sign> square = signsOfShape(SignShape::Square);
    auto any = [&rng](const std::vector<Sign> &from) { return from[std::size_t(rng.below(int(from.size())))]; };
    switch (rng.below(3)) {
    case 0:
        return {{any(square)}, Quadrat::Layout::Alone};
    case 1:
        // Braces evaluate their elements from left to right, so the order of the two draws is
        // fixed, which separate function arguments would not guarantee.
        return {{any(flat), any(flat)}, Quadrat::Layout::Stacked};
    default:
        return {{any(tall), any(tall)}, Quadrat::Layout::SideBySide};
    }
}

void drawQuadrat(QPainter &painter, const Quadrat &quadrat, const QRectF &box, const FigureStyle &style)
{
    const std::size_t count = quadrat.signs.size();
    for (std::size_t i = 0; i < count; ++i) {
        QRectF cell = box;
        if (quadrat.layout == Quadrat::Layout::Stacked) {
            // The cell is shrunk before it is moved, because the step to the next one is the
            // reduced height. Two signs in a square of 40 get cells 20 high, and 16 after the
            // margin of 2 on each side.
            cell.setHeight(box.height() / qreal(count));
            cell.moveTop(box.top() + cell.height() * qreal(i));
        } else if (quadrat.layout == Quadrat::Layout::SideBySide) {
            cell.setWidth(box.width() / qreal(count));
            cell.moveLeft(box.left() + cell.width() * qreal(i));
        }
        drawSign(painter, quadrat.signs[i], cell.adjusted(2, 2, -2, -2), style.ink, style.ground);
    }
}

// Works in two passes: words are collected until the next would overrun the line, then the line,
// whose width is now known, is centred and drawn. An area at least 180 wide has room for the first
// word, since the longest has three quadrats and a closing sign, 160 in all.
void drawQuadrats(QPainter &painter, int number, const QRectF &area, const FigureStyle &style, Prng &rng)
{
    const qreal size = 40;
    const qreal wordGap = 16;
    const QFont label = figureFont(style, 14, QFont::StyleItalic);
    struct Word {
        std::vector<Quadrat> quadrats;
        bool determined = false;
    };
    std::vector<Word> words;
    // Starting one gap below zero cancels the gap added before the first word.
    qreal lineWidth = -wordGap;
    while (true) {
        Word word;
        const int length = 1 + rng.below(3);
        for (int q = 0; q < length; ++q)
            word.quadrats.push_back(randomQuadrat(rng));
        word.determined = rng.chance(0.4);
        const qreal wordWidth = size * qreal(word.quadrats.size() + (word.determined ? 1 : 0));
        // The word that does not fit is dropped, though its random draws are spent. In an area 400
        // wide the limit is 380: words of 80 and 120 bring the line to 216, and a third of 160
        // would make 392, which ends the loop.
        if (lineWidth + wordGap + wordWidth > area.width() - 20)
            break;
        lineWidth += wordGap + wordWidth;
        words.push_back(word);
    }

    qreal x = area.center().x() - lineWidth / 2;
    const qreal top = area.top() + 8;
    painter.setPen(QPen(style.ink, 0.8));
    painter.drawLine(QPointF(x - 8, top - 3), QPointF(x + lineWidth + 8, top - 3));
    painter.drawLine(QPointF(x - 8, top + size + 3), QPointF(x + lineWidth + 8, top + size + 3));
    for (const Word &word : words) {
        const qreal start = x;
        QString reading;
        for (const Quadrat &quadrat : word.quadrats) {
            drawQuadrat(painter, quadrat, QRectF(x, top, size, size), style);
            for (Sign sign : quadrat.signs)
                reading += QString::fromUtf8(signInfo(sign).value);
            x += size;
        }
        // The closing sign takes a square of its own but adds nothing to the reading.
        if (word.determined) {
            drawSign(painter, Sign::SeatedMan, QRectF(x + 4, top + 4, size - 8, size - 8),
                     style.ink, style.ground);
            x += size;
        }
        painter.setPen(style.ink);
        // x now stands at the end of the word, before the gap is added, so the reading is centred
        // under the quadrats and the closing sign together.
        drawCentred(painter, reading, label, QPointF((start + x) / 2, top + size + 24));
        x += wordGap;
    }
    static constexpr const char *captions[] = {
        "Disposition des signes en groupes.",
        "Une ligne de texte et sa transcription.",
    };
    drawCaption(painter, number, pickCaption(rng, captions), area, style);
}

} // namespace

// The numbers must follow the offsets in the drawing functions: in the cartouches the readings
// stand at 8 + 150 + 20 = 178, within the 190 kept above the caption.
qreal figureHeight(FigureKind kind)
{
    switch (kind) {
    case FigureKind::SignRow:
        return 86 + captionHeight;
    case FigureKind::SignTable:
        return 118 + captionHeight;
    case FigureKind::Cartouches:
        return 190 + captionHeight;
    case FigureKind::Quadrats:
        return 82 + captionHeight;
    }
    return captionHeight;
}

void drawFigure(QPainter &painter, FigureKind kind, int number, const QRectF &area,
                const FigureStyle &style, std::uint64_t seed)
{
    Prng rng(seed);
    // The drawing functions change pen, brush and font freely; saving here gives the caller back
    // its painter as it was, the antialiasing hint included.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    switch (kind) {
    case FigureKind::SignRow:
        drawSignRow(painter, number, area, style, rng);
        break;
    case FigureKind::SignTable:
        drawSignTable(painter, number, area, style, rng);
        break;
    case FigureKind::Cartouches:
        drawCartouches(painter, number, area, style, rng);
        break;
    case FigureKind::Quadrats:
        drawQuadrats(painter, number, area, style, rng);
        break;
    }
    painter.restore();
}
