#pragma once

#include "Model.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace forms {
struct Call;
}

namespace testsupport {
class Harness;
}

// Feeds one sequence of user events to the model and to the program (offscreen, through the
// test harness) and compares the two after every event.
namespace modeltest {

struct Event {
    enum class Kind { ClickControl, ClickPoint, Key, CloseBox, Resize, Maximise, Restore };
    Kind kind = Kind::ClickControl;
    model::ControlId control; // ClickControl
    int x = 0, y = 0;          // ClickPoint: pixels; Resize: width and height
    model::KeyPress key = model::KeyPress::Tab;

    QString describe() const;
};

// SplitMix64: the same numbers from the same seed everywhere.
class Random {
public:
    explicit Random(std::uint64_t seed)
        : state_(seed)
    {
    }
    std::uint64_t next();
    int below(int n); // 0 <= result < n
    double unit();    // 0 <= result < 1

private:
    std::uint64_t state_;
};

// The next event a user might make on the model's shown screen, weighted so that long runs of
// paging reach the far pages and the hand-overs.
Event nextEvent(const model::Program& program, Random& random);

struct Divergence {
    std::size_t event = 0; // index of the event after which the two differ
    QString what;
};

// The program under test, one session at a time.
class RealProgram {
public:
    RealProgram();
    ~RealProgram();

    void restart(); // a fresh harness, started on the welcome screen
    // Sends the event to the shown screen; returns what went wrong, or empty.
    QString apply(const Event& event);
    // What differs from the model, or empty.
    QString differences(const model::Program& model) const;

private:
    QWidget* shownWindow() const;
    QWidget* find(const model::ControlId& control) const;

    std::unique_ptr<testsupport::Harness> harness_;
};

// Makes the program fail the calls that `failWhen` picks, in every session from the next start
// on, to show that the driver catches and shrinks a fault; empty: none.
void plantFault(std::function<bool(const forms::Call&)> failWhen);

struct RunStats {
    std::size_t events = 0;
    std::size_t sessions = 0;
    model::Program::Reached reached;
};

// Plays the events on a fresh model and a fresh program. After an event that ends the program,
// the next one begins a new session on both.
std::optional<Divergence> replay(const std::vector<Event>& events, RunStats* stats = nullptr);

struct RunResult {
    std::vector<Event> events; // as played, up to the divergence if any
    std::optional<Divergence> divergence;
    RunStats stats;
};

// Generates `count` events from `seed` while playing them.
RunResult run(std::uint64_t seed, std::size_t count);

// A shorter sequence that still makes the two differ, by delta debugging; every try replays
// from a fresh start.
struct Shrunk {
    std::vector<Event> events;
    Divergence divergence;
    int tries = 0;
};
Shrunk shrink(std::vector<Event> events, Divergence divergence, int maxTries = 600);

// The seed, the event, the shortest sequence and the command that replays the run.
QString report(std::uint64_t seed, const RunResult& result, const Shrunk& shrunk);

} // namespace modeltest
