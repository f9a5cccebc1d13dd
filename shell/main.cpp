#include "forms/Application.h"
#include "forms/Runtime.h"
#include "shell/Screens.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // The program reads no command line. Qt is given the program's name alone, so that none of its
    // own options (a window title or place, a style sheet read from a file, another display) can
    // change what the screens show.
    static char fallbackName[] = "olvenitique";
    int qtArgc = 1;
    char* qtArgv[] = {argc > 0 && argv[0] ? argv[0] : fallbackName, nullptr};
    QApplication app(qtArgc, qtArgv);
    forms::configureApplication(app);
    forms::Runtime runtime;
    shell::registerScreens(runtime);
    return runtime.run(QString::fromUtf8(shell::startupScreen));
}
