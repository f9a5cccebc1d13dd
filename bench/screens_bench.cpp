// In-process figures: opening each screen and turning each reader's pages, each against its floor
// measured in the same run and in the same process, interleaved round by round.
//
//   screens_bench [--rounds N] [--warmup N]
//
// Prints ROW lines (see Stats.h) and a few INFO lines.
#include "ScreenPictures.h"
#include "Stats.h"

#include "forms/Application.h"
#include "forms/ImageControl.h"
#include "forms/PictureDecoder.h"
#include "forms/PictureLoader.h"
#include "forms/Runtime.h"
#include "forms/testing/CallHook.h"
#include "readers/PageKeyReader.h"
#include "shell/Screens.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#ifdef BENCH_HAVE_XCB
#include <xcb/xcb.h>
#endif

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

// ---------------------------------------------------------------- large allocations
// Every malloc of this process goes through here: page turns must allocate no pixels.
extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* __libc_realloc(void*, std::size_t);

namespace {
constexpr std::size_t kPixelAllocation = 64 * 1024;
std::atomic<bool> countingAllocations = false;
std::atomic<long> largeAllocations = 0;
inline void noteAllocation(std::size_t n)
{
    if (n >= kPixelAllocation && countingAllocations.load(std::memory_order_relaxed))
        largeAllocations.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

extern "C" void* malloc(std::size_t n)
{
    noteAllocation(n);
    return __libc_malloc(n);
}
extern "C" void* calloc(std::size_t n, std::size_t size)
{
    noteAllocation(n * size);
    return __libc_calloc(n, size);
}
extern "C" void* realloc(void* p, std::size_t n)
{
    noteAllocation(n);
    return __libc_realloc(p, n);
}

namespace {

using Clock = std::chrono::steady_clock;
using namespace Qt::StringLiterals;

double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "screens_bench: %s\n", what.c_str());
    std::exit(2);
}

// ---------------------------------------------------------------- paints

// Numbers every paint event, so that "painted since the click" is a comparison, and gathers what
// each window has had painted since it was last forgotten: the window itself gets no paint where
// opaque controls cover it.
class PaintWatch final : public QObject {
public:
    std::uint64_t now() const { return sequence_; }
    bool paintedSince(const QWidget* w, std::uint64_t mark) const
    {
        const auto it = lastPaint_.find(w);
        return it != lastPaint_.end() && it->second > mark;
    }
    // The whole client area painted since `mark`.
    bool fullyPaintedSince(QWidget* window, std::uint64_t mark) const
    {
        const auto it = painted_.find(window);
        return it != painted_.end() && it->second.since >= mark && it->second.region.contains(window->rect());
    }
    void forgetAll() { painted_.clear(); }
    bool exposedSince(const QWidget* window, std::uint64_t mark) const
    {
        const auto it = lastExpose_.find(window->windowHandle());
        return it != lastExpose_.end() && it->second > mark;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Expose)
            lastExpose_[o] = ++sequence_;
        if (e->type() == QEvent::Paint && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            lastPaint_[w] = ++sequence_;
            QWidget* window = w->window();
            auto& acc = painted_.try_emplace(window, Painted {sequence_, {}}).first->second;
            acc.region += static_cast<QPaintEvent*>(e)->region().translated(w->mapTo(window, QPoint(0, 0)));
        }
        return false;
    }

private:
    struct Painted {
        std::uint64_t since = 0;
        QRegion region;
    };
    std::uint64_t sequence_ = 0;
    std::map<const void*, std::uint64_t> lastPaint_;
    std::map<const void*, std::uint64_t> lastExpose_;
    std::map<QWidget*, Painted> painted_;
};

PaintWatch* paints = nullptr;
double dpr = 1.0;
double lastDeferredMs = 0;
#ifdef BENCH_HAVE_XCB
xcb_connection_t* xcb = nullptr;
#endif

// Runs the event loop until `done`, then, on X11, waits until the server has drawn what was sent.
void settle(const std::function<bool()>& done)
{
    const auto start = Clock::now();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    lastDeferredMs = msSince(start);
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (done())
            break;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (msSince(start) > 5000)
            fail("nothing was painted within 5 s");
    }
#ifdef BENCH_HAVE_XCB
    if (xcb)
        std::free(xcb_get_input_focus_reply(xcb, xcb_get_input_focus(xcb), nullptr));
#endif
}

// Where the next screen opens in the window of the one before, at another size, it is drawn whole
// only once the window manager has resized the window and the server has had it drawn again.
bool drawnOnServer(QWidget* window, std::uint64_t mark, bool resized)
{
#ifdef BENCH_HAVE_XCB
    if (xcb && resized) {
        if (!paints->exposedSince(window, mark))
            return false;
        auto* g = xcb_get_geometry_reply(xcb, xcb_get_geometry(xcb, xcb_window_t(window->winId())), nullptr);
        const QSize want = window->size() * dpr;
        const bool same = g && g->width == want.width() && g->height == want.height();
        std::free(g);
        return same;
    }
#endif
    (void)window, (void)mark, (void)resized;
    return true;
}

void settleFully(QWidget* window)
{
    const std::uint64_t mark = paints->now();
    paints->forgetAll();
    window->update();
    settle([&] { return paints->fullyPaintedSince(window, mark); });
}

// ---------------------------------------------------------------- a pool for the floor

// Workers that sleep between batches; the caller works too, so a batch runs on every core.
class Pool {
public:
    explicit Pool(unsigned cores)
    {
        for (unsigned i = 1; i < cores; ++i)
            workers_.emplace_back([this] { work(); });
    }
    ~Pool()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            ++generation_;
        }
        wake_.notify_all();
        for (auto& t : workers_)
            t.join();
    }
    unsigned cores() const { return unsigned(workers_.size()) + 1; }

    void run(std::size_t count, const std::function<void(std::size_t)>& job)
    {
        {
            std::unique_lock lock(mutex_);
            // A worker that woke late for the last batch, after it was done, may still be taking an
            // index (past its end): the indices are reset only once it has let go.
            done_.wait(lock, [&] { return draining_ == 0; });
            job_ = &job;
            count_ = count;
            next_ = 0;
            pending_ = count;
            ++generation_;
        }
        wake_.notify_all();
        drain();
        std::unique_lock lock(mutex_);
        // No worker may still be taking indices when the next batch resets them.
        done_.wait(lock, [&] { return pending_ == 0 && draining_ == 0; });
        job_ = nullptr;
    }

private:
    void drain()
    {
        for (;;) {
            const std::size_t i = next_.fetch_add(1);
            if (i >= count_)
                return;
            (*job_)(i);
            std::lock_guard lock(mutex_);
            if (--pending_ == 0)
                done_.notify_all();
        }
    }
    void work()
    {
        std::uint64_t seen = 0;
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return generation_ != seen; });
                seen = generation_;
                if (stopping_)
                    return;
                ++draining_;
            }
            drain();
            std::lock_guard lock(mutex_);
            if (--draining_ == 0)
                done_.notify_all();
        }
    }

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::uint64_t generation_ = 0;
    bool stopping_ = false;
    const std::function<void(std::size_t)>* job_ = nullptr;
    std::size_t count_ = 0;
    std::atomic<std::size_t> next_ = 0;
    std::size_t pending_ = 0;
    unsigned draining_ = 0; // workers between waking for a batch and running out of its indices
};

// ---------------------------------------------------------------- pictures for the floors

std::map<QString, QByteArray> fileBytes; // each built-in picture's file, uncompressed, in memory

const QByteArray& bytesOf(const QString& file)
{
    auto it = fileBytes.find(file);
    if (it == fileBytes.end()) {
        QByteArray copy = forms::builtInPicture(file);
        copy.detach();
        it = fileBytes.emplace(file, copy).first;
    }
    return it->second;
}

QImage decode(const QString& file, const QByteArray& bytes)
{
    return forms::decodePicture(file.toStdString(),
                                {reinterpret_cast<const unsigned char*>(bytes.constData()), std::size_t(bytes.size())});
}

QImage atDrawnSize(QImage image, QSize size)
{
    if (!size.isEmpty() && image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

// Decoded straight to the drawn size, the fastest way there is: shrunk as the rows come.
QImage decodeAtDrawnSize(const forms::PictureRequest& r, const QByteArray& bytes)
{
    return forms::decodePicture(r.file.toStdString(),
                                {reinterpret_cast<const unsigned char*>(bytes.constData()), std::size_t(bytes.size())},
                                r.size);
}

// The limit: the screen's distinct pictures, from their files' bytes already in memory, decoded to
// drawn size on every core, and nothing else.
double limitFloor(Pool& pool, const std::vector<forms::PictureRequest>& pictures)
{
    std::vector<const QByteArray*> input;
    for (const auto& r : pictures)
        input.push_back(&bytesOf(r.file));
    std::vector<QImage> out(pictures.size());
    const auto t0 = Clock::now();
    pool.run(pictures.size(), [&](std::size_t i) { out[i] = decodeAtDrawnSize(pictures[i], *input[i]); });
    const double ms = msSince(t0);
    return ms;
}

// The naive way: every picture of the screen decoded at full size one after another, as stored in
// the program, then those shown at first scaled as they are painted.
double naiveOpening(const std::vector<forms::PictureRequest>& pictures, const std::vector<forms::PictureRequest>& shown)
{
    const auto t0 = Clock::now();
    std::map<QString, QImage> full;
    for (const auto& r : pictures) {
        if (!full.count(r.file))
            full.emplace(r.file, decode(r.file, forms::builtInPicture(r.file)));
    }
    for (const auto& r : shown) {
        const QImage scaled = atDrawnSize(full.at(r.file), r.size);
        if (scaled.isNull())
            fail("naive scale");
    }
    return msSince(t0);
}

QImage drawnPicture(const forms::PictureRequest& r)
{
    static std::map<std::tuple<QString, int, int>, QImage> cache;
    const auto key = std::tuple(r.file, r.size.width(), r.size.height());
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.emplace(key, decodeAtDrawnSize(r, bytesOf(r.file))).first;
    return it->second;
}

// ---------------------------------------------------------------- the page-turn floor

// A picture already at its drawn size, copied in.
class FloorPicture final : public QWidget {
public:
    FloorPicture(QImage image, QPoint offset, QWidget* parent)
        : QWidget(parent), image_(std::move(image)), offset_(offset)
    {
        setAttribute(Qt::WA_OpaquePaintEvent, true);
    }
    std::function<void()> clicked;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawImage(offset_, image_);
    }
    void mouseReleaseEvent(QMouseEvent*) override
    {
        if (clicked)
            clicked();
    }

private:
    QImage image_;
    QPoint offset_;
};

class FloorShape final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Base));
    }
};

// The reader's window with the same pictures at drawn size and nothing else; a click on its next
// picture hides the old page controls, shows the new ones, and Qt repaints.
class FloorReader {
public:
    FloorReader(const forms::FormLayout& layout, const QStringList& pageControls, double dpr)
    {
        window_.setObjectName(layout.name + u"-floor"_s);
        QPalette palette = window_.palette();
        palette.setColor(QPalette::Window, palette.color(QPalette::Button));
        window_.setPalette(palette);
        window_.setAutoFillBackground(true);
        window_.setFixedSize(forms::pixels(layout.clientWidth), forms::pixels(layout.clientHeight));
        for (auto it = layout.controls.rbegin(); it != layout.controls.rend(); ++it) {
            const forms::Control& c = *it;
            QWidget* w = nullptr;
            if (c.kind == forms::Kind::Image) {
                QImage picture = drawnPicture(forms::pictureRequest(c, dpr));
                const QRect box = forms::pixelBox(c.box);
                const QPoint offset = forms::ImageControl::pictureArea(box, c.border).topLeft() - box.topLeft();
                auto* p = new FloorPicture(std::move(picture), offset, &window_);
                if (c.name == u"imgnext"_s)
                    arrow_ = p;
                w = p;
            } else if (c.kind == forms::Kind::Shape) {
                w = new FloorShape(&window_);
            } else {
                continue;
            }
            w->setGeometry(forms::pixelBox(c.box));
            w->setVisible(c.visible == forms::Visibility::Shown && !pageControls.contains(c.name));
            if (pageControls.contains(c.name))
                pages_[c.name] = w;
        }
        if (!arrow_)
            fail(layout.name.toStdString() + " has no imgnext");
        arrow_->clicked = [this] { turn(); };
    }

    QWidget& window() { return window_; }
    QWidget& arrow() { return *arrow_; }
    QWidget* page(const QString& name) const { return pages_.at(name); }

    // Shows exactly these page controls: the first state is shown before the window.
    void showOnly(const QStringList& shown)
    {
        for (const auto& [name, w] : pages_) {
            if (!shown.contains(name) && w->isVisibleTo(&window_))
                w->hide();
        }
        for (const QString& name : shown)
            page(name)->show();
    }

    QStringList nextState;

private:
    void turn() { showOnly(nextState); }

    QWidget window_;
    FloorPicture* arrow_ = nullptr;
    std::map<QString, QWidget*> pages_;
};

void present(QWidget& window)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = window.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
    const std::uint64_t mark = paints->now();
    paints->forgetAll();
    window.show();
    settle([&] { return paints->fullyPaintedSince(&window, mark); });
}

// ---------------------------------------------------------------- the program

struct Program {
    forms::Runtime runtime;
    std::map<QString, std::unique_ptr<forms::Form>> screens; // for their layouts and tables

    QString shown() const
    {
        const QStringList loaded = runtime.loadedScreens();
        if (loaded.size() != 1)
            fail("expected one loaded screen, have " + loaded.join(u',').toStdString());
        return loaded.front();
    }
    QWidget& window() const { return *runtime.window(shown()); }
    QWidget& control(const QString& name) const
    {
        auto* w = window().findChild<QWidget*>(name);
        if (!w)
            fail("no control " + name.toStdString());
        return *w;
    }
    const readers::PageKeyReader* reader(const QString& screen) const
    {
        return dynamic_cast<const readers::PageKeyReader*>(screens.at(screen).get());
    }
    QStringList visiblePages(const QString& screen) const
    {
        QStringList out;
        for (const QString& name : reader(screen)->tables().writeOrder) {
            if (control(name).isVisible())
                out << name;
        }
        return out;
    }
};

void checkUncovered(QWidget& target)
{
    QWidget& win = *target.window();
    const QPoint centre = target.mapTo(&win, target.rect().center());
    QWidget* under = win.childAt(centre);
    if (under != &target)
        fail(target.objectName().toStdString() + " is covered at its centre");
}

void clickCentre(QWidget& target)
{
    checkUncovered(target);
    QTest::mouseClick(&target, Qt::LeftButton, Qt::NoModifier, target.rect().center());
}

// A click acts when the button is let go. Its press comes the moment before, in which a push button
// is drawn pressed at once: that is done, on the server too, before the clock starts at the release.
void pressCentre(QWidget& target)
{
    checkUncovered(target);
    QTest::mousePress(&target, Qt::LeftButton, Qt::NoModifier, target.rect().center());
    QCoreApplication::processEvents();
    settle([] { return true; });
}

void releaseCentre(QWidget& target)
{
    QTest::mouseRelease(&target, Qt::LeftButton, Qt::NoModifier, target.rect().center());
}

std::map<std::string, std::vector<double>> samples;
bool recording = false;

void record(const std::string& name, double value)
{
    if (recording)
        samples[name].push_back(value);
}

struct OpeningInfo {
    std::vector<forms::PictureRequest> pictures;
    std::vector<forms::PictureRequest> shown;
};
std::map<std::string, OpeningInfo> openings; // by figure name
std::vector<std::string> openingOrder;

void open(Program& p, const QString& control, const QString& target, const std::string& figure)
{
    QWidget& c = p.control(control);
    QWidget* const before = &p.window();
    const QSize sizeBefore = before->size();
    pressCentre(c);
    const std::uint64_t mark = paints->now();
    paints->forgetAll();
    const auto t0 = Clock::now();
    releaseCentre(c);
    const double clickMs = msSince(t0);
    QWidget* window = p.runtime.window(target);
    if (!window)
        fail(target.toStdString() + " did not open");
    const bool resized = window == before && window->size() != sizeBefore;
    // What was painted in the click is the screen that went: a push button draws itself again,
    // let go, before it acts, and the next screen may open in the same window. The runtime paints
    // nothing of the next screen before control is back in the event loop.
    const std::uint64_t shown = paints->now();
    paints->forgetAll();
    settle([&] { return paints->fullyPaintedSince(window, shown) && drawnOnServer(window, mark, resized); });
    const double ms = msSince(t0);
    record("click part " + figure, clickMs);
    record("deferred part " + figure, lastDeferredMs);
    if (p.shown() != target)
        fail("expected " + target.toStdString());
    record(figure, ms);
    if (!openings.count(figure)) {
        OpeningInfo info;
        const forms::FormLayout& layout = p.screens.at(target)->layout();
        info.pictures = bench::distinctPictures(layout, dpr);
        for (const forms::Control* ic : bench::imageControls(layout)) {
            if (p.control(ic->name).isVisible()) {
                forms::PictureRequest r = forms::pictureRequest(*ic, dpr);
                if (std::find(info.shown.begin(), info.shown.end(), r) == info.shown.end())
                    info.shown.push_back(r);
            }
        }
        openings.emplace(figure, std::move(info));
        openingOrder.push_back(figure);
    }
}

long turnAllocations = 0;

// One paging click; returns the page controls shown after it.
QStringList turn(Program& p, const QString& arrow, const std::string& figure)
{
    const QString screen = p.shown();
    const QStringList before = p.visiblePages(screen);
    QWidget& c = p.control(arrow);
    const std::uint64_t mark = paints->now();
    largeAllocations = 0;
    countingAllocations = true;
    const auto t0 = Clock::now();
    clickCentre(c);
    std::vector<QWidget*> fresh;
    const QStringList after = p.visiblePages(screen);
    for (const QString& name : after) {
        if (!before.contains(name))
            fresh.push_back(&p.control(name));
    }
    if (fresh.empty())
        fail(figure + ": the click turned no page");
    settle([&] { return std::all_of(fresh.begin(), fresh.end(), [&](QWidget* w) { return paints->paintedSince(w, mark); }); });
    const double ms = msSince(t0);
    countingAllocations = false;
    if (recording)
        turnAllocations += largeAllocations;
    record(figure, ms);
    return after;
}

struct ReaderTour {
    QString screen;
    QString menuButton;
    int pages; // turns from the first page to the last
    std::vector<std::pair<std::string, QStringList>> states; // (figure, page controls shown) per turn
    QStringList firstState;
};

void pageThrough(Program& p, ReaderTour& tour)
{
    const std::string base = "page turn " + tour.screen.toStdString();
    tour.firstState = p.visiblePages(tour.screen);
    tour.states.clear();
    for (int i = 0; i < tour.pages; ++i)
        tour.states.emplace_back(base + " next", turn(p, u"imgnext"_s, base + " next"));
    for (int i = 0; i < tour.pages; ++i)
        tour.states.emplace_back(base + " back", turn(p, u"imgback"_s, base + " back"));
}

// The same states on the floor's window, rebuilt each round so that each page is shown for the
// first time as in the program.
void floorPageThrough(Program& p, const ReaderTour& tour)
{
    const forms::FormLayout& layout = p.screens.at(tour.screen)->layout();
    FloorReader floor(layout, p.reader(tour.screen)->tables().writeOrder, dpr);
    floor.showOnly(tour.firstState);
    present(floor.window());
    for (const auto& [figure, state] : tour.states) {
        std::vector<QWidget*> fresh;
        for (const QString& name : state) {
            if (!floor.page(name)->isVisible())
                fresh.push_back(floor.page(name));
        }
        floor.nextState = state;
        const std::uint64_t mark = paints->now();
        const auto t0 = Clock::now();
        QTest::mouseClick(&floor.arrow(), Qt::LeftButton, Qt::NoModifier, floor.arrow().rect().center());
        settle([&] { return std::all_of(fresh.begin(), fresh.end(), [&](QWidget* w) { return paints->paintedSince(w, mark); }); });
        record("floor " + figure, msSince(t0));
    }
    floor.window().hide();
}

int intArg(int argc, char** argv, const char* name, int fallback)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == name)
            return std::atoi(argv[i + 1]);
    }
    return fallback;
}

} // namespace

int main(int argc, char* argv[])
{
    const int rounds = intArg(argc, argv, "--rounds", 15);
    const int warmup = intArg(argc, argv, "--warmup", 2);

    QApplication app(argc, argv);
    forms::configureApplication(app);
#ifdef BENCH_HAVE_XCB
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        xcb = x11->connection();
#endif
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        dpr = screen->devicePixelRatio();
    paints = new PaintWatch;
    app.installEventFilter(paints);

    Program p;
    shell::registerScreens(p.runtime);
    for (const std::string& name : bench::screenNames)
        p.screens.emplace(QString::fromStdString(name), bench::makeScreen(name));
    forms::testing::Access::replaceErrorBox(p.runtime, [](const QString& report) { fail(report.toStdString()); });
    forms::testing::Access::replaceExit(p.runtime, [](int) { fail("the program ended"); });

    Pool pool(std::max(1u, std::thread::hardware_concurrency()));
    std::printf("INFO\tplatform %s, %u cores, device pixel ratio %g\n", qPrintable(QGuiApplication::platformName()),
                pool.cores(), dpr);

    p.runtime.start(u"frmdepart"_s);
    settleFully(&p.window());
    open(p, u"Command1"_s, u"frmchoisir"_s, "open frmdepart > frmchoisir");

    std::vector<ReaderTour> tours = {
        {u"frmtitre"_s, u"btntitre"_s, 4, {}, {}},
        {u"frmpreface"_s, u"Command4"_s, 7, {}, {}},
        {u"frmintro"_s, u"Command5"_s, 6, {}, {}},
        {u"frmintro2"_s, {}, 5, {}, {}},
    };

    for (int round = 0; round < warmup + rounds; ++round) {
        recording = round >= warmup;
        // The program.
        for (int t = 0; t < 2; ++t) {
            ReaderTour& tour = tours[t];
            open(p, tour.menuButton, tour.screen, "open frmchoisir > " + tour.screen.toStdString());
            pageThrough(p, tour);
            open(p, u"imghome"_s, u"frmchoisir"_s, "open " + tour.screen.toStdString() + " > frmchoisir");
        }
        open(p, u"Command5"_s, u"frmintro"_s, "open frmchoisir > frmintro");
        pageThrough(p, tours[2]);
        for (int i = 0; i < tours[2].pages; ++i)
            clickCentre(p.control(u"imgnext"_s));
        settleFully(&p.window());
        open(p, u"imgnext"_s, u"frmintro2"_s, "open frmintro > frmintro2");
        pageThrough(p, tours[3]);
        open(p, u"imgback"_s, u"frmintro3"_s, "open frmintro2 > frmintro3");
        open(p, u"imghome"_s, u"frmchoisir"_s, "open frmintro3 > frmchoisir");

        // Its floors.
        for (const ReaderTour& tour : tours)
            floorPageThrough(p, tour);
        for (const std::string& figure : openingOrder) {
            const OpeningInfo& info = openings.at(figure);
            record("limit " + figure, limitFloor(pool, info.pictures));
            record("naive " + figure, naiveOpening(info.pictures, info.shown));
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    using bench::printRow;
    using bench::summarize;
    std::erase_if(openingOrder, [](const std::string& f) { return samples[f].empty(); });
    for (const std::string& figure : openingOrder) {
        const auto s = summarize(samples[figure]);
        printRow(figure, "ms", s, "limit: its pictures decoded to drawn size on all cores", summarize(samples["limit " + figure]),
                 "<= 1.5");
    }
    for (const std::string& figure : openingOrder) {
        const auto s = summarize(samples[figure]);
        printRow(figure, "ms", s, "naive: decoded in turn at full size, scaled at first paint",
                 summarize(samples["naive " + figure]), "report (< 0.5)");
    }
    for (const ReaderTour& tour : tours) {
        for (const char* way : {" next", " back"}) {
            const std::string figure = "page turn " + tour.screen.toStdString() + way;
            printRow(figure, "ms", summarize(samples[figure]), "minimal window, same pictures at drawn size",
                     summarize(samples["floor " + figure]), "<= 1.3");
        }
    }
    for (const std::string& figure : openingOrder)
        std::printf("INFO\t%s: %.3f ms of it in the click's own handler, %.3f ms deleting the old window\n", figure.c_str(), summarize(samples["click part " + figure]).median, summarize(samples["deferred part " + figure]).median);
    std::printf("ROW\tpixel allocations (>= 64 KiB) on all page turns\tcount\t%ld\t%ld\t%ld\t%zu\tnone\t0\t0\t0\tnan\t0\n",
                turnAllocations, turnAllocations, turnAllocations, std::size_t(rounds));
    return 0;
}
