// Writes the program's icon, olvenitique.ico, to the path given as argument, and beside it the
// Windows resources that olvenitique.rc puts in the program file: the icon group, number 1
// (olvenitique-icon-group.bin), and its three images, numbers 30001 to 30003
// (olvenitique-icon-30001.bin and so on). A resource script's ICON statement would number the
// images itself, from 1.

#include "ico_encoder.hpp"
#include "window_picture.hpp"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

using namespace olvenitique::icon;

namespace {

const std::vector<std::uint32_t> monochromePalette = {0x000000, 0xFFFFFF};

// The Windows 16-colour palette.
const std::vector<std::uint32_t> windowsPalette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

struct Colours {
    std::uint8_t outline, titleBar, client;
};

PaletteImage paint(const WindowPicture& picture, int bitsPerPixel, const std::vector<std::uint32_t>& palette,
                   Colours colours)
{
    PaletteImage image;
    image.size = picture.size;
    image.bitsPerPixel = bitsPerPixel;
    image.palette = palette;
    for (const Region region : picture.pixels) {
        image.transparent.push_back(region == Region::Outside);
        switch (region) {
        case Region::Outside: image.pixels.push_back(0); break;
        case Region::Outline: image.pixels.push_back(colours.outline); break;
        case Region::TitleBar: image.pixels.push_back(colours.titleBar); break;
        case Region::Client: image.pixels.push_back(colours.client); break;
        }
    }
    return image;
}

constexpr unsigned firstImageNumber = 30001;

bool write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        std::cerr << "icongen: cannot write " << path.string() << '\n';
    return bool(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: icongen OUTPUT.ico\n";
        return 2;
    }

    constexpr Colours monochrome{0, 0, 1};     // black frame and title bar, white inside
    constexpr Colours sixteenColours{0, 4, 15}; // black frame, navy title bar, white inside
    const std::vector<PaletteImage> images = {
        paint(drawWindow(32), 1, monochromePalette, monochrome),
        paint(drawWindow(32), 4, windowsPalette, sixteenColours),
        paint(drawWindow(16), 4, windowsPalette, sixteenColours),
    };
    const std::filesystem::path ico = argv[1];
    if (!write(ico, encodeIco(images)))
        return 1;
    const std::filesystem::path folder = ico.parent_path();
    if (!write(folder / "olvenitique-icon-group.bin", encodeIconGroup(images, firstImageNumber)))
        return 1;
    for (unsigned i = 0; i < images.size(); ++i) {
        const std::string name = "olvenitique-icon-" + std::to_string(firstImageNumber + i) + ".bin";
        if (!write(folder / name, encodeIconImage(images[i])))
            return 1;
    }
    return 0;
}
