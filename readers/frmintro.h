#pragma once

#include "PageKeyReader.h"

// The first part of the introduction, as two-page spreads.
class frmintro final : public readers::PageKeyReader {
public:
    static constexpr const char* screenName = "frmintro";
    frmintro();
};
