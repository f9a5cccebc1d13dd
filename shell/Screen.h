#pragma once

#include "forms/Form.h"

namespace shell {

// A screen of the program, with the one way of moving to another screen.
class Screen : public forms::Form {
public:
    using forms::Form::Form;

protected:
    // Unloads this screen, then shows the target modeless and without owner.
    void switchTo(const QString& target);
    // Ends the program at once, without unloading any screen.
    [[noreturn]] void endProgram() { end(); }
};

} // namespace shell
