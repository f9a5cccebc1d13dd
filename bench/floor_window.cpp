// The start-up floor: a minimal Qt Widgets program that shows one window of the welcome screen's
// client size with one text label, and runs until it is ended.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bienvenue"));
    window.setFixedSize(441, 191);
    QLabel label(QStringLiteral("Grammaire Egyptienne"), &window);
    label.move(8, 8);
    window.show();
    return app.exec();
}
