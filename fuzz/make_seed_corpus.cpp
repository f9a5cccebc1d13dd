// Writes the fuzzer's first inputs: small pictures of each accepted kind and a few refused ones.
#include "PictureFixtures.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>

namespace {

using namespace fixtures;

// Replaces any earlier file of that name. A failed open or write throws, which main reports and
// turns into status 1.
void write(const std::filesystem::path& file, const Bytes& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

} // namespace

int main(int argc, char** argv)
{
    // A wrong call gives status 2, to tell it from a failure while writing, which gives 1.
    if (argc != 2) {
        std::cerr << "usage: make_seed_corpus DIRECTORY\n";
        return 2;
    }
    try {
        const std::filesystem::path directory = argv[1];
        // An existing directory is no error, so the program can be run again over its own output.
        std::filesystem::create_directories(directory);
        // At three bytes a pixel, rows of 5 take 15 bytes and one of padding, while the rows of 8
        // below take 24 and none.
        write(directory / "bmp_5x3.bmp", makeBmp({.width = 5, .height = 3}));
        write(directory / "bmp_8x6.bmp", makeBmp({.width = 8, .height = 6}));
        write(directory / "bmp_8bit.bmp", makeBmp({.width = 4, .height = 2, .bitsPerPixel = 8, .paletteColours = 4}));
        write(directory / "grey_8x8.jpg", makeJpeg({.width = 8, .height = 8, .colour = JpegColour::Grey}));
        // A 4:2:0 coding unit covers 16x16 pixels, so a width of 17 needs two units across, the
        // second nearly all padding.
        write(directory / "colour420_17x9.jpg", makeJpeg({.width = 17, .height = 9, .quality = 75}));
        // Without subsampling the units are 8x8, so this picture has four, with a restart marker
        // between neighbours.
        write(directory / "colour444_restart.jpg",
              makeJpeg({.width = 16, .height = 16, .colour = JpegColour::YCbCr444, .restartInterval = 1}));
        write(directory / "progressive.jpg",
              makeJpeg({.width = 8, .height = 8, .coding = JpegCoding::Progressive, .quality = 75}));
        write(directory / "arithmetic.jpg",
              makeJpeg({.width = 8, .height = 8, .coding = JpegCoding::Arithmetic, .quality = 75}));
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
