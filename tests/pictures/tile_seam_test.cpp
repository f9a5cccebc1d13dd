#include "resourcepictures.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace {

struct GreyImage {
    int width = 0;
    int height = 0;
    std::vector<int> luma;
    int at(int x, int y) const { return luma[std::size_t(y * width + x)]; }
};

// Decodes to luminance only; the seam shows in brightness first.
GreyImage decodeLuma(const QByteArray &bytes)
{
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char *>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    GreyImage image;
    if (jpeg_read_header(&cinfo, TRUE) == JPEG_HEADER_OK) {
        cinfo.out_color_space = JCS_GRAYSCALE;
        jpeg_start_decompress(&cinfo);
        image.width = int(cinfo.output_width);
        image.height = int(cinfo.output_height);
        std::vector<JSAMPLE> row(cinfo.output_width);
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW rows[] = {row.data()};
            jpeg_read_scanlines(&cinfo, rows, 1);
            for (JSAMPLE sample : row)
                image.luma.push_back(sample);
        }
        jpeg_finish_decompress(&cinfo);
    }
    jpeg_destroy_decompress(&cinfo);
    return image;
}

enum class Axis { Columns, Rows };

// How much the tile changes across the boundary after line `last`: the mean
// difference between the four lines before it and the four after it,
// wrapping round. Averaging over four lines lets the fine fibres cancel out
// and leaves the jumps the eye sees as a seam.
double stepAcross(const GreyImage &image, int last, Axis axis)
{
    constexpr int band = 4;
    const int lines = axis == Axis::Columns ? image.width : image.height;
    const int along = axis == Axis::Columns ? image.height : image.width;
    auto sample = [&](int line, int t) {
        line = (line % lines + lines) % lines;
        return axis == Axis::Columns ? image.at(line, t) : image.at(t, line);
    };
    double sum = 0;
    for (int t = 0; t < along; ++t) {
        double before = 0;
        double after = 0;
        for (int k = 0; k < band; ++k) {
            before += sample(last - k, t);
            after += sample(last + 1 + k, t);
        }
        sum += std::abs(before - after) / band;
    }
    return sum / along;
}

TEST(BackgroundTile, RepeatsWithoutSeams)
{
    const GreyImage tile = decodeLuma(builtInPicture(QStringLiteral("tile.jpg")));
    ASSERT_EQ(tile.width, 128);
    ASSERT_EQ(tile.height, 128);

    for (const Axis axis : {Axis::Columns, Axis::Rows}) {
        SCOPED_TRACE(axis == Axis::Columns ? "side by side" : "one above the other");
        double inside = 0;
        for (int last = 0; last < 127; ++last)
            inside += stepAcross(tile, last, axis);
        inside /= 127;
        // Where the last line meets the first, the change must look like any
        // change inside the tile.
        EXPECT_LT(stepAcross(tile, 127, axis), 1.35 * inside) << "mean step inside the tile: " << inside;
    }
}

TEST(BackgroundTile, IsATextureNotAFlatFill)
{
    const GreyImage tile = decodeLuma(builtInPicture(QStringLiteral("tile.jpg")));
    ASSERT_FALSE(tile.luma.empty());
    int lowest = 255;
    int highest = 0;
    for (int value : tile.luma) {
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    EXPECT_GE(highest - lowest, 12);
    EXPECT_GT(lowest, 100) << "a background must stay light under the text";
}

} // namespace
