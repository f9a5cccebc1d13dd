#pragma once

#include <cstdint>
#include <vector>

namespace olvenitique::icon {

// One palette image of an .ico file. Pixels are palette indices, row by row
// from the top; transparent pixels should hold index 0 (black) so that the
// colour bitmap leaves the screen untouched under them.
struct PaletteImage {
    int size = 0;         // width and height
    int bitsPerPixel = 0; // 1 or 4
    std::vector<std::uint32_t> palette; // 0xRRGGBB, 1 << bitsPerPixel entries
    std::vector<std::uint8_t> pixels;
    std::vector<bool> transparent;
};

// The .ico file holding the images in the given order.
std::vector<std::uint8_t> encodeIco(const std::vector<PaletteImage>& images);

// One image as the .ico file stores it and as a Windows icon resource (type 3) holds it: its
// header, palette, colour bitmap and mask.
std::vector<std::uint8_t> encodeIconImage(const PaletteImage& image);

// The Windows icon group resource (type 14) of the images: the .ico file's directory, in which each
// entry names its image by resource number, from `firstNumber` on in the given order.
std::vector<std::uint8_t> encodeIconGroup(const std::vector<PaletteImage>& images, unsigned firstNumber);

} // namespace olvenitique::icon
