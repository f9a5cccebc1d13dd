/*
 * Paints the front matter of a book as images: main title, half title, frontispiece, dedication
 * and table of contents. drawTitlePage picks one builder, which makes a Sheet with its own fixed
 * seed and paper colour, draws on it and returns what finish() gives. Text mostly goes through
 * Sheet's centring helpers, while signs and ornaments use its painter directly, so pen and font
 * settings carry over from one step to the next. Vertical places are largely fractions of the
 * sheet height, but font sizes, boxes and side margins are pixels and do not scale with the
 * requested size.
 */
#include "titlepages.h"

#include "bookpages.h"
#include "paper.h"
#include "prng.h"
#include "prose.h"
#include "signs.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Families are looked up by name when the text is drawn. Where one is not installed, Qt
// substitutes another font, and text widths change with it.
const QString serif = QStringLiteral("P052");
const QString schoolbook = QStringLiteral("C059");

// Sizes are in pixels rather than points, so the screen's resolution does not alter the layout.
// Fractions are rounded because setPixelSize takes an integer.
QFont face(const QString &family, qreal pixels, QFont::Style slant = QFont::StyleNormal,
           QFont::Weight weight = QFont::Normal)
{
    QFont font(family);
    font.setPixelSize(int(std::lround(pixels)));
    font.setStyle(slant);
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The percentage is relative to normal spacing: 100 leaves it alone, and 118 adds 18% of each
// character's width after it.
QFont spaced(const QString &family, qreal pixels, qreal percent, QFont::Capitalization caps = QFont::MixedCase)
{
    QFont font = face(family, pixels);
    font.setLetterSpacing(QFont::PercentageSpacing, percent);
    font.setCapitalization(caps);
    return font;
}

QString romanNumber(int number)
{
    return romanNumeral(number).toUpper();
}

// Holds the paper image and the one painter open on it. The order of the fields matters: look_
// feeds makePaper, and painter_ needs image_ to exist first and is destroyed before it.
class Sheet
{
public:
    Sheet(QSize size, std::uint64_t seed, const QColor &paper)
        : look_{paper, QColor(30, 25, 21), PageTone::Colour, seed},
          image_(makePaper(size, look_)),
          painter_(&image_)
    {
        painter_.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        Prng rng(seed);
        const QPointF middle(size.width() / 2.0, size.height() / 2.0);
        // Turns the drawing by at most a quarter of a degree about the middle of the sheet;
        // without the two translations it would swing about the top left corner. The transform
        // stays on the painter, so everything drawn later tilts together over the untilted paper.
        // At 500 pixels from the middle the largest shift is about 2 pixels.
        painter_.translate(middle);
        painter_.rotate(rng.uniform(-0.25, 0.25));
        painter_.translate(-middle);
        painter_.setPen(look_.ink);
    }

    QPainter &painter() { return painter_; }
    QColor ink() const { return look_.ink; }
    QColor ground() const { return look_.paper; }
    qreal width() const { return image_.width(); }
    qreal height() const { return image_.height(); }
    qreal centre() const { return image_.width() / 2.0; }

    // Centred at a height given as a fraction of the sheet.
    void centred(const QString &text, const QFont &font, qreal heightFraction)
    {
        centredAt(text, font, height() * heightFraction);
    }

    // The baseline is in pixels, for text placed relative to something already measured. The pen
    // is set again on each call because page code changes it in between.
    void centredAt(const QString &text, const QFont &font, qreal baseline)
    {
        painter_.setPen(look_.ink);
        painter_.setFont(font);
        painter_.drawText(QPointF(centre() - QFontMetricsF(font).horizontalAdvance(text) / 2, baseline), text);
    }

    void rule(qreal heightFraction, qreal halfWidth, qreal thickness = 0.9)
    {
        painter_.setPen(QPen(look_.ink, thickness));
        const qreal y = height() * heightFraction;
        painter_.drawLine(QPointF(centre() - halfWidth, y), QPointF(centre() + halfWidth, y));
    }

    // Must be the last call on a sheet. The painter has to be closed before the image is shaded,
    // and nothing can be drawn through it afterwards.
    QImage finish(GutterSide gutter)
    {
        painter_.end();
        shadeLikeScan(image_, gutter, look_.seed);
        return image_;
    }

private:
    PaperLook look_;
    QImage image_;
    QPainter painter_;
};

QImage mainTitle(QSize size)
{
    Sheet sheet(size, 0x7469747231ULL, QColor(241, 233, 213));
    sheet.centred(QStringLiteral("GRAMMAIRE"), spaced(serif, 44, 118), 0.105);
    sheet.centred(QStringLiteral("ÉGYPTIENNE"), spaced(serif, 38, 116), 0.16);
    // A thick line over a thin one, 0.006 of the height apart: 6 pixels on a sheet 1000 high.
    sheet.rule(0.185, 120, 2.2);
    sheet.rule(0.191, 120, 0.7);
    sheet.centred(QStringLiteral("OU"), face(serif, 13), 0.225);
    sheet.centred(QStringLiteral("Principes généraux"), spaced(serif, 20, 110, QFont::SmallCaps), 0.252);
    sheet.centred(QStringLiteral("de l’écriture sacrée égyptienne"), spaced(serif, 17, 106, QFont::SmallCaps), 0.279);
    sheet.centred(QStringLiteral("appliquée à la représentation de la langue parlée;"),
                  face(serif, 15, QFont::StyleItalic), 0.306);
    sheet.centred(QStringLiteral("PAR"), face(serif, 12), 0.352);
    sheet.centred(QStringLiteral("Dorvelaquin le Jeune."), spaced(serif, 25, 108, QFont::SmallCaps), 0.384);
    sheet.centred(QStringLiteral("Publiée sur le manuscrit autographe,"), face(serif, 15, QFont::StyleItalic), 0.418);
    sheet.centred(QStringLiteral("et augmentée d’une préface par l’éditeur."), face(serif, 15, QFont::StyleItalic), 0.441);

    QPainter &p = sheet.painter();
    // The box tops follow the sheet height but the box sizes are fixed. The cartouche starts 0.095
    // of the height below the top of the disc, whose box is 64 pixels high, so the two stay apart
    // on sheets taller than about 674 pixels.
    drawWingedDisc(p, QRectF(sheet.centre() - 110, sheet.height() * 0.49, 220, 64), sheet.ink(), sheet.ground());
    const Sign name[] = {Sign::Sun, Sign::Feather, Sign::Ankh, Sign::Eye};
    drawCartouche(p, QRectF(sheet.centre() - 80, sheet.height() * 0.585, 160, 52), name, sheet.ink(),
                  sheet.ground(), CartoucheTie::Right);

    sheet.centred(QStringLiteral("PARIS,"), spaced(serif, 21, 125), 0.78);
    sheet.centred(QStringLiteral("chez Bastien Morelle, libraire-éditeur,"), spaced(serif, 15, 104, QFont::SmallCaps), 0.808);
    sheet.centred(QStringLiteral("RUE DES GRÈS-SAINT-JACQUES, Nº 14."), face(serif, 12), 0.83);
    sheet.rule(0.852, 22);
    sheet.centred(QStringLiteral("M DCCC XXXVI."), spaced(serif, 18, 130), 0.895);
    return sheet.finish(GutterSide::Left);
}

QImage halfTitle(QSize size)
{
    Sheet sheet(size, 0x7469747232ULL, QColor(238, 231, 210));
    sheet.centred(QStringLiteral("GRAMMAIRE"), spaced(serif, 27, 120), 0.30);
    sheet.centred(QStringLiteral("ÉGYPTIENNE."), spaced(serif, 24, 120), 0.345);
    sheet.rule(0.37, 26);
    drawSign(sheet.painter(), Sign::Ankh, QRectF(sheet.centre() - 10, sheet.height() * 0.385, 20, 30),
             sheet.ink(), sheet.ground());
    sheet.centred(QStringLiteral("Paris. — Imprimerie de J.-M. Falconnet, rue de la Harpe, 38."),
                  face(serif, 11, QFont::StyleItalic), 0.93);
    return sheet.finish(GutterSide::Right);
}

// The plate, frame and stele rectangles are each derived from the one before, so moving the plate
// moves all that is inside it. On a 600 by 900 sheet the plate runs from x 38 to 562, the frame
// from 54 to 546 and the stele from 102 to 498.
QImage frontispiece(QSize size)
{
    Sheet sheet(size, 0x7469747233ULL, QColor(236, 228, 206));
    QPainter &p = sheet.painter();
    const QColor ink = sheet.ink();
    const QColor ground = sheet.ground();

    // The plate mark: the copper pressed a slightly darker, smoother field.
    const QRectF plate(38, 70, sheet.width() - 76, sheet.height() * 0.74);
    p.setPen(QPen(QColor(150, 135, 110, 140), 1.6));
    p.setBrush(QColor(120, 100, 70, 14));
    p.drawRect(plate);
    const QRectF frame = plate.adjusted(16, 16, -16, -16);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, 1.6));
    p.drawRect(frame);
    p.setPen(QPen(ink, 0.6));
    p.drawRect(frame.adjusted(4, 4, -4, -4));
    p.setFont(face(serif, 12));
    p.drawText(QPointF(frame.right() - 30, plate.top() + 12), QStringLiteral("Pl. I."));

    // The stele, rounded at the top.
    const QRectF stele = frame.adjusted(48, 40, -48, -36);
    QPainterPath outline;
    const qreal radius = stele.width() / 2;
    outline.moveTo(stele.left(), stele.bottom());
    outline.lineTo(stele.left(), stele.top() + radius);
    // The arc starts at the left, exactly where the last line ended, and the negative sweep takes
    // it clockwise over the top to the right side. Its box is a full circle as wide as the stele;
    // a positive sweep would bulge downwards instead.
    outline.arcTo(QRectF(stele.left(), stele.top(), stele.width(), 2 * radius), 180, -180);
    outline.lineTo(stele.right(), stele.bottom());
    outline.closeSubpath();
    p.setPen(QPen(ink, 2.2));
    p.setBrush(QColor(200, 180, 140, 40));
    p.drawPath(outline);
    p.setBrush(Qt::NoBrush);
    // Set down from the crown because the arch is narrow there; at 0.45 of the radius it has
    // already opened to about 0.84 of the full width.
    drawWingedDisc(p, QRectF(stele.left() + 20, stele.top() + radius * 0.45, stele.width() - 40, 58), ink, ground);

    // Lies below the point where the arch meets the straight sides, so the rows and columns under
    // it have the full width to use.
    const qreal registerTop = stele.top() + radius + 24;
    p.setPen(QPen(ink, 1.2));
    p.drawLine(QPointF(stele.left() + 8, registerTop), QPointF(stele.right() - 8, registerTop));
    // A scribe seated before an offering table, facing the columns of text.
    drawSign(p, Sign::SeatedMan, QRectF(stele.left() + 14, registerTop + 8, 64, 74), ink, ground);
    // The table top is 28 pixels wide with its leg at the midpoint. The loaf's box ends 2 pixels
    // above it.
    p.setPen(QPen(ink, 1.6));
    p.drawLine(QPointF(stele.left() + 90, registerTop + 40), QPointF(stele.left() + 118, registerTop + 40));
    p.drawLine(QPointF(stele.left() + 104, registerTop + 40), QPointF(stele.left() + 104, registerTop + 82));
    drawSign(p, Sign::Loaf, QRectF(stele.left() + 92, registerTop + 22, 24, 16), ink, ground);

    // Under the scribe, three short lines of an offering formula.
    Prng offering(0x6F666672ULL);
    const std::span<const SignInfo> lineSigns = allSigns();
    for (int line = 0; line < 3; ++line) {
        const qreal y = registerTop + 100 + line * 40;
        p.setPen(QPen(ink, 0.8));
        p.drawLine(QPointF(stele.left() + 10, y + 34), QPointF(stele.left() + 122, y + 34));
        // Four boxes of 24 pixels at a pitch of 28 end at 120, just inside the line's end at 122
        // and clear of the columns, which start at 132.
        for (int k = 0; k < 4; ++k) {
            const Sign sign = lineSigns[std::size_t(offering.below(int(lineSigns.size())))].sign;
            drawSign(p, sign, QRectF(stele.left() + 12 + k * 28, y + 4, 24, 26), ink, ground);
        }
    }

    const int columns = 5;
    const qreal columnsLeft = stele.left() + 132;
    // The columns share what is left between the offering lines and a 10 pixel right margin. With
    // the stele from x 102 to 498 that is (488 - 234) / 5 = 50.8 pixels each.
    const qreal columnWidth = (stele.right() - 10 - columnsLeft) / columns;
    const qreal columnsTop = registerTop + 8;
    const qreal columnsBottom = stele.bottom() - 14;
    Prng rng(0x7374656CULL);
    const std::span<const SignInfo> signs = allSigns();
    for (int c = 0; c < columns; ++c) {
        const qreal x = columnsLeft + columnWidth * c;
        p.setPen(QPen(ink, 0.8));
        p.drawLine(QPointF(x, columnsTop), QPointF(x, columnsBottom));
        // Signs are 28 pixels high at a pitch of 34, and one is placed only if it ends more than 2
        // pixels above the column's foot. With columnsTop at 356 and columnsBottom at 670, y runs
        // from 360 to 632, giving nine signs.
        for (qreal y = columnsTop + 4; y + 30 < columnsBottom; y += 34) {
            const Sign sign = signs[std::size_t(rng.below(int(signs.size())))].sign;
            // Mirrored so that the signs look towards the scribe, who is drawn facing right.
            drawSign(p, sign, QRectF(x + 5, y, columnWidth - 10, 28), ink, ground, Facing::Left);
        }
    }
    // The loop rules only the left edge of each column, so the last right edge is added here.
    p.setPen(QPen(ink, 0.8));
    p.drawLine(QPointF(stele.right() - 10, columnsTop), QPointF(stele.right() - 10, columnsBottom));

    // The captions hang from the plate's lower edge in pixels, so they follow the plate if its
    // height changes.
    sheet.centredAt(QStringLiteral("Stèle d’un scribe"), spaced(serif, 17, 108, QFont::SmallCaps),
                    plate.bottom() + 36);
    sheet.centredAt(QStringLiteral("d’après un estampage rapporté de Thèbes."), face(serif, 14, QFont::StyleItalic),
                    plate.bottom() + 58);
    return sheet.finish(GutterSide::Right);
}

QImage dedication(QSize size)
{
    Sheet sheet(size, 0x7469747234ULL, QColor(240, 232, 211));
    sheet.centred(QStringLiteral("À la mémoire"), spaced(schoolbook, 20, 115, QFont::SmallCaps), 0.21);
    sheet.centred(QStringLiteral("DE MON FRÈRE AÎNÉ,"), spaced(schoolbook, 22, 112), 0.25);
    sheet.rule(0.275, 36);
    const char *lines[] = {
        "qui le premier m’apprit",
        "à lire les signes des anciens,",
        "ce livre est dédié",
        "en témoignage d’une affection",
        "que le temps n’a point affaiblie.",
    };
    qreal at = 0.33;
    // Baselines run from 0.33 to 0.458 of the height. The signature below is placed on its own at
    // 0.52, so adding lines here does not push it down.
    for (const char *line : lines) {
        sheet.centred(QString::fromUtf8(line), face(schoolbook, 17, QFont::StyleItalic), at);
        at += 0.032;
    }
    QPainter &p = sheet.painter();
    p.setFont(face(schoolbook, 16, QFont::StyleItalic));
    // No pen is set here; the ink colour is still in place from the last centred line.
    p.drawText(QPointF(sheet.width() * 0.60, sheet.height() * 0.52), QStringLiteral("D. le J."));
    const qreal y = sheet.height() * 0.60;
    // The two eye boxes mirror each other about the centre line, 24 to 62 pixels out on either
    // side, and the second eye is flipped to match.
    drawSign(p, Sign::Eye, QRectF(sheet.centre() - 62, y + 6, 38, 22), sheet.ink(), sheet.ground());
    drawSign(p, Sign::Ankh, QRectF(sheet.centre() - 12, y, 24, 36), sheet.ink(), sheet.ground());
    drawSign(p, Sign::Eye, QRectF(sheet.centre() + 24, y + 6, 38, 22), sheet.ink(), sheet.ground(), Facing::Left);
    return sheet.finish(GutterSide::Left);
}

QImage contents(QSize size)
{
    Sheet sheet(size, 0x7469747235ULL, QColor(238, 228, 204));
    QPainter &p = sheet.painter();
    sheet.centred(QStringLiteral("TABLE DES DIVISIONS."), spaced(schoolbook, 21, 114), 0.115);
    sheet.rule(0.135, 30);

    const qreal left = 78;
    const qreal right = sheet.width() - 70;
    // Spread the entries over the sheet whatever their number.
    const int entries = 1 + int(introductionTopics().size()) + int(grammarTopics().size()) + 2;
    const int parts = 3;
    // Each part heading takes 0.6 + 1.2 = 1.8 steps. Thirty entries on a sheet 900 high give 666 /
    // 35.4, about 18.8 pixels a row; short lists stop at 23 so they are not stretched. Starting at
    // 0.18 of the height, the list therefore ends no lower than 0.92.
    const qreal step = std::min(23.0, sheet.height() * 0.74 / (entries + parts * 1.8));
    qreal baseline = sheet.height() * 0.18;
    const QFont entryFont = face(schoolbook, 15);
    const QFont partFont = spaced(schoolbook, 15, 112, QFont::SmallCaps);
    const QFontMetricsF metrics(entryFont);

    // Both lambdas move the shared baseline, so the order of the calls below is the order on the
    // page.
    auto part = [&](const QString &title) {
        baseline += step * 0.6;
        sheet.centredAt(title, partFont, baseline);
        baseline += step * 1.2;
    };
    auto entry = [&](const QString &title, const QString &page, qreal indent) {
        p.setPen(sheet.ink());
        p.setFont(entryFont);
        p.drawText(QPointF(left + indent, baseline), title);
        const qreal pageWidth = metrics.horizontalAdvance(page);
        p.drawText(QPointF(right - pageWidth, baseline), page);
        // Dot leaders on a fixed pitch, as the compositor set them.
        const qreal from = left + indent + metrics.horizontalAdvance(title) + 8;
        const qreal to = right - pageWidth - 8;
        // Starting at a multiple of 9 lines the dots up from row to row whatever the title's
        // length: a start of 205 becomes 207. If the title leaves no room, no dots are drawn.
        for (qreal x = std::ceil(from / 9) * 9; x < to; x += 9)
            p.drawText(QPointF(x, baseline), QStringLiteral("."));
        baseline += step;
    };

    entry(QStringLiteral("Préface de l’éditeur"), QStringLiteral("v"), 0);
    part(QStringLiteral("Introduction. — Première partie."));
    int page = 1;
    int number = 1;
    for (const Topic &topic : introductionTopics()) {
        entry(QStringLiteral("§ %1. %2").arg(romanNumber(number++)).arg(QString::fromUtf8(topic.title)),
              QString::number(page), 14);
        // The page numbers are made up, not taken from real pages. number has already been raised
        // by the entry above, so the steps alternate between 1 and 2, giving 1, 2, 4, 5, 7.
        page += 1 + number % 2;
    }
    part(QStringLiteral("Introduction. — Seconde partie."));
    // Numbering of chapters restarts at I, and the pages at a fixed 13 however many topics the
    // first part had.
    page = 13;
    number = 1;
    for (const Topic &topic : grammarTopics()) {
        entry(QStringLiteral("Chap. %1. %2").arg(romanNumber(number++)).arg(QString::fromUtf8(topic.title)),
              QString::number(page), 14);
        // One page per chapter, with an extra one after the second, fifth and so on: 13, 14, 16,
        // 17, 18, 20.
        page += 1 + (number % 3 == 0 ? 1 : 0);
    }
    part(QStringLiteral("Tableaux."));
    entry(QStringLiteral("Tableau général des signes phonétiques"), QStringLiteral("417"), 14);
    entry(QStringLiteral("Variantes orthographiques"), QStringLiteral("431"), 14);
    return sheet.finish(GutterSide::Right);
}

} // namespace

QImage drawTitlePage(TitlePage page, QSize size)
{
    switch (page) {
    case TitlePage::Main:
        return mainTitle(size);
    case TitlePage::HalfTitle:
        return halfTitle(size);
    case TitlePage::Frontispiece:
        return frontispiece(size);
    case TitlePage::Dedication:
        return dedication(size);
    case TitlePage::Contents:
        return contents(size);
    }
    // Reached only when page holds a value outside the listed cases; the caller then gets a null
    // image.
    return {};
}
