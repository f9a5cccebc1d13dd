// The five readers, paged from every key by clicks on their picture buttons.
#include "support/Harness.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace forms;
using namespace Qt::StringLiterals;
using testsupport::Harness;

namespace {

// What a reader shows, written out from the book's tables: its keys in reading order, the page
// controls shown under each, and the order in which every click writes them. Next tests the keys
// from the last but one down to the first; back tests them from the second up to the last.
struct Reader {
    const char* screen;
    std::vector<const char*> road; // clicks from start-up that open it
    QStringList keys;
    // Runs parallel to keys: entry i lists the controls visible under keys[i], in the order
    // writeOrder has them.
    std::vector<QStringList> shown; // per key
    // Names all page controls, hidden ones included, because a move writes every one of them.
    QStringList writeOrder;
    std::optional<QString> nextHandOver; // the key on which next leaves the screen
    std::optional<QString> backHandOver;
};

// Both ends are included: prefix A with '1' to '5' gives A1 to A5. An empty prefix gives bare
// letters.
QStringList letters(const char* prefix, char from, char to)
{
    QStringList out;
    for (char c = from; c <= to; ++c)
        out << QString::fromUtf8(prefix) + QChar::fromLatin1(c);
    return out;
}

std::vector<QStringList> singles(const QStringList& pages)
{
    std::vector<QStringList> out;
    for (const QString& p : pages)
        out.push_back({p});
    return out;
}

const std::vector<const char*> toIntro {"Command1", "Command5"};
const auto& toIntro2 = testsupport::roadToSecondPart();
// A reference to the function itself, not to its result, so every use has to call it.
const auto& toIntro3 = testsupport::roadToSinglePages;

const QStringList titrePages {u"imggrameg1"_s, u"imgprestotal2"_s, u"imglettre3"_s, u"imglettre4"_s, u"imglettre5"_s};

// Each row must have as many shown entries as keys. frmintro has 7 spreads of two controls, hence
// 14 names in its writeOrder; frmintro3 has the one key AL but still writes all twelve of its
// controls on load.
std::vector<Reader> allReaders()
{
    return {
        {"frmtitre", {"Command1", "btntitre"}, letters("A", '1', '5'), singles(titrePages), titrePages, {}, {}},
        {"frmpreface", {"Command1", "Command4"}, letters("", 'G', 'N'), singles(letters("", 'G', 'N')), letters("", 'G', 'N'), {}, {}},
        {"frmintro", toIntro, letters("A", '1', '7'),
         {{u"Shape1"_s, u"O"_s}, {u"P"_s, u"Q"_s}, {u"R"_s, u"S"_s}, {u"T"_s, u"U"_s}, {u"V"_s, u"W"_s}, {u"X"_s, u"Y"_s}, {u"Z"_s, u"Shape2"_s}},
         QStringList {u"Shape1"_s} + letters("", 'O', 'Z') + QStringList {u"Shape2"_s}, u"A7"_s, {}},
        {"frmintro2", toIntro2, letters("A", '1', '6'),
         {{u"Shape1"_s, u"ZA"_s}, {u"ZB"_s, u"ZC"_s}, {u"ZD"_s, u"ZE"_s}, {u"ZF"_s, u"ZG"_s}, {u"ZH"_s, u"ZI"_s}, {u"ZJ"_s, u"ZK"_s}},
         QStringList {u"Shape1"_s} + letters("Z", 'A', 'K'), {}, u"A1"_s},
        {"frmintro3", toIntro3(), {u"AL"_s}, {{u"ZL"_s}}, letters("Z", 'A', 'L'), {}, {}},
    };
}

enum class Direction { Next, Back };

// The calls that one click makes from key `at`, when it does not hand over.
std::vector<Call> expectedPaging(const Reader& r, int at, Direction d)
{
    const QString screen = QString::fromUtf8(r.screen);
    const int n = int(r.keys.size());
    // The order keeps one click to one step. Next counts down, so the key written after a match at
    // t is t + 1, whose test has already gone by; counting up would match again at once and run
    // through to the last key. Back is the mirror image. With a single key the list is empty both
    // ways.
    std::vector<int> tests; // indices of the keys tested, in order
    if (d == Direction::Next)
        for (int i = n - 2; i >= 0; --i) tests.push_back(i);
    else
        for (int i = 1; i < n; ++i) tests.push_back(i);

    std::vector<Call> calls;
    QString key = r.keys[at];
    const auto handOver = d == Direction::Next ? r.nextHandOver : r.backHandOver;
    // A screen that can hand over tests for that first, which costs one more read on every click.
    // As this test is already past, a step that arrives on the hand-over key stays there until the
    // next click.
    if (handOver)
        calls.push_back({Call::Op::ReadCaption, screen, u"Label1"_s, key});
    for (const int t : tests) {
        // The caption is read afresh for each test, so reads after a step show the new key. On
        // frmtitre, next from A2 gives three reads of A2, the writes for A3, then one read of A3.
        calls.push_back({Call::Op::ReadCaption, screen, u"Label1"_s, key});
        if (key != r.keys[t])
            continue;
        const int to = d == Direction::Next ? t + 1 : t - 1;
        key = r.keys[to];
        calls.push_back({Call::Op::WriteCaption, screen, u"Label1"_s, key});
        for (const QString& control : r.writeOrder)
            calls.push_back({Call::Op::WriteVisible, screen, control, {}, r.shown[to].contains(control)});
    }
    return calls;
}

// The assertion returns only from this helper; a test that calls it carries on even when the wrong
// screen is up.
void open(Harness& h, const Reader& r)
{
    h.start();
    for (const char* control : r.road)
        h.click(QString::fromUtf8(control));
    ASSERT_EQ(h.shown(), QString::fromUtf8(r.screen));
}

// Expects the reader on its first key, where open leaves it, and an index within keys. Reaching
// the last key takes n - 1 clicks, none of them made on the last key, so next's hand-over is not
// set off.
void pageTo(Harness& h, const Reader& r, int index)
{
    for (int i = 0; i < index; ++i)
        h.click(u"imgnext"_s);
    ASSERT_EQ(h.pageKey(), r.keys[index]);
}

class Readers : public ::testing::TestWithParam<Reader> {
};

TEST_P(Readers, OpenOnTheirFirstKeyWithOnlyItsPagesShown)
{
    const Reader& r = GetParam();
    Harness h;
    open(h, r);
    EXPECT_EQ(h.pageKey(), r.keys.front());
    EXPECT_EQ(h.visibleControls(r.writeOrder), r.shown.front());
    EXPECT_FALSE(h.control(QString::fromUtf8(r.screen), u"Label1"_s).isVisible());
}

TEST_P(Readers, EveryClickFromEveryKeyMakesExactlyTheCallsOfItsChain)
{
    const Reader& r = GetParam();
    const int n = int(r.keys.size());
    for (const Direction d : {Direction::Next, Direction::Back}) {
        for (int at = 0; at < n; ++at) {
            const auto handOver = d == Direction::Next ? r.nextHandOver : r.backHandOver;
            // An empty optional never equals a key, so a reader without a hand-over in this
            // direction has no key skipped.
            if (handOver == r.keys[at])
                continue; // the hand-overs have tests of their own
            SCOPED_TRACE((r.keys[at] + (d == Direction::Next ? u" next"_s : u" back"_s)).toStdString());
            Harness h;
            open(h, r);
            pageTo(h, r, at);
            h.clearLog();
            h.click(d == Direction::Next ? u"imgnext"_s : u"imgback"_s);

            const std::vector<Call> expected = expectedPaging(r, at, d);
            EXPECT_EQ(h.log().calls, expected) << testsupport::describe(h.log().calls).toStdString();
            // At either end the click stays: on frmtitre, next from index 4 gives 5, clamped to 4.
            const int to = std::clamp(d == Direction::Next ? at + 1 : at - 1, 0, n - 1);
            EXPECT_EQ(h.pageKey(), r.keys[to]);
            EXPECT_EQ(h.visibleControls(r.writeOrder), r.shown[to]);
            EXPECT_EQ(h.shown(), QString::fromUtf8(r.screen));
        }
    }
}

// A key outside the chain matches no test and no hand-over, so a click may read the caption any
// number of times but writes nothing, leaves the odd key in place and stays on the screen.
TEST_P(Readers, AKeyThatNoTestNamesWritesNothing)
{
    const Reader& r = GetParam();
    const QString screen = QString::fromUtf8(r.screen);
    // Letter case counts: the lower-case form of a key is no key.
    for (const QString& odd : {r.keys.back().toLower(), r.keys.front().toLower(), u"Z9"_s}) {
        Harness h;
        open(h, r);
        const QStringList before = h.visibleControls(r.writeOrder);
        qobject_cast<QLabel*>(&h.control(screen, u"Label1"_s))->setText(odd);
        for (const QString& button : {u"imgnext"_s, u"imgback"_s}) {
            h.clearLog();
            h.click(button);
            for (const Call& call : h.log().calls)
                EXPECT_EQ(call.op, Call::Op::ReadCaption) << call.describe().toStdString();
            EXPECT_EQ(h.pageKey(), odd);
            EXPECT_EQ(h.visibleControls(r.writeOrder), before);
        }
    }
}

TEST_P(Readers, HomeReturnsToTheMenuAndTheNextVisitStartsAgain)
{
    const Reader& r = GetParam();
    Harness h;
    open(h, r);
    // Leaves from the last key, so in a reader with several keys a new visit that opens on the
    // first one can't be showing leftover state.
    pageTo(h, r, int(r.keys.size()) - 1);
    h.clearLog();
    h.click(u"imghome"_s);
    const QString screen = QString::fromUtf8(r.screen);
    const std::vector<Call> expected {{Call::Op::Unload, screen, screen}, {Call::Op::Show, screen, u"frmchoisir"_s}};
    EXPECT_EQ(h.log().calls, expected);
    EXPECT_EQ(h.shown(), u"frmchoisir"_s);

    // Back in by the same road, from the menu.
    const auto fromMenu = std::vector<const char*>(r.road.begin() + 1, r.road.end());
    // The first click of a road leads from the start screen to the menu, so it is left out here.
    for (const char* control : fromMenu)
        h.click(QString::fromUtf8(control));
    EXPECT_EQ(h.shown(), screen);
    EXPECT_EQ(h.pageKey(), r.keys.front());
    EXPECT_EQ(h.visibleControls(r.writeOrder), r.shown.front());
}

TEST_P(Readers, LoadSetsTheFirstKeyThenWritesEveryPageControlOnce)
{
    const Reader& r = GetParam();
    Harness h;
    open(h, r);
    const QString screen = QString::fromUtf8(r.screen);
    std::vector<Call> load;
    for (const Call& call : h.log().calls) {
        if (call.screen == screen && call.op != Call::Op::Unload && call.op != Call::Op::Show)
            load.push_back(call);
    }
    // The last Load in the log is this screen's.
    std::vector<Call> expected {{Call::Op::WriteCaption, screen, u"Label1"_s, r.keys.front()}};
    for (const QString& control : r.writeOrder)
        expected.push_back({Call::Op::WriteVisible, screen, control, {}, r.shown.front().contains(control)});
    // Without this, stepping back expected.size() from the end could pass the beginning.
    ASSERT_GE(load.size(), expected.size());
    // Only the tail is compared. For frmtitre that is six calls: the caption A1, then five
    // visibilities of which the first alone is true.
    EXPECT_EQ(std::vector<Call>(load.end() - long(expected.size()), load.end()), expected);
}

INSTANTIATE_TEST_SUITE_P(All, Readers, ::testing::ValuesIn(allReaders()),
                         [](const auto& info) { return std::string(info.param.screen); });

TEST(HandOver, NextOnTheLastSpreadOfTheFirstPartOpensTheSecond)
{
    Harness h;
    h.start();
    for (const char* c : toIntro)
        h.click(QString::fromUtf8(c));
    for (int i = 0; i < 5; ++i)
        h.click(u"imgnext"_s);
    h.click(u"imgnext"_s); // spread 6 to 7 stays
    EXPECT_EQ(h.shown(), u"frmintro"_s);
    EXPECT_EQ(h.pageKey(), u"A7"_s);

    h.clearLog();
    h.click(u"imgnext"_s);
    const auto& calls = h.log().calls;
    ASSERT_GE(calls.size(), 3u);
    // The hand-over read finds A7 and the chain is never entered: one read, then Unload before
    // Show.
    const std::vector<Call> head {{Call::Op::ReadCaption, u"frmintro"_s, u"Label1"_s, u"A7"_s},
                                  {Call::Op::Unload, u"frmintro"_s, u"frmintro"_s},
                                  {Call::Op::Show, u"frmintro"_s, u"frmintro2"_s}};
    EXPECT_EQ(std::vector<Call>(calls.begin(), calls.begin() + 3), head);
    // What follows belongs to the opening of frmintro2; a return into the old click's chain would
    // log a read under frmintro.
    for (auto it = calls.begin() + 3; it != calls.end(); ++it)
        EXPECT_EQ(it->screen, u"frmintro2"_s) << "nothing more is done to the screen left: " << it->describe().toStdString();
    EXPECT_EQ(h.shown(), u"frmintro2"_s);
    EXPECT_EQ(h.pageKey(), u"A1"_s);
    EXPECT_EQ(h.visibleControls({u"Shape1"_s, u"ZA"_s, u"ZB"_s}), (QStringList {u"Shape1"_s, u"ZA"_s}));

    // The first part, opened again from the menu, starts on its first spread.
    h.click(u"imghome"_s);
    h.click(u"Command5"_s);
    EXPECT_EQ(h.pageKey(), u"A1"_s);
}

TEST(HandOver, BackOnTheFirstSpreadOfTheSecondPartOpensTheSinglePages)
{
    Harness h;
    h.start();
    for (const char* c : toIntro2)
        h.click(QString::fromUtf8(c));
    // Goes forward and back first, to show that arriving on A1 by a click doesn't itself hand
    // over.
    h.click(u"imgnext"_s);
    h.click(u"imgback"_s); // A2 to A1 stays
    EXPECT_EQ(h.shown(), u"frmintro2"_s);
    EXPECT_EQ(h.pageKey(), u"A1"_s);

    h.clearLog();
    h.click(u"imgback"_s);
    const auto& calls = h.log().calls;
    ASSERT_GE(calls.size(), 3u);
    const std::vector<Call> head {{Call::Op::ReadCaption, u"frmintro2"_s, u"Label1"_s, u"A1"_s},
                                  {Call::Op::Unload, u"frmintro2"_s, u"frmintro2"_s},
                                  {Call::Op::Show, u"frmintro2"_s, u"frmintro3"_s}};
    EXPECT_EQ(std::vector<Call>(calls.begin(), calls.begin() + 3), head);
    for (auto it = calls.begin() + 3; it != calls.end(); ++it)
        EXPECT_EQ(it->screen, u"frmintro3"_s) << it->describe().toStdString();
    EXPECT_EQ(h.shown(), u"frmintro3"_s);
    EXPECT_EQ(h.pageKey(), u"AL"_s);

    // Reached a second time, it opens on its last page again.
    h.click(u"imghome"_s);
    const auto road = toIntro3();
    for (auto it = road.begin() + 1; it != road.end(); ++it)
        h.click(QString::fromUtf8(*it));
    EXPECT_EQ(h.shown(), u"frmintro3"_s);
    EXPECT_EQ(h.pageKey(), u"AL"_s);
}

TEST(Failures, AFailureInTheMiddleOfABodyLeavesTheNewKeyAndTheWritesBeforeIt)
{
    Harness h;
    h.start();
    h.click(u"Command1"_s);
    h.click(u"btntitre"_s);
    h.click(u"imgnext"_s); // A2
    h.clearLog();
    // Has to be set after the clicks above: loading frmtitre writes imglettre3 as well and would
    // fail there.
    h.log().failWhen = [](const Call& c) { return c.op == Call::Op::WriteVisible && c.target == u"imglettre3"_s; };
    h.click(u"imgnext"_s);

    // Next tests A4, A3 and A2, hence three reads before the match. The failing write is itself
    // logged, but the writes to imglettre4 and imglettre5 and the last test, against A1, never
    // happen.
    const std::vector<Call> expected {
        {Call::Op::ReadCaption, u"frmtitre"_s, u"Label1"_s, u"A2"_s},
        {Call::Op::ReadCaption, u"frmtitre"_s, u"Label1"_s, u"A2"_s},
        {Call::Op::ReadCaption, u"frmtitre"_s, u"Label1"_s, u"A2"_s},
        {Call::Op::WriteCaption, u"frmtitre"_s, u"Label1"_s, u"A3"_s},
        {Call::Op::WriteVisible, u"frmtitre"_s, u"imggrameg1"_s, {}, false},
        {Call::Op::WriteVisible, u"frmtitre"_s, u"imgprestotal2"_s, {}, false},
        {Call::Op::WriteVisible, u"frmtitre"_s, u"imglettre3"_s, {}, true},
    };
    EXPECT_EQ(h.log().calls, expected) << testsupport::describe(h.log().calls).toStdString();
    EXPECT_EQ(h.exitStatus(), 1);
    ASSERT_EQ(h.errorReports().size(), 1);
    EXPECT_TRUE(h.errorReports().front().startsWith(u"frmtitre.imgnext_Click: write Visible of imglettre3 = True"_s));
    EXPECT_EQ(qobject_cast<QLabel*>(&h.control(u"frmtitre"_s, u"Label1"_s))->text(), u"A3"_s);
    // imgprestotal2 was hidden before the failure and nothing is rolled back, so no page is
    // visible.
    EXPECT_TRUE(h.visibleControls(titrePages).isEmpty()) << "the page that failed to show stays hidden";
}

TEST(Failures, AFailedUnloadInAHandOverShowsNothing)
{
    Harness h;
    h.start();
    for (const char* c : toIntro2)
        h.click(QString::fromUtf8(c));
    // Set once the reader is open, so the first Unload to fail is the one in the hand-over from
    // A1.
    h.log().failWhen = [](const Call& c) { return c.op == Call::Op::Unload; };
    h.click(u"imgback"_s);
    // The error ends the click before Show is reached, so the old screen stays loaded.
    EXPECT_EQ(h.exitStatus(), 1);
    EXPECT_TRUE(h.runtime().isLoaded(u"frmintro2"_s));
    EXPECT_FALSE(h.runtime().isLoaded(u"frmintro3"_s));
}

} // namespace
