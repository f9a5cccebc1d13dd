/*
 * Decodes two binary layouts: the list of resources in a .res file and the tree inside a version
 * resource. Both keep their parts on 4-byte boundaries, counted from the start of the span given,
 * and the small readers move the caller's offset, at, past what they have read.
 */
#include "res_file.hpp"

#include "bytes.hpp"

namespace {

constexpr std::size_t alignedTo4(std::size_t offset) { return (offset + 3) & ~std::size_t{3}; }

// Reads a NUL-terminated UTF-16LE string and moves past its terminator.
std::u16string readString(std::span<const std::uint8_t> bytes, std::size_t& at)
{
    std::u16string s;
    for (char16_t c; (c = static_cast<char16_t>(u16At(bytes, at))) != 0; at += 2)
        s.push_back(c);
    at += 2;
    return s;
}

// An ordinal is marked by the word 0xFFFF and takes 4 bytes in all; any other word is already the
// first character of a string, so it is not skipped.
ResourceId readId(std::span<const std::uint8_t> bytes, std::size_t& at)
{
    if (u16At(bytes, at) == 0xFFFF) {
        ResourceId id{u16At(bytes, at + 2), {}};
        at += 4;
        return id;
    }
    return {-1, readString(bytes, at)};
}

VersionNode parseNode(std::span<const std::uint8_t> data, std::size_t start)
{
    const std::size_t length = u16At(data, start);
    const std::size_t valueLength = u16At(data, start + 2);
    VersionNode node;
    node.isText = u16At(data, start + 4) == 1;
    std::size_t at = start + 6;
    node.key = readString(data, at);
    at = alignedTo4(at);
    // Text values give their length in UTF-16 units, others in bytes: "1.00" with its NUL is 5
    // units, 10 bytes.
    const std::size_t valueBytes = node.isText ? valueLength * 2 : valueLength;
    const auto value = bytesAt(data, at, valueBytes);
    node.value.assign(value.begin(), value.end());
    at = alignedTo4(at + valueBytes);
    const std::size_t end = start + length;
    // Below 6 a node could not hold its own three header words. As each child passes this check
    // too, the loop beneath keeps moving on.
    if (end > data.size() || length < 6)
        throw std::out_of_range("version node of bad length " + std::to_string(length));
    while (at < end) {
        node.children.push_back(parseNode(data, at));
        // A node's length leaves out the padding after it.
        at = alignedTo4(at + u16At(data, at));
    }
    return node;
}

} // namespace

std::vector<Resource> parseRes(std::span<const std::uint8_t> bytes)
{
    std::vector<Resource> resources;
    for (std::size_t start = 0; start < bytes.size();) {
        const std::uint32_t dataSize = u32At(bytes, start);
        const std::uint32_t headerSize = u32At(bytes, start + 4);
        std::size_t at = start + 8;
        Resource resource;
        resource.type = readId(bytes, at);
        resource.name = readId(bytes, at);
        at = alignedTo4(at);
        // The language follows a 4-byte data version and 2 bytes of memory flags.
        resource.language = u16At(bytes, at + 6);
        const auto data = bytesAt(bytes, start + headerSize, dataSize);
        resource.data.assign(data.begin(), data.end());
        if (!(resource.type.ordinal == 0 && dataSize == 0))
            resources.push_back(std::move(resource));
        start = alignedTo4(start + headerSize + dataSize);
    }
    return resources;
}

std::u16string VersionNode::text() const
{
    std::u16string s;
    // Bytes are paired low first; an odd last byte is dropped.
    for (std::size_t i = 0; i + 1 < value.size(); i += 2)
        s.push_back(static_cast<char16_t>(value[i] | value[i + 1] << 8));
    while (!s.empty() && s.back() == u'\0')
        s.pop_back();
    return s;
}

VersionNode parseVersionInfo(std::span<const std::uint8_t> data) { return parseNode(data, 0); }
