// Every call that every handler makes on the runtime, made to fail in turn: the handler stops
// at that call, what it did before stays done, nothing after it runs, the default handling
// reports the screen, the handler and the call once, and the program ends with status 1.
//
// For each handler and state, a dry run counts the calls of one click; then, for each k, a fresh
// program goes the same road and the click is repeated with its k-th call failing.
#include "support/Harness.h"

#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace forms;
using namespace Qt::StringLiterals;
using testsupport::Harness;

namespace {

// Where a handler runs: the clicks from start-up that lead there, and the control clicked.
struct Site {
    std::string name;
    std::vector<QString> road;
    QString click;

    friend void PrintTo(const Site& s, std::ostream* os) { *os << s.name; }
};

// What the user sees of the loaded screens: each control's visibility, and each label's text.
using State = std::map<QString, QString>;

State stateOf(Harness& h)
{
    State state;
    const QStringList loaded = h.runtime().loadedScreens();
    state[u"(loaded)"_s] = loaded.join(u' ');
    for (const QString& screen : loaded) {
        QWidget* window = h.runtime().window(screen);
        state[screen] = window->isVisible() ? u"on show"_s : u"not on show"_s;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (w->objectName().isEmpty())
                continue;
            QString key = screen + u'/' + w->objectName();
            if (const QVariant index = w->property("index"); index.isValid())
                key += u'(' + index.toString() + u')';
            QString value = w->isHidden() ? u"hidden"_s : u"visible"_s;
            if (const auto* label = qobject_cast<QLabel*>(w))
                value += u" \""_s + label->text() + u'"';
            state[key] = value;
        }
    }
    return state;
}

QString differences(const State& expected, const State& actual)
{
    QStringList out;
    for (const auto& [key, value] : expected) {
        const auto it = actual.find(key);
        if (it == actual.end())
            out << key + u": gone, was "_s + value;
        else if (it->second != value)
            out << key + u": "_s + it->second + u", was "_s + value;
    }
    for (const auto& [key, value] : actual) {
        if (!expected.contains(key))
            out << key + u": new, "_s + value;
    }
    return out.join(u"\n"_s);
}

// The calls that can fail: every one but End.
std::vector<Call> failable(const std::vector<Call>& calls)
{
    std::vector<Call> out;
    for (const Call& c : calls) {
        if (c.op != Call::Op::End)
            out.push_back(c);
    }
    return out;
}

void goAlong(Harness& h, const Site& site)
{
    h.start();
    for (const QString& control : site.road)
        h.click(control);
}

class FaultSweep : public ::testing::TestWithParam<Site> {
};

TEST_P(FaultSweep, EachCallOfTheHandlerFailsInTurn)
{
    const Site& site = GetParam();

    // Dry run: the calls of one click, none failing.
    std::vector<Call> calls;
    QString screen;
    {
        Harness h;
        goAlong(h, site);
        ASSERT_FALSE(HasFailure());
        ASSERT_FALSE(h.exitStatus());
        screen = h.shown();
        h.clearLog();
        h.click(site.click);
        ASSERT_TRUE(h.errorReports().isEmpty());
        calls = h.log().calls;
    }
    ASSERT_EQ(failable(calls).size(), calls.size()) << "the handler goes on after End";
    ASSERT_FALSE(calls.empty()) << "the handler makes no call";

    for (std::size_t k = 1; k <= calls.size(); ++k) {
        const Call& failing = calls[k - 1];
        SCOPED_TRACE(u"call %1 of %2: %3: %4"_s.arg(k).arg(calls.size()).arg(failing.screen, failing.describe()).toStdString());

        Harness h;
        goAlong(h, site);
        h.clearLog();
        std::size_t seen = 0;
        State atFailure;
        h.log().failWhen = [&](const Call&) {
            if (++seen != k)
                return false;
            atFailure = stateOf(h); // before the failing call could take effect
            return true;
        };
        ::testing::internal::CaptureStderr();
        h.click(site.click);
        const std::string stderrText = ::testing::internal::GetCapturedStderr();

        // It stopped at that call: the same calls as the dry run up to it, and none after.
        const std::vector<Call> expectedLog(calls.begin(), calls.begin() + std::ptrdiff_t(k));
        EXPECT_EQ(h.log().calls, expectedLog) << testsupport::describe(h.log().calls).toStdString();

        // Nothing changed from the moment of the failure on, the failed call included.
        EXPECT_EQ(differences(atFailure, stateOf(h)), QString()) << "changed after the failure";

        // What was done before it stays done: every write before the failing call holds.
        std::map<std::pair<QString, QString>, const Call*> lastWrite;
        for (std::size_t j = 0; j + 1 < k; ++j) {
            if (calls[j].op == Call::Op::WriteCaption || calls[j].op == Call::Op::WriteVisible)
                lastWrite[{calls[j].screen, calls[j].target}] = &calls[j];
        }
        for (const auto& [where, call] : lastWrite) {
            QWidget* window = h.runtime().window(where.first);
            if (!window)
                continue; // unloaded later in the click
            QWidget& control = h.control(where.first, where.second);
            if (call->op == Call::Op::WriteCaption)
                EXPECT_EQ(qobject_cast<QLabel*>(&control)->text(), call->text) << call->describe().toStdString();
            else
                EXPECT_EQ(!control.isHidden(), call->visible) << call->describe().toStdString();
        }

        // The two steps of a screen switch: a failed Unload shows nothing; a failed Show leaves
        // the screen left unloaded.
        if (failing.op == Call::Op::Unload) {
            EXPECT_EQ(h.runtime().loadedScreens(), QStringList {screen});
        } else if (failing.op == Call::Op::Show) {
            EXPECT_TRUE(h.runtime().loadedScreens().isEmpty());
            EXPECT_FALSE(h.runtime().isLoaded(failing.target));
        }

        // Reported once, naming the screen, the handler and the call, and the program ends with
        // status 1. A call made by the Load of a screen shown in the click is the Load's.
        const QString handler = failing.screen == screen ? site.click + u"_Click"_s : u"Form_Load"_s;
        const QString report = u"%1.%2: %3: the call failed"_s.arg(failing.screen, handler, failing.describe());
        EXPECT_EQ(h.errorReports(), QStringList {report});
        EXPECT_NE(stderrText.find("olvenitique: " + report.toStdString() + "\n"), std::string::npos) << stderrText;
        EXPECT_EQ(h.exitStatus(), 1);

        // From then on no click reaches a handler.
        if (const QStringList loaded = h.runtime().loadedScreens(); loaded.size() == 1 && h.window(loaded.front()).isVisible()) {
            const std::size_t before = h.log().calls.size();
            QWidget& target = h.control(loaded.front(), site.click);
            h.clickAt(loaded.front(), target.mapTo(&h.window(loaded.front()), target.rect().center()));
            EXPECT_EQ(h.log().calls.size(), before);
            EXPECT_EQ(h.errorReports().size(), 1);
        }
        if (HasFailure())
            return; // one failing k is enough to read
    }
    std::cout << site.name << ": " << calls.size() << " calls failed in turn" << std::endl;
}

struct Reader {
    const char* screen;
    std::vector<QString> road; // from start-up to the reader's first key
    int keys;                  // how many imgnext clicks reach its last key
};

std::vector<QString> operator+(std::vector<QString> road, std::initializer_list<QString> more)
{
    road.insert(road.end(), more);
    return road;
}

std::vector<QString> times(int n, const QString& control)
{
    return std::vector<QString>(std::size_t(n), control);
}

std::vector<Site> sites()
{
    const QString next = u"imgnext"_s;
    const std::vector<QString> toIntro {u"Command1"_s, u"Command5"_s};
    std::vector<QString> toSecond = toIntro;
    for (const QString& c : times(7, next))
        toSecond.push_back(c);

    std::vector<Site> out {
        {"frmdepart_Command1", {}, u"Command1"_s},
        // Each of these also runs the Load of the reader that it opens.
        {"frmchoisir_btntitre", {u"Command1"_s}, u"btntitre"_s},
        {"frmchoisir_Command4", {u"Command1"_s}, u"Command4"_s},
        {"frmchoisir_Command5", {u"Command1"_s}, u"Command5"_s},
    };
    const std::vector<Reader> readers {
        {"frmtitre", {u"Command1"_s, u"btntitre"_s}, 4},
        {"frmpreface", {u"Command1"_s, u"Command4"_s}, 7},
        {"frmintro", toIntro, 6},  // imgnext on its last spread is the hand-over
        {"frmintro2", toSecond, 5}, // imgback on its first spread is the hand-over
        {"frmintro3", toSecond + std::initializer_list<QString> {u"imgback"_s}, 0},
    };
    for (const Reader& r : readers) {
        for (int page = 0; page <= r.keys; ++page) {
            std::vector<QString> road = r.road;
            for (const QString& c : times(page, next))
                road.push_back(c);
            for (const char* click : {"imgnext", "imgback"}) {
                // frmintro3 has no test for its one key: its paging clicks make no call at all.
                if (std::string(r.screen) != "frmintro3")
                    out.push_back({std::string(r.screen) + "_" + click + "_from_page" + std::to_string(page + 1), road, QString::fromUtf8(click)});
            }
        }
        out.push_back({std::string(r.screen) + "_imghome", r.road, u"imghome"_s});
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Handlers, FaultSweep, ::testing::ValuesIn(sites()),
    [](const auto& info) { return info.param.name; });

// The handlers that make no call that can fail: the exit pictures call End alone, and End
// cannot fail; frmintro3's paging clicks make no call at all.
struct Quiet {
    const char* name;
    std::vector<QString> road;
    QString click;
    std::vector<Call::Op> calls; // all that the click makes
    std::optional<int> status;

    friend void PrintTo(const Quiet& q, std::ostream* os) { *os << q.name; }
};

class QuietHandlers : public ::testing::TestWithParam<Quiet> {
};

TEST_P(QuietHandlers, HaveNothingThatCanFail)
{
    const Quiet& q = GetParam();
    Harness h;
    h.start();
    for (const QString& control : q.road)
        h.click(control);
    h.clearLog();
    h.log().failWhen = [](const Call&) { return true; }; // whatever is asked fails
    h.click(q.click);
    std::vector<Call::Op> ops;
    for (const Call& c : h.log().calls)
        ops.push_back(c.op);
    EXPECT_EQ(ops, q.calls) << testsupport::describe(h.log().calls).toStdString();
    EXPECT_TRUE(h.errorReports().isEmpty());
    EXPECT_EQ(h.exitStatus(), q.status);
}

std::vector<Quiet> quietHandlers()
{
    std::vector<QString> toSingle {u"Command1"_s, u"Command5"_s};
    for (int i = 0; i < 7; ++i)
        toSingle.push_back(u"imgnext"_s);
    toSingle.push_back(u"imgback"_s);
    const std::vector<Call::Op> end {Call::Op::End};
    return {
        {"frmchoisir_Image1", {u"Command1"_s}, u"Image1"_s, end, 0},
        {"frmtitre_imgexit", {u"Command1"_s, u"btntitre"_s}, u"imgexit"_s, end, 0},
        {"frmpreface_imgexit", {u"Command1"_s, u"Command4"_s}, u"imgexit"_s, end, 0},
        {"frmintro_imgexit", {u"Command1"_s, u"Command5"_s}, u"imgexit"_s, end, 0},
        {"frmintro2_imgexit", std::vector<QString>(toSingle.begin(), toSingle.end() - 1), u"imgexit"_s, end, 0},
        {"frmintro3_imgexit", toSingle, u"imgexit"_s, end, 0},
        {"frmintro3_imgnext", toSingle, u"imgnext"_s, {}, std::nullopt},
        {"frmintro3_imgback", toSingle, u"imgback"_s, {}, std::nullopt},
    };
}

INSTANTIATE_TEST_SUITE_P(Handlers, QuietHandlers, ::testing::ValuesIn(quietHandlers()),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
