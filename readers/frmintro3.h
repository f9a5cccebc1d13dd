#pragma once

#include "PageKeyReader.h"

// The first part of the introduction as single pages, opened on its last page.
class frmintro3 final : public readers::PageKeyReader {
public:
    static constexpr const char* screenName = "frmintro3";
    frmintro3();
};
