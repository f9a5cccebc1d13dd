#pragma once
#include "PictureFixtures.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

// A file the decoder must refuse, and words its error must contain.
struct RejectionCase {
    std::string name; // the test's name, and part of the picture's name
    std::function<fixtures::Bytes()> make;
    std::string fault;
};

inline void PrintTo(const RejectionCase& rejection, std::ostream* out)
{
    *out << rejection.name;
}

std::vector<RejectionCase> rejectedBmpCases();
std::vector<RejectionCase> rejectedJpegCases();
