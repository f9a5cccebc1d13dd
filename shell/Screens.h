#pragma once

namespace forms {
class Runtime;
}

namespace shell {

inline constexpr const char* startupScreen = "frmdepart";

// Makes the program's seven screens known to the runtime.
void registerScreens(forms::Runtime& runtime);

} // namespace shell
