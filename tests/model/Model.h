#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

// A reference model of the whole program, as the user sees it: which screen is loaded and shown,
// what each control shows, where the focus is, and whether the program has ended. It is built
// from the book's screen tables (places in twips, stacking order, tab order), the key tables and
// the results of one paging click, and shares no code or table with the program.
namespace model {

enum class Kind { Button, Label, Image, Frame, Shape };

struct ControlId {
    QString name;
    int index = -1; // a member of a control array

    QString describe() const;
    friend bool operator==(const ControlId&, const ControlId&) = default;
    friend bool operator<(const ControlId& a, const ControlId& b)
    {
        return a.name != b.name ? a.name < b.name : a.index < b.index;
    }
};

struct Control {
    ControlId id;
    Kind kind;
    int left, top, width, height; // twips, from the container's top left corner
    bool visible = true;          // in the layout
    int tabIndex = -1;            // push buttons, labels and frames
    std::vector<Control> children; // a frame's, top of their stacking order first
};

struct ScreenTable {
    QString name;
    int clientWidth, clientHeight; // twips
    bool sizable;
    std::vector<Control> controls; // top of the stacking order first
};

// What one paging click does from one key: move to another key, or switch to another screen.
struct Step {
    QString key;    // the new key, or empty
    QString screen; // the screen switched to, or empty
};

struct ReaderTable {
    QString firstKey;
    QStringList pageControls;                  // whose Visible the key decides
    std::map<QString, QStringList> shownUnder; // key -> its visible page controls
    std::map<QString, Step> next;              // key -> what imgnext does; absent: nothing
    std::map<QString, Step> back;
};

const std::vector<ScreenTable>& screens();
const ScreenTable& screen(const QString& name);
const ReaderTable* reader(const QString& screen); // nullptr for the welcome screen and the menu

// Every control of a screen, frames' children included, with its place on the client area.
struct PlacedControl {
    const Control* control;
    int left, top; // twips, from the client area's top left corner
};
std::vector<PlacedControl> allControls(const ScreenTable& screen);

enum class KeyPress { Tab, ShiftTab, Space, Return, Enter };

class Program {
public:
    Program(); // started: the welcome screen on show

    // The user's actions. A point is in pixels from the client area's top left corner.
    void clickControl(const ControlId& control); // at the centre of the control's place
    void clickAt(int x, int y);
    void press(KeyPress key);
    void closeBox();
    void resize(int width, int height); // pixels, client area
    void maximise();
    void restore();
    // Which of those the user can do now: the welcome screen's frame is fixed and has no
    // maximise button; a maximised window is restored before it is resized.
    bool canResize() const;
    bool canMaximise() const;
    bool canRestore() const;

    bool ended() const { return status_.has_value(); }
    std::optional<int> status() const { return status_; }
    QStringList loaded() const;
    QString shown() const { return shown_; }
    QString key() const { return key_; }              // empty but on a reader
    QString focus() const { return focus_; }          // the focused push button, or empty
    std::vector<ControlId> visibleControls() const;   // of the shown screen, sorted
    QStringList visiblePageControls() const;          // of the shown reader, sorted
    bool hasControl(const ControlId& control) const;  // on the shown screen
    bool isSizable() const;

    // Counters for the coverage of a run.
    struct Reached {
        std::map<QString, int> screensShown;
        std::map<QString, int> keysHeld; // "screen key"
        std::map<QString, int> switches; // "from>to"
        int ends = 0, closes = 0;
    };
    const Reached& reached() const { return reached_; }

private:
    void show(const QString& screen);
    void clickAtTwips(double x, double y);
    const Control* hitTest(const std::vector<Control>& controls, double x, double y) const;
    void act(const Control& control);
    void page(const std::map<QString, Step>& steps);
    void setKey(const QString& key);
    void end(int status);
    QStringList tabOrder() const;

    QString shown_;   // empty when no screen is loaded
    QString key_;
    QString focus_;
    std::map<ControlId, bool> visible_;
    std::pair<int, int> clientSize_; // pixels, while not maximised
    bool maximised_ = false;
    std::optional<int> status_;
    Reached reached_;
};

} // namespace model
