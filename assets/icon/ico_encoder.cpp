#include "ico_encoder.hpp"

#include <cstddef>

namespace olvenitique::icon {
namespace {

class LittleEndianWriter {
public:
    explicit LittleEndianWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    void u8(unsigned value) { out_.push_back(static_cast<std::uint8_t>(value)); }
    void u16(unsigned value)
    {
        u8(value & 0xFF);
        u8((value >> 8) & 0xFF);
    }
    void u32(std::uint32_t value)
    {
        u16(value & 0xFFFF);
        u16(value >> 16);
    }

private:
    std::vector<std::uint8_t>& out_;
};

constexpr std::uint32_t iconDirSize = 6;
constexpr std::uint32_t iconDirEntrySize = 16;
constexpr std::uint32_t bitmapInfoHeaderSize = 40;

// DIB rows are padded to whole 32-bit words.
std::uint32_t rowBytes(int width, int bitsPerPixel)
{
    return static_cast<std::uint32_t>((width * bitsPerPixel + 31) / 32 * 4);
}

std::uint32_t colourBitmapBytes(const PaletteImage& image)
{
    return rowBytes(image.size, image.bitsPerPixel) * static_cast<std::uint32_t>(image.size);
}

std::uint32_t maskBytes(const PaletteImage& image)
{
    return rowBytes(image.size, 1) * static_cast<std::uint32_t>(image.size);
}

std::uint32_t dibBytes(const PaletteImage& image)
{
    return bitmapInfoHeaderSize + 4 * static_cast<std::uint32_t>(image.palette.size())
           + colourBitmapBytes(image) + maskBytes(image);
}

// Packs one bottom-up bitmap, most significant bits first within a byte.
template <typename PixelValue>
void writeBitmap(std::vector<std::uint8_t>& out, int size, int bitsPerPixel, PixelValue value)
{
    const std::uint32_t stride = rowBytes(size, bitsPerPixel);
    for (int y = size - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(stride, 0);
        for (int x = 0; x < size; ++x) {
            const int bit = x * bitsPerPixel;
            const int shift = 8 - bitsPerPixel - bit % 8;
            row[static_cast<std::size_t>(bit / 8)] |= static_cast<std::uint8_t>(value(x, y) << shift);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
}

void writeDib(std::vector<std::uint8_t>& out, const PaletteImage& image)
{
    LittleEndianWriter w(out);
    w.u32(bitmapInfoHeaderSize);
    w.u32(static_cast<std::uint32_t>(image.size));
    w.u32(static_cast<std::uint32_t>(image.size * 2)); // colour bitmap and mask
    w.u16(1);                                         // planes
    w.u16(static_cast<unsigned>(image.bitsPerPixel));
    w.u32(0); // BI_RGB
    w.u32(colourBitmapBytes(image) + maskBytes(image));
    w.u32(0); // horizontal resolution
    w.u32(0); // vertical resolution
    w.u32(0); // colours used: all of them
    w.u32(0); // important colours: all of them

    for (const std::uint32_t rgb : image.palette) {
        w.u8(rgb & 0xFF);
        w.u8((rgb >> 8) & 0xFF);
        w.u8((rgb >> 16) & 0xFF);
        w.u8(0);
    }

    const auto index = [&](int x, int y) { return static_cast<std::size_t>(y * image.size + x); };
    writeBitmap(out, image.size, image.bitsPerPixel, [&](int x, int y) { return unsigned{image.pixels[index(x, y)]}; });
    writeBitmap(out, image.size, 1, [&](int x, int y) { return image.transparent[index(x, y)] ? 1u : 0u; });
}

// The head of the directory, the same in the .ico file and in the icon group resource.
void writeDirectory(LittleEndianWriter& w, const std::vector<PaletteImage>& images)
{
    w.u16(0); // reserved
    w.u16(1); // icon, not cursor
    w.u16(static_cast<unsigned>(images.size()));
}

// An image's entry in the directory up to its last field, which in the .ico file is the image's
// offset in the file and in the icon group resource its resource number.
void writeEntry(LittleEndianWriter& w, const PaletteImage& image)
{
    w.u8(static_cast<unsigned>(image.size));
    w.u8(static_cast<unsigned>(image.size));
    w.u8(static_cast<unsigned>(image.palette.size()));
    w.u8(0); // reserved
    w.u16(1); // planes
    w.u16(static_cast<unsigned>(image.bitsPerPixel));
    w.u32(dibBytes(image));
}

} // namespace

std::vector<std::uint8_t> encodeIco(const std::vector<PaletteImage>& images)
{
    std::vector<std::uint8_t> out;
    LittleEndianWriter w(out);
    writeDirectory(w, images);
    std::uint32_t offset = iconDirSize + iconDirEntrySize * static_cast<std::uint32_t>(images.size());
    for (const PaletteImage& image : images) {
        writeEntry(w, image);
        w.u32(offset);
        offset += dibBytes(image);
    }
    for (const PaletteImage& image : images)
        writeDib(out, image);
    return out;
}

std::vector<std::uint8_t> encodeIconImage(const PaletteImage& image)
{
    std::vector<std::uint8_t> out;
    writeDib(out, image);
    return out;
}

std::vector<std::uint8_t> encodeIconGroup(const std::vector<PaletteImage>& images, unsigned firstNumber)
{
    std::vector<std::uint8_t> out;
    LittleEndianWriter w(out);
    writeDirectory(w, images);
    unsigned number = firstNumber;
    for (const PaletteImage& image : images) {
        writeEntry(w, image);
        w.u16(number++);
    }
    return out;
}

} // namespace olvenitique::icon
