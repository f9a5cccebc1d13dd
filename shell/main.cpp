#include "forms/Application.h"
#include "forms/Runtime.h"
#include "shell/Screens.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    forms::configureApplication(app);
    forms::Runtime runtime;
    shell::registerScreens(runtime);
    return runtime.run(QString::fromUtf8(shell::startupScreen));
}
