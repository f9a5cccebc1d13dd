// Start-up, the screen switch, the end, the welcome screen and the chapter menu, driven by clicks
// and keys at the controls' real places.
#include "support/Harness.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace forms;
using namespace Qt::StringLiterals;
using testsupport::Harness;

namespace {

// An empty call log shows that the welcome screen came up without any logged call from the
// program's own handlers; the later checks read the window's frame settings.
TEST(StartUp, OnlyTheWelcomeScreenIsLoadedAndNoCodeOfTheProgramHasRun)
{
    Harness h;
    h.start();
    EXPECT_EQ(h.shown(), u"frmdepart"_s);
    EXPECT_TRUE(h.log().calls.empty());
    QWidget& w = h.window(u"frmdepart"_s);
    EXPECT_EQ(w.windowTitle(), u"Bienvenue dans Olvenit (c)"_s);
    EXPECT_EQ(w.size(), QSize(441, 191));
    // Qt holds a window at one size by making its minimum and maximum equal, so the comparison
    // proves more than the current size does.
    EXPECT_EQ(w.minimumSize(), w.maximumSize()) << "the welcome screen cannot be resized";
    const Qt::WindowFlags flags = w.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
}

// The counterpart of the welcome screen's frame: unequal size limits leave room to resize, and
// without CustomizeWindowHint the window keeps the platform's default title bar buttons.
TEST(StartUp, TheOtherScreensKeepTheDefaultSizableFrame)
{
    Harness h;
    h.openFromMenu(u"btntitre"_s);
    QWidget& w = h.window(u"frmtitre"_s);
    EXPECT_NE(w.minimumSize(), w.maximumSize());
    EXPECT_FALSE(w.windowFlags() & Qt::CustomizeWindowHint);
}

// Every screen switch leaves the target alone loaded, with its title and client size.
struct Road {
    // Becomes the last part of the test's name, so it must be unique in the list and hold only
    // letters, digits or underscores.
    const char* name;
    // Each name is looked for on the screen shown at that moment, so Command1 is Entrer on the
    // welcome screen but another button on the menu.
    std::vector<const char*> clicks; // from start-up
    const char* screen;
    const char* title;
    QSize client;
};

class Roads : public ::testing::TestWithParam<Road> {
};

// Walks one road click by click, then checks the screen it ends on. The single-screen rule is
// checked after paging clicks as well as after switches.
TEST_P(Roads, EachSwitchLeavesOnlyItsTargetLoaded)
{
    const Road& road = GetParam();
    Harness h;
    h.start();
    for (const char* control : road.clicks) {
        h.click(QString::fromUtf8(control));
        // Stops at the first click that recorded a failure; going on from the wrong screen would
        // only bury the cause under later ones.
        ASSERT_FALSE(HasFailure()) << "at " << control;
        ASSERT_EQ(h.runtime().loadedScreens().size(), 1) << "after " << control;
    }
    EXPECT_EQ(h.shown(), QString::fromUtf8(road.screen));
    QWidget& w = h.window(QString::fromUtf8(road.screen));
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8(road.title));
    EXPECT_EQ(w.size(), road.client);
    EXPECT_FALSE(h.exitStatus());
}

// The preface and all three introduction screens share this title, so it cannot tell them apart.
// The preface and frmintro3 even share a size, which leaves the screen's name as the deciding
// check.
const char* const preface = "Grammaire de Dorvelquin le Jeune - Preface";

// Seven imgnext clicks from the start of frmintro end on frmintro2, and imgback from there leads
// to frmintro3, not to frmintro. Titles are compared letter for letter, and the menu's spelling
// differs from that of the readers.
INSTANTIATE_TEST_SUITE_P(Switches, Roads,
    ::testing::Values(
        Road {"Menu", {"Command1"}, "frmchoisir", "Grammaire de Dorvelaquin le Jeune", {482, 422}},
        Road {"Titre", {"Command1", "btntitre"}, "frmtitre", "Grammaire de Dorvelquin le Jeune - Titre", {616, 573}},
        Road {"Preface", {"Command1", "Command4"}, "frmpreface", preface, {615, 573}},
        Road {"Introduction", {"Command1", "Command5"}, "frmintro", preface, {785, 561}},
        Road {"TitreHome", {"Command1", "btntitre", "imghome"}, "frmchoisir", "Grammaire de Dorvelaquin le Jeune", {482, 422}},
        Road {"PrefaceHome", {"Command1", "Command4", "imghome"}, "frmchoisir", "Grammaire de Dorvelaquin le Jeune", {482, 422}},
        Road {"IntroHome", {"Command1", "Command5", "imghome"}, "frmchoisir", "Grammaire de Dorvelaquin le Jeune", {482, 422}},
        Road {"SecondPart", {"Command1", "Command5", "imgnext", "imgnext", "imgnext", "imgnext", "imgnext", "imgnext", "imgnext"},
              "frmintro2", preface, {786, 563}},
        Road {"SecondPartHome", {"Command1", "Command5", "imgnext", "imgnext", "imgnext", "imgnext", "imgnext", "imgnext", "imgnext", "imghome"},
              "frmchoisir", "Grammaire de Dorvelaquin le Jeune", {482, 422}},
        Road {"SinglePages", {"Command1", "Command5", "imgnext", "imgnext", "imgnext", "imgnext", "imgnext", "imgnext", "imgnext", "imgback"},
              "frmintro3", preface, {615, 573}},
        Road {"SinglePagesHome", {"Command1", "Command5", "imgnext", "imgnext", "imgnext", "imgnext", "imgnext", "imgnext", "imgnext", "imgback", "imghome"},
              "frmchoisir", "Grammaire de Dorvelaquin le Jeune", {482, 422}}),
    [](const auto& info) { return std::string(info.param.name); });

// Both calls carry frmdepart as the calling screen, although it is already unloaded when Show is
// made. Comparing the whole log makes an extra, missing or reordered call fail.
TEST(ScreenSwitch, IsUnloadThenShowAndNothingElse)
{
    Harness h;
    h.start();
    h.click(u"Command1"_s);
    const std::vector<Call> expected {
        {Call::Op::Unload, u"frmdepart"_s, u"frmdepart"_s},
        {Call::Op::Show, u"frmdepart"_s, u"frmchoisir"_s},
    };
    EXPECT_EQ(h.log().calls, expected) << testsupport::describe(h.log().calls).toStdString();
}

// The exit picture on the menu and on every reader ends the program at once; closing the shown
// window of any screen ends it too.
struct Exit {
    const char* name;
    // An empty list stays on the welcome screen.
    std::vector<const char*> clicks;
    enum class How { ExitPicture, CloseBox } how;
};

class Exits : public ::testing::TestWithParam<Exit> {
};

// The two ways out leave different traces: End stops the program with the screen still loaded,
// while the close box unloads it. Both must give status 0 and no error report.
TEST_P(Exits, EndTheProgramWithStatus0)
{
    Harness h;
    h.start();
    for (const char* control : GetParam().clicks)
        h.click(QString::fromUtf8(control));
    // Read before the exit, because after the close box no screen is loaded.
    const QString screen = h.shown();
    if (GetParam().how == Exit::How::ExitPicture) {
        // Drops the calls made on the way here, so that the expected list holds End alone.
        h.clearLog();
        h.click(screen == u"frmchoisir"_s ? u"Image1"_s : u"imgexit"_s);
        const std::vector<Call> expected {{Call::Op::End, screen, {}}};
        EXPECT_EQ(h.log().calls, expected) << "nothing is written before End";
        EXPECT_TRUE(h.runtime().isLoaded(screen)) << "End unloads nothing";
    } else {
        h.closeWindow();
        EXPECT_TRUE(h.runtime().loadedScreens().isEmpty());
    }
    EXPECT_EQ(h.exitStatus(), 0);
    EXPECT_TRUE(h.errorReports().isEmpty());
}

using How = Exit::How;
// This one is the road itself, while toSinglePages below refers to the function and must be called
// where it is used.
const auto& toSecondPart = testsupport::roadToSecondPart();
const auto& toSinglePages = testsupport::roadToSinglePages;

// The menu and the readers are left both ways; the welcome screen is listed with the close box
// only.
INSTANTIATE_TEST_SUITE_P(Ends, Exits,
    ::testing::Values(
        Exit {"MenuExit", {"Command1"}, How::ExitPicture},
        Exit {"TitreExit", {"Command1", "btntitre"}, How::ExitPicture},
        Exit {"PrefaceExit", {"Command1", "Command4"}, How::ExitPicture},
        Exit {"IntroExit", {"Command1", "Command5"}, How::ExitPicture},
        Exit {"SecondPartExit", toSecondPart, How::ExitPicture},
        Exit {"SinglePagesExit", toSinglePages(), How::ExitPicture},
        Exit {"WelcomeClosed", {}, How::CloseBox},
        Exit {"MenuClosed", {"Command1"}, How::CloseBox},
        Exit {"TitreClosed", {"Command1", "btntitre"}, How::CloseBox},
        Exit {"PrefaceClosed", {"Command1", "Command4"}, How::CloseBox},
        Exit {"IntroClosed", {"Command1", "Command5"}, How::CloseBox},
        Exit {"SecondPartClosed", toSecondPart, How::CloseBox},
        Exit {"SinglePagesClosed", toSinglePages(), How::CloseBox}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WelcomeScreen, EnterOrSpaceAsSoonAsItOpensIsEntrer)
{
    // Qt has separate codes for the main Enter key and the one on the keypad. Each key gets a
    // fresh harness, since the first press already leaves the welcome screen.
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Space)}) {
        SCOPED_TRACE(key);
        Harness h;
        h.start();
        EXPECT_EQ(h.window(u"frmdepart"_s).focusWidget(), &h.control(u"frmdepart"_s, u"Command1"_s));
        h.key(key);
        EXPECT_EQ(h.shown(), u"frmchoisir"_s);
    }
}

// Clicks on everything but the buttons that act change nothing.
TEST(InertControls, ClicksChangeNothing)
{
    Harness h;
    h.start();
    for (const char* control : {"imglogo", "Image2", "Label3", "Label2", "Label1"}) {
        h.click(QString::fromUtf8(control));
        EXPECT_EQ(h.shown(), u"frmdepart"_s) << control;
    }
    h.clickAt(u"frmdepart"_s, {40, 180}); // a tile
    EXPECT_EQ(h.shown(), u"frmdepart"_s);

    h.click(u"Command1"_s);
    // Forgets the switch to the menu, so that the empty log at the end speaks for the inert clicks
    // alone.
    h.clearLog();
    for (const char* control : {"btnch1", "Command1", "Command2", "Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Frame1", "Frame2"}) {
        QWidget& c = h.control(u"frmchoisir"_s, QString::fromUtf8(control));
        // Aims at the middle of the control, three pixels above its lower edge: (50, 27) on one of
        // 100 by 30. mapTo turns that into window coordinates even when the control sits inside
        // another.
        h.clickAt(u"frmchoisir"_s, c.mapTo(&h.window(u"frmchoisir"_s), QPoint(c.width() / 2, c.height() - 3)));
        EXPECT_EQ(h.shown(), u"frmchoisir"_s) << control;
    }
    h.clickAt(u"frmchoisir"_s, {470, 20}); // the background
    EXPECT_EQ(h.shown(), u"frmchoisir"_s);
    // Catches a handler that acts and still leaves the menu shown, which the checks after each
    // click would miss.
    EXPECT_TRUE(h.log().calls.empty()) << testsupport::describe(h.log().calls).toStdString();
    EXPECT_FALSE(h.exitStatus());
}

TEST(ChapterMenu, OpensOnDorvelaquinAndTabVisitsTheButtonsInTheirOrder)
{
    Harness h;
    h.start();
    h.click(u"Command1"_s);
    QWidget& menu = h.window(u"frmchoisir"_s);
    EXPECT_EQ(menu.focusWidget(), &h.control(u"frmchoisir"_s, u"Command1"_s));

    // Enter and Space on a button without a handler do nothing.
    h.key(Qt::Key_Return);
    h.key(Qt::Key_Space);
    EXPECT_EQ(h.shown(), u"frmchoisir"_s);

    // Starting from Command1, six presses visit the six buttons and come back to it; the seventh
    // shows that the round begins again.
    const QStringList order {u"Command2"_s, u"btntitre"_s, u"Command4"_s, u"Command5"_s, u"btnch1"_s, u"Command1"_s, u"Command2"_s};
    for (const QString& expected : order) {
        h.key(Qt::Key_Tab);
        // Must be an ASSERT, because the next line dereferences the pointer.
        ASSERT_TRUE(menu.focusWidget());
        EXPECT_EQ(menu.focusWidget()->objectName(), expected);
    }
    // Going back from Command2 ends on Command5, and the Enter press that follows needs the focus
    // exactly there.
    const QStringList reverse {u"Command1"_s, u"btnch1"_s, u"Command5"_s};
    for (const QString& expected : reverse) {
        h.key(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(menu.focusWidget()->objectName(), expected);
    }
    // Enter on "Introduction" opens its reader.
    h.key(Qt::Key_Return);
    EXPECT_EQ(h.shown(), u"frmintro"_s);
}

TEST(ChapterMenu, ComesBackAsItFirstWasAndResizingMovesNothing)
{
    Harness h;
    h.start();
    h.click(u"Command1"_s);
    // Looks the window up on every call, because the trip to the title reader unloads the menu in
    // between. The order of the children is compared along with their places.
    auto geometries = [&] {
        std::vector<std::pair<QString, QRect>> out;
        for (QWidget* w : h.window(u"frmchoisir"_s).findChildren<QWidget*>())
            out.emplace_back(w->objectName(), w->geometry());
        return out;
    };
    const auto first = geometries();
    // Far from the layout's 482 by 422, so a child that followed the window's size would show it.
    h.window(u"frmchoisir"_s).resize(900, 700);
    EXPECT_EQ(geometries(), first);
    h.click(u"btntitre"_s);
    h.click(u"imghome"_s);
    EXPECT_EQ(geometries(), first);
    EXPECT_EQ(h.window(u"frmchoisir"_s).size(), QSize(482, 422)) << "back at its layout's size";
}

// With no child accepting the focus, Tab has nowhere to go and Space or Enter no button to press.
// The page key must still be the opening A1 after all the keys.
TEST(Readers, NothingOnAReaderTakesTheFocusAndNoKeyDoesAnything)
{
    Harness h;
    h.openFromMenu(u"btntitre"_s);
    h.clearLog();
    for (const int key : {int(Qt::Key_Tab), int(Qt::Key_Space), int(Qt::Key_Return), int(Qt::Key_Right), int(Qt::Key_PageDown)})
        h.key(key);
    EXPECT_TRUE(h.log().calls.empty());
    EXPECT_EQ(h.pageKey(), u"A1"_s);
    for (QWidget* w : h.window(u"frmtitre"_s).findChildren<QWidget*>())
        EXPECT_EQ(w->focusPolicy(), Qt::NoFocus) << w->objectName().toStdString();
}

} // namespace
