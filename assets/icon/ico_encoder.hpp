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

} // namespace olvenitique::icon
