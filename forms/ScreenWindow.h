#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <span>
#include <vector>

class QBackingStore;

namespace forms {

// The top-level window of a loaded screen; the screen's controls are children of its content,
// which keeps the size of the screen's client area however the window is sized. Closing the window
// by its close box hands the close to the runtime, which unloads the screen.
//
// When one screen goes and the next opens in the same event, the next is moved into the window of
// the one before: under a window manager, mapping a new window and unmapping the old one takes
// longer than decoding the next screen's pictures.
class ScreenWindow final : public QWidget {
    Q_OBJECT

public:
    explicit ScreenWindow(std::function<void()> closedByUser);

    QWidget* content() const { return content_; }

    // Lets the screen shown in the window go: its controls are hidden at once and deleted once
    // control is back in the event loop (the click that runs may be theirs), and the close box
    // reaches nobody until the window takes another screen.
    void retire();
    // Takes the content, caption, size and close handling of `built`, a window that was never
    // shown, if it has the same kind of frame; `built` is left empty, to be deleted. The window
    // comes back to its normal state if it was maximised or minimised.
    bool takeScreenOf(ScreenWindow& built);

    // Creates the window and its backing store at the window's size, and has the system give the
    // store all its memory at once (a large store in parts, on helper threads), rather than a page
    // at a time as the first paint meets it.
    void prepareBackingStore();

    // Until the window is exposed, draws the texts of its visible controls into a scratch image,
    // one control per pass of the event loop: under a window manager a new window is drawn only
    // once the manager has mapped it, a few milliseconds after it was shown, and its first paint
    // would only then load the fonts and draw the glyphs of its texts (3 ms for the welcome
    // screen's). Does nothing for a window already exposed.
    void drawTextsAhead();

    // The bytes in which a backing store keeps its pixels (none where it keeps none in this process).
    static std::span<const uchar> pixelsOf(QBackingStore& store);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void drawNextTextAhead();

    std::function<void()> closedByUser_;
    QWidget* content_ = nullptr;
    std::vector<QPointer<QWidget>> textsAhead_; // drawn from the back
};

} // namespace forms
