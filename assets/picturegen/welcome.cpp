/*
 * Makes three fixed-size pictures without any input. The logo and the banner are painted with
 * QPainter at coordinates chosen for their exact image sizes, so changing a size means moving the
 * shapes too. The tile is computed pixel by pixel from waves, blotches, a lozenge pattern and
 * grain, and these must continue across opposite edges for it to repeat. Its random numbers come
 * from one generator with a constant seed, drawn in a set order.
 */
#include "welcome.h"

#include "prng.h"
#include "signs.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

const QColor sand(243, 234, 212);
const QColor lapis(28, 52, 118);
const QColor gold(201, 150, 46);
const QColor ochreRed(158, 62, 32);

} // namespace

QImage drawLogo()
{
    QImage image(327, 463, QImage::Format_RGB32);
    image.fill(sand);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // The cartouche: a gold field in a lapis ring, tied off at the foot.
    const QRectF ring(52, 24, 223, 376);
    QLinearGradient field(ring.topLeft(), ring.topRight());
    field.setColorAt(0.0, QColor(234, 206, 140));
    field.setColorAt(0.5, QColor(246, 226, 170));
    field.setColorAt(1.0, QColor(230, 200, 132));
    p.setPen(QPen(lapis, 11));
    p.setBrush(field);
    // A radius of half the width turns the short ends into semicircles. The gold line below is
    // inset by 11 and its radius reduced by 11, which keeps the curves concentric.
    p.drawRoundedRect(ring, ring.width() / 2, ring.width() / 2);
    p.setPen(QPen(gold, 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(ring.adjusted(11, 11, -11, -11), ring.width() / 2 - 11, ring.width() / 2 - 11);
    p.setPen(Qt::NoPen);
    p.setBrush(lapis);
    p.drawRoundedRect(QRectF(40, 410, 247, 24), 4, 4);
    p.setBrush(gold);
    p.drawRect(QRectF(48, 419, 231, 6));

    drawWedjat(p, QRectF(98, 66, 132, 96), lapis, QColor(246, 226, 170));

    // The ankh, gold with a dark outline.
    QPainterPath ankh;
    ankh.addEllipse(QRectF(128, 176, 72, 86));
    QPainterPath hole;
    hole.addEllipse(QRectF(145, 192, 38, 58));
    ankh = ankh.subtracted(hole);
    QPainterPath bar;
    bar.addRoundedRect(QRectF(100, 262, 128, 22), 4, 4);
    QPainterPath stem;
    stem.moveTo(154, 280);
    stem.lineTo(174, 280);
    stem.lineTo(186, 372);
    stem.lineTo(142, 372);
    stem.closeSubpath();
    // Uniting the parts before drawing makes the pen follow one outer contour, with no lines where
    // they meet. The stem starts at 280, inside the bar that ends at 284, so no gap opens between
    // them.
    ankh = ankh.united(bar).united(stem);
    p.setPen(QPen(QColor(90, 60, 12), 3));
    QLinearGradient metal(QPointF(100, 0), QPointF(228, 0));
    metal.setColorAt(0.0, QColor(176, 120, 30));
    metal.setColorAt(0.45, QColor(236, 190, 80));
    metal.setColorAt(1.0, QColor(168, 112, 26));
    p.setBrush(metal);
    p.drawPath(ankh);
    return image;
}

QImage drawBanner()
{
    QImage image(610, 162, QImage::Format_RGB32);
    image.fill(sand);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // A band is 38 high: at 8 and 116 the two leave the same margin of 8 above and below in the
    // 162-high image.
    auto band = [&](qreal top, bool leftFacing) {
        p.setPen(QPen(lapis, 2));
        p.drawLine(QPointF(8, top), QPointF(602, top));
        p.drawLine(QPointF(8, top + 38), QPointF(602, top + 38));
        p.setPen(QPen(lapis, 0.8));
        p.drawLine(QPointF(8, top + 4), QPointF(602, top + 4));
        p.drawLine(QPointF(8, top + 34), QPointF(602, top + 34));
        const std::span<const SignInfo> signs = allSigns();
        const int count = 19;
        const qreal cell = 594.0 / count;
        for (int i = 0; i < count; ++i) {
            // Steps through the table by 7, so neighbours are not adjacent entries: 0, 7, 14 in
            // the upper band and 3, 10, 17 in the lower, wrapped at the table's size. The table
            // must not be empty.
            const Sign sign = signs[std::size_t((i * 7 + (leftFacing ? 3 : 0)) % int(signs.size()))].sign;
            drawSign(p, sign, QRectF(8 + cell * i + 5, top + 8, cell - 10, 22), i % 2 ? ochreRed : lapis,
                     sand, leftFacing ? Facing::Left : Facing::Right);
        }
    };
    band(8, false);
    band(116, true);

    QFont title(QStringLiteral("P052"));
    title.setPixelSize(54);
    title.setWeight(QFont::Bold);
    title.setLetterSpacing(QFont::PercentageSpacing, 112);
    const QString word = QStringLiteral("Olvenit");
    // Measured from the font actually used, letter spacing included, so the word stays centred on
    // 305 and the ankhs stay 28 away from it on both sides.
    const qreal width = QFontMetricsF(title).horizontalAdvance(word);
    p.setFont(title);
    p.setPen(ochreRed);
    p.drawText(QPointF(305 - width / 2, 99), word);
    drawSign(p, Sign::Ankh, QRectF(305 - width / 2 - 58, 55, 30, 52), gold, sand);
    drawSign(p, Sign::Ankh, QRectF(305 + width / 2 + 28, 55, 30, 52), gold, sand);
    return image;
}

QImage drawTile()
{
    constexpr int size = 128;
    constexpr double tau = 2.0 * std::numbers::pi;
    // The waves take their numbers first, then the knots; adding, removing or reordering a draw
    // changes everything drawn after it.
    Prng rng(0x74696C65ULL);

    // Every term has a whole number of periods across the tile, so the
    // right edge runs on into the left one and the bottom into the top.
    struct Wave {
        int kx;
        int ky;
        double amplitude;
        double phase;
    };
    std::array<Wave, 40> fibres{};
    for (std::size_t i = 0; i < fibres.size(); ++i) {
        const bool horizontal = i < 26; // the upper layer of strips runs across
        const int k = 3 + rng.below(45);
        const int skew = rng.below(3) - 1;
        // A large ky makes the wave vary down the tile, which gives streaks running across; the
        // other layer swaps the two and is fainter.
        fibres[i] = {horizontal ? skew : k, horizontal ? k : skew,
                     rng.uniform(0.3, 1.0) * (horizontal ? 1.0 : 0.55), rng.uniform(0, tau)};
    }
    // Coarse blotches: value noise on a lattice that wraps around.
    constexpr int lattice = 8;
    std::array<double, lattice * lattice> knots{};
    for (double &knot : knots)
        knot = rng.uniform(-1, 1);
    // Expects coordinates from 0 up to, but not including, 128, with knots 16 pixels apart. At x =
    // 120, gx is 7.5, so columns 7 and 8 % 8 = 0 are mixed equally, which joins the edges. smooth
    // is flat at both ends, so no crease shows at the knots.
    auto blotch = [&](double x, double y) {
        const double gx = x / size * lattice;
        const double gy = y / size * lattice;
        const int x0 = int(gx);
        const int y0 = int(gy);
        const double fx = gx - x0;
        const double fy = gy - y0;
        auto at = [&](int i, int j) { return knots[std::size_t((j % lattice) * lattice + (i % lattice))]; };
        auto smooth = [](double t) { return t * t * (3 - 2 * t); };
        const double top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * smooth(fx);
        const double bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * smooth(fx);
        return top + (bottom - top) * smooth(fy);
    };

    QImage image(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size; ++x) {
            double fibre = 0;
            for (const Wave &w : fibres)
                fibre += w.amplitude * std::sin(tau * (w.kx * x + w.ky * y) / size + w.phase);
            fibre /= 6.0;
            // A faint lozenge lattice pressed into the sheet.
            const double a = std::abs(std::sin(std::numbers::pi * (x + y) / 32.0));
            const double b = std::abs(std::sin(std::numbers::pi * (x - y) / 32.0));
            // Full on the diagonals where x + y or x - y is a multiple of 32, about 0.12 one step
            // away and nothing at two. The pattern fits because 128 is a multiple of 32.
            const double lozenge = std::max(0.0, 1.0 - std::min(a, b) * 9.0);
            const double grain = double(pixelHash(std::uint32_t(x), std::uint32_t(y), 7) & 0xFF) / 255.0 - 0.5;
            const double light = 1.0 + 0.05 * fibre + 0.035 * blotch(x, y) - 0.035 * lozenge + 0.012 * grain;
            // Scales one sheet colour: a light of 0.965 gives 218, 199, 154. Brighter fibres lose
            // a little blue and look yellower. The clamp matters because qRgb keeps only the low
            // eight bits, so 256 would become 0.
            row[x] = qRgb(std::clamp(int(226 * light), 0, 255), std::clamp(int(207 * light), 0, 255),
                          std::clamp(int(160 * light * (1.0 - 0.02 * fibre)), 0, 255));
        }
    }
    return image;
}
