#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Resources as a resource compiler writes them into a .res file.
struct ResourceId {
    int ordinal = -1; // -1 when named by a string
    std::u16string name;

    bool operator==(const ResourceId&) const = default;
};

struct Resource {
    ResourceId type;
    ResourceId name;
    int language = 0;
    std::vector<std::uint8_t> data;
};

// Every resource but the empty one a .res file starts with.
std::vector<Resource> parseRes(std::span<const std::uint8_t> bytes);

// One node of a VS_VERSIONINFO tree: its key, value and children.
struct VersionNode {
    std::u16string key;
    bool isText = false;
    std::vector<std::uint8_t> value; // text values as UTF-16LE
    std::vector<VersionNode> children;

    std::u16string text() const; // the value as text, without its terminating NULs
};

VersionNode parseVersionInfo(std::span<const std::uint8_t> data);
