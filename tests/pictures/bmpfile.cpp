/*
 * Reads a Windows bitmap's header and single pixels straight from the file's bytes. A header from
 * readBmpHeader must come first, since bmpPixel takes its offset, height and row stride from it.
 */
#include "bmpfile.h"

namespace {

// Little-endian, so it starts at the highest byte: 36 00 00 00 gives 0x36, or 54.
std::uint32_t u32(const QByteArray &bytes, int at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | std::uint8_t(bytes[at + i]);
    return value;
}

std::uint16_t u16(const QByteArray &bytes, int at)
{
    return std::uint16_t(std::uint8_t(bytes[at]) | (std::uint8_t(bytes[at + 1]) << 8));
}

} // namespace

std::optional<BmpFile> readBmpHeader(const QByteArray &bytes)
{
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M')
        return std::nullopt;
    BmpFile bmp;
    bmp.fileSize = u32(bytes, 2);
    bmp.reserved = u32(bytes, 6);
    bmp.pixelOffset = u32(bytes, 10);
    bmp.infoSize = u32(bytes, 14);
    bmp.width = std::int32_t(u32(bytes, 18));
    bmp.height = std::int32_t(u32(bytes, 22));
    bmp.planes = u16(bytes, 26);
    bmp.bitCount = u16(bytes, 28);
    bmp.compression = u32(bytes, 30);
    bmp.imageSize = u32(bytes, 34);
    bmp.xPixelsPerMetre = std::int32_t(u32(bytes, 38));
    bmp.yPixelsPerMetre = std::int32_t(u32(bytes, 42));
    bmp.coloursUsed = u32(bytes, 46);
    bmp.coloursImportant = u32(bytes, 50);
    return bmp;
}

Rgb bmpPixel(const QByteArray &bytes, const BmpFile &header, int x, int y)
{
    // The bottom row is stored first: with height 10, y = 0 reads row 9. Neither coordinate is
    // checked against the image.
    const int row = header.height - 1 - y;
    const auto at = qsizetype(header.pixelOffset + std::uint32_t(row) * header.rowStride() + std::uint32_t(x) * 3);
    // Each pixel is stored as blue, green, red.
    return {std::uint8_t(bytes[at + 2]), std::uint8_t(bytes[at + 1]), std::uint8_t(bytes[at])};
}
