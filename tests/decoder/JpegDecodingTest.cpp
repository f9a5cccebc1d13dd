/*
 * Encodes the fixture gradient as JPEG in several layouts, decodes it and compares the result with
 * the colours computed for each pixel. Size, format, opacity and the neutrality of grey must hold
 * exactly, while colour may differ by the tolerance of the case. Each JpegCase carries its layout,
 * that tolerance and the name its test gets.
 */
#include "forms/PictureDecoder.h"
#include "PictureFixtures.h"
#include "StoredPixel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>

namespace {

using fixtures::JpegColour;
using fixtures::JpegLayout;

struct JpegCase {
    std::string name;
    JpegLayout layout;
    int tolerance; // largest allowed difference in any channel, from lossy coding
};

void PrintTo(const JpegCase& jpeg, std::ostream* out)
{
    *out << jpeg.name;
}

class JpegDecoding : public testing::TestWithParam<JpegCase> {};

// A grey file holds only qGray() of the gradient, so the original colour cannot come back: (40,
// 30, 220) at the top left becomes level 63 in all three channels.
QRgb expectedColour(const JpegLayout& layout, int x, int y)
{
    const QRgb colour = fixtures::gradient(x, y, layout.width, layout.height);
    if (layout.colour != JpegColour::Grey)
        return colour;
    const int level = qGray(colour);
    return qRgb(level, level, level);
}

int channelDifference(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

TEST_P(JpegDecoding, GivesOpaqueRgb32PixelsCloseToTheGradient)
{
    const JpegCase& jpeg = GetParam();
    const JpegLayout& layout = jpeg.layout;
    const QImage image = forms::decodePicture(jpeg.name, fixtures::makeJpeg(layout));

    ASSERT_EQ(image.format(), QImage::Format_RGB32);
    ASSERT_EQ(image.size(), QSize(layout.width, layout.height));
    int worst = 0;
    for (int y = 0; y < layout.height; ++y) {
        for (int x = 0; x < layout.width; ++x) {
            const QRgb stored = fixtures::storedPixel(image, x, y);
            ASSERT_EQ(qAlpha(stored), 255) << "pixel " << x << "," << y;
            if (layout.colour == JpegColour::Grey) {
                ASSERT_TRUE(qRed(stored) == qGreen(stored) && qGreen(stored) == qBlue(stored))
                    << "grey pixel " << x << "," << y << " has colour";
            }
            // Only the largest difference is kept, so a failure reports one figure for the picture
            // instead of one per pixel.
            worst = std::max(worst, channelDifference(stored, expectedColour(layout, x, y)));
        }
    }
    EXPECT_LE(worst, jpeg.tolerance);
}

// 37x23 is no multiple of a block, so edge blocks are partly filled. At 4:2:0 it takes 3 by 2 MCUs
// of 16x16 pixels, so a restart interval of 2 splits the scan into three parts. The names become
// part of the test names and must be unique, with only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Layouts, JpegDecoding,
    testing::Values(JpegCase{"grey_37x23", {.colour = JpegColour::Grey}, 3},
                    JpegCase{"grey_1x1", {.width = 1, .height = 1, .colour = JpegColour::Grey}, 3},
                    JpegCase{"colour420_37x23", {.colour = JpegColour::YCbCr420}, 8},
                    JpegCase{"colour420_1x1", {.width = 1, .height = 1, .colour = JpegColour::YCbCr420}, 8},
                    JpegCase{"colour422_37x23", {.colour = JpegColour::YCbCr422}, 8},
                    JpegCase{"colour444_37x23", {.colour = JpegColour::YCbCr444}, 8},
                    JpegCase{"colour420_restart_every_2_mcus", {.restartInterval = 2}, 8},
                    JpegCase{"colour420_page_536x874", {.width = 536, .height = 874, .quality = 85}, 8}),
    [](const testing::TestParamInfo<JpegCase>& info) { return info.param.name; });

} // namespace
