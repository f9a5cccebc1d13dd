// The start-up floor: a minimal Qt Widgets program that shows one window of the welcome screen's
// client size with one text label, and runs until it is ended. BENCH_FLOOR_SIZE=WxH gives the window
// another size (the memory floor of a larger screen).
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bienvenue"));
    int width = 441, height = 191;
    if (const char* size = std::getenv("BENCH_FLOOR_SIZE"))
        std::sscanf(size, "%dx%d", &width, &height);
    window.setFixedSize(width, height);
    QLabel label(QStringLiteral("Grammaire Egyptienne"), &window);
    label.move(8, 8);
    window.show();
    return app.exec();
}
