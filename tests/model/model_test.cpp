// The program follows the reference model over long random runs of user events, and the model
// itself agrees with the book's screen tables.
#include "Model.h"
#include "ModelDriver.h"

#include "forms/Call.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <map>

using namespace Qt::StringLiterals;
using namespace modeltest;

namespace {

// 8 seeds of 12,500 events: 100,000 events, in 8 CTest cases that run side by side.
constexpr std::size_t eventsPerSeed = 12500;

void expectCoverage(const RunStats& stats)
{
    const auto& r = stats.reached;
    for (const model::ScreenTable& s : model::screens())
        EXPECT_GT(r.screensShown.count(s.name), 0u) << s.name.toStdString() << " was never shown";
    for (const model::ScreenTable& s : model::screens()) {
        if (const model::ReaderTable* reader = model::reader(s.name)) {
            for (const auto& [key, pages] : reader->shownUnder)
                EXPECT_GT(r.keysHeld.count(s.name + u' ' + key), 0u) << s.name.toStdString() << " never held " << key.toStdString();
        }
    }
    for (const char* road : {"frmintro>frmintro2", "frmintro2>frmintro3", "frmintro3>frmchoisir", "frmintro2>frmchoisir"})
        EXPECT_GT(r.switches.count(QString::fromUtf8(road)), 0u) << road << " never happened";
    EXPECT_GT(r.ends, 0);
    EXPECT_GT(r.closes, 0);
}

void printStats(std::uint64_t seed, const RunStats& stats)
{
    std::cout << "seed " << seed << ": " << stats.events << " events in " << stats.sessions << " sessions;";
    for (const auto& [screen, n] : stats.reached.screensShown)
        std::cout << ' ' << screen.toStdString() << ' ' << n;
    std::cout << '\n';
    int handOvers = 0;
    for (const auto& [road, n] : stats.reached.switches) {
        if (road == u"frmintro>frmintro2"_s || road == u"frmintro2>frmintro3"_s)
            handOvers += n;
    }
    std::cout << "  hand-overs " << handOvers << ", ends by exit picture " << stats.reached.ends
              << ", by close box " << stats.reached.closes << std::endl;
}

void runAndCheck(std::uint64_t seed, std::size_t events, bool coverage)
{
    const RunResult result = run(seed, events);
    if (result.divergence) {
        const Shrunk shrunk = shrink(result.events, *result.divergence);
        FAIL() << report(seed, result, shrunk).toStdString();
    }
    printStats(seed, result.stats);
    if (coverage)
        expectCoverage(result.stats);
}

class ModelRun : public ::testing::TestWithParam<std::uint64_t> {
};

TEST_P(ModelRun, TheProgramFollowsTheModel)
{
    runAndCheck(GetParam(), eventsPerSeed, true);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ModelRun, ::testing::Values(1, 2, 3, 4, 5, 6, 7, 8),
    [](const auto& info) { return "seed" + std::to_string(info.param); });

// A run of any length from any seed, registered only when OLVENITIQUE_MODEL_SEED is set:
//   OLVENITIQUE_MODEL_SEED=9 OLVENITIQUE_MODEL_EVENTS=1000000 model_test --gtest_filter=ModelRun.FromEnvironment
class FromEnvironment : public ::testing::Test {
public:
    FromEnvironment(std::uint64_t seed, std::size_t events)
        : seed_(seed)
        , events_(events)
    {
    }
    void TestBody() override { runAndCheck(seed_, events_, false); }

private:
    std::uint64_t seed_;
    std::size_t events_;
};

const bool registered = [] {
    const char* seed = std::getenv("OLVENITIQUE_MODEL_SEED");
    if (!seed || !*seed)
        return false;
    const char* events = std::getenv("OLVENITIQUE_MODEL_EVENTS");
    const std::uint64_t s = std::strtoull(seed, nullptr, 10);
    const std::size_t n = events && *events ? std::strtoull(events, nullptr, 10) : eventsPerSeed;
    ::testing::RegisterTest("ModelRun", "FromEnvironment", nullptr, nullptr, __FILE__, __LINE__,
                            [=]() -> ::testing::Test* { return new FromEnvironment(s, n); });
    return true;
}();

// The model's tables hold what the book's layouts hold: 106 controls of five kinds.
TEST(ModelTables, HoldEveryControlOfTheSevenScreens)
{
    std::map<model::Kind, int> kinds;
    for (const model::ScreenTable& s : model::screens()) {
        for (const model::PlacedControl& p : model::allControls(s))
            ++kinds[p.control->kind];
    }
    EXPECT_EQ(model::screens().size(), 7u);
    EXPECT_EQ(kinds[model::Kind::Image], 79);
    EXPECT_EQ(kinds[model::Kind::Label], 14);
    EXPECT_EQ(kinds[model::Kind::Button], 7);
    EXPECT_EQ(kinds[model::Kind::Frame], 2);
    EXPECT_EQ(kinds[model::Kind::Shape], 4);
}

// Each reader's key table shows one control in each page box, and its steps lead to its own keys
// or to another screen.
TEST(ModelTables, KeyTablesAndStepsAreClosed)
{
    for (const model::ScreenTable& s : model::screens()) {
        const model::ReaderTable* r = model::reader(s.name);
        if (!r)
            continue;
        SCOPED_TRACE(s.name.toStdString());
        EXPECT_TRUE(r->shownUnder.contains(r->firstKey));
        for (const auto* steps : {&r->next, &r->back}) {
            for (const auto& [from, step] : *steps) {
                EXPECT_TRUE(r->shownUnder.contains(from));
                EXPECT_NE(step.key.isEmpty(), step.screen.isEmpty());
                if (!step.key.isEmpty()) {
                    EXPECT_TRUE(r->shownUnder.contains(step.key)) << step.key.toStdString();
                }
            }
        }
        for (const auto& [key, shown] : r->shownUnder) {
            for (const QString& page : shown)
                EXPECT_TRUE(r->pageControls.contains(page)) << key.toStdString() << ' ' << page.toStdString();
        }
    }
}

// The same seed gives the same events, so that a reported run can be replayed.
TEST(ModelRandom, IsReproducible)
{
    const auto draw = [](std::uint64_t seed) {
        Random random(seed);
        model::Program program;
        QStringList events;
        for (int i = 0; i < 200; ++i)
            events << nextEvent(program, random).describe();
        return events;
    };
    EXPECT_EQ(draw(11), draw(11));
    EXPECT_NE(draw(11), draw(12));
}

// A road through both hand-overs and back, with the focus moved on the way, replays clean.
TEST(ModelReplay, FollowsTheProgramThroughBothHandOvers)
{
    const auto click = [](const char* name) { return Event {.kind = Event::Kind::ClickControl, .control = {QString::fromUtf8(name)}}; };
    std::vector<Event> events {click("Command1"), {.kind = Event::Kind::Key, .key = model::KeyPress::Tab}, click("Command5")};
    for (int i = 0; i < 7; ++i)
        events.push_back(click("imgnext"));
    for (const char* name : {"imgback", "imgback", "imgnext", "imghome"})
        events.push_back(click(name));
    RunStats stats;
    EXPECT_FALSE(replay(events, &stats));
    EXPECT_EQ(stats.reached.switches.count(u"frmintro2>frmintro3"_s), 1u);
}

// A fault planted in the program (the title reader's key cannot become "A4") is caught, and
// the shrinker brings the long random run down to the five events that reach it: Entrer (by
// click or key), Titre, and three pages on.
TEST(ModelShrinking, BringsAPlantedFaultDownToItsShortestRoad)
{
    struct Unplant {
        ~Unplant() { plantFault({}); }
    } unplant;
    plantFault([](const forms::Call& c) {
        return c.op == forms::Call::Op::WriteCaption && c.screen == u"frmtitre"_s && c.text == u"A4"_s;
    });
    const RunResult result = run(1, eventsPerSeed);
    ASSERT_TRUE(result.divergence);
    EXPECT_NE(result.divergence->what.indexOf(u"ended with status 1"_s), -1) << result.divergence->what.toStdString();

    const Shrunk shrunk = shrink(result.events, *result.divergence);
    EXPECT_EQ(shrunk.events.size(), 5u) << report(1, result, shrunk).toStdString();
    EXPECT_NE(shrunk.divergence.what.indexOf(u"frmtitre.imgnext_Click: write Caption of Label1 = \"A4\""_s), -1)
        << shrunk.divergence.what.toStdString();
    EXPECT_FALSE(replay(std::vector<Event>(shrunk.events.begin(), shrunk.events.end() - 1)))
        << "one event less and the fault is not reached";
}

} // namespace
