#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The directory of an .ico file and the bytes of its images.
struct IcoEntry {
    int width = 0;
    int height = 0;
    int colourCount = 0;
    int reserved = 0;
    int planes = 0;
    int bitCount = 0;
    std::uint32_t size = 0;
    std::uint32_t offset = 0;
};

struct IcoFile {
    int reserved = 0;
    int type = 0;
    std::vector<IcoEntry> entries;
    std::vector<std::uint8_t> bytes;

    std::span<const std::uint8_t> image(std::size_t index) const;
};

IcoFile parseIco(std::vector<std::uint8_t> bytes);
