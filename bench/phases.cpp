// Where the time of opening a screen goes: the picture loader alone, the whole build (loader and
// backing store included), showing and painting the window, and destroying it, each screen in a
// window of its own, at the display's pixel ratio. Diagnostic, not in the table.
//
//   bench_phases [--rounds N]
#include "ScreenPictures.h"
#include "Stats.h"

#include "forms/Application.h"
#include "forms/PictureLoader.h"
#include "forms/ScreenBuilder.h"
#include "forms/ScreenWindow.h"

#include <QApplication>
#include <QPaintEvent>
#include <QScreen>

#include <chrono>
#include <cstdio>
#include <map>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

class FullPaint final : public QObject {
public:
    QWidget* window = nullptr;
    bool painted = false;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Where opaque controls cover the window, only they are painted.
        if (e->type() == QEvent::Paint && o->isWidgetType() && static_cast<QWidget*>(o)->window() == window)
            painted = true;
        return false;
    }
};

} // namespace

int main(int argc, char* argv[])
{
    int rounds = 20;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--rounds")
            rounds = std::atoi(argv[i + 1]);
    QApplication app(argc, argv);
    forms::configureApplication(app);
    FullPaint watch;
    app.installEventFilter(&watch);
    const QScreen* primary = QGuiApplication::primaryScreen();
    const double dpr = primary ? primary->devicePixelRatio() : 1.0;

    std::map<std::string, std::map<std::string, std::vector<double>>> t;
    for (int round = 0; round < rounds + 2; ++round) {
        for (const std::string& name : bench::screenNames) {
            const auto form = bench::makeScreen(name);
            const forms::FormLayout& layout = form->layout();
            std::vector<forms::PictureRequest> requests;
            for (const forms::Control* c : bench::imageControls(layout))
                requests.push_back(forms::pictureRequest(*c, dpr));

            auto t0 = Clock::now();
            { const auto images = forms::loadPictures(requests, dpr); }
            const double loader = msSince(t0);

            forms::ScreenBuilder builder;
            builder.clickOf = [](const QString&) { return std::function<void()>(); };
            t0 = Clock::now();
            forms::LoadedScreen screen = builder.build(layout);
            screen.window->prepareBackingStore(); // as the runtime does when it shows the screen
            const double build = msSince(t0);

            t0 = Clock::now();
            watch.window = screen.window;
            watch.painted = false;
            screen.window->show();
            while (!watch.painted)
                QCoreApplication::processEvents();
            const double show = msSince(t0);

            t0 = Clock::now();
            screen.window->hide();
            delete screen.window;
            const double destroy = msSince(t0);
            if (round >= 2) {
                t[name]["loader"].push_back(loader);
                t[name]["build"].push_back(build);
                t[name]["show+paint"].push_back(show);
                t[name]["destroy"].push_back(destroy);
            }
        }
    }
    std::printf("%-11s %9s %9s %11s %9s   (median ms)\n", "screen", "loader", "build", "show+paint", "destroy");
    for (const std::string& name : bench::screenNames) {
        auto& m = t[name];
        std::printf("%-11s %9.3f %9.3f %11.3f %9.3f\n", name.c_str(), bench::summarize(m["loader"]).median,
                    bench::summarize(m["build"]).median, bench::summarize(m["show+paint"]).median,
                    bench::summarize(m["destroy"]).median);
    }
    return 0;
}
