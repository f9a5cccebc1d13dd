// The forms runtime on its own, with small screens of the test's own.
#include "support/Harness.h"

#include "forms/Form.h"
#include "forms/FrameControl.h"
#include "forms/ImageControl.h"
#include "forms/MemoryPages.h"
#include "forms/PictureLoader.h"
#include "forms/ScreenWindow.h"
#include "shell/Screen.h"

#include <QBackingStore>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

using namespace forms;
using namespace Qt::StringLiterals;
using testsupport::Harness;

namespace {

// Both test screens are built from this, so they have the same picture at the same size and differ
// only in name and caption. The Key label starts as "layout", which tells a freshly built screen
// from a changed one.
FormLayout smallLayout(const char* name)
{
    return {
        .name = QString::fromUtf8(name),
        .caption = QString::fromUtf8(name),
        .clientWidth = 3000,
        .clientHeight = 2000,
        .controls = {
            button("Go", {120, 120, 1200, 375}, "Go", 1),
            label("Key", {120, 600, 1200, 375}, "layout", 0),
            image("Pic", {1500, 600, 1095, 495}, "back.bmp").stretched().bordered(),
            shape("Mask", {1500, 1200, 600, 300}).opaque(),
        },
    };
}

// A screen whose Load and Click run what the test gives them.
class Probe final : public shell::Screen {
public:
    // The handlers are registered once and look up load and go when they run, so a test can
    // replace either between two events. An empty one does nothing.
    explicit Probe(const char* name)
        : Screen(smallLayout(name))
    {
        onLoad([this] { if (load) load(*this); });
        onClick(u"Go"_s, [this] { if (go) go(*this); });
    }

    std::function<void(Probe&)> load;
    std::function<void(Probe&)> go;
    std::vector<QString> trace;

    using Screen::caption;
    using Screen::end;
    using Screen::setCaption;
    using Screen::setVisible;
    using Screen::show;
    using Screen::switchTo;
    using Screen::unload;
};

// Lets a test reach the screens it has handed over to the runtime. alpha and beta are null until
// the registered function has run. The tests count on the same object serving again after its
// screen is unloaded, and keep setting handlers on it.
struct ProbeScreens {
    Probe* alpha = nullptr;
    Probe* beta = nullptr;
    std::function<void(Probe&)> betaLoad; // beta's Load from the time it is made

    void registerInto(Runtime& runtime)
    {
        runtime.registerScreen(u"alpha"_s, [this] { auto p = std::make_unique<Probe>("alpha"); alpha = p.get(); return p; });
        runtime.registerScreen(u"beta"_s, [this] {
            auto p = std::make_unique<Probe>("beta");
            // Set before the object is returned, because beta's first Load can run before a test
            // gets hold of the pointer.
            p->load = betaLoad;
            beta = p.get();
            return p;
        });
    }
};

// screens is declared before harness, so it exists when the harness registers the screens and is
// destroyed after it.
class RuntimeTest : public ::testing::Test {
protected:
    ProbeScreens screens;
    Harness harness {[this](Runtime& r) { screens.registerInto(r); }};

    QString labelText(const QString& screen) const
    {
        return qobject_cast<QLabel*>(&harness.control(screen, u"Key"_s))->text();
    }
};

// Goes alpha, beta, alpha. Key is set to "changed" on the first visit; reading "layout" in the
// second Load shows that the controls were built again, while the Probe object stayed the same.
TEST_F(RuntimeTest, ShowBuildsTheScreenAfreshAndRunsLoadBeforeItIsVisible)
{
    harness.start(u"alpha"_s);
    screens.alpha->go = [](Probe& p) { p.setCaption(u"Key"_s, u"changed"_s); p.switchTo(u"beta"_s); };
    screens.alpha->load = nullptr;
    harness.click(u"Go"_s);
    EXPECT_EQ(harness.shown(), u"beta"_s);

    // Starts as the wrong answer, so a Load that does not run fails the test.
    bool visibleDuringLoad = true;
    QString captionDuringLoad;
    screens.alpha->load = [&](Probe& p) {
        visibleDuringLoad = harness.runtime().window(u"alpha"_s)->isVisible();
        captionDuringLoad = p.caption(u"Key"_s);
    };
    screens.beta->go = [](Probe& p) { p.switchTo(u"alpha"_s); };
    harness.click(u"Go"_s);

    EXPECT_EQ(harness.shown(), u"alpha"_s);
    EXPECT_FALSE(visibleDuringLoad);
    EXPECT_EQ(captionDuringLoad, u"layout"_s) << "a reloaded screen starts again from its layout";
    EXPECT_FALSE(harness.exitStatus());
}

// Takes the two steps of a switch by hand, to look between them. The handler belongs to the screen
// it unloads, so the Probe and its go function have to survive the unload for trace to be filled.
TEST_F(RuntimeTest, BetweenTheTwoStepsOfASwitchNoScreenIsLoadedAndTheProgramGoesOn)
{
    harness.start(u"alpha"_s);
    QStringList loadedBetween;
    screens.alpha->go = [&](Probe& p) {
        p.unload(u"alpha"_s);
        loadedBetween = harness.runtime().loadedScreens();
        p.trace.push_back(u"after unload"_s);
        p.show(u"beta"_s);
    };
    harness.click(u"Go"_s);

    EXPECT_TRUE(loadedBetween.isEmpty());
    EXPECT_EQ(screens.alpha->trace, std::vector<QString> {u"after unload"_s}) << "the handler goes on after unloading its own screen";
    EXPECT_EQ(harness.shown(), u"beta"_s);
    EXPECT_FALSE(harness.exitStatus());
}

// A switch keeps the window on show: the next screen is built apart, runs its Load unseen, and then
// takes the window of the screen that went. Its controls go, its store goes before the next loads.
TEST_F(RuntimeTest, TheNextScreenOfASwitchOpensInTheWindowOfTheOneThatWent)
{
    harness.start(u"alpha"_s);
    // A QPointer turns null when its widget is deleted, which is how the test tells a kept window
    // from a deleted control.
    QPointer<QWidget> old = harness.runtime().window(u"alpha"_s);
    ASSERT_TRUE(old);
    // The window must have been painted once, so that it has a backing store whose size can be
    // compared later.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(old));
    old->repaint();
    ASSERT_TRUE(old->backingStore());
    const QSize client = old->size();
    ASSERT_EQ(old->backingStore()->size(), client);
    QPointer<QWidget> oldButton = &harness.control(u"alpha"_s, u"Go"_s);
    // Maximised, the old window differs in size and state from what beta needs, so taking it over
    // has to undo both.
    old->showMaximized();
    QCoreApplication::processEvents();
    ASSERT_GT(old->width(), client.width());
    QSize storeWhileBetaLoads;
    bool oldOnShowWhileBetaLoads = false;
    bool betaOnShowDuringLoad = true;
    screens.alpha->go = [](Probe& p) { p.switchTo(u"beta"_s); };
    // Runs inside the switch, after alpha is unloaded and before beta is shown. An ASSERT here
    // leaves just this lambda, not the test.
    screens.betaLoad = [&](Probe&) {
        ASSERT_TRUE(old);
        oldOnShowWhileBetaLoads = old->isVisible();
        storeWhileBetaLoads = old->backingStore()->size();
        QWidget* own = harness.runtime().window(u"beta"_s);
        ASSERT_TRUE(own);
        EXPECT_NE(own, old);
        betaOnShowDuringLoad = own->isVisible() || harness.control(u"beta"_s, u"Go"_s).isVisible();
    };
    harness.click(u"Go"_s);

    EXPECT_EQ(harness.shown(), u"beta"_s);
    EXPECT_TRUE(oldOnShowWhileBetaLoads);
    EXPECT_FALSE(betaOnShowDuringLoad);
    // Area is compared because the old store only has to shrink below the plain client size by
    // then; it need not be gone.
    EXPECT_LT(storeWhileBetaLoads.width() * storeWhileBetaLoads.height(), client.width() * client.height());
    // Objects freed with deleteLater go when this event is handled. Sending it now proves that old
    // is really kept and not merely waiting to be deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(old);
    QWidget& next = harness.window(u"beta"_s);
    EXPECT_EQ(&next, old.data());
    EXPECT_EQ(next.windowTitle(), u"beta"_s);
    EXPECT_EQ(next.size(), client) << "at the next screen's own size";
    EXPECT_FALSE(oldButton) << "the controls of the screen that went are deleted";
    EXPECT_EQ(harness.control(u"beta"_s, u"Go"_s).window(), &next);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&next));
    next.repaint();
    EXPECT_EQ(next.backingStore()->size(), next.size());
    // It came back from maximised: maximising it again does.
    next.resize(client / 2);
    next.showMaximized();
    QCoreApplication::processEvents();
    EXPECT_GT(next.width(), client.width());

    // The close box is the new screen's now.
    harness.closeWindow();
    EXPECT_FALSE(harness.runtime().isLoaded(u"beta"_s));
    EXPECT_EQ(harness.exitStatus(), 0);
}

// Shown before the old screen goes, the next screen has a window of its own; the old one's window
// goes once the event is over.
TEST_F(RuntimeTest, AScreenShownBeforeTheOldOneGoesHasAWindowOfItsOwn)
{
    harness.start(u"alpha"_s);
    QPointer<QWidget> old = harness.runtime().window(u"alpha"_s);
    bool oldOnShowAfterUnload = false;
    // With alpha still loaded at the time of show, there is no free window for beta to take.
    // Unloading alpha afterwards leaves its window without a taker.
    screens.alpha->go = [&](Probe& p) {
        p.show(u"beta"_s);
        p.unload(u"alpha"_s);
        oldOnShowAfterUnload = old && old->isVisible();
    };
    harness.click(u"Go"_s);

    EXPECT_EQ(harness.shown(), u"beta"_s);
    EXPECT_NE(&harness.window(u"beta"_s), old.data());
    EXPECT_TRUE(oldOnShowAfterUnload) << "kept for a screen shown later in the event";
    EXPECT_FALSE(old) << "deleted once the event is over";
    EXPECT_FALSE(harness.exitStatus());
}

// Counts the paints of one screen's controls and window (the window's name is the screen's).
struct PaintCount final : QObject {
    explicit PaintCount(QString screen) : screen(std::move(screen)) {}
    QString screen;
    std::map<const QWidget*, int> of;
    int count() const
    {
        int all = 0;
        for (const auto& [widget, paints] : of)
            all += paints;
        return all;
    }
    // Installed on the application, it sees the paints of all widgets; the name of the top window
    // picks those of one screen, so a window that passes to another screen is counted by its new
    // name. Returning false lets the paint go on.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && o->isWidgetType() && static_cast<QWidget*>(o)->window()->objectName() == screen)
            ++of[static_cast<QWidget*>(o)];
        return false;
    }
};

// A paint of the window already due when the click comes (Qt posts one under X11 when the window
// has just been activated) draws the whole of the next screen, once.
TEST_F(RuntimeTest, TheNextScreenIsPaintedOnceThoughAPaintOfTheWindowWasDue)
{
    harness.start(u"alpha"_s);
    QWidget& old = harness.window(u"alpha"_s);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&old));
    QCoreApplication::processEvents();
    screens.alpha->go = [](Probe& p) { p.switchTo(u"beta"_s); };
    // Stands for the paint already due; the event queue takes ownership of the event.
    QCoreApplication::postEvent(&old, new QEvent(QEvent::UpdateRequest));
    // The window counts only once it has beta's name, so paints of alpha in the same window are
    // left out.
    PaintCount paints(u"beta"_s);
    qApp->installEventFilter(&paints);
    harness.click(u"Go"_s);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    qApp->removeEventFilter(&paints);

    ASSERT_EQ(harness.shown(), u"beta"_s);
    QWidget& next = harness.window(u"beta"_s);
    // The window and each visible control must have exactly one paint: 0 means a part was missed,
    // 2 that it was drawn twice. of[w] gives 0 for a widget not seen by the filter.
    std::vector<QWidget*> shown {&next};
    for (QWidget* w : next.findChildren<QWidget*>())
        if (w->isVisible())
            shown.push_back(w);
    for (QWidget* w : shown)
        EXPECT_EQ(paints.of[w], 1) << qPrintable(w->objectName()) << " " << w->metaObject()->className();
}

// Tries the four pairings of sizable and fixed frames. A window takes a screen only if both agree;
// after a refusal there is nothing more to check and the loop goes on to the next pairing.
TEST(ScreenWindowTest, TakesAScreenOnlyWithTheSameKindOfFrame)
{
    struct Case {
        const char* name;
        bool ownFixed;
        bool builtFixed;
        bool takes;
    };
    for (const Case& c : {Case {"sizable into sizable", false, false, true}, Case {"fixed into fixed", true, true, true},
                          Case {"fixed into sizable", false, true, false}, Case {"sizable into fixed", true, false, false}}) {
        SCOPED_TRACE(c.name);
        const Qt::WindowFlags fixed = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        ScreenWindow shown(nullptr);
        if (c.ownFixed)
            shown.setWindowFlags(fixed);
        shown.resize(300, 200);
        shown.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
        shown.retire();
        bool closed = false;
        // shown was made without a close handler, so closed can turn true later only if built's
        // handler moved over with its screen.
        ScreenWindow built([&] { closed = true; });
        if (c.builtFixed)
            built.setWindowFlags(fixed);
        built.setWindowTitle(u"built"_s);
        built.resize(220, 140);
        auto* control = new QLabel(built.content());

        EXPECT_EQ(shown.takeScreenOf(built), c.takes);
        if (!c.takes)
            continue;
        EXPECT_EQ(shown.windowTitle(), u"built"_s);
        EXPECT_EQ(shown.size(), QSize(220, 140));
        EXPECT_EQ(control->window(), &shown);
        EXPECT_TRUE(control->isVisible());
        EXPECT_EQ(built.content(), nullptr);
        shown.close();
        EXPECT_TRUE(closed) << "the close box reaches the screen taken";
        EXPECT_FALSE(shown.takeScreenOf(built)) << "a window holds one screen";
    }
}

// A window not exposed yet has the texts of its visible controls drawn ahead, one per pass of the
// event loop, each once; nothing else is drawn, and nothing at all once the window is exposed or
// has let its screen go.
TEST(ScreenWindowTest, DrawsTheTextsOfItsVisibleControlsAheadOnlyUntilItIsExposed)
{
    // Retired means that the screen is let go after drawing ahead was asked for, but before the
    // event loop had a turn.
    enum class Before { Nothing, Exposed, Retired };
    struct Case {
        const char* name;
        Before before;
        bool drawsAhead;
    };
    for (const Case& c : {Case {"never shown", Before::Nothing, true}, Case {"exposed already", Before::Exposed, false},
                          Case {"retired before its turn", Before::Retired, false}}) {
        SCOPED_TRACE(c.name);
        ScreenWindow window(nullptr);
        // The content is named too: once retired, it is the top of its controls.
        window.setObjectName(u"ahead"_s);
        window.content()->setObjectName(u"ahead"_s);
        window.resize(300, 200);
        window.content()->resize(300, 200);
        // One control of each sort: plain, hidden, a button, a frame with a label inside, and an
        // image, which has no text. The hidden one and the image must stay unpainted.
        auto* label = new QLabel(u"Grammaire"_s, window.content());
        auto* hidden = new QLabel(u"cachée"_s, window.content());
        hidden->hide();
        auto* button = new QPushButton(u"Suite"_s, window.content());
        auto* frame = new FrameControl(u"Lecture"_s, window.content());
        auto* inFrame = new QLabel(u"Titre"_s, frame);
        auto* image = new ImageControl(QImage(8, 8, QImage::Format_RGB32), Border::None, window.content());
        for (QWidget* w : std::initializer_list<QWidget*> {label, hidden, button, frame, inFrame, image})
            w->resize(90, 30);
        // Shown and painted before the counter is installed, so the normal paints do not count.
        if (c.before == Before::Exposed) {
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            QCoreApplication::processEvents();
        }
        PaintCount paints(u"ahead"_s);
        qApp->installEventFilter(&paints);
        window.drawTextsAhead();
        if (c.before == Before::Retired)
            window.retire();
        // One control a pass: as many passes as there are controls, and one more.
        for (int pass = 0; pass < 7; ++pass)
            QCoreApplication::processEvents();
        qApp->removeEventFilter(&paints);

        // Exactly 1, so a control drawn twice fails as well.
        const int ahead = c.drawsAhead ? 1 : 0;
        for (const QWidget* w : std::initializer_list<const QWidget*> {label, button, frame, inFrame})
            EXPECT_EQ(paints.of[w], ahead) << w->metaObject()->className();
        EXPECT_EQ(paints.of[hidden], 0);
        EXPECT_EQ(paints.of[image], 0);
        EXPECT_EQ(paints.of[&window], 0);
    }
}

// Shown, the window stops drawing ahead at its expose: its texts are drawn at most twice in all.
TEST(ScreenWindowTest, StopsDrawingTextsAheadOnceExposed)
{
    ScreenWindow window(nullptr);
    window.setObjectName(u"ahead"_s);
    window.resize(300, 200);
    window.content()->resize(300, 200);
    std::vector<QLabel*> labels;
    // At one control a pass, six labels leave room for the expose to come before all are drawn
    // ahead.
    for (int i = 0; i < 6; ++i) {
        labels.push_back(new QLabel(QStringLiteral("Page %1").arg(i), window.content()));
        labels.back()->setGeometry(0, 30 * i, 200, 30);
    }
    PaintCount paints(u"ahead"_s);
    qApp->installEventFilter(&paints);
    window.show();
    window.drawTextsAhead();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (int pass = 0; pass < 8; ++pass)
        QCoreApplication::processEvents();
    qApp->removeEventFilter(&paints);

    // On screen each label is painted at least once, 6 in all. Had all been drawn ahead too, the
    // total would reach 12, so 11 or less shows that drawing ahead stopped early.
    int drawn = 0;
    for (const QLabel* l : labels) {
        EXPECT_GE(paints.of[l], 1) << "painted on screen";
        drawn += paints.of[l];
    }
    EXPECT_LT(drawn, 2 * int(labels.size())) << "some were drawn ahead after the expose";
}

#if defined(Q_OS_LINUX) && defined(MADV_POPULATE_WRITE)
// How many of the whole pages that the pixels span are not resident.
std::size_t pagesNotResident(std::span<const uchar> pixels)
{
    // The start is rounded up and the end down to page boundaries, as a page shared with other
    // memory says nothing about the pixels. With 4096-byte pages, pixels from address 100 to 10100
    // cover one whole page, 4096 to 8192.
    const std::uintptr_t page = forms::pageSize();
    const std::uintptr_t first = forms::pageAbove(pixels.data());
    const std::uintptr_t end = forms::pageBelow(pixels.data() + pixels.size());
    // Pixels smaller than a page may span no whole page; nothing can be missing then.
    if (end <= first)
        return 0;
    std::vector<unsigned char> resident((end - first) / page);
    // mincore wants a page-aligned address and sets the low bit of one byte for each resident
    // page. If it fails, all pages count as missing, so the test fails instead of passing on no
    // evidence.
    if (mincore(reinterpret_cast<void*>(first), end - first, resident.data()) != 0)
        return resident.size();
    return std::size_t(std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return (r & 1) == 0; }));
}

// The macro says only that the headers know the request; an older kernel still refuses it, so it
// is tried out on a small throwaway mapping.
bool kernelPopulates()
{
    void* probe = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (probe == MAP_FAILED)
        return false;
    const bool populates = madvise(probe, 4096, MADV_POPULATE_WRITE) == 0;
    munmap(probe, 4096);
    return populates;
}

// A large store is made resident in parts, on several threads: every page of it, small or large.
TEST(ScreenWindowTest, PreparesEveryPageOfItsBackingStoreWhateverItsSize)
{
    if (!kernelPopulates())
        GTEST_SKIP() << "this kernel cannot populate memory in advance";
    // From a store too small for a whole page up to 3000 x 2000, about 24 MB at 4 bytes a pixel.
    for (const QSize size : {QSize(1, 1), QSize(200, 100), QSize(600, 400), QSize(1600, 1200), QSize(3000, 2000)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        ScreenWindow window(nullptr);
        window.resize(size);
        window.prepareBackingStore();
        ASSERT_TRUE(window.backingStore());
        const std::span<const uchar> pixels = ScreenWindow::pixelsOf(*window.backingStore());
        ASSERT_TRUE(pixels.data());
        EXPECT_EQ(pagesNotResident(pixels), 0u);
    }
}

TEST_F(RuntimeTest, AScreensBackingStoreIsResidentBeforeItsFirstPaintWhichDrawsIntoIt)
{
    if (!kernelPopulates())
        GTEST_SKIP() << "this kernel cannot populate memory in advance";

    harness.start(u"alpha"_s);
    // The window that beta takes has been painted at another size before.
    QWidget& old = harness.window(u"alpha"_s);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&old));
    // Gives the window a store of another size first, so beta cannot simply inherit a fitting one.
    old.showMaximized();
    QCoreApplication::processEvents();
    old.repaint();
    QCoreApplication::processEvents();
    screens.alpha->go = [](Probe& p) { p.switchTo(u"beta"_s); };
    PaintCount paints(u"beta"_s);
    qApp->installEventFilter(&paints);
    harness.click(u"Go"_s);
    qApp->removeEventFilter(&paints);
    // A paint during the click would make the pages resident by writing to them, and so hide a
    // missing preparation.
    ASSERT_EQ(paints.count(), 0) << "beta painted before control was back in the event loop";

    QWidget& next = harness.window(u"beta"_s);
    ASSERT_TRUE(next.backingStore());
    EXPECT_EQ(next.backingStore()->size(), next.size());
    const std::span<const uchar> pixels = ScreenWindow::pixelsOf(*next.backingStore());
    ASSERT_TRUE(pixels.data());
    const double ratio = next.devicePixelRatio();
    ASSERT_GE(pixels.size(), std::size_t(next.width() * ratio) * std::size_t(next.height() * ratio) * 4);
    EXPECT_EQ(pagesNotResident(pixels), 0u);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&next));
    next.repaint();
    EXPECT_EQ(ScreenWindow::pixelsOf(*next.backingStore()).data(), pixels.data())
        << "the first paint went to other memory than was made resident";
}
#endif

// An unloaded screen's pixels wait for a screen shown later in the same event, and no longer.
TEST_F(RuntimeTest, AnUnloadedScreensPixelsAreTakenByTheNextLoadOrLetGoWhenTheEventEnds)
{
    harness.start(u"alpha"_s);
    // Each counter starts at a value that fails its check, so the handler must have run.
    std::size_t offeredAfterUnload = 0;
    std::size_t offeredAfterShow = 1;
    // Unloading alpha offers its one picture; beta needs the same picture at the same size, takes
    // it, and the count goes from 1 to 0.
    screens.alpha->go = [&](Probe& p) {
        p.unload(u"alpha"_s);
        offeredAfterUnload = forms::offeredPixels();
        p.show(u"beta"_s); // the same picture at the same size
        offeredAfterShow = forms::offeredPixels();
    };
    harness.click(u"Go"_s);
    EXPECT_EQ(offeredAfterUnload, 1u);
    EXPECT_EQ(offeredAfterShow, 0u);
    EXPECT_EQ(harness.shown(), u"beta"_s);

    std::size_t offeredInHandler = 0;
    // This time alpha is shown while beta still uses its own picture, then unloaded with no later
    // show to take the pixels. They are still on offer inside the handler, and dropped once the
    // event is over.
    screens.beta->go = [&](Probe& p) {
        p.show(u"alpha"_s);
        p.unload(u"alpha"_s);
        offeredInHandler = forms::offeredPixels();
    };
    harness.click(u"Go"_s);
    EXPECT_EQ(offeredInHandler, 1u);
    EXPECT_EQ(forms::offeredPixels(), 0u) << "kept after the event that unloaded their screen";
    EXPECT_FALSE(harness.exitStatus());
}

// end() gives exit status 0 but leaves alpha loaded with its last caption in place. End is the
// last call logged, so no unload follows it.
TEST_F(RuntimeTest, EndStopsTheHandlerAndEndsWithoutUnloading)
{
    harness.start(u"alpha"_s);
    screens.alpha->go = [](Probe& p) {
        p.setCaption(u"Key"_s, u"before"_s);
        p.end();
    };
    harness.click(u"Go"_s);

    EXPECT_EQ(harness.exitStatus(), 0);
    EXPECT_TRUE(harness.runtime().isLoaded(u"alpha"_s));
    EXPECT_EQ(labelText(u"alpha"_s), u"before"_s);
    ASSERT_FALSE(harness.log().calls.empty());
    EXPECT_EQ(harness.log().calls.back().op, Call::Op::End);

    // Nothing reaches a handler once the program has ended.
    screens.alpha->go = [](Probe& p) { p.setCaption(u"Key"_s, u"after"_s); };
    harness.click(u"Go"_s);
    EXPECT_EQ(labelText(u"alpha"_s), u"before"_s);
}

TEST_F(RuntimeTest, ClosingTheLastScreenEndsTheProgram)
{
    harness.start(u"alpha"_s);
    harness.closeWindow();
    EXPECT_FALSE(harness.runtime().isLoaded(u"alpha"_s));
    EXPECT_EQ(harness.exitStatus(), 0);
    EXPECT_TRUE(harness.errorReports().isEmpty());
}

// One failing handler and what should be left after it. name becomes part of the test's name, so
// it has to keep to letters, digits and underscores.
struct FailureCase {
    const char* name;
    std::function<void(Probe&)> handler;
    const char* report; // what the default handling reports
    const char* keyAfter; // the label's text that stays
};

class RuntimeFailureTest : public RuntimeTest, public ::testing::WithParamInterface<FailureCase> {
};

TEST_P(RuntimeFailureTest, AFailedCallStopsTheHandlerThereAndEndsTheProgramWithStatus1)
{
    harness.start(u"alpha"_s);
    // Makes hiding Pic fail, which only the first case does; the others fail by themselves.
    harness.log().failWhen = [](const Call& c) { return c.op == Call::Op::WriteVisible && c.target == u"Pic"_s && !c.visible; };
    bool ranOn = false;
    screens.alpha->go = [&](Probe& p) {
        GetParam().handler(p);
        ranOn = true;
    };
    harness.click(u"Go"_s);

    EXPECT_FALSE(ranOn);
    EXPECT_EQ(harness.exitStatus(), 1);
    ASSERT_EQ(harness.errorReports().size(), 1);
    // rfind from position 0 can match only at the very start, so report may be just the beginning
    // of the message.
    EXPECT_EQ(harness.errorReports().front().toStdString().rfind(GetParam().report, 0), 0u) << harness.errorReports().front().toStdString();
    // Cases that switch away leave alpha unloaded, with no label to read; their keyAfter is empty
    // and unused.
    if (harness.runtime().isLoaded(u"alpha"_s)) {
        EXPECT_EQ(labelText(u"alpha"_s), QString::fromUtf8(GetParam().keyAfter));
    }
}

INSTANTIATE_TEST_SUITE_P(Calls, RuntimeFailureTest,
    ::testing::Values(
        FailureCase {"InjectedWriteFailure",
                     [](Probe& p) {
                         // The caption is written and Mask is hidden, then hiding Pic fails: "too
                         // late" is not written and Key stays "new". Writes made before the
                         // failure are not undone.
                         p.setCaption(u"Key"_s, u"new"_s);
                         p.setVisible(u"Mask"_s, false);
                         p.setVisible(u"Pic"_s, false);
                         p.setCaption(u"Key"_s, u"too late"_s);
                     },
                     "alpha.Go_Click: write Visible of Pic = False", "new"},
        FailureCase {"NoSuchControl", [](Probe& p) { p.setCaption(u"Nope"_s, u"x"_s); },
                     "alpha.Go_Click: write Caption of Nope", "layout"},
        FailureCase {"CaptionOfAnImage", [](Probe& p) { p.caption(u"Pic"_s); }, "alpha.Go_Click: read Caption of Pic", "layout"},
        FailureCase {"VisibleOfALabel", [](Probe& p) { p.setVisible(u"Key"_s, true); }, "alpha.Go_Click: write Visible of Key", "layout"},
        FailureCase {"ControlOfAnUnloadedScreen",
                     [](Probe& p) {
                         // switchTo returns and the handler goes on, but its own screen is gone,
                         // so reading its label is the failing call.
                         p.switchTo(u"beta"_s);
                         p.caption(u"Key"_s);
                     },
                     "alpha.Go_Click: read Caption of Key: alpha is not loaded", ""},
        FailureCase {"ShowOfAnUnknownScreen", [](Probe& p) { p.switchTo(u"gamma"_s); }, "alpha.Go_Click: Show gamma: no screen named gamma", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// switchTo unloads first and shows second. When Show fails the unload stands: neither screen is
// loaded and the program ends with status 1.
TEST_F(RuntimeTest, AFailedShowLeavesTheScreenItLeftUnloaded)
{
    harness.start(u"alpha"_s);
    harness.log().failWhen = [](const Call& c) { return c.op == Call::Op::Show; };
    screens.alpha->go = [](Probe& p) { p.switchTo(u"beta"_s); };
    harness.click(u"Go"_s);

    EXPECT_TRUE(harness.runtime().loadedScreens().isEmpty());
    EXPECT_EQ(harness.exitStatus(), 1);
    ASSERT_EQ(harness.errorReports().size(), 1);
    EXPECT_TRUE(harness.errorReports().front().startsWith(u"alpha.Go_Click: Show beta"_s));
}

// Beta is visited once so that its Probe exists and can be given a load that hides Pic; the
// failure is switched on only before the second visit. The single report names beta.Form_Load,
// where the failure arose, and not alpha.Go_Click, whose Show was running.
TEST_F(RuntimeTest, AFailureInLoadIsReportedAsLoadsOwn)
{
    harness.start(u"alpha"_s);
    screens.alpha->go = [](Probe& p) { p.switchTo(u"beta"_s); };
    harness.click(u"Go"_s); // makes beta's instance
    screens.beta->load = [](Probe& p) { p.setVisible(u"Pic"_s, false); };
    screens.beta->go = [](Probe& p) { p.switchTo(u"alpha"_s); };
    harness.click(u"Go"_s);
    harness.log().failWhen = [](const Call& c) { return c.op == Call::Op::WriteVisible; };
    screens.alpha->go = [](Probe& p) { p.switchTo(u"beta"_s); };
    harness.click(u"Go"_s);

    EXPECT_EQ(harness.exitStatus(), 1);
    ASSERT_EQ(harness.errorReports().size(), 1);
    EXPECT_TRUE(harness.errorReports().front().startsWith(u"beta.Form_Load: write Visible of Pic = False"_s))
        << harness.errorReports().front().toStdString();
}

// A Load that unloads its own screen leaves nothing to show: the Show that loaded it fails, as a
// Show of an object that was unloaded.
TEST_F(RuntimeTest, AScreenUnloadedByItsOwnLoadIsNotShownAndTheShowFails)
{
    // Set before the start, since beta's first Load is the one under test.
    screens.betaLoad = [](Probe& p) { p.unload(u"beta"_s); };
    harness.start(u"alpha"_s);
    bool ranOn = false;
    screens.alpha->go = [&](Probe& p) {
        p.show(u"beta"_s);
        ranOn = true;
    };
    harness.click(u"Go"_s);

    EXPECT_FALSE(ranOn);
    EXPECT_FALSE(harness.runtime().isLoaded(u"beta"_s));
    EXPECT_EQ(harness.exitStatus(), 1);
    ASSERT_EQ(harness.errorReports().size(), 1);
    EXPECT_TRUE(harness.errorReports().front().startsWith(u"alpha.Go_Click: Show beta: beta was unloaded"_s))
        << harness.errorReports().front().toStdString();
}

// No screens are registered, so the start itself fails. It must end in one report and status 1,
// though no handler was running.
TEST(RuntimeStart, AStartUpScreenThatCannotBeMadeIsReported)
{
    Harness harness {[](Runtime&) {}};
    harness.start(u"nowhere"_s);
    EXPECT_EQ(harness.exitStatus(), 1);
    EXPECT_EQ(harness.errorReports().size(), 1);
}

} // namespace
