/*
 * Gives bounds-checked access to byte buffers. The wider reads are built from narrower ones down
 * to u8At, whose one check covers them, while bytesAt checks its own range and returns a view that
 * the buffer must outlive. readFile supplies an owned buffer.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

// Little-endian reads that throw instead of running past the end.
inline std::uint8_t u8At(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    if (offset >= bytes.size())
        throw std::out_of_range("read past the end at offset " + std::to_string(offset));
    return bytes[offset];
}

inline std::uint16_t u16At(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    return static_cast<std::uint16_t>(u8At(bytes, offset) | u8At(bytes, offset + 1) << 8);
}

inline std::uint32_t u32At(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    // The bytes 78 56 34 12 give 0x12345678.
    return u16At(bytes, offset) | std::uint32_t{u16At(bytes, offset + 2)} << 16;
}

inline std::span<const std::uint8_t> bytesAt(std::span<const std::uint8_t> bytes, std::size_t offset,
                                             std::size_t count)
{
    // Subtracting after the first test can't wrap, whereas offset + count could overflow and pass.
    if (offset > bytes.size() || count > bytes.size() - offset)
        throw std::out_of_range("block of " + std::to_string(count) + " bytes at offset "
                                + std::to_string(offset) + " runs past the end");
    return bytes.subspan(offset, count);
}

inline std::vector<std::uint8_t> readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path.string());
    // Stream-buffer iterators skip no whitespace, so every byte is kept.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
