#pragma once

class QApplication;

namespace forms {

// The look that every screen is drawn with, the same on every platform: the Windows style, the
// default font, the stand-in for fonts that are not installed and the program's icon.
void configureApplication(QApplication& app);

} // namespace forms
