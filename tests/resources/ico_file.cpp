/*
 * Parses an .ico directory, a 6-byte header followed by 16-byte entries, and keeps the file's
 * bytes so that image() can hand out views of them.
 */
#include "ico_file.hpp"

#include "bytes.hpp"

std::span<const std::uint8_t> IcoFile::image(std::size_t index) const
{
    const IcoEntry& entry = entries.at(index);
    return bytesAt(bytes, entry.offset, entry.size);
}

IcoFile parseIco(std::vector<std::uint8_t> bytes)
{
    IcoFile ico;
    ico.reserved = u16At(bytes, 0);
    ico.type = u16At(bytes, 2);
    const int count = u16At(bytes, 4);
    for (int i = 0; i < count; ++i) {
        const std::size_t at = 6 + 16 * static_cast<std::size_t>(i);
        ico.entries.push_back({u8At(bytes, at), u8At(bytes, at + 1), u8At(bytes, at + 2), u8At(bytes, at + 3),
                               u16At(bytes, at + 4), u16At(bytes, at + 6), u32At(bytes, at + 8),
                               u32At(bytes, at + 12)});
    }
    // Moved last, since the directory above is read from bytes.
    ico.bytes = std::move(bytes);
    return ico;
}
