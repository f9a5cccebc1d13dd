/*
 * Plays the program without any widgets, from constant tables of seven screens and five readers
 * and a Program that holds the state of one run. A click is turned into twips, hit-tested against
 * the table of the screen on show and passed to act, which switches screen, moves the reader's key
 * or ends the run; a key press reaches act through the focused button. At most one screen is
 * loaded, and show rebuilds visibility, key, focus and size from the tables, so nothing carries
 * over from the screen before. Once the run has ended, further input changes nothing.
 */
#include "Model.h"

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace model {

namespace {

// The tables are in twips, while window sizes and clickAt use pixels. Each client size in the
// tables is a multiple of 15, so the integer division in show loses nothing: 6615 by 2865 twips
// gives 441 by 191 pixels.
constexpr int twipsPerPixel = 15;

// Only the name of the id is given, so the index keeps its default. Lookups such as
// visible_.at({page}) build the id in the same way and therefore find the control.
Control button(const char* name, int l, int t, int w, int h, int tab)
{
    return {{QString::fromUtf8(name)}, Kind::Button, l, t, w, h, true, tab, {}};
}
Control label(const char* name, int l, int t, int w, int h, int tab, bool visible = true)
{
    return {{QString::fromUtf8(name)}, Kind::Label, l, t, w, h, visible, tab, {}};
}
Control image(const char* name, int l, int t, int w, int h, bool visible = true)
{
    return {{QString::fromUtf8(name)}, Kind::Image, l, t, w, h, visible, -1, {}};
}
// The tiles share one name and differ only in their index, which is why ids and not names are the
// keys of visible_.
Control tile(int index, int l, int t)
{
    return {{u"Image1"_s, index}, Kind::Image, l, t, 1920, 1920, true, -1, {}};
}
Control shape(const char* name, int l, int t, int w, int h)
{
    return {{QString::fromUtf8(name)}, Kind::Shape, l, t, w, h, true, -1, {}};
}
// The children's positions count from the frame's corner; place and hitTest do the conversion.
Control frame(const char* name, int l, int t, int w, int h, int tab, std::vector<Control> children)
{
    return {{QString::fromUtf8(name)}, Kind::Frame, l, t, w, h, true, tab, std::move(children)};
}

// The two page boxes of the spread readers.
Control left(const char* name) { return image(name, 120, 120, 5640, 7500); }
// The left box ends at 5760, which leaves 240 twips between the two, and this one ends at 11640,
// inside both spread readers' client areas.
Control right(const char* name) { return image(name, 6000, 120, 5640, 7500); }

// The order of the controls is their stacking order, topmost first, because hitTest takes the
// first match within a group. Moving a line can therefore change which control gets a click.
std::vector<ScreenTable> makeScreens()
{
    std::vector<ScreenTable> s;
    // The tiles stand last so that the logo, the picture and the labels lie above them. Some reach
    // outside the client area: tile 3 runs from 5760 to 7680 in a window 6615 wide.
    s.push_back({u"frmdepart"_s, 6615, 2865, false, {
        button("Command1", 5160, 2280, 1215, 375, 2),
        image("imglogo", 0, 0, 465, 705),
        image("Image2", 1200, 0, 4095, 735),
        label("Label3", 120, 1920, 3015, 735, 3),
        label("Label2", 4080, 1080, 1815, 1575, 1),
        label("Label1", 600, 600, 4215, 1335, 0),
        tile(7, 5640, 1920), tile(6, 3720, 1920), tile(5, 1800, 1920), tile(4, -120, 1920),
        tile(3, 5760, 0), tile(2, 3840, 0), tile(1, 1920, 0), tile(0, 0, 0),
    }});
    // In window terms Command5 lies at 240, 1440: its own 120, 1320 plus the frame's 120, 120.
    s.push_back({u"frmchoisir"_s, 7230, 6330, true, {
        frame("Frame2", 3720, 120, 3375, 5535, 1, {
            button("Command2", 120, 840, 1095, 375, 4),
            button("Command1", 120, 360, 1095, 375, 2),
            label("Label2", 1320, 840, 1455, 495, 5),
            label("Label1", 1320, 360, 1695, 495, 3),
        }),
        frame("Frame1", 120, 120, 3495, 5535, 0, {
            button("btnch1", 120, 1800, 1095, 375, 12),
            button("Command5", 120, 1320, 1095, 375, 10),
            button("Command4", 120, 840, 1095, 375, 8),
            button("btntitre", 120, 360, 1095, 375, 6),
            label("Label6", 1320, 1800, 2055, 375, 13),
            label("Label5", 1320, 1320, 1935, 375, 11),
            label("Label4", 1320, 840, 2055, 375, 9),
            label("Label3", 1320, 360, 2055, 375, 7),
        }),
        image("Image1", 6360, 5760, 750, 540),
    }});
    s.push_back({u"frmtitre"_s, 9240, 8595, true, {
        label("Label1", 7560, 2760, 255, 255, 0, false),
        image("imgback", 6840, 1200, 1095, 495),
        image("imgnext", 8040, 1200, 1095, 495),
        image("imgexit", 8040, 1800, 735, 495),
        image("imghome", 7200, 1800, 735, 495),
        image("imggrameg1", 120, 0, 6585, 8580),
        image("imgprestotal2", 120, 0, 6600, 8460),
        image("imglettre4", 120, 120, 6600, 8460),
        image("imglettre3", 120, 120, 6600, 8460),
        image("imglettre5", 120, 120, 6600, 8460),
    }});
    // The flag of N has no lasting effect, since show calls setKey right after reading the table
    // and that rewrites all eight pages. Shape1 is not among this reader's page controls, so it
    // stays visible under every key.
    s.push_back({u"frmpreface"_s, 9225, 8595, true, {
        image("H", 120, 0, 6585, 8580),
        image("G", 120, 0, 6585, 8580),
        image("M", 120, 0, 6585, 8580),
        image("L", 120, 0, 6585, 8580),
        image("K", 120, 0, 6585, 8580),
        image("J", 120, 0, 6585, 8580),
        image("I", 120, 0, 6585, 8580),
        label("Label1", 9840, 7320, 255, 255, 0, false),
        image("imgback", 6840, 1200, 1095, 495),
        image("imgnext", 8040, 1200, 1095, 495),
        image("imgexit", 7200, 1800, 735, 495),
        image("imghome", 8040, 1800, 765, 495),
        image("N", 120, 0, 6585, 8580, false),
        shape("Shape1", 120, 0, 6585, 8580),
    }});
    // The two shapes have the same boxes as the left and right pages. They fill the empty side of
    // the first spread, Shape1 beside O, and of the last, Z beside Shape2.
    s.push_back({u"frmintro"_s, 11775, 8415, true, {
        left("Z"), right("Y"), left("X"), right("W"), left("V"),
        right("S"), left("R"), right("Q"), left("P"), right("O"),
        label("Label1", 9840, 8040, 255, 255, 0, false),
        image("imgback", 3720, 7800, 1095, 495),
        image("imgnext", 6960, 7800, 1095, 495),
        image("imgexit", 6000, 7800, 735, 495),
        image("imghome", 5040, 7800, 735, 495),
        shape("Shape1", 120, 120, 5640, 7500),
        shape("Shape2", 6000, 120, 5640, 7500),
        right("U"), left("T"),
    }});
    s.push_back({u"frmintro2"_s, 11790, 8445, true, {
        label("Label1", 8400, 7800, 615, 495, 0, false),
        right("ZK"), left("ZJ"), right("ZI"), left("ZH"), right("ZG"),
        left("ZF"), right("ZE"), left("ZD"), right("ZC"), left("ZB"),
        shape("Shape1", 120, 120, 5640, 7500),
        right("ZA"),
        image("imgback", 3840, 7800, 975, 495),
        image("imgnext", 6960, 7800, 1095, 495),
        image("imgexit", 6000, 7800, 735, 495),
        image("imghome", 5040, 7800, 735, 495),
    }});
    ScreenTable single {u"frmintro3"_s, 9225, 8595, true, {image("ZL", 0, 0, 6585, 8580)}};
    for (const char* page : {"ZK", "ZJ", "ZI", "ZH", "ZG", "ZF", "ZE", "ZD", "ZC", "ZB", "ZA"})
        single.controls.push_back(image(page, 20, 0, 6585, 8580));
    // The elements of an initializer list are const, so each is copied into c, and that copy can
    // be moved into the table.
    for (Control c : {label("Label1", 9000, 7800, 240, 420, 0, false),
                      image("imgback", 6840, 1200, 1095, 495),
                      image("imgnext", 8040, 1200, 1095, 495),
                      image("imgexit", 7200, 1800, 735, 495),
                      image("imghome", 8040, 1800, 735, 495)})
        single.controls.push_back(std::move(c));
    s.push_back(std::move(single));
    return s;
}

// A reader whose keys follow one another: `keys[i]` shows `shown[i]`; next moves one key on and
// back one key back, except where a step is given.
ReaderTable chainOf(QStringList keys, std::vector<QStringList> shown, QStringList pageControls)
{
    // Needs at least one key and a shown entry for each key. The first key gets no step back and
    // the last no step on, which page takes as a click without effect: five keys give four steps
    // each way. The empty second field of a step means that the screen stays.
    ReaderTable r;
    r.firstKey = keys.front();
    r.pageControls = std::move(pageControls);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        r.shownUnder[keys[i]] = shown[std::size_t(i)];
        if (i + 1 < keys.size())
            r.next[keys[i]] = {keys[i + 1], {}};
        if (i > 0)
            r.back[keys[i]] = {keys[i - 1], {}};
    }
    return r;
}

std::map<QString, ReaderTable> makeReaders()
{
    std::map<QString, ReaderTable> r;
    r[u"frmtitre"_s] = chainOf({u"A1"_s, u"A2"_s, u"A3"_s, u"A4"_s, u"A5"_s},
                               {{u"imggrameg1"_s}, {u"imgprestotal2"_s}, {u"imglettre3"_s}, {u"imglettre4"_s}, {u"imglettre5"_s}},
                               {u"imggrameg1"_s, u"imgprestotal2"_s, u"imglettre3"_s, u"imglettre4"_s, u"imglettre5"_s});

    // Each key here has the name of the one page it shows, so the same list serves as keys and as
    // page controls.
    const QStringList preface {u"G"_s, u"H"_s, u"I"_s, u"J"_s, u"K"_s, u"L"_s, u"M"_s, u"N"_s};
    std::vector<QStringList> prefacePages;
    for (const QString& page : preface)
        prefacePages.push_back({page});
    r[u"frmpreface"_s] = chainOf(preface, prefacePages, preface);

    ReaderTable first = chainOf({u"A1"_s, u"A2"_s, u"A3"_s, u"A4"_s, u"A5"_s, u"A6"_s, u"A7"_s},
                                {{u"Shape1"_s, u"O"_s}, {u"P"_s, u"Q"_s}, {u"R"_s, u"S"_s}, {u"T"_s, u"U"_s},
                                 {u"V"_s, u"W"_s}, {u"X"_s, u"Y"_s}, {u"Z"_s, u"Shape2"_s}},
                                {u"Shape1"_s, u"O"_s, u"P"_s, u"Q"_s, u"R"_s, u"S"_s, u"T"_s, u"U"_s,
                                 u"V"_s, u"W"_s, u"X"_s, u"Y"_s, u"Z"_s, u"Shape2"_s});
    // Fills the step that chainOf leaves out at the last key. The screen is set and the key empty,
    // so page switches screen instead of setting a key.
    first.next[u"A7"_s] = {{}, u"frmintro2"_s};
    r[u"frmintro"_s] = first;

    ReaderTable second = chainOf({u"A1"_s, u"A2"_s, u"A3"_s, u"A4"_s, u"A5"_s, u"A6"_s},
                                 {{u"Shape1"_s, u"ZA"_s}, {u"ZB"_s, u"ZC"_s}, {u"ZD"_s, u"ZE"_s},
                                  {u"ZF"_s, u"ZG"_s}, {u"ZH"_s, u"ZI"_s}, {u"ZJ"_s, u"ZK"_s}},
                                 {u"Shape1"_s, u"ZA"_s, u"ZB"_s, u"ZC"_s, u"ZD"_s, u"ZE"_s,
                                  u"ZF"_s, u"ZG"_s, u"ZH"_s, u"ZI"_s, u"ZJ"_s, u"ZK"_s});
    second.back[u"A1"_s] = {{}, u"frmintro3"_s};
    r[u"frmintro2"_s] = second;

    // With one key and no steps, both paging pictures do nothing, and ZL is the only one of the
    // twelve pages ever shown.
    ReaderTable single;
    single.firstKey = u"AL"_s;
    single.pageControls = {u"ZA"_s, u"ZB"_s, u"ZC"_s, u"ZD"_s, u"ZE"_s, u"ZF"_s,
                           u"ZG"_s, u"ZH"_s, u"ZI"_s, u"ZJ"_s, u"ZK"_s, u"ZL"_s};
    single.shownUnder[u"AL"_s] = {u"ZL"_s};
    r[u"frmintro3"_s] = single;
    return r;
}

// Built on first use and kept until the program ends, so the pointers that reader gives out and
// the steps passed to page stay valid across screen switches.
const std::map<QString, ReaderTable>& readers()
{
    static const std::map<QString, ReaderTable> r = makeReaders();
    return r;
}

// Adds up the corners of the enclosing frames, so the results are in window coordinates, a parent
// before its children. The entries point into the table given and must not outlive it.
void place(const std::vector<Control>& controls, int left, int top, std::vector<PlacedControl>& out)
{
    for (const Control& c : controls) {
        out.push_back({&c, left + c.left, top + c.top});
        place(c.children, left + c.left, top + c.top, out);
    }
}

// The right and bottom edges are left out, so neighbours never both claim a point: x = 1920
// belongs to tile 1 and not to tile 0.
bool contains(const Control& c, double x, double y)
{
    return x >= c.left && x < c.left + c.width && y >= c.top && y < c.top + c.height;
}

} // namespace

QString ControlId::describe() const
{
    return index < 0 ? name : u"%1(%2)"_s.arg(name).arg(index);
}

const std::vector<ScreenTable>& screens()
{
    static const std::vector<ScreenTable> s = makeScreens();
    return s;
}

const ScreenTable& screen(const QString& name)
{
    for (const ScreenTable& s : screens()) {
        if (s.name == name)
            return s;
    }
    throw std::logic_error("no screen table for " + name.toStdString());
}

// Null for a screen that does not page, and also for the empty name after the close box, on which
// visiblePageControls relies.
const ReaderTable* reader(const QString& screen)
{
    const auto it = readers().find(screen);
    return it == readers().end() ? nullptr : &it->second;
}

std::vector<PlacedControl> allControls(const ScreenTable& screen)
{
    std::vector<PlacedControl> out;
    place(screen.controls, 0, 0, out);
    return out;
}

Program::Program()
{
    show(u"frmdepart"_s);
}

QStringList Program::loaded() const
{
    return shown_.isEmpty() ? QStringList() : QStringList {shown_};
}

bool Program::isSizable() const
{
    return !shown_.isEmpty() && screen(shown_).sizable;
}

// True for hidden controls as well, since visible_ has an entry for each control of the loaded
// screen.
bool Program::hasControl(const ControlId& control) const
{
    return !shown_.isEmpty() && visible_.contains(control);
}

std::vector<ControlId> Program::visibleControls() const
{
    std::vector<ControlId> out;
    for (const auto& [id, visible] : visible_) {
        if (visible)
            out.push_back(id);
    }
    return out;
}

QStringList Program::visiblePageControls() const
{
    QStringList out;
    if (const ReaderTable* r = reader(shown_)) {
        for (const QString& page : r->pageControls) {
            if (visible_.at({page}))
                out << page;
        }
    }
    out.sort();
    return out;
}

// Loads the screen afresh from its table, runs its Load and shows it at its table's size.
void Program::show(const QString& name)
{
    // Looked up first, so that an unknown name throws before the state of the current screen is
    // touched.
    const ScreenTable& s = screen(name);
    shown_ = name;
    visible_.clear();
    for (const PlacedControl& p : allControls(s))
        visible_[p.control->id] = p.control->visible;
    key_.clear();
    // Must follow the filling of visible_, whose page entries it overwrites, and the setting of
    // shown_, from which setKey finds its reader.
    if (const ReaderTable* r = reader(name))
        setKey(r->firstKey);
    const QStringList order = tabOrder();
    // The readers have no push button, so their focus is empty and press does nothing there.
    focus_ = order.isEmpty() ? QString() : order.front();
    clientSize_ = std::pair(s.clientWidth / twipsPerPixel, s.clientHeight / twipsPerPixel);
    maximised_ = false;
    ++reached_.screensShown[name];
}

// Writes every page control, not just the new ones: going from A1 to A2 in frmintro hides Shape1
// and O and shows P and Q. The shown screen must have a reader, and the key must be in its table,
// or at() throws.
void Program::setKey(const QString& key)
{
    const ReaderTable& r = *reader(shown_);
    key_ = key;
    const QStringList& shown = r.shownUnder.at(key);
    for (const QString& page : r.pageControls)
        visible_[{page}] = shown.contains(page);
    ++reached_.keysHeld[shown_ + u' ' + key];
}

// Sorts by tab index over the whole screen, across frames. For frmchoisir that gives Command1,
// Command2, btntitre, Command4, Command5, btnch1, though the table lists them otherwise.
QStringList Program::tabOrder() const
{
    std::vector<std::pair<int, QString>> buttons;
    for (const PlacedControl& p : allControls(screen(shown_))) {
        if (p.control->kind == Kind::Button)
            buttons.emplace_back(p.control->tabIndex, p.control->id.name);
    }
    std::sort(buttons.begin(), buttons.end());
    QStringList order;
    for (const auto& b : buttons)
        order << b.second;
    return order;
}

// Sets the status alone. After an exit picture loaded() still names the screen; closeBox does its
// own clearing.
void Program::end(int status)
{
    status_ = status;
}

// Clicks the middle of the control through the usual hit test, so what lies on top gets the click.
// The middle of tile 0, at 960, 960, falls on Label1, and that of tile 7, at 6600, 2880, lies
// below the window's edge at 2865 and reaches nothing.
void Program::clickControl(const ControlId& control)
{
    if (ended() || !hasControl(control))
        return;
    for (const PlacedControl& p : allControls(screen(shown_))) {
        if (p.control->id == control) {
            clickAtTwips(p.left + p.control->width / 2.0, p.top + p.control->height / 2.0);
            return;
        }
    }
}

void Program::clickAt(int x, int y)
{
    if (ended() || shown_.isEmpty())
        return;
    // The middle of the pixel.
    clickAtTwips((x + 0.5) * twipsPerPixel, (y + 0.5) * twipsPerPixel);
}

void Program::clickAtTwips(double x, double y)
{
    // Needed before the hit test, because tile 4 starts at -120 and would otherwise accept points
    // left of the window.
    if (x < 0 || y < 0)
        return;
    // The size of a maximised window is not modelled, so then no right or bottom limit applies.
    if (!maximised_ && (x >= clientSize_.first * twipsPerPixel || y >= clientSize_.second * twipsPerPixel))
        return; // outside the window: cut off
    if (const Control* hit = hitTest(screen(shown_).controls, x, y))
        act(*hit);
}

// The control that takes a click at a point of its container: push buttons and frames stand
// above labels and images, each group in its stacking order; a frame's children are clipped to
// it; hidden controls and shapes take no clicks.
const Control* Program::hitTest(const std::vector<Control>& controls, double x, double y) const
{
    for (const bool windowed : {true, false}) {
        for (const Control& c : controls) {
            const bool isWindowed = c.kind == Kind::Button || c.kind == Kind::Frame;
            if (isWindowed != windowed || c.kind == Kind::Shape || !visible_.at(c.id) || !contains(c, x, y))
                continue;
            if (c.kind == Kind::Frame) {
                // The frame's box has already passed contains, which clips the children to it. On
                // frmchoisir the point 300, 1500 becomes 180, 1380 inside Frame1 and hits
                // Command5. If no child matches, the frame itself takes the click and nothing
                // beneath it does.
                if (const Control* child = hitTest(c.children, x - c.left, y - c.top))
                    return child;
            }
            return &c;
        }
    }
    return nullptr;
}

void Program::act(const Control& control)
{
    if (control.kind == Kind::Button)
        focus_ = control.id.name;
    const QString& name = control.id.name;
    // The switch is recorded before show runs, since show replaces shown_, the screen being left.
    const auto switchTo = [this](const QString& target) {
        ++reached_.switches[shown_ + u'>' + target];
        show(target);
    };
    // The screen is tested before the name because names recur: Command1 opens frmchoisir from
    // frmdepart but does nothing on frmchoisir itself.
    if (shown_ == u"frmdepart"_s) {
        if (name == u"Command1"_s)
            switchTo(u"frmchoisir"_s);
    } else if (shown_ == u"frmchoisir"_s) {
        if (name == u"btntitre"_s)
            switchTo(u"frmtitre"_s);
        else if (name == u"Command4"_s)
            switchTo(u"frmpreface"_s);
        else if (name == u"Command5"_s)
            switchTo(u"frmintro"_s);
        else if (name == u"Image1"_s) {
            ++reached_.ends;
            end(0);
        }
    } else if (const ReaderTable* r = reader(shown_)) {
        if (name == u"imgnext"_s)
            page(r->next);
        else if (name == u"imgback"_s)
            page(r->back);
        else if (name == u"imghome"_s)
            switchTo(u"frmchoisir"_s);
        else if (name == u"imgexit"_s) {
            ++reached_.ends;
            end(0);
        }
    }
}

// A key without a step leaves everything as it was, as with imgback at A1 in frmintro. A step that
// names a screen wins over its key, and the new screen starts at its own first key.
void Program::page(const std::map<QString, Step>& steps)
{
    const auto it = steps.find(key_);
    if (it == steps.end())
        return;
    if (!it->second.screen.isEmpty()) {
        ++reached_.switches[shown_ + u'>' + it->second.screen];
        show(it->second.screen);
    } else {
        setKey(it->second.key);
    }
}

void Program::press(KeyPress key)
{
    if (ended() || shown_.isEmpty() || focus_.isEmpty())
        return;
    const QStringList order = tabOrder();
    const qsizetype at = order.indexOf(focus_);
    switch (key) {
    case KeyPress::Tab:
        // The remainder wraps the focus round. With the six buttons of frmchoisir, Tab goes from
        // position 5 to 0, and ShiftTab from 0 to (0 + 6 - 1) % 6 = 5.
        focus_ = order[(at + 1) % order.size()];
        break;
    case KeyPress::ShiftTab:
        focus_ = order[(at + order.size() - 1) % order.size()];
        break;
    case KeyPress::Space:
    case KeyPress::Return:
    case KeyPress::Enter:
        for (const PlacedControl& p : allControls(screen(shown_))) {
            if (p.control->id.name == focus_ && p.control->kind == Kind::Button) {
                act(*p.control);
                // Has to follow act at once: act may have changed focus_ to a button of the new
                // screen while this loop still walks the controls of the old one.
                break;
            }
        }
        break;
    }
}

// Works on every screen, sizable or not, and is counted under closes, apart from the exit
// pictures, which count under ends.
void Program::closeBox()
{
    if (ended() || shown_.isEmpty())
        return;
    ++reached_.closes;
    shown_.clear();
    key_.clear();
    focus_.clear();
    visible_.clear();
    end(0); // no screen is loaded any more
}

// Takes pixels. Controls keep their places, so a smaller window just cuts off clicks beyond its
// new edges.
void Program::resize(int width, int height)
{
    if (canResize())
        clientSize_ = std::pair(width, height);
}

// Leaves clientSize_ alone, which is what lets restore bring back the earlier size by clearing the
// flag.
void Program::maximise()
{
    if (canMaximise())
        maximised_ = true;
}

void Program::restore()
{
    if (canRestore())
        maximised_ = false; // back to the size that it had before
}

bool Program::canResize() const
{
    return !ended() && isSizable() && !maximised_;
}

bool Program::canMaximise() const
{
    return !ended() && isSizable() && !maximised_;
}

// The opposite of canMaximise in the flag alone: on a running sizable screen exactly one of the
// two is true, and on frmdepart neither.
bool Program::canRestore() const
{
    return !ended() && isSizable() && maximised_;
}

} // namespace model
