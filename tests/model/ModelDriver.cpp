/*
 * Plays user events on a reference model and on the real program side by side, and compares the
 * two at start-up and after the events they both receive. A seeded generator draws weighted events
 * from the model's state, so a seed and a count fix a whole run. After an event that ends the
 * program, the next one starts a fresh session on both sides. The first difference stops the run
 * with its event index; shrinking then replays shorter and shorter sequences, from start-up each
 * time, to find a small one that still differs, and the report prints both findings.
 */
#include "ModelDriver.h"

#include "support/Harness.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <set>

using namespace Qt::StringLiterals;

namespace modeltest {

namespace {

using model::ControlId;
using model::KeyPress;

QString keyName(KeyPress key)
{
    switch (key) {
    case KeyPress::Tab:
        return u"Tab"_s;
    case KeyPress::ShiftTab:
        return u"Shift+Tab"_s;
    case KeyPress::Space:
        return u"Space"_s;
    case KeyPress::Return:
        return u"Return"_s;
    case KeyPress::Enter:
        return u"Enter (keypad)"_s;
    }
    return {};
}

// Tells the controls that get a weight of their own in nextEvent() from the inert ones that share
// a single weight. The match is by name alone, so the members of a control array are all treated
// alike.
bool acts(const QString& screen, const QString& control)
{
    static const std::set<std::pair<QString, QString>> shell {
        {u"frmdepart"_s, u"Command1"_s},
        {u"frmchoisir"_s, u"btntitre"_s},
        {u"frmchoisir"_s, u"Command4"_s},
        {u"frmchoisir"_s, u"Command5"_s},
        {u"frmchoisir"_s, u"Image1"_s},
    };
    // reader() gives nullptr for the welcome screen and the menu, so those two fall through to the
    // table of pairs, while the readers share one set of names.
    if (model::reader(screen))
        return control == u"imgnext"_s || control == u"imgback"_s || control == u"imghome"_s || control == u"imgexit"_s;
    return shell.contains({screen, control});
}

// How often the user does what, on each kind of screen. On a reader, paging dominates, so that
// a session often gets to the far spreads and through both hand-overs before it leaves.
double weightOf(const QString& screen, const QString& control)
{
    // Meant for controls that acts() accepts: on a reader, a name that none of the tests below
    // match ends up with the last and smallest weight.
    if (screen == u"frmdepart"_s)
        return 8;
    if (screen == u"frmchoisir"_s)
        return control == u"Image1"_s ? 0.4 : control == u"Command5"_s ? 5 : 3;
    if (control == u"imgnext"_s)
        return 30;
    if (control == u"imgback"_s)
        return 16;
    if (control == u"imghome"_s)
        return 1.5;
    return 0.4; // imgexit
}

// Brings the program to rest before it is inspected or replaced. processEvents() does not by
// itself carry out deleteLater() outside an event loop, so the deferred deletions are sent by
// hand: once for what is already waiting, and again for what the processed events have scheduled.
// Without this, closed windows could still be found.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString names(const std::vector<ControlId>& ids)
{
    QStringList out;
    for (const ControlId& id : ids)
        out << id.describe();
    return out.join(u' ');
}

// One predicate for the whole process, returned by reference so that plantFault() can replace it.
// Being a local static, it is built on first use and starts as an empty function.
std::function<bool(const forms::Call&)>& plantedFault()
{
    static std::function<bool(const forms::Call&)> failWhen;
    return failWhen;
}

} // namespace

// restart() reads the predicate when it builds a harness, so plant it before the run or replay it
// is meant for. It stays in force for later sessions, shrinking included, until another call
// replaces it; an empty function clears it.
void plantFault(std::function<bool(const forms::Call&)> failWhen)
{
    plantedFault() = std::move(failWhen);
}

QString Event::describe() const
{
    switch (kind) {
    case Kind::ClickControl:
        return u"click at the centre of %1"_s.arg(control.describe());
    case Kind::ClickPoint:
        return u"click at (%1, %2)"_s.arg(x).arg(y);
    case Kind::Key:
        return u"key %1"_s.arg(keyName(key));
    case Kind::CloseBox:
        return u"close box"_s;
    // A resize keeps its width and height in x and y, the same fields that hold the position of a
    // point click.
    case Kind::Resize:
        return u"resize to %1 x %2"_s.arg(x).arg(y);
    case Kind::Maximise:
        return u"maximise"_s;
    case Kind::Restore:
        return u"restore"_s;
    }
    return {};
}

// A SplitMix64 step: the state advances by a fixed odd constant and the result is a scrambled copy
// of it. Unsigned overflow wraps by definition, so a seed gives the same sequence on every
// platform, which replaying a run from its seed relies on.
std::uint64_t Random::next()
{
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// Gives 0 to n - 1. n must be positive: zero would divide by zero, and a negative n would turn
// into a huge unsigned divisor.
int Random::below(int n)
{
    return int(next() % std::uint64_t(n));
}

// Keeps the top 53 bits, as many as a double holds exactly, and scales them by 2 to the power of
// -53. The result is at least 0 and always below 1.
double Random::unit()
{
    return double(next() >> 11) * (1.0 / 9007199254740992.0);
}

// Needs a program with a screen on show, as it looks up that screen's table; callers pass a fresh
// model once the old one has ended. The random numbers are drawn in a fixed order: two for the
// point, two more for a size if the window can be resized, and one for the choice. Changing that
// order, the weights or the order of the choices changes what a given seed plays.
Event nextEvent(const model::Program& program, Random& random)
{
    const QString screen = program.shown();
    const model::ScreenTable& table = model::screen(screen);
    const bool shell = !model::reader(screen);

    // The weights are relative and need not add up to any fixed total; the pick below is scaled by
    // their sum.
    std::vector<std::pair<double, Event>> choices;
    std::vector<ControlId> inert;
    for (const model::PlacedControl& p : model::allControls(table)) {
        const ControlId& id = p.control->id;
        if (acts(screen, id.name))
            choices.push_back({weightOf(screen, id.name), {.kind = Event::Kind::ClickControl, .control = id}});
        else
            inert.push_back(id);
    }
    // Every other control, hidden ones and array members included, shares one weight.
    for (const ControlId& id : inert)
        choices.push_back({(shell ? 10.0 : 8.0) / double(inert.size()), {.kind = Event::Kind::ClickControl, .control = id}});

    // The point is drawn whether or not it is chosen. There are 15 twips to a pixel, so a client
    // width of 9000 twips gives x from 0 to 599. The range comes from the table, not from the
    // present size of the window.
    Event point {.kind = Event::Kind::ClickPoint};
    point.x = random.below(table.clientWidth / 15);
    point.y = random.below(table.clientHeight / 15);
    choices.push_back({shell ? 4.0 : 5.0, point});

    const KeyPress keys[] {KeyPress::Tab, KeyPress::ShiftTab, KeyPress::Space, KeyPress::Return, KeyPress::Enter};
    // The five keys split one weight: 8 / 5 = 1.6 each on the menu, 4 / 5 = 0.8 each elsewhere.
    for (const KeyPress key : keys)
        choices.push_back({(screen == u"frmchoisir"_s ? 8.0 : 4.0) / 5, {.kind = Event::Kind::Key, .key = key}});

    choices.push_back({shell ? 0.3 : 0.4, {.kind = Event::Kind::CloseBox}});
    if (program.canResize()) {
        Event resize {.kind = Event::Kind::Resize};
        // Widths run from 200 to 999 pixels and heights from 150 to 749.
        resize.x = 200 + random.below(800);
        resize.y = 150 + random.below(600);
        choices.push_back({1.0, resize});
    }
    if (program.canMaximise())
        choices.push_back({0.5, {.kind = Event::Kind::Maximise}});
    if (program.canRestore())
        choices.push_back({1.0, {.kind = Event::Kind::Restore}});

    double total = 0;
    for (const auto& c : choices)
        total += c.first;
    // Walks along the weights laid end to end. With weights 8, 10 and 4 the total is 22; a pick of
    // 9 is not below 8, becomes 1, and falls in the second choice.
    double pick = random.unit() * total;
    for (const auto& c : choices) {
        if (pick < c.first)
            return c.second;
        pick -= c.first;
    }
    // Reached only if rounding in the repeated subtraction leaves the pick at or just above the
    // last weight.
    return choices.back().second;
}

RealProgram::RealProgram()
{
    restart();
}

// The harness goes first, and settle() then carries out the deletions it left pending, so that
// they do not run into a later program.
RealProgram::~RealProgram()
{
    harness_.reset();
    settle();
}

void RealProgram::restart()
{
    // The old harness is destroyed and its deletions are done before the new one is built.
    // Assigning the new one directly would build it while the old one still existed.
    harness_.reset();
    settle();
    harness_ = std::make_unique<testsupport::Harness>();
    // Set before start(), so that the predicate is already in place during start-up.
    harness_->log().failWhen = plantedFault();
    harness_->start();
    settle();
}

// Gives nullptr unless exactly one screen is loaded: none after an end, and none if a switch
// wrongly leaves two.
QWidget* RealProgram::shownWindow() const
{
    const QStringList loaded = harness_->runtime().loadedScreens();
    return loaded.size() == 1 ? harness_->runtime().window(loaded.front()) : nullptr;
}

// A negative index asks for a widget without an "index" property, any other for the array member
// with that very number. The search is recursive, so controls inside frames are found as well.
QWidget* RealProgram::find(const ControlId& control) const
{
    QWidget* window = shownWindow();
    if (!window)
        return nullptr;
    for (QWidget* w : window->findChildren<QWidget*>(control.name)) {
        const QVariant index = w->property("index");
        if (control.index < 0 ? !index.isValid() : index.isValid() && index.toInt() == control.index)
            return w;
    }
    return nullptr;
}

// Returns an empty string once the event is sent, or the reason it could not be. Whether the event
// had the right effect is left to differences().
QString RealProgram::apply(const Event& event)
{
    QWidget* window = shownWindow();
    if (!window)
        return u"the program has no one screen on show to send the event to"_s;
    // The name is taken before the event, which may close or replace the window.
    const QString screen = window->objectName();
    switch (event.kind) {
    case Event::Kind::ClickControl: {
        QWidget* target = find(event.control);
        if (!target)
            return u"%1 has no control %2"_s.arg(screen, event.control.describe());
        // The control's own centre, where it is now; whatever is on top there takes the click.
        harness_->clickAt(screen, target->mapTo(window, target->rect().center()));
        break;
    }
    case Event::Kind::ClickPoint:
        harness_->clickAt(screen, {event.x, event.y});
        break;
    case Event::Kind::Key: {
        // Keys go to the widget that holds the window's focus, or to the window itself when no
        // child does.
        QWidget* focus = window->focusWidget() ? window->focusWidget() : window;
        switch (event.key) {
        case KeyPress::Tab:
            QTest::keyClick(focus, Qt::Key_Tab);
            break;
        case KeyPress::ShiftTab:
            QTest::keyClick(focus, Qt::Key_Backtab, Qt::ShiftModifier);
            break;
        case KeyPress::Space:
            QTest::keyClick(focus, Qt::Key_Space);
            break;
        case KeyPress::Return:
            QTest::keyClick(focus, Qt::Key_Return);
            break;
        case KeyPress::Enter:
            // The keypad's key differs from Return in both its code and its modifier, so the two
            // are played as separate events.
            QTest::keyClick(focus, Qt::Key_Enter, Qt::KeypadModifier);
            break;
        }
        break;
    }
    case Event::Kind::CloseBox:
        window->close();
        break;
    case Event::Kind::Resize:
        window->resize(event.x, event.y);
        break;
    case Event::Kind::Maximise:
        window->showMaximized();
        break;
    case Event::Kind::Restore:
        window->showNormal();
        break;
    }
    // Lets a switch of screen or an end run its course before the caller compares.
    settle();
    return {};
}

// Returns one entry per difference, or an empty string when both sides agree. The state of the
// whole program comes first, then the controls, the page key and the focus of the shown screen.
QString RealProgram::differences(const model::Program& model) const
{
    QStringList out;
    const std::optional<int> status = harness_->exitStatus();
    // Both are optionals, so a program still running differs from one that ended, whatever the
    // status.
    if (status != model.status()) {
        const auto text = [](std::optional<int> s) { return s ? u"ended with status %1"_s.arg(*s) : u"running"_s; };
        out << u"program %1, model %2"_s.arg(text(status), text(model.status()));
    }
    // The model knows no errors, so any report counts as a difference.
    if (!harness_->errorReports().isEmpty())
        out << u"error reported: %1"_s.arg(harness_->errorReports().join(u"; "_s));
    const QStringList loaded = harness_->runtime().loadedScreens();
    if (loaded != model.loaded())
        out << u"loaded screens: program [%1], model [%2]"_s.arg(loaded.join(u' '), model.loaded().join(u' '));
    // The checks below need a window that both sides agree on. They are skipped if the end state,
    // the errors or the loaded screens already differ, or if the model shows nothing.
    if (!out.isEmpty() || model.shown().isEmpty())
        return out.join(u"\n"_s);

    QWidget* window = shownWindow();
    if (!window->isVisible())
        out << u"%1 is loaded but not on show"_s.arg(model.shown());

    const model::ScreenTable& table = model::screen(model.shown());
    std::vector<ControlId> visible;
    std::set<ControlId> known;
    for (const model::PlacedControl& p : model::allControls(table)) {
        known.insert(p.control->id);
        QWidget* w = find(p.control->id);
        if (!w) {
            out << u"the program's %1 has no control %2"_s.arg(model.shown(), p.control->id.describe());
            continue;
        }
        // isHidden() tells whether the control itself was hidden. isVisible() would also be false
        // for a control whose frame or window is not showing.
        if (!w->isHidden())
            visible.push_back(p.control->id);
        // Its place on the client area, whatever was done to the window: within a pixel of the
        // table's twips, where a place falls between two pixels.
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        // For example, 1000 twips are 66.67 pixels: 66 and 67 pass, 68 does not.
        const auto near = [](int px, double twips) { return std::abs(px - twips / 15.0) <= 1.0; };
        // The far edges are compared rather than the sizes, so rounding may shift either edge by a
        // pixel. They are computed as left plus width because QRect::right() is one less than
        // that.
        if (!near(r.left(), p.left) || !near(r.top(), p.top) || !near(r.left() + r.width(), p.left + p.control->width)
            || !near(r.top() + r.height(), p.top + p.control->height))
            out << u"%1 is at %2,%3 %4x%5 pixels, the table puts it at %6,%7 %8x%9 twips"_s.arg(p.control->id.describe())
                       .arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height())
                       .arg(p.left).arg(p.top).arg(p.control->width).arg(p.control->height);
    }
    // The opposite check: named widgets that the table lacks. Unnamed widgets and those with Qt's
    // own "qt_" prefix are not controls of the book.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || w->objectName().startsWith(u"qt_"_s))
            continue;
        const QVariant index = w->property("index");
        const ControlId id {w->objectName(), index.isValid() ? index.toInt() : -1};
        if (!known.contains(id))
            out << u"the program's %1 has a control %2 that its table does not"_s.arg(model.shown(), id.describe());
    }
    // The model gives its list sorted; without the same order here, equal sets would compare as
    // different.
    std::sort(visible.begin(), visible.end());
    if (visible != model.visibleControls())
        out << u"visible controls:\n    program %1\n    model   %2"_s.arg(names(visible), names(model.visibleControls()));

    if (model::reader(model.shown())) {
        // On a reader, the text of Label1 is the current key. A missing label gets a text of its
        // own, so that it shows up as a difference.
        const auto* label = qobject_cast<QLabel*>(find({u"Label1"_s}));
        const QString key = label ? label->text() : u"(no label)"_s;
        if (key != model.key())
            out << u"page key: program \"%1\", model \"%2\""_s.arg(key, model.key());
    }

    // The window's own focusWidget() remembers its focused child even while the window is not
    // active, so the result does not depend on the desktop. Focus on the window itself counts as
    // none.
    QWidget* focus = window->focusWidget();
    const QString focused = focus && focus != window ? focus->objectName() : QString();
    if (focused != model.focus())
        out << u"focus: program \"%1\", model \"%2\""_s.arg(focused, model.focus());
    return out.join(u"\n"_s);
}

namespace {

// One model and one program side by side.
class Pair {
public:
    // Plays one event; returns the differences after it, or empty.
    QString play(const Event& event)
    {
        // The restart waits for the next event, so that the state right after the end, status
        // included, has been compared first. A difference at the new start-up is reported under
        // the event that was about to be played, and that event is not sent.
        if (model_.ended()) {
            model_ = model::Program();
            real_.restart();
            ++sessions_;
            if (QString d = real_.differences(model_); !d.isEmpty())
                return u"at start-up: "_s + d;
        }
        // Whether the event applies is asked before the model acts, because acting changes the
        // answer: a click may switch screens, and a maximised window can no longer be maximised.
        bool applies = true;
        switch (event.kind) {
        case Event::Kind::ClickControl:
            applies = model_.hasControl(event.control);
            if (applies)
                model_.clickControl(event.control);
            break;
        case Event::Kind::ClickPoint:
            model_.clickAt(event.x, event.y);
            break;
        case Event::Kind::Key:
            model_.press(event.key);
            break;
        case Event::Kind::CloseBox:
            model_.closeBox();
            break;
        case Event::Kind::Resize:
            applies = model_.canResize();
            model_.resize(event.x, event.y);
            break;
        case Event::Kind::Maximise:
            applies = model_.canMaximise();
            model_.maximise();
            break;
        case Event::Kind::Restore:
            applies = model_.canRestore();
            model_.restore();
            break;
        }
        // An event left over from another screen by shrinking does not apply here: neither side
        // gets it.
        if (!applies)
            return {};
        if (QString failure = real_.apply(event); !failure.isEmpty())
            return failure;
        return real_.differences(model_);
    }

    QString startUp() const
    {
        const QString d = real_.differences(model_);
        return d.isEmpty() ? d : u"at start-up: "_s + d;
    }

    const model::Program& model() const { return model_; }
    std::size_t sessions() const { return sessions_; }

    // Counters of the sessions that ended, plus the running one.
    model::Program::Reached reached() const
    {
        // A session that has just ended is still held by the model and not yet in done_, so it is
        // counted once.
        model::Program::Reached all = done_;
        add(all, model_.reached());
        return all;
    }

    // Call this once before each play(), which discards the ended model and its counters. Leaving
    // it out would lose that session's counts; calling it twice in a row would count them twice.
    void beforeRestart()
    {
        if (model_.ended())
            add(done_, model_.reached());
    }

private:
    static void add(model::Program::Reached& to, const model::Program::Reached& from)
    {
        for (const auto& [k, v] : from.screensShown)
            to.screensShown[k] += v;
        for (const auto& [k, v] : from.keysHeld)
            to.keysHeld[k] += v;
        for (const auto& [k, v] : from.switches)
            to.switches[k] += v;
        to.ends += from.ends;
        to.closes += from.closes;
    }

    model::Program model_;
    RealProgram real_;
    // The first session starts with the construction of the pair; play() adds one for each
    // restart.
    std::size_t sessions_ = 1;
    model::Program::Reached done_;
};

} // namespace

// Plays the events from a fresh start-up and stops at the first difference. Index 0 stands for
// start-up as well as for the first event; the text tells them apart. The stats are optional and
// are filled only if the whole sequence plays without a difference.
std::optional<Divergence> replay(const std::vector<Event>& events, RunStats* stats)
{
    Pair pair;
    if (QString d = pair.startUp(); !d.isEmpty())
        return Divergence {0, d};
    for (std::size_t i = 0; i < events.size(); ++i) {
        pair.beforeRestart();
        if (QString d = pair.play(events[i]); !d.isEmpty())
            return Divergence {i, d};
    }
    if (stats) {
        stats->events = events.size();
        stats->sessions = pair.sessions();
        stats->reached = pair.reached();
    }
    return std::nullopt;
}

// Draws and plays up to count events. Each event depends on the seed and the model alone, so a
// shorter run with the same seed plays the same beginning. A difference at start-up returns with
// no events, which report() uses to recognise it.
RunResult run(std::uint64_t seed, std::size_t count)
{
    RunResult result;
    Random random(seed);
    Pair pair;
    if (QString d = pair.startUp(); !d.isEmpty()) {
        result.divergence = Divergence {0, d};
        return result;
    }
    result.events.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        pair.beforeRestart();
        // The event is drawn for the screen that the next session starts on, after an end.
        const Event event = pair.model().ended() ? nextEvent(model::Program(), random) : nextEvent(pair.model(), random);
        // Recorded before it is played, so that a failing event is the last one in the list.
        result.events.push_back(event);
        if (QString d = pair.play(event); !d.isEmpty()) {
            result.divergence = Divergence {i, d};
            break;
        }
    }
    result.stats.events = result.events.size();
    result.stats.sessions = pair.sessions();
    result.stats.reached = pair.reached();
    return result;
}

namespace {

// Where each session of the sequence begins: after every event that ends the program.
std::vector<std::size_t> sessionStarts(const std::vector<Event>& events)
{
    // Worked out on the model alone, without running the program. If the event at index 4 ends it,
    // the next session starts at 5; an end at the very last event adds no start.
    std::vector<std::size_t> starts {0};
    model::Program program;
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (program.ended()) {
            program = model::Program();
            starts.push_back(i);
        }
        const Event& e = events[i];
        switch (e.kind) {
        case Event::Kind::ClickControl:
            program.clickControl(e.control);
            break;
        case Event::Kind::ClickPoint:
            program.clickAt(e.x, e.y);
            break;
        case Event::Kind::Key:
            program.press(e.key);
            break;
        case Event::Kind::CloseBox:
            program.closeBox();
            break;
        case Event::Kind::Resize:
            program.resize(e.x, e.y);
            break;
        case Event::Kind::Maximise:
            program.maximise();
            break;
        case Event::Kind::Restore:
            program.restore();
            break;
        }
    }
    return starts;
}

} // namespace

// Looks for a shorter sequence that still fails, with at most maxTries replays. What it returns is
// the given failure or one seen in a replay, and with no tries left it is simply the best so far.
Shrunk shrink(std::vector<Event> events, Divergence divergence, int maxTries)
{
    Shrunk best {events, divergence, 0};
    // Events after the failing one played no part and are cut off. After a failure at start-up the
    // list is empty and stays so, and nothing is replayed.
    best.events.resize(std::min(best.events.size(), divergence.event + 1));
    // Replays a candidate and, if it fails, makes it the new best, cut after the event where it
    // now differs. Any difference counts, not just the first one found, so the text may change
    // while shrinking.
    const auto fails = [&](const std::vector<Event>& candidate) {
        if (best.tries >= maxTries)
            return false;
        ++best.tries;
        if (auto d = replay(candidate)) {
            best.events = candidate;
            best.events.resize(d->event + 1);
            best.divergence = *d;
            return true;
        }
        return false;
    };

    // The failing session alone, first: sessions share nothing, so it usually fails by itself.
    if (const std::size_t last = sessionStarts(best.events).back(); last > 0)
        fails(std::vector<Event>(best.events.begin() + std::ptrdiff_t(last), best.events.end()));

    // Delta debugging: drop chunks, then the complements of chunks, ever smaller.
    std::size_t n = 2;
    while (best.events.size() >= 2 && best.tries < maxTries) {
        // A copy, because a successful try replaces best.events while the iterators below still
        // point into this list.
        const std::vector<Event> current = best.events;
        // Rounded up: 10 events with n = 4 give chunks of 3, 3, 3 and 1. With two or more events a
        // chunk is shorter than the list, so a complement is never empty.
        const std::size_t chunk = (current.size() + n - 1) / n;
        bool reduced = false;
        for (std::size_t start = 0; start < current.size() && !reduced; start += chunk) {
            const auto from = current.begin() + std::ptrdiff_t(start);
            const auto to = current.begin() + std::ptrdiff_t(std::min(current.size(), start + chunk));
            std::vector<Event> complement(current.begin(), from);
            complement.insert(complement.end(), to, current.end());
            // With two chunks each is the other's complement, so trying both would replay the same
            // sequences twice.
            if (n > 2 && fails(std::vector<Event>(from, to))) {
                // A single chunk fails by itself, so the search starts over on it with halves.
                n = 2;
                reduced = true;
            } else if (fails(complement)) {
                // One of n chunks is gone; n - 1 keeps the remaining chunks at about the same
                // size.
                n = std::max<std::size_t>(n - 1, 2);
                reduced = true;
            }
        }
        if (!reduced) {
            // The chunks are already single events and dropping any one of them did not help, so
            // the search ends. Otherwise the chunks are halved, down to one event.
            if (n >= current.size())
                break;
            n = std::min(current.size(), n * 2);
        }
    }
    return best;
}

// Needs a result with a divergence, which is read without a check. Events are numbered from 1
// here, from 0 in the code.
QString report(std::uint64_t seed, const RunResult& result, const Shrunk& shrunk)
{
    QStringList lines;
    if (result.events.empty())
        lines << u"The program differs from the model at start-up (seed %1)."_s.arg(seed);
    else
        lines << u"The program differs from the model: seed %1, after event %2 (%3)."_s.arg(seed).arg(result.divergence->event + 1).arg(result.events[result.divergence->event].describe());
    lines << u"  "_s + result.divergence->what;
    lines << u"Shortest failing sequence found (%1 events, %2 replays), from start-up:"_s.arg(shrunk.events.size()).arg(shrunk.tries);
    const std::vector<std::size_t> starts = sessionStarts(shrunk.events);
    for (std::size_t i = 0; i < shrunk.events.size(); ++i) {
        // The list of starts includes 0, where no restart needs to be announced.
        if (i > 0 && std::find(starts.begin(), starts.end(), i) != starts.end())
            lines << u"     -- the program has ended; it starts afresh --"_s;
        lines << u"  %1. %2"_s.arg(i + 1, 3).arg(shrunk.events[i].describe());
    }
    lines << u"  then: "_s + shrunk.divergence.what;
    // The count stops at the failing event: the same seed draws the same events up to there, so
    // the rest of the run is not needed.
    lines << u"Replay the run: OLVENITIQUE_MODEL_SEED=%1 OLVENITIQUE_MODEL_EVENTS=%2 tests/model/model_test --gtest_filter=ModelRun.FromEnvironment"_s.arg(seed).arg(result.divergence->event + 1);
    return lines.join(u'\n');
}

} // namespace modeltest
