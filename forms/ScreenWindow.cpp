#include "ScreenWindow.h"

#include <QAbstractButton>
#include <QBackingStore>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QRegion>
#include <QTimer>
#include <QWindow>

#include "HelperThreads.h"
#include "MemoryPages.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace forms {

ScreenWindow::ScreenWindow(std::function<void()> closedByUser)
    : closedByUser_(std::move(closedByUser))
    , content_(new QWidget(this))
{
}

void ScreenWindow::retire()
{
    closedByUser_ = nullptr;
    textsAhead_.clear();
    content_->hide();
    content_->setParent(nullptr);
    content_->deleteLater();
    content_ = nullptr;
}

bool ScreenWindow::takeScreenOf(ScreenWindow& built)
{
    const auto fixedFrame = [](const QWidget& w) { return w.windowFlags().testFlag(Qt::CustomizeWindowHint); };
    if (content_ || fixedFrame(*this) != fixedFrame(built))
        return false;
    // A resize alone would leave the window maximised to the system, and maximising it again would
    // do nothing: the next screen opens at its own size, as in a window of its own.
    const Qt::WindowStates sized = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
    if (windowState() & sized)
        setWindowState(windowState() & ~sized);
    closedByUser_ = std::exchange(built.closedByUser_, nullptr);
    setObjectName(built.objectName());
    setWindowTitle(built.windowTitle());
    if (minimumSize() != built.minimumSize())
        setMinimumSize(built.minimumSize());
    if (maximumSize() != built.maximumSize())
        setMaximumSize(built.maximumSize());
    resize(built.size());
    // The content comes built and is shown at once: controls made one by one in a window on show
    // would each be shown on their own, several times slower under X11.
    QWidget* focus = built.focusWidget();
    content_ = std::exchange(built.content_, nullptr);
    content_->setParent(this);
    content_->show();
    // Qt marks controls shown in a window already on show for painting only by events it posts,
    // and a paint of the window may be due before them (under X11, the first click after the window
    // was activated): the screen would be drawn in part, and its controls again at once. Marked now,
    // the next paint draws the whole screen.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
    return true;
}

void ScreenWindow::prepareBackingStore()
{
    create();
    QBackingStore* store = backingStore();
    if (!store)
        return;
    store->resize(size());
#if defined(Q_OS_LINUX) && defined(MADV_POPULATE_WRITE)
    // The first paint of a reader's window would take its 1.8 MB in some 450 page faults, about
    // 0.9 ms on the machines this was measured on; asked for in one call, the pages come in half that
    // time. The pixels are left as they are: only the whole pages of the store are asked for.
    const std::span<const uchar> pixels = pixelsOf(*store);
    const std::uintptr_t first = pageAbove(pixels.data());
    const std::uintptr_t end = pageBelow(pixels.data() + pixels.size());
    const std::uintptr_t pages = end > first ? (end - first) / pageSize() : 0;
    // A large store is asked for in parts of at least 448 KiB, by this thread and up to three
    // helpers, idle now that the pictures are decoded. It pays most under X11, where the store is
    // memory shared with the server and each page costs about twice as much, and at twice the
    // display density, where the store is four times as large.
    const int parts = int(std::clamp<std::uintptr_t>(pages * pageSize() / (448 * 1024), 1, 4));
    std::atomic<int> next = 0;
    const auto populate = [&] {
        for (int part; (part = next.fetch_add(1)) < parts;) {
            const std::uintptr_t from = first + pages * part / parts * pageSize();
            const std::uintptr_t to = first + pages * (part + 1) / parts * pageSize();
            // Where the system cannot (Linux before 5.14), the first paint brings the pages in as before.
            if (to > from)
                madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
        }
    };
    if (parts > 1)
        HelperThreads::shared().run(parts - 1, populate);
    else
        populate();
#endif
}

void ScreenWindow::drawTextsAhead()
{
    textsAhead_.clear();
    if (!content_ || (windowHandle() && windowHandle()->isExposed()))
        return;
    const auto drawsText = [](const QWidget* w) {
        return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QGroupBox*>(w);
    };
    const QList<QWidget*> controls = content_->findChildren<QWidget*>();
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        if (drawsText(*it))
            textsAhead_.emplace_back(*it);
    }
    if (!textsAhead_.empty())
        QTimer::singleShot(0, this, &ScreenWindow::drawNextTextAhead);
}

void ScreenWindow::drawNextTextAhead()
{
    // The window manager's answer, or the window's own expose, may have come in the last pass.
    if (windowHandle() && windowHandle()->isExposed())
        textsAhead_.clear();
    while (!textsAhead_.empty()) {
        const QPointer<QWidget> control = textsAhead_.back();
        textsAhead_.pop_back();
        if (!control || !control->isVisibleTo(this) || control->size().isEmpty())
            continue;
        // Drawn by the control itself, at the density and with the transformation of the window's
        // own paint, so that its glyphs are those that the paint will ask for. Only its own drawing:
        // the controls inside a frame come in their own turn.
        const qreal ratio = devicePixelRatioF();
        QImage scratch(control->size() * ratio, QImage::Format_ARGB32_Premultiplied);
        scratch.setDevicePixelRatio(ratio);
        control->render(&scratch, QPoint(), QRegion(), {});
        break;
    }
    if (!textsAhead_.empty())
        QTimer::singleShot(0, this, &ScreenWindow::drawNextTextAhead);
}

std::span<const uchar> ScreenWindow::pixelsOf(QBackingStore& store)
{
    const auto of = [](const QPaintDevice* device) -> std::span<const uchar> {
        if (!device || device->devType() != QInternal::Image)
            return {};
        const auto* image = static_cast<const QImage*>(device);
        return {image->constBits(), std::size_t(image->sizeInBytes())};
    };
    // Where Qt scales for a high-density display, the store's image is reached only while painting:
    // outside a paint it shows the image of the last paint, which was of another size, and is gone,
    // if the window has been resized since.
    store.beginPaint(QRegion());
    const auto pixels = of(store.paintDevice());
    store.endPaint();
    return pixels;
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
