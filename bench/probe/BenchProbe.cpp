// A Qt generic plugin that the benchmarks load into an unchanged program through Qt's own
// QT_QPA_GENERIC_PLUGINS=benchprobe (with QT_PLUGIN_PATH pointing at its folder), to see from inside
// the process when its first frame is painted and how much memory it holds, without the program
// carrying any hook of its own.
//
//   BENCH_PROBE=first-frame     writes "FRAME <CLOCK_MONOTONIC ns> <VmHWM kB> <VmRSS kB>" once the first
//                               top-level window has been painted and flushed, then ends the process.
//   BENCH_PROBE=tour:<screen>   walks from the welcome screen to <screen> by clicks, turning its pages,
//                               then back to the menu, and writes "MEMORY <before> <peak> <loaded> <after>"
//                               in kB: resident at the menu before, peak while opening and using the
//                               screen, resident with it loaded, resident at the menu after.
//   BENCH_PROBE_FD              the file descriptor to write to (standard output by default).
#include <QApplication>
#include <QGenericPlugin>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

long long monotonicNs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

long statusKb(const char* field)
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    long value = -1;
    const std::size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, field, n) == 0) {
            value = std::atol(line + n);
            break;
        }
    }
    std::fclose(f);
    return value;
}

void resetPeak()
{
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

void report(const std::string& line)
{
    const char* fdText = std::getenv("BENCH_PROBE_FD");
    const int fd = fdText ? std::atoi(fdText) : 1;
    const std::string out = line + "\n";
    [[maybe_unused]] const auto written = ::write(fd, out.data(), out.size());
}

QWidget* shownWindow(const QString& screen)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == screen && w->isVisible())
            return w;
    }
    return nullptr;
}

class Probe final : public QObject {
public:
    explicit Probe(std::string mode)
        : mode_(std::move(mode))
    {
        qApp->installEventFilter(this);
        if (mode_.rfind("tour:", 0) == 0)
            planTour(QString::fromStdString(mode_.substr(5)));
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::Paint:
            if (o->isWidgetType())
                paintedWindow_ = static_cast<QWidget*>(o)->window();
            break;
        case QEvent::Expose:
        case QEvent::UpdateRequest:
            // Qt paints the widgets and flushes the window while it handles these: deliver it
            // here, and what it painted is on its way to the screen when this returns. A window
            // whose background is covered by its controls gets no paint of its own.
            if (!delivering_ && !framed_) {
                delivering_ = true;
                paintedWindow_ = nullptr;
                o->event(e);
                delivering_ = false;
                if (paintedWindow_)
                    firstFrame();
                return true;
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void firstFrame()
    {
        framed_ = true;
        const long long ns = monotonicNs();
        if (mode_ == "first-frame") {
            report("FRAME " + std::to_string(ns) + " " + std::to_string(statusKb("VmHWM:")) + " " +
                   std::to_string(statusKb("VmRSS:")));
            std::fflush(nullptr);
            ::_exit(0);
        }
        QTimer::singleShot(settleMs, this, [this] { next(); });
    }

    void step(std::function<void()> action) { steps_.push_back(std::move(action)); }
    void click(const QString& screen, const QString& control)
    {
        step([=] {
            QWidget* window = shownWindow(screen);
            QWidget* target = window ? window->findChild<QWidget*>(control) : nullptr;
            if (!target || !target->isVisible()) {
                report("ERROR no visible " + screen.toStdString() + "." + control.toStdString());
                ::_exit(3);
            }
            const QPointF local = target->rect().center();
            const QPointF global = target->mapToGlobal(local);
            QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &press);
            QCoreApplication::sendEvent(target, &release);
        });
    }

    void planTour(const QString& screen)
    {
        const QString menu = QStringLiteral("frmchoisir");
        if (screen == QLatin1String("frmdepart")) {
            step([] { report("MEMORY -1 " + std::to_string(statusKb("VmHWM:")) + " " + std::to_string(statusKb("VmRSS:")) + " -1"); ::_exit(0); });
            return;
        }
        step([this] { before_ = statusKb("VmRSS:"); resetPeak(); });
        click(QStringLiteral("frmdepart"), QStringLiteral("Command1"));
        if (screen == menu) {
            step([this] { report("MEMORY " + std::to_string(before_) + " " + std::to_string(statusKb("VmHWM:")) + " " + std::to_string(statusKb("VmRSS:")) + " -1"); ::_exit(0); });
            return;
        }
        step([this] {
            before_ = statusKb("VmRSS:");
            beforeAnon_ = statusKb("RssAnon:");
            beforeFile_ = statusKb("RssFile:");
            resetPeak();
        });
        auto turns = [&](const QString& s, const char* arrow, int n) {
            for (int i = 0; i < n; ++i)
                click(s, QString::fromLatin1(arrow));
        };
        const QString intro = QStringLiteral("frmintro");
        const QString intro2 = QStringLiteral("frmintro2");
        if (screen == QLatin1String("frmtitre")) {
            click(menu, QStringLiteral("btntitre"));
            turns(screen, "imgnext", 4);
        } else if (screen == QLatin1String("frmpreface")) {
            click(menu, QStringLiteral("Command4"));
            turns(screen, "imgnext", 7);
        } else if (screen == intro) {
            click(menu, QStringLiteral("Command5"));
            turns(screen, "imgnext", 6);
        } else if (screen == intro2 || screen == QLatin1String("frmintro3")) {
            click(menu, QStringLiteral("Command5"));
            turns(intro, "imgnext", 6);
            step([] { resetPeak(); });
            click(intro, QStringLiteral("imgnext"));
            if (screen == intro2) {
                turns(intro2, "imgnext", 5);
            } else {
                step([] { resetPeak(); });
                click(intro2, QStringLiteral("imgback"));
            }
        }
        step([this] { peak_ = statusKb("VmHWM:"); loaded_ = statusKb("VmRSS:"); });
        click(screen, QStringLiteral("imghome"));
        step([] {});
        step([this] {
            report("MEMORY " + std::to_string(before_) + " " + std::to_string(peak_) + " " + std::to_string(loaded_) +
                   " " + std::to_string(statusKb("VmRSS:")) + " anon " + std::to_string(beforeAnon_) + " > " +
                   std::to_string(statusKb("RssAnon:")) + " file " + std::to_string(beforeFile_) + " > " +
                   std::to_string(statusKb("RssFile:")) + " widgets " + std::to_string(QApplication::allWidgets().size()) +
                   " windows " + std::to_string(QApplication::topLevelWidgets().size()));
            ::_exit(0);
        });
    }

    void next()
    {
        if (steps_.empty())
            return;
        auto action = std::move(steps_.front());
        steps_.pop_front();
        action();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTimer::singleShot(settleMs, this, [this] { next(); });
    }

    static constexpr int settleMs = 60;
    std::string mode_;
    bool delivering_ = false;
    bool framed_ = false;
    QWidget* paintedWindow_ = nullptr;
    std::deque<std::function<void()>> steps_;
    long before_ = -1, peak_ = -1, loaded_ = -1, beforeAnon_ = -1, beforeFile_ = -1;
};

} // namespace

class BenchProbePlugin final : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "probe.json")

public:
    QObject* create(const QString& key, const QString&) override
    {
        if (key.compare(QLatin1String("benchprobe"), Qt::CaseInsensitive) != 0)
            return nullptr;
        const char* mode = std::getenv("BENCH_PROBE");
        return new Probe(mode ? mode : "first-frame");
    }
};

#include "BenchProbe.moc"
