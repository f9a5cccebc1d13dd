#include "forms/PictureDecoder.h"
#include "PictureFixtures.h"
#include "StoredPixel.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using fixtures::Bytes;

struct BmpSize {
    int width;
    int height;
};

void PrintTo(const BmpSize& size, std::ostream* out)
{
    *out << size.width << "x" << size.height;
}

class BmpDecoding : public testing::TestWithParam<BmpSize> {};

// Widths 1 to 4 leave 3, 2, 1 and 0 bytes of padding at the end of each row.
TEST_P(BmpDecoding, GivesEveryPixelOfTheGradientExactly)
{
    const auto [width, height] = GetParam();
    const QImage image = forms::decodePicture("gradient.bmp", fixtures::makeBmp({.width = width, .height = height}));

    ASSERT_EQ(image.format(), QImage::Format_RGB32);
    ASSERT_EQ(image.size(), QSize(width, height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(fixtures::storedPixel(image, x, y), fixtures::gradient(x, y, width, height))
                << "pixel " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(RowPaddings, BmpDecoding,
                         testing::Values(BmpSize{1, 1}, BmpSize{2, 3}, BmpSize{3, 2}, BmpSize{4, 5}, BmpSize{37, 23}),
                         [](const testing::TestParamInfo<BmpSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// Written out by hand, so that a mistake shared by the fixture writer and the decoder still shows.
TEST(BmpDecodingByHand, PutsTheFirstStoredRowAtTheBottomAndSkipsRowPadding)
{
    const Bytes file = {
        'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, // file header: 70 bytes, pixels at 54
        40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, // 2x2, one plane, 24 bits
        0, 0, 0, 0, 16, 0, 0, 0, 0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0xAA, 0xAA, // bottom row: blue, green, padding
        0x00, 0x00, 0xFF, 0x01, 0x02, 0x03, 0xAA, 0xAA, // top row: red, (3,2,1), padding
    };
    const QImage image = forms::decodePicture("by-hand.bmp", file);

    ASSERT_EQ(image.size(), QSize(2, 2));
    EXPECT_EQ(fixtures::storedPixel(image, 0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(fixtures::storedPixel(image, 1, 0), qRgb(3, 2, 1));
    EXPECT_EQ(fixtures::storedPixel(image, 0, 1), qRgb(0, 0, 255));
    EXPECT_EQ(fixtures::storedPixel(image, 1, 1), qRgb(0, 255, 0));
}

} // namespace
