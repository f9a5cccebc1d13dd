// One long session: 10,000 screen switches and 100,000 page turns through every reader, both
// hand-overs included. Each switch leaves the widgets of one screen alive and no more, and the
// process's resident memory at the end is where it was after the first 100 switches.
#include "support/Harness.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPixmapCache>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <malloc.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using testsupport::Harness;

namespace {

constexpr int switchesWanted = 10000;
constexpr int pageTurnsWanted = 100000;
constexpr int switchesBeforeBaseline = 100;

// Resident memory that the process holds: Qt's pixmap cache, which the style fills up to its
// own limit whatever the program does, is emptied first, and the C library gives back the free
// memory that it keeps.
long residentBytes()
{
    QPixmapCache::clear();
    malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// One round of the menu and the four readers that it leads to, with the single-page screen at
// the end of the introduction: 8 switches and 80 page turns. Each step is a click; a paging
// click that turns a page names the key that it leads to, a switch names its target.
struct Step {
    const char* click;
    const char* key = nullptr;    // the page key after a page turn
    const char* screen = nullptr; // the screen shown after a switch
};

std::vector<Step> round()
{
    std::vector<Step> steps;
    const auto turn = [&](const char* click, std::initializer_list<const char*> keys) {
        for (const char* key : keys)
            steps.push_back({click, key});
    };
    const auto leave = [&](const char* click, const char* screen) { steps.push_back({click, nullptr, screen}); };

    leave("btntitre", "frmtitre");
    for (int i = 0; i < 2; ++i) {
        turn("imgnext", {"A2", "A3", "A4", "A5"});
        turn("imgback", {"A4", "A3", "A2", "A1"});
    }
    leave("imghome", "frmchoisir");

    leave("Command4", "frmpreface");
    for (int i = 0; i < 2; ++i) {
        turn("imgnext", {"H", "I", "J", "K", "L", "M", "N"});
        turn("imgback", {"M", "L", "K", "J", "I", "H", "G"});
    }
    leave("imghome", "frmchoisir");

    leave("Command5", "frmintro");
    turn("imgnext", {"A2", "A3", "A4", "A5", "A6", "A7"});
    turn("imgback", {"A6", "A5", "A4", "A3", "A2", "A1"});
    turn("imgnext", {"A2", "A3", "A4", "A5", "A6", "A7"});
    leave("imgnext", "frmintro2");

    turn("imgnext", {"A2", "A3", "A4", "A5", "A6"});
    turn("imgback", {"A5", "A4", "A3", "A2", "A1"});
    turn("imgnext", {"A2", "A3", "A4", "A5"});
    turn("imgback", {"A4", "A3", "A2", "A1"});
    leave("imgback", "frmintro3");

    leave("imghome", "frmchoisir");
    return steps;
}

// What the event loop would do between two clicks: deliver what the click posted (repaints,
// the window system's events) and delete what it left for deletion. Without the first, the
// queues of undelivered events alone would grow from click to click.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int liveWidgets()
{
    settle();
    return int(QApplication::allWidgets().size());
}

TEST(Soak, TenThousandSwitchesAndAHundredThousandPageTurnsHoldNothingBack)
{
    const std::vector<Step> steps = round();
    Harness h;
    h.start();
    const int widgetsBefore = liveWidgets() - int(h.window(u"frmdepart"_s).findChildren<QWidget*>().size()) - 1;

    std::map<QString, int> widgetsOfScreen; // widgets alive with each screen on show, the first time
    int switches = 0;
    int pageTurns = 0;
    long baseline = 0;
    int baselineSwitch = 0;

    // Resident memory is compared with the same screen on show: the first switch from the 100th
    // on that shows what the last switch shows.
    const auto roundPlace = [&](int n) { return (n - 2) % int(std::count_if(steps.begin(), steps.end(), [](const Step& s) { return s.screen; })); };
    const auto afterSwitch = [&](const QString& screen) {
        ++switches;
        const int live = liveWidgets();
        const int own = int(h.window(screen).findChildren<QWidget*>().size()) + 1;
        ASSERT_EQ(live, widgetsBefore + own) << "after switch " << switches << " to " << screen.toStdString();
        const auto [first, inserted] = widgetsOfScreen.emplace(screen, live);
        ASSERT_EQ(live, first->second) << "after switch " << switches << " to " << screen.toStdString();
        if (!baseline && switches >= switchesBeforeBaseline && roundPlace(switches) == roundPlace(switchesWanted)) {
            baselineSwitch = switches;
            baseline = residentBytes();
        }
    };

    h.click(u"Command1"_s);
    afterSwitch(u"frmchoisir"_s);
    while (switches < switchesWanted) {
        for (const Step& step : steps) {
            const QString before = step.key ? h.pageKey() : QString();
            h.click(QString::fromUtf8(step.click));
            h.clearLog(); // the harness's record of calls would grow without end
            settle();
            ASSERT_FALSE(HasFailure()) << "at switch " << switches << ", click of " << step.click;
            if (step.key) {
                ASSERT_NE(h.pageKey(), before);
                ASSERT_EQ(h.pageKey(), QString::fromUtf8(step.key));
                ++pageTurns;
            } else {
                ASSERT_EQ(h.shown(), QString::fromUtf8(step.screen));
                afterSwitch(QString::fromUtf8(step.screen));
                if (HasFailure())
                    return;
            }
            if (switches == switchesWanted)
                break;
        }
    }
    // The rounds stop on the switch that makes 10,000; the page turns come out at 100,000 then.
    const long end = residentBytes();
    std::cout << switches << " switches, " << pageTurns << " page turns; resident memory after "
              << baselineSwitch << " switches " << baseline / 1024 << " KiB, at the end " << end / 1024
              << " KiB (" << (double(end) - double(baseline)) * 100.0 / double(baseline) << " %)" << std::endl;
    EXPECT_EQ(switches, switchesWanted);
    EXPECT_EQ(pageTurns, pageTurnsWanted);
    EXPECT_FALSE(h.exitStatus());
    EXPECT_TRUE(h.errorReports().isEmpty());
    EXPECT_LE(end, baseline + baseline / 50) << "resident memory grew by more than 2 %";
}

} // namespace
