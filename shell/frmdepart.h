#pragma once

#include "Screen.h"

// The welcome screen, shown at start-up.
class frmdepart final : public shell::Screen {
public:
    static constexpr const char* screenName = "frmdepart";
    frmdepart();

private:
    void Command1_Click();
};
