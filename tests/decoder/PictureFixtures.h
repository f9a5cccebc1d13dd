#pragma once
// Writes small BMP and JPEG files, valid or deliberately of an unaccepted kind, for the decoder's tests
// and the fuzzer's seeds.
#include <QRgb>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fixtures {

using Bytes = std::vector<unsigned char>;

// The colour of pixel (x, y) in every generated picture: smooth, and different in each channel.
QRgb gradient(int x, int y, int width, int height);

enum class BmpInfoHeader { Core12, Info40, V5_124 };

struct BmpLayout {
    int width = 37;
    int height = 23; // negative: rows stored top-down
    BmpInfoHeader infoHeader = BmpInfoHeader::Info40;
    std::uint16_t planes = 1;
    std::uint16_t bitsPerPixel = 24; // 8, 16, 24 or 32
    std::uint32_t compression = 0;   // 0 none, 1 RLE8 (8 bits), 3 bit fields (16 or 32 bits, Info40)
    std::uint32_t paletteColours = 0;
};

// A self-consistent BMP of that layout, filled with the gradient.
Bytes makeBmp(const BmpLayout& layout);

// Field offsets in a BMP with the 40-byte info header.
namespace bmp {
constexpr std::size_t kFileSize = 2;
constexpr std::size_t kPixelOffset = 10;
constexpr std::size_t kInfoHeaderSize = 14;
constexpr std::size_t kWidth = 18;
constexpr std::size_t kHeight = 22;
constexpr std::size_t kPlanes = 26;
constexpr std::size_t kBitsPerPixel = 28;
constexpr std::size_t kCompression = 30;
constexpr std::size_t kHeadersSize = 54;
} // namespace bmp

void put16(Bytes& file, std::size_t offset, std::uint16_t value);
void put32(Bytes& file, std::size_t offset, std::uint32_t value);

enum class JpegColour { Grey, YCbCr420, YCbCr422, YCbCr444, Rgb, Cmyk };
enum class JpegCoding { Baseline, Progressive, Arithmetic };

struct JpegLayout {
    int width = 37;
    int height = 23;
    JpegColour colour = JpegColour::YCbCr420;
    JpegCoding coding = JpegCoding::Baseline;
    unsigned restartInterval = 0; // in MCUs; 0 writes no restart markers
    int quality = 95;
};

// A JPEG of that layout made by libjpeg's compressor. Grey pictures hold qGray() of the gradient.
Bytes makeJpeg(const JpegLayout& layout);

// Offset of the first marker FF <code> in the headers (before the scan data).
std::size_t jpegMarkerOffset(const Bytes& jpeg, unsigned char code);

} // namespace fixtures
