#pragma once

#include "PageKeyReader.h"

// The second part of the introduction, as two-page spreads.
class frmintro2 final : public readers::PageKeyReader {
public:
    static constexpr const char* screenName = "frmintro2";
    frmintro2();
};
