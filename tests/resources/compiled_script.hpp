#pragma once

#include "res_file.hpp"

#include <string>
#include <vector>

// olvenitique.rc compiled by windres, as the Windows build compiles it.
struct CompiledScript {
    std::string error; // empty when compiled
    std::vector<Resource> resources;

    std::vector<const Resource*> ofType(int type) const;
};

const CompiledScript& compiledScript();

// For comparing and printing resource strings, which are all ASCII here.
std::string ascii(const std::u16string& s);

constexpr int frenchFrance = 0x040C;
