/*
 * Declares the menu screen, whose private handlers open a reader or end the program.
 */
#pragma once

#include "Screen.h"

// The chapter menu.
class frmchoisir final : public shell::Screen {
public:
    static constexpr const char* screenName = "frmchoisir";
    frmchoisir();

private:
    void btntitre_Click();
    void Command4_Click();
    void Command5_Click();
    void Image1_Click();
};
