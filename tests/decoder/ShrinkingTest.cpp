// Pictures brought to a smaller size as they are decoded: each pixel the average of the area that it
// covers, against a reference that integrates the area directly.
#include "forms/AreaShrinker.h"
#include "forms/PictureDecoder.h"
#include "PictureFixtures.h"
#include "StoredPixel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using fixtures::Bytes;

// Rows of B,G,R,X bytes, top row first.
struct Pixels {
    QSize size;
    std::vector<std::uint8_t> bytes;
    const std::uint8_t* row(int y) const { return bytes.data() + std::size_t(y) * std::size_t(size.width()) * 4; }
};

Pixels noise(QSize size, unsigned seed)
{
    std::mt19937 random(seed);
    Pixels p{size, std::vector<std::uint8_t>(std::size_t(size.width()) * std::size_t(size.height()) * 4)};
    for (auto& b : p.bytes)
        b = std::uint8_t(random());
    return p;
}

Pixels fromImage(const QImage& image)
{
    Pixels p{image.size(), {}};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = fixtures::storedPixel(image, x, y);
            p.bytes.insert(p.bytes.end(), {std::uint8_t(qBlue(c)), std::uint8_t(qGreen(c)), std::uint8_t(qRed(c)), 0});
        }
    return p;
}

// How much of source cell s (of count n) lies in target cell t (of count m), as a share of t.
double overlap(int s, int n, int t, int m)
{
    const double from = std::max(double(s) / n, double(t) / m);
    const double to = std::min(double(s + 1) / n, double(t + 1) / m);
    return std::max(0.0, to - from) * m;
}

// Channel c (0 blue, 1 green, 2 red) of target pixel (x, y): the exact average of its area.
double areaAverage(const Pixels& p, QSize target, int x, int y, int c)
{
    const auto cells = [](int t, int m, int n) { // the source cells that may touch target cell t
        return std::pair{std::max(0, t * n / m - 1), std::min(n, (t + 1) * n / m + 2)};
    };
    const auto [top, bottom] = cells(y, target.height(), p.size.height());
    const auto [left, right] = cells(x, target.width(), p.size.width());
    double sum = 0;
    for (int sy = top; sy < bottom; ++sy) {
        const double down = overlap(sy, p.size.height(), y, target.height());
        for (int sx = left; sx < right; ++sx) {
            const double across = overlap(sx, p.size.width(), x, target.width());
            sum += down * across * p.row(sy)[4 * sx + c];
        }
    }
    return sum;
}

QImage shrink(const Pixels& p, QSize target, bool bottomUp)
{
    forms::AreaShrinker shrinker(p.size, target, bottomUp);
    EXPECT_TRUE(shrinker.hasImage());
    for (int i = 0; i < p.size.height(); ++i)
        shrinker.addRow(p.row(bottomUp ? p.size.height() - 1 - i : i));
    EXPECT_TRUE(shrinker.complete());
    return shrinker.take();
}

// Every pixel within one level of the exact area average in every channel, and opaque.
void expectAreaAverages(const QImage& image, const Pixels& source, QSize target)
{
    ASSERT_EQ(image.format(), QImage::Format_RGB32);
    ASSERT_EQ(image.size(), target);
    for (int y = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x) {
            const QRgb got = fixtures::storedPixel(image, x, y);
            ASSERT_EQ(qAlpha(got), 255) << x << "," << y;
            const int channels[] = {qBlue(got), qGreen(got), qRed(got)};
            for (int c = 0; c < 3; ++c)
                ASSERT_NEAR(channels[c], areaAverage(source, target, x, y, c), 1.0)
                    << "pixel " << x << "," << y << " channel " << c;
        }
}

struct Reduction {
    QSize source;
    QSize target;
};

std::string reductionName(const testing::TestParamInfo<Reduction>& info)
{
    const auto side = [](QSize s) { return std::to_string(s.width()) + "x" + std::to_string(s.height()); };
    return side(info.param.source) + "_to_" + side(info.param.target);
}

class AreaShrinking : public testing::TestWithParam<Reduction> {};

TEST_P(AreaShrinking, EveryPixelIsTheAverageOfTheAreaItCovers)
{
    const auto [source, target] = GetParam();
    const Pixels p = noise(source, unsigned(source.width() * 131 + target.height()));
    expectAreaAverages(shrink(p, target, false), p, target);
}

TEST_P(AreaShrinking, RowsGivenBottomFirstLandWhereTheyBelong)
{
    const auto [source, target] = GetParam();
    const Pixels p = noise(source, 7);
    EXPECT_EQ(shrink(p, target, true), shrink(p, target, false));
}

TEST_P(AreaShrinking, AnEvenColourStaysExactlyTheSame)
{
    const auto [source, target] = GetParam();
    for (const std::uint8_t level : {std::uint8_t(0), std::uint8_t(1), std::uint8_t(128), std::uint8_t(255)}) {
        Pixels p{source, std::vector<std::uint8_t>(std::size_t(source.width() * source.height()) * 4, level)};
        const QImage image = shrink(p, target, false);
        for (int y = 0; y < target.height(); ++y)
            for (int x = 0; x < target.width(); ++x)
                ASSERT_EQ(fixtures::storedPixel(image, x, y), qRgb(level, level, level)) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, AreaShrinking,
    testing::Values(Reduction{{4, 4}, {2, 2}},       // whole pixels, two to one
                    Reduction{{3, 3}, {1, 1}},       // everything into one
                    Reduction{{5, 3}, {2, 2}},       // pixels split between two targets
                    Reduction{{7, 1}, {3, 1}}, Reduction{{1, 9}, {1, 4}}, Reduction{{9, 9}, {9, 4}},
                    Reduction{{13, 11}, {13, 11}},   // the same size: a copy
                    Reduction{{46, 60}, {45, 29}},   // hardly narrower, half as high
                    Reduction{{327, 463}, {31, 47}}, // the welcome screen's logo
                    Reduction{{536, 874}, {376, 500}}),
    reductionName);

// ---------------------------------------------------------------- decoding to a size

TEST(DecodingToASize, ABmpOrJpegShrinksToTheAreaAveragesOfItsPixels)
{
    const QSize target(17, 10);
    const std::vector<std::pair<std::string, Bytes>> files = {
        {"page.bmp", fixtures::makeBmp({.width = 37, .height = 23})},
        {"page.jpg", fixtures::makeJpeg({.width = 37, .height = 23})},
        {"grey.jpg", fixtures::makeJpeg({.width = 37, .height = 23, .colour = fixtures::JpegColour::Grey})},
    };
    for (const auto& [name, file] : files) {
        SCOPED_TRACE(name);
        const Pixels natural = fromImage(forms::decodePicture(name, file));
        expectAreaAverages(forms::decodePicture(name, file, target), natural, target);
    }
}

TEST(DecodingToASize, AnEmptyOrItsOwnSizeKeepsEveryPixel)
{
    const Bytes file = fixtures::makeJpeg({.width = 37, .height = 23});
    const QImage natural = forms::decodePicture("page.jpg", file);
    EXPECT_EQ(forms::decodePicture("page.jpg", file, QSize()), natural);
    EXPECT_EQ(forms::decodePicture("page.jpg", file, QSize(37, 23)), natural);
}

// The small button pictures are drawn larger than they are, in one direction or both.
TEST(DecodingToASize, APictureDrawnLargerIsScaledSmoothlyFromTheWhole)
{
    const Bytes file = fixtures::makeBmp({.width = 46, .height = 22});
    const QImage natural = forms::decodePicture("next.bmp", file);
    for (const QSize size : {QSize(69, 29), QSize(45, 29), QSize(69, 20)}) {
        const QImage image = forms::decodePicture("next.bmp", file, size);
        ASSERT_EQ(image.size(), size);
        EXPECT_EQ(image.format(), QImage::Format_RGB32);
        EXPECT_EQ(image, natural.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
}

// The loader lets go of the part of a file already decoded; what it is told must lie in the file and
// only move forward, and telling it must change nothing in the picture.
TEST(DecodingToASize, TellsHowFarIntoTheFileItHasRead)
{
    const std::vector<std::pair<std::string, Bytes>> files = {
        {"page.bmp", fixtures::makeBmp({.width = 64, .height = 90})},
        {"page.jpg", fixtures::makeJpeg({.width = 64, .height = 90})},
    };
    for (const auto& [name, file] : files)
        for (const QSize size : {QSize(), QSize(30, 40)}) {
            SCOPED_TRACE(name + (size.isEmpty() ? " at its own size" : " shrunk"));
            std::vector<const unsigned char*> reports;
            const QImage image =
                forms::decodePicture(name, file, size, [&](const unsigned char* upTo) { reports.push_back(upTo); });
            EXPECT_EQ(image, forms::decodePicture(name, file, size));
            ASSERT_GE(reports.size(), 2u);
            EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
            EXPECT_GT(reports.front(), file.data());
            EXPECT_LE(reports.back(), file.data() + file.size());
        }
}

// ---------------------------------------------------------------- in bands

// A BMP of noise: any weight given to the wrong row would show.
Bytes noisyBmp(int width, int height, unsigned seed)
{
    Bytes file = fixtures::makeBmp({.width = width, .height = height});
    std::mt19937 random(seed);
    for (std::size_t i = fixtures::bmp::kHeadersSize; i < file.size(); ++i)
        file[i] = static_cast<unsigned char>(random());
    return file;
}

struct Banding {
    QSize source;
    QSize target;
    int bands;
};

TEST(DecodingInBands, EveryBandTogetherMakeWhatTheWholeDecodeMakes)
{
    const std::vector<Banding> cases = {
        {{536, 874}, {376, 500}, 5}, // a title page
        {{37, 23}, {17, 10}, 3},
        {{37, 23}, {17, 10}, 10},    // a band per row
        {{37, 23}, {17, 10}, 99},    // no more bands than rows
        {{40, 30}, {40, 15}, 4},     // two rows to one, and the width kept
        {{20, 97}, {7, 13}, 6},
        {{327, 463}, {31, 47}, 2},   // the welcome screen's logo
    };
    unsigned seed = 1;
    for (const auto& [source, target, bands] : cases) {
        SCOPED_TRACE(std::to_string(source.width()) + "x" + std::to_string(source.height()) + " to " +
                     std::to_string(target.width()) + "x" + std::to_string(target.height()) + " in " +
                     std::to_string(bands));
        const Bytes file = noisyBmp(source.width(), source.height(), seed++);
        const QImage whole = forms::decodePicture("page.bmp", file, target);
        auto plan = forms::BandedPicture::plan("page.bmp", file, target, bands);
        ASSERT_TRUE(plan);
        EXPECT_EQ(plan->bands(), std::min(bands, target.height()));
        // All at once, each on a thread of its own, each telling only of its own bytes.
        std::vector<std::vector<const unsigned char*>> reports(std::size_t(plan->bands()));
        {
            std::vector<std::jthread> threads;
            for (int band = plan->bands() - 1; band >= 0; --band)
                threads.emplace_back([&, band] {
                    plan->decode(band, [&, band](const unsigned char* upTo) { reports[std::size_t(band)].push_back(upTo); });
                });
        }
        for (int band = 0; band < plan->bands(); ++band) {
            const auto bytes = plan->bytesOf(band);
            EXPECT_GE(bytes.data(), file.data() + fixtures::bmp::kHeadersSize);
            EXPECT_LE(bytes.data() + bytes.size(), file.data() + file.size());
            for (const unsigned char* upTo : reports[std::size_t(band)]) {
                EXPECT_GT(upTo, bytes.data());
                EXPECT_LE(upTo, bytes.data() + bytes.size());
            }
        }
        EXPECT_EQ(plan->take(), whole);
    }
}

TEST(DecodingInBands, OnlyABmpThatShrinksIsPlannedAndAFaultyOneFailsAsAWholeDecodeWould)
{
    const Bytes bmp = fixtures::makeBmp({.width = 37, .height = 23});
    EXPECT_FALSE(forms::BandedPicture::plan("page.jpg", fixtures::makeJpeg({.width = 37, .height = 23}), {17, 10}, 4));
    for (const QSize size : {QSize(), QSize(37, 23), QSize(40, 10), QSize(17, 1)})
        EXPECT_FALSE(forms::BandedPicture::plan("page.bmp", bmp, size, 4)) << size.width() << "x" << size.height();
    EXPECT_FALSE(forms::BandedPicture::plan("page.bmp", bmp, {17, 10}, 1));

    Bytes cut = bmp;
    cut.resize(cut.size() - 10);
    std::string whole, banded;
    try {
        forms::decodePicture("cut.bmp", cut, {17, 10});
    } catch (const forms::PictureError& e) {
        whole = e.what();
    }
    try {
        forms::BandedPicture::plan("cut.bmp", cut, {17, 10}, 4);
    } catch (const forms::PictureError& e) {
        banded = e.what();
    }
    EXPECT_FALSE(whole.empty());
    EXPECT_EQ(banded, whole);
}

} // namespace
