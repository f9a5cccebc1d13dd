/*
 * Paints the paper behind a page and the scanner's shading over it, with the flaws drawn from a
 * seed. makePaper multiplies the paper colour by slow waves, adds grain pixel by pixel, then
 * passes the same generator on to the stains and rust flecks. shadeLikeScan is a separate pass
 * that multiplies whatever the image already holds, so ink meant to darken along with the paper
 * has to be on the page before it runs. Both passes write rows directly as 32-bit pixels.
 */
#include "paper.h"

#include "prng.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// A smooth wave across the sheet made of a few low sines, in about [-1, 1].
std::vector<double> gentleWave(int length, Prng &rng)
{
    std::vector<double> wave(std::size_t(length), 0.0);
    for (int k = 0; k < 3; ++k) {
        const double cycles = rng.uniform(0.4, 2.6);
        const double phase = rng.uniform(0.0, 2.0 * std::numbers::pi);
        const double weight = rng.uniform(0.2, 0.45);
        for (int i = 0; i < length; ++i)
            wave[std::size_t(i)] += weight
                * std::sin(phase + 2.0 * std::numbers::pi * cycles * i / length);
    }
    // Three weights of at most 0.45 can add up to 1.35, so the wave may briefly pass 1; the small
    // factors in makePaper keep that harmless.
    return wave;
}

int clampByte(double value)
{
    // qRgb keeps the low eight bits of a channel, so an unclamped 256 would turn into 0, a black
    // speck in light paper. Here 256.2 gives 255 and -0.7 gives 0.
    return std::clamp(int(std::lround(value)), 0, 255);
}

void paintFoxing(QImage &sheet, const PaperLook &look, Prng &rng)
{
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const int w = sheet.width();
    const int h = sheet.height();

    // A few wide, faint water or age stains.
    const int stains = 2 + rng.below(3);
    for (int i = 0; i < stains; ++i) {
        const QPointF centre(rng.uniform(0, w), rng.uniform(0, h));
        const double radius = rng.uniform(18, 60);
        QColor stain = toned(QColor(170, 130, 80), look.tone);
        stain.setAlpha(int(rng.uniform(10, 22)));
        QRadialGradient gradient(centre, radius);
        gradient.setColorAt(0.0, stain);
        // The rim keeps the stain's own colour at zero alpha, so the gradient fades in opacity
        // alone and ends without a visible edge.
        stain.setAlpha(0);
        gradient.setColorAt(1.0, stain);
        painter.setBrush(gradient);
        painter.drawEllipse(centre, radius, radius);
    }

    // Foxing: rust-brown flecks, partly in small clusters.
    const int clusters = 6 + rng.below(8);
    for (int c = 0; c < clusters; ++c) {
        const QPointF centre(rng.uniform(0, w), rng.uniform(0, h));
        const int flecks = 1 + rng.below(7);
        const double spread = rng.uniform(2, 14);
        for (int s = 0; s < flecks; ++s) {
            const QPointF at = centre + QPointF(rng.uniform(-spread, spread),
                                                rng.uniform(-spread, spread));
            const double radius = rng.uniform(0.5, 2.1);
            QColor fleck = toned(QColor(int(rng.uniform(120, 165)), int(rng.uniform(80, 105)),
                                        int(rng.uniform(45, 70))),
                                 look.tone);
            fleck.setAlpha(int(rng.uniform(50, 140)));
            painter.setBrush(fleck);
            painter.drawEllipse(at, radius, radius * rng.uniform(0.7, 1.2));
        }
    }
}

} // namespace

QColor toned(const QColor &colour, PageTone tone)
{
    if (tone == PageTone::Colour)
        return colour;
    const int grey = qGray(colour.rgb());
    return QColor(grey, grey, grey, colour.alpha());
}

QImage makePaper(QSize size, const PaperLook &look)
{
    // One generator serves the four waves and then paintFoxing. Adding, removing or reordering a
    // draw shifts all later ones and changes the sheet for every seed.
    Prng rng(look.seed);
    const int w = size.width();
    const int h = size.height();
    const std::vector<double> across = gentleWave(w, rng);
    const std::vector<double> down = gentleWave(h, rng);
    const std::vector<double> crossA = gentleWave(w, rng);
    const std::vector<double> crossB = gentleWave(h, rng);
    const auto grainSeed = std::uint32_t(look.seed);

    const QColor base = toned(look.paper, look.tone);
    QImage sheet(size, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<QRgb *>(sheet.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const double tint = 1.0 + 0.016 * across[std::size_t(x)] + 0.016 * down[std::size_t(y)]
                + 0.02 * crossA[std::size_t(x)] * crossB[std::size_t(y)];
            // The low hash byte maps 0..255 to -1.5..1.5. The same grain goes to all three
            // channels, so it changes brightness and not hue, and it takes nothing from rng.
            const double grain = double(pixelHash(std::uint32_t(x), std::uint32_t(y), grainSeed) & 0xFF)
                    / 255.0 * 3.0 - 1.5;
            row[x] = qRgb(clampByte(base.red() * tint + grain),
                          clampByte(base.green() * tint + grain),
                          clampByte(base.blue() * tint * 0.995 + grain));
        }
    }
    paintFoxing(sheet, look, rng);
    return sheet;
}

void shadeLikeScan(QImage &page, GutterSide gutter, std::uint64_t seed)
{
    if (page.format() != QImage::Format_RGB32)
        page = page.convertToFormat(QImage::Format_RGB32);
    // The XOR gives this pass a different sequence from makePaper even when both get the same
    // seed.
    Prng rng(seed ^ 0x5CA77EDULL);
    const int w = page.width();
    const int h = page.height();
    const double gutterDepth = rng.uniform(0.22, 0.32);
    const double gutterWidth = rng.uniform(10, 18);

    std::vector<double> across(std::size_t(w), 1.0);
    for (int x = 0; x < w; ++x) {
        double shade = 1.0;
        if (gutter != GutterSide::None) {
            const double d = gutter == GutterSide::Left ? x : (w - 1 - x);
            // At the gutter column d is 0, so with a depth of 0.30 the two terms take 0.36, and
            // the edge term below takes another 0.18, leaving 0.46. Even the deepest gutter leaves
            // 0.44, so the factor stays positive.
            shade -= gutterDepth * std::exp(-d / gutterWidth) + 0.06 * std::exp(-d / 70.0);
        }
        const double edge = std::min(x, w - 1 - x);
        shade -= 0.18 * std::exp(-edge / 1.6);
        across[std::size_t(x)] = shade;
    }
    std::vector<double> down(std::size_t(h), 1.0);
    const double fallOff = rng.uniform(0.02, 0.05);
    for (int y = 0; y < h; ++y) {
        const double edge = std::min(y, h - 1 - y);
        down[std::size_t(y)] = 1.0 - 0.15 * std::exp(-edge / 1.6) - 0.05 * std::exp(-edge / 30.0)
            - fallOff * double(y) / h;
    }

    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<QRgb *>(page.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // The shading is a product of a column and a row factor, which costs w + h rounds of
            // exponentials instead of w * h.
            const double s = across[std::size_t(x)] * down[std::size_t(y)];
            const QRgb p = row[x];
            row[x] = qRgb(clampByte(qRed(p) * s), clampByte(qGreen(p) * s), clampByte(qBlue(p) * s));
        }
    }
}
