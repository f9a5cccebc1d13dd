#include "ScreenWindow.h"

#include <QCloseEvent>

namespace forms {

ScreenWindow::ScreenWindow(std::function<void()> closedByUser)
    : closedByUser_(std::move(closedByUser))
{
}

void ScreenWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (closedByUser_) {
        // The window is being destroyed by the runtime: nothing may call back into it.
        auto closed = std::exchange(closedByUser_, nullptr);
        closed();
    }
}

} // namespace forms
