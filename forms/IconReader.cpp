/*
 * Reads an icon file from memory into a QIcon with one image per size. readIcon walks the
 * directory, hands each entry's bytes to readEntry and keeps the image of the greatest depth for
 * each size. Offsets and lengths are checked against the data before pixels are read, and one
 * entry that cannot be read rejects the whole file.
 */
#include "IconReader.h"

#include <QImage>
#include <QPixmap>
#include <QtEndian>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

namespace forms {

namespace {

using Bytes = std::span<const unsigned char>;

constexpr std::size_t kDirectorySize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr int kMaxSide = 256;

template <typename T>
std::optional<T> read(Bytes file, std::size_t offset)
{
    // The offset is compared first, as the subtraction would wrap if it lay past the end.
    if (offset > file.size() || file.size() - offset < sizeof(T))
        return std::nullopt;
    return qFromLittleEndian<T>(file.data() + offset);
}

// Bytes per stored row of a bitmap `width` pixels wide at `bits` bits per pixel: whole 32-bit words.
std::size_t rowBytes(int width, int bits)
{
    // Ten pixels at 24 bits need 30 bytes and take 32; 33 pixels at 1 bit take 8.
    return (std::size_t(width) * std::size_t(bits) + 31) / 32 * 4;
}

// One entry: a BITMAPINFOHEADER, its palette, the colour rows and the mask rows, both bottom-up.
std::optional<QImage> readEntry(Bytes image)
{
    const auto headerSize = read<std::uint32_t>(image, 0);
    const auto width = read<std::int32_t>(image, 4);
    const auto doubledHeight = read<std::int32_t>(image, 8);
    const auto planes = read<std::uint16_t>(image, 12);
    const auto bits = read<std::uint16_t>(image, 14);
    const auto compression = read<std::uint32_t>(image, 16);
    const auto coloursUsed = read<std::uint32_t>(image, 32);
    // coloursUsed is the furthest field read, so its presence proves that the others were read too
    // and may be dereferenced.
    if (!coloursUsed || *headerSize != kInfoHeaderSize || *planes != 1 || *compression != 0)
        return std::nullopt;
    // The stored height counts colour rows and mask rows together: an image 32 pixels high says
    // 64. An odd value cannot be halved into the two.
    if (*width < 1 || *width > kMaxSide || *doubledHeight < 2 || *doubledHeight > 2 * kMaxSide ||
        *doubledHeight % 2 != 0)
        return std::nullopt;
    if ((*bits != 1 && *bits != 4 && *bits != 8 && *bits != 24) || (*bits == 24 && *coloursUsed != 0))
        return std::nullopt;
    const int w = *width;
    const int h = *doubledHeight / 2;

    // A count of zero stands for the full palette, such as 16 colours at 4 bits; 24-bit pixels
    // hold their colours themselves and have none.
    const std::size_t paletteSize = *bits == 24 ? 0 : (*coloursUsed ? *coloursUsed : 1u << *bits);
    if (paletteSize > (1u << (*bits == 24 ? 0 : *bits)))
        return std::nullopt;
    const std::size_t paletteAt = kInfoHeaderSize;
    const std::size_t colourAt = paletteAt + 4 * paletteSize;
    const std::size_t colourRow = rowBytes(w, *bits);
    const std::size_t maskAt = colourAt + colourRow * std::size_t(h);
    const std::size_t maskRow = rowBytes(w, 1);
    // The mask lies last, so this one check also covers the palette and the colour rows.
    if (maskAt > image.size() || image.size() - maskAt < maskRow * std::size_t(h))
        return std::nullopt;

    QImage out(w, h, QImage::Format_ARGB32);
    if (out.isNull())
        return std::nullopt;
    for (int y = 0; y < h; ++y) {
        // Rows are stored bottom first: in an image 32 high, row 0 is stored row 31.
        const unsigned char* colours = image.data() + colourAt + std::size_t(h - 1 - y) * colourRow;
        const unsigned char* mask = image.data() + maskAt + std::size_t(h - 1 - y) * maskRow;
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // The leftmost pixel is the top bit: x = 10 is bit 5 of byte 1. A set bit makes the
            // pixel transparent.
            const bool clear = (mask[x / 8] >> (7 - x % 8)) & 1;
            QRgb colour;
            if (*bits == 24) {
                const unsigned char* p = colours + 3 * std::size_t(x);
                colour = qRgb(p[2], p[1], p[0]);
            } else {
                const int perByte = 8 / *bits;
                // The leftmost pixel is in the high bits here too: at 4 bits, x = 4 is the high
                // half of byte 2 and x = 5 the low half.
                const unsigned index = (colours[x / perByte] >> ((perByte - 1 - x % perByte) * *bits)) & ((1u << *bits) - 1);
                // A palette may be shorter than the depth allows, and an index past its end would
                // take pixel data for a colour. This holds for masked pixels as well.
                if (index >= paletteSize)
                    return std::nullopt;
                // Palette entries are four bytes: blue, green, red and one left unread.
                const unsigned char* p = image.data() + paletteAt + 4 * std::size_t(index);
                colour = qRgb(p[2], p[1], p[0]);
            }
            line[x] = clear ? qRgba(0, 0, 0, 0) : colour;
        }
    }
    return out;
}

} // namespace

QIcon readIcon(std::span<const unsigned char> file)
{
    const auto reserved = read<std::uint16_t>(file, 0);
    const auto type = read<std::uint16_t>(file, 2);
    const auto count = read<std::uint16_t>(file, 4);
    // count is the last of the three fields, so having it means the other two were read.
    if (!count || *reserved != 0 || *type != 1 || *count == 0)
        return {};
    // For each size, the entry of the most bits per pixel.
    std::map<std::pair<int, int>, std::pair<int, QImage>> best;
    for (std::size_t i = 0; i < *count; ++i) {
        const std::size_t entry = kDirectorySize + i * kEntrySize;
        const auto size = read<std::uint32_t>(file, entry + 8);
        const auto offset = read<std::uint32_t>(file, entry + 12);
        // Must come before subspan, which requires the range to lie within the file.
        if (!size || !offset || *offset > file.size() || file.size() - *offset < *size)
            return {};
        const std::optional<QImage> image = readEntry(file.subspan(*offset, *size));
        if (!image)
            return {};
        // Needs no check of its own: readEntry has already read this field from the same bytes.
        const int bits = qFromLittleEndian<std::uint16_t>(file.data() + *offset + 14);
        const std::pair key {image->width(), image->height()};
        const auto found = best.find(key);
        // At equal depth the entry listed first stays.
        if (found == best.end() || found->second.first < bits)
            best[key] = {bits, *image};
    }
    QIcon icon;
    // The map is ordered by width and then height, so the smallest images are added first.
    for (const auto& [size, entry] : best)
        icon.addPixmap(QPixmap::fromImage(entry.second));
    return icon;
}

} // namespace forms
