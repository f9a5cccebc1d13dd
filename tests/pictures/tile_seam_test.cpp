#include "resourcepictures.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <cstdio>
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

// Mean brightness step between column x and the next one, wrapping round.
double columnStep(const GreyImage &image, int x)
{
    double sum = 0;
    for (int y = 0; y < image.height; ++y)
        sum += std::abs(image.at(x, y) - image.at((x + 1) % image.width, y));
    return sum / image.height;
}

double rowStep(const GreyImage &image, int y)
{
    double sum = 0;
    for (int x = 0; x < image.width; ++x)
        sum += std::abs(image.at(x, y) - image.at(x, (y + 1) % image.height));
    return sum / image.width;
}

TEST(BackgroundTile, RepeatsWithoutSeams)
{
    const GreyImage tile = decodeLuma(builtInPicture(QStringLiteral("tile.jpg")));
    ASSERT_EQ(tile.width, 128);
    ASSERT_EQ(tile.height, 128);

    double columns = 0;
    double rows = 0;
    for (int i = 0; i + 1 < 128; ++i) {
        columns += columnStep(tile, i);
        rows += rowStep(tile, i);
    }
    columns /= 127;
    rows /= 127;
    // Laid side by side, the last column meets the first: that step must look
    // like any step inside the tile.
    EXPECT_LT(columnStep(tile, 127), 1.6 * columns + 0.5) << "inside: " << columns;
    EXPECT_LT(rowStep(tile, 127), 1.6 * rows + 0.5) << "inside: " << rows;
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
