#pragma once

#include "PageKeyReader.h"

// The title pages, one page at a time.
class frmtitre final : public readers::PageKeyReader {
public:
    static constexpr const char* screenName = "frmtitre";
    frmtitre();
};
