/*
 * Builds BMP and JPEG files in memory from a layout, with pixels computed by one gradient
 * function, so a test can work out the expected colour without a stored reference picture. The BMP
 * path makes the pixel data first, because the headers need its size, then appends headers, masks,
 * palette and pixels in file order. The JPEG path feeds rows to libjpeg and copies out the
 * finished buffer. The byte-writing and marker-finding functions work on such files by offset.
 */
#include "PictureFixtures.h"

#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>

namespace fixtures {

// Red runs from 40 to 240 across, green from 30 to 210 down, and blue from 220 to 70 along both;
// the middle of a 37x23 picture, (18, 11), is (140, 120, 145). Height must be the positive row
// count, even for a top-down BMP.
QRgb gradient(int x, int y, int width, int height)
{
    // A span of at least 1 keeps a picture one pixel wide or high from dividing by zero.
    const int spanX = std::max(width - 1, 1);
    const int spanY = std::max(height - 1, 1);
    return qRgb(40 + 200 * x / spanX, 30 + 180 * y / spanY, 220 - 150 * (x + y) / (spanX + spanY));
}

// Overwrites bytes in place, in little-endian order whatever the host; the file must already reach
// offset + 2, since nothing here checks it.
void put16(Bytes& file, std::size_t offset, std::uint16_t value)
{
    qToLittleEndian(value, file.data() + offset);
}

void put32(Bytes& file, std::size_t offset, std::uint32_t value)
{
    qToLittleEndian(value, file.data() + offset);
}

namespace {

void append16(Bytes& file, std::uint16_t value)
{
    file.resize(file.size() + 2);
    put16(file, file.size() - 2, value);
}

void append32(Bytes& file, std::uint32_t value)
{
    file.resize(file.size() + 4);
    put32(file, file.size() - 4, value);
}

// The result is both the header's length in the file and the value of its first field.
std::uint32_t infoHeaderBytes(BmpInfoHeader header)
{
    switch (header) {
    case BmpInfoHeader::Core12:
        return 12;
    case BmpInfoHeader::Info40:
        return 40;
    case BmpInfoHeader::V5_124:
        return 124;
    }
    throw std::logic_error("unknown BMP info header");
}

// With the 40-byte header the three masks follow as 12 extra bytes; the 124-byte header has room
// for them inside, so they must not be added again.
bool hasBitFieldMasks(const BmpLayout& layout)
{
    return layout.compression == 3 && layout.infoHeader == BmpInfoHeader::Info40;
}

// One stored row, left to right, in the layout's pixel format.
void appendRow(Bytes& pixels, const BmpLayout& layout, int y, int rows)
{
    const std::size_t start = pixels.size();
    for (int x = 0; x < layout.width; ++x) {
        const QRgb colour = gradient(x, y, layout.width, rows);
        const int r = qRed(colour), g = qGreen(colour), b = qBlue(colour);
        switch (layout.bitsPerPixel) {
        case 8:
            // The grey level serves as the palette index, which gives the right colour when the
            // palette has 256 entries, as entry i is then grey level i.
            pixels.push_back(static_cast<unsigned char>(qGray(colour)));
            break;
        case 16: {
            // Bit fields pack 5-6-5 bits, plain 16-bit pixels 5-5-5 with the top bit clear: (40,
            // 30, 220) becomes 0x28FB or 0x147B.
            const auto packed = layout.compression == 3 ? ((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3))
                                                        : ((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
            append16(pixels, static_cast<std::uint16_t>(packed));
            break;
        }
        case 24:
            pixels.insert(pixels.end(), {static_cast<unsigned char>(b), static_cast<unsigned char>(g),
                                         static_cast<unsigned char>(r)});
            break;
        case 32:
            // qRgb() sets alpha to 255; the mask stores the fourth byte as 0 instead.
            append32(pixels, colour & 0xFFFFFFu);
            break;
        default:
            throw std::logic_error("unsupported BMP fixture depth");
        }
    }
    // BMP rows end on a four-byte boundary: 37 pixels of 24 bits take 111 bytes and get one more.
    while ((pixels.size() - start) % 4 != 0)
        pixels.push_back(0);
}

// RLE8: runs of at most 255 pixels of one index, an end-of-line after each row, end-of-bitmap at the end.
Bytes rle8Pixels(const BmpLayout& layout)
{
    Bytes unpacked;
    Bytes packed;
    for (int row = 0; row < layout.height; ++row) {
        unpacked.clear();
        // Rows go in bottom first. The height must be positive here, as a negative one would leave
        // the bitmap without rows.
        appendRow(unpacked, layout, layout.height - 1 - row, layout.height);
        // Stopping at the width leaves the row's padding out of the runs. The length has to fit
        // one byte, so 300 equal pixels become runs of 255 and 45.
        for (int x = 0; x < layout.width;) {
            int run = 1;
            while (x + run < layout.width && run < 255 && unpacked[x + run] == unpacked[x])
                ++run;
            packed.insert(packed.end(), {static_cast<unsigned char>(run), unpacked[x]});
            x += run;
        }
        packed.insert(packed.end(), {0, 0});
    }
    packed.insert(packed.end(), {0, 1});
    return packed;
}

Bytes uncompressedPixels(const BmpLayout& layout)
{
    // A positive height stores the bottom row first: with 23 rows, stored row 0 is picture row 22.
    // With -23 it is picture row 0.
    const bool topDown = layout.height < 0;
    const int rows = topDown ? -layout.height : layout.height;
    Bytes pixels;
    for (int stored = 0; stored < rows; ++stored)
        appendRow(pixels, layout, topDown ? stored : rows - 1 - stored, rows);
    return pixels;
}

} // namespace

Bytes makeBmp(const BmpLayout& layout)
{
    const std::uint32_t infoSize = infoHeaderBytes(layout.infoHeader);
    const Bytes pixels = layout.compression == 1 ? rle8Pixels(layout) : uncompressedPixels(layout);
    const std::uint32_t maskBytes = hasBitFieldMasks(layout) ? 12 : 0;
    // The default layout has its pixels at 14 + 40 = 54; a 256-colour palette moves them to 1078.
    const std::uint32_t pixelOffset = 14 + infoSize + maskBytes + 4 * layout.paletteColours;

    Bytes file{'B', 'M'};
    append32(file, static_cast<std::uint32_t>(pixelOffset + pixels.size()));
    append32(file, 0); // reserved
    append32(file, pixelOffset);
    append32(file, infoSize);
    if (layout.infoHeader == BmpInfoHeader::Core12) {
        append16(file, static_cast<std::uint16_t>(layout.width));
        append16(file, static_cast<std::uint16_t>(layout.height));
        append16(file, layout.planes);
        append16(file, layout.bitsPerPixel);
    } else {
        append32(file, static_cast<std::uint32_t>(layout.width));
        // A negative height is stored as two's complement, so -23 is written as 0xFFFFFFE9.
        append32(file, static_cast<std::uint32_t>(layout.height));
        append16(file, layout.planes);
        append16(file, layout.bitsPerPixel);
        append32(file, layout.compression);
        append32(file, static_cast<std::uint32_t>(pixels.size()));
        append32(file, 2835); // 72 dots per inch
        append32(file, 2835);
        append32(file, layout.paletteColours);
        append32(file, 0); // important colours
        if (layout.infoHeader == BmpInfoHeader::V5_124) {
            const bool fields = layout.compression == 3;
            append32(file, fields ? 0x00FF0000u : 0); // red, green, blue and alpha masks
            append32(file, fields ? 0x0000FF00u : 0);
            append32(file, fields ? 0x000000FFu : 0);
            append32(file, 0);
            append32(file, 0x73524742); // 'sRGB'
            // These 64 bytes bring the header to 124: 40 for the common fields, 16 for the masks
            // and 4 for the colour space come before them.
            file.resize(file.size() + 36 + 12 + 16, 0); // end points, gammas, intent, profile, reserved
        }
    }
    if (hasBitFieldMasks(layout)) {
        const bool wide = layout.bitsPerPixel == 32;
        append32(file, wide ? 0x00FF0000u : 0xF800u);
        append32(file, wide ? 0x0000FF00u : 0x07E0u);
        append32(file, wide ? 0x000000FFu : 0x001Fu);
    }
    for (std::uint32_t i = 0; i < layout.paletteColours; ++i) {
        // Spreads the entries evenly from black to white; the lower bound of 1 avoids dividing by
        // zero for a single entry.
        const auto level = static_cast<unsigned char>(i * 255 / std::max(layout.paletteColours - 1, 1u));
        file.insert(file.end(), {level, level, level, 0});
    }
    // Catches a header field added or dropped without a matching change to the offset computed
    // above.
    if (file.size() != pixelOffset)
        throw std::logic_error("BMP fixture headers do not add up");
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

namespace {

// Chroma stays at 1x1, so the luma factors set the ratio: 2, 2 halves chroma both ways and 2, 1
// only across. The component table exists only once jpeg_set_defaults() has run.
void setSampling(jpeg_compress_struct& cinfo, int horizontal, int vertical)
{
    cinfo.comp_info[0].h_samp_factor = horizontal;
    cinfo.comp_info[0].v_samp_factor = vertical;
    for (int c = 1; c < cinfo.num_components; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
}

// The samples per pixel, 1, 4 or 3, must match the input_components that makeJpeg() sets for the
// same colour.
void fillRow(std::vector<JSAMPLE>& row, const JpegLayout& layout, int y)
{
    row.clear();
    for (int x = 0; x < layout.width; ++x) {
        const QRgb colour = gradient(x, y, layout.width, layout.height);
        const auto r = static_cast<JSAMPLE>(qRed(colour));
        const auto g = static_cast<JSAMPLE>(qGreen(colour));
        const auto b = static_cast<JSAMPLE>(qBlue(colour));
        switch (layout.colour) {
        case JpegColour::Grey:
            row.push_back(static_cast<JSAMPLE>(qGray(colour)));
            break;
        case JpegColour::Cmyk:
            row.insert(row.end(), {static_cast<JSAMPLE>(255 - r), static_cast<JSAMPLE>(255 - g),
                                   static_cast<JSAMPLE>(255 - b), 0});
            break;
        default:
            row.insert(row.end(), {r, g, b});
        }
    }
}

} // namespace

Bytes makeJpeg(const JpegLayout& layout)
{
    // The fixtures are always valid input for the compressor, so libjpeg's default error exit is enough.
    jpeg_error_mgr errors;
    jpeg_compress_struct cinfo;
    // The error handler has to be in place first, as jpeg_create_compress() can already report
    // errors.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    // A null buffer makes libjpeg allocate and grow its own, which the caller must release with
    // free().
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);

    cinfo.image_width = static_cast<JDIMENSION>(layout.width);
    cinfo.image_height = static_cast<JDIMENSION>(layout.height);
    switch (layout.colour) {
    case JpegColour::Grey:
        cinfo.input_components = 1;
        cinfo.in_color_space = JCS_GRAYSCALE;
        break;
    case JpegColour::Cmyk:
        cinfo.input_components = 4;
        cinfo.in_color_space = JCS_CMYK;
        break;
    default:
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_RGB;
    }
    // The defaults depend on the input colour space set above and would overwrite the quality,
    // sampling and coding choices that follow.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, layout.quality, TRUE);
    switch (layout.colour) {
    case JpegColour::YCbCr420:
        setSampling(cinfo, 2, 2);
        break;
    case JpegColour::YCbCr422:
        setSampling(cinfo, 2, 1);
        break;
    case JpegColour::YCbCr444:
        setSampling(cinfo, 1, 1);
        break;
    case JpegColour::Rgb:
        // Without this, libjpeg would convert RGB input to YCbCr.
        jpeg_set_colorspace(&cinfo, JCS_RGB);
        break;
    case JpegColour::Grey:
    case JpegColour::Cmyk:
        break;
    }
    if (layout.coding == JpegCoding::Progressive)
        jpeg_simple_progression(&cinfo);
    cinfo.arith_code = layout.coding == JpegCoding::Arithmetic ? TRUE : FALSE;
    cinfo.restart_interval = layout.restartInterval;

    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row;
    while (cinfo.next_scanline < cinfo.image_height) {
        fillRow(row, layout, static_cast<int>(cinfo.next_scanline));
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    // Only after this call do buffer and size describe the whole file; destroying the compressor
    // does not free the buffer.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);

    Bytes file(buffer, buffer + size);
    std::free(buffer);
    return file;
}

// Walks from segment to segment, so a matching byte pair inside a segment's data is not mistaken
// for a marker. The code is compared before the stop at 0xDA, so the start of scan itself can be
// found.
std::size_t jpegMarkerOffset(const Bytes& jpeg, unsigned char code)
{
    std::size_t at = 2; // after SOI
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
        if (jpeg[at + 1] == code)
            return at;
        if (jpeg[at + 1] == 0xDA)
            break; // the scan data follows; no more headers
        // The big-endian length counts its own two bytes but not the marker's: a segment at 2 with
        // length 16 puts the next at 20.
        at += 2 + qFromBigEndian<std::uint16_t>(jpeg.data() + at + 2);
    }
    throw std::logic_error("JPEG fixture has no such marker");
}

} // namespace fixtures
