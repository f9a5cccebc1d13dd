#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>

// The header fields of a Windows bitmap, read straight from its bytes.
struct BmpFile {
    std::uint32_t fileSize = 0;
    std::uint32_t reserved = 0;
    std::uint32_t pixelOffset = 0;
    std::uint32_t infoSize = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t planes = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    std::int32_t xPixelsPerMetre = 0;
    std::int32_t yPixelsPerMetre = 0;
    std::uint32_t coloursUsed = 0;
    std::uint32_t coloursImportant = 0;

    // Bytes of one row of 24-bit pixels, padded to four.
    std::uint32_t rowStride() const { return (std::uint32_t(width) * 3 + 3) & ~3u; }
};

// Nothing when the bytes do not start with 'BM' and a full 54-byte header.
std::optional<BmpFile> readBmpHeader(const QByteArray &bytes);

struct Rgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
    bool operator==(const Rgb &) const = default;
};

// The pixel at (x, y), y counted from the top, of a 24-bit bottom-up bitmap.
Rgb bmpPixel(const QByteArray &bytes, const BmpFile &header, int x, int y);
