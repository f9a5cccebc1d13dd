#pragma once

#include <QWidget>

class QBackingStore;

#include <functional>
#include <span>

namespace forms {

// The top-level window of a loaded screen. Closing it by its close box hands the close to the
// runtime, which unloads the screen.
class ScreenWindow final : public QWidget {
    Q_OBJECT

public:
    explicit ScreenWindow(std::function<void()> closedByUser);

    // Creates the window and its backing store at the window's size, and has the system give the
    // store all its memory at once, rather than a page at a time as the first paint meets it.
    void prepareBackingStore();

    // The bytes in which a backing store keeps its pixels (none where it keeps none in this process).
    static std::span<const uchar> pixelsOf(QBackingStore& store);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<void()> closedByUser_;
};

} // namespace forms
