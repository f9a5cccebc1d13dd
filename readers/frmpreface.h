#pragma once

#include "PageKeyReader.h"

// The editor's preface, one page at a time.
class frmpreface final : public readers::PageKeyReader {
public:
    static constexpr const char* screenName = "frmpreface";
    frmpreface();
};
