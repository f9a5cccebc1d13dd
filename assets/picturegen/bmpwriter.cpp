/*
 * Serialises a QImage as an uncompressed 24-bit BMP in memory. encodeBmp converts the image to
 * RGB888, writes both headers through the little-endian helpers, then appends the rows from last
 * to first. The order of the put calls is the layout of the file, so none may be moved.
 */
#include "bmpwriter.h"

#include <cstdint>

namespace {

void putU16(QByteArray &out, std::uint16_t value)
{
    out.append(char(value & 0xFF));
    out.append(char(value >> 8));
}

void putU32(QByteArray &out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.append(char((value >> shift) & 0xFF));
}

struct PixelsPerMetre {
    std::uint32_t x;
    std::uint32_t y;
};

PixelsPerMetre pixelsPerMetre(BmpResolution resolution)
{
    switch (resolution) {
    case BmpResolution::Unset:
        return {0, 0};
    case BmpResolution::Screen:
        return {3780, 3780};
    case BmpResolution::Scanner:
        return {3790, 3800};
    }
    return {0, 0};
}

} // namespace

QByteArray encodeBmp(const QImage &image, BmpResolution resolution)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const auto width = std::uint32_t(rgb.width());
    const auto height = std::uint32_t(rgb.height());
    // Rounds up to a multiple of four: a width of 5 has 15 bytes of pixels and a stride of 16.
    const std::uint32_t rowStride = (width * 3 + 3) & ~3u;
    const std::uint32_t pixelBytes = rowStride * height;
    constexpr std::uint32_t headerBytes = 14 + 40;
    const PixelsPerMetre ppm = pixelsPerMetre(resolution);

    QByteArray out;
    out.reserve(int(headerBytes + pixelBytes));
    out.append("BM", 2);
    putU32(out, headerBytes + pixelBytes);
    putU16(out, 0);
    putU16(out, 0);
    putU32(out, headerBytes);

    putU32(out, 40);
    putU32(out, width);
    putU32(out, height); // positive: rows run bottom-up
    putU16(out, 1);      // planes
    putU16(out, 24);     // bits per pixel
    putU32(out, 0);      // BI_RGB
    putU32(out, pixelBytes);
    putU32(out, ppm.x);
    putU32(out, ppm.y);
    putU32(out, 0); // colours used
    putU32(out, 0); // important colours

    // Holds 0 to 3 zero bytes. QImage pads its scan lines too, so only the pixels are copied and
    // this padding is added explicitly.
    const QByteArray padding(int(rowStride - width * 3), '\0');
    for (int y = int(height) - 1; y >= 0; --y) {
        const uchar *row = rgb.constScanLine(y);
        for (std::uint32_t x = 0; x < width; ++x) {
            const uchar *px = row + 3 * x;
            // RGB888 keeps red first, while the file wants blue first.
            out.append(char(px[2]));
            out.append(char(px[1]));
            out.append(char(px[0]));
        }
        out.append(padding);
    }
    return out;
}
