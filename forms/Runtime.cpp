#include "Runtime.h"

#include "Error.h"
#include "Form.h"
#include "ImageControl.h"
#include "LoadedScreen.h"
#include "PictureDecoder.h"
#include "PictureLoader.h"
#include "ScreenBuilder.h"
#include "ScreenWindow.h"
#include "testing/CallHook.h"

#include <QApplication>
#include <QBackingStore>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>

#include <cstdio>
#include <vector>

namespace forms {

namespace {

// End unwinds the running handlers up to the event loop; it is no error and nothing catches it
// on the way.
struct EndRequested {
};

int kindBit(Kind kind)
{
    return 1 << int(kind);
}

bool hasDisplay()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

} // namespace

// Marks the handler that is running, for the reports of the errors that it raises.
struct Runtime::Scope {
    Scope(Runtime& runtime, const QString& screen, const QString& handler)
        : runtime(runtime)
    {
        runtime.running_.emplace_back(screen, handler);
    }
    ~Scope() { runtime.running_.pop_back(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    Runtime& runtime;
};

Runtime::Runtime()
    : exit_([](int status) { QCoreApplication::exit(status); })
{
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        app->setQuitOnLastWindowClosed(false);
}

Runtime::~Runtime()
{
    for (auto& [name, form] : instances_) {
        if (form->isLoaded())
            destroyWindow(*form);
    }
    releaseOffered();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Runtime::registerScreen(const QString& name, Factory factory)
{
    factories_.insert(name, std::move(factory));
}

void Runtime::start(const QString& startupScreen)
{
    try {
        Scope scope(*this, startupScreen, QStringLiteral("start-up"));
        open(Call{Call::Op::Show, {}, startupScreen});
    } catch (const Error& error) {
        reportUnhandled(error);
    }
    releaseOffered();
}

int Runtime::run(const QString& startupScreen)
{
    start(startupScreen);
    if (hasEnded())
        return *exitStatus_;
    const int status = QCoreApplication::exec();
    return exitStatus_.value_or(status);
}

bool Runtime::isLoaded(const QString& screen) const
{
    const auto it = instances_.find(screen);
    return it != instances_.end() && it->second->isLoaded();
}

QStringList Runtime::loadedScreens() const
{
    return loadOrder_;
}

QWidget* Runtime::window(const QString& screen) const
{
    const auto it = instances_.find(screen);
    if (it == instances_.end() || !it->second->isLoaded())
        return nullptr;
    return it->second->loaded_->window;
}

Form& Runtime::instance(const QString& screen, const QString& call)
{
    if (auto it = instances_.find(screen); it != instances_.end())
        return *it->second;
    const auto factory = factories_.constFind(screen);
    if (factory == factories_.constEnd()) {
        const auto& [by, handler] = running_.empty() ? std::pair<QString, QString>() : running_.back();
        throw Error(by, handler, call, QStringLiteral("no screen named %1").arg(screen));
    }
    std::unique_ptr<Form> form = (*factory)();
    form->runtime_ = this;
    return *instances_.emplace(screen, std::move(form)).first->second;
}

void Runtime::raise(const Call& call, const QString& reason) const
{
    const auto& [screen, handler] = running_.empty() ? std::pair<QString, QString>(call.screen, {}) : running_.back();
    throw Error(screen, handler, call.describe(), reason);
}

void Runtime::check(const Call& call)
{
    if (!hook_)
        return;
    const bool fails = hook_->fails(call);
    hook_->observe(call);
    if (fails)
        raise(call, QStringLiteral("the call failed"));
}

QWidget& Runtime::control(Form& form, const Call& call, int kindMask)
{
    if (!form.isLoaded())
        raise(call, QStringLiteral("%1 is not loaded").arg(form.name()));
    const auto it = form.loaded_->controls.constFind(call.target);
    if (it == form.loaded_->controls.constEnd())
        raise(call, QStringLiteral("%1 has no control named %2").arg(form.name(), call.target));
    if (!(kindMask & kindBit(it->kind)))
        raise(call, QStringLiteral("%1 has no such property").arg(call.target));
    return *it->widget;
}

QString Runtime::readCaption(Form& form, const QString& control)
{
    Call call{Call::Op::ReadCaption, form.name(), control};
    QWidget& widget = this->control(form, call, kindBit(Kind::Label));
    call.text = static_cast<QLabel&>(widget).text();
    check(call);
    return call.text;
}

void Runtime::writeCaption(Form& form, const QString& control, const QString& text)
{
    const Call call{Call::Op::WriteCaption, form.name(), control, text};
    QWidget& widget = this->control(form, call, kindBit(Kind::Label));
    check(call);
    static_cast<QLabel&>(widget).setText(text);
}

void Runtime::writeVisible(Form& form, const QString& control, bool visible)
{
    const Call call{Call::Op::WriteVisible, form.name(), control, {}, visible};
    QWidget& widget = this->control(form, call, kindBit(Kind::Image) | kindBit(Kind::Shape));
    check(call);
    widget.setVisible(visible);
}

void Runtime::show(Form& caller, const QString& screen)
{
    const Call call{Call::Op::Show, caller.name(), screen};
    check(call);
    open(call);
}

void Runtime::open(const Call& show)
{
    Form& form = instance(show.target, show.describe());
    if (!form.isLoaded()) {
        load(form, show);
        // Its own Load may have unloaded it again: there is nothing left to show.
        if (!form.isLoaded())
            raise(show, QStringLiteral("%1 was unloaded by its own Load").arg(form.name()));
    }
    present(form);
}

void Runtime::unload(Form& caller, const QString& screen)
{
    const Call call{Call::Op::Unload, caller.name(), screen};
    check(call);
    Form& form = instance(screen, call.describe());
    if (form.isLoaded())
        destroyWindow(form);
}

void Runtime::end(Form& caller)
{
    if (hook_)
        hook_->observe(Call{Call::Op::End, caller.name(), {}});
    throw EndRequested{};
}

void Runtime::load(Form& form, const Call& call)
{
    ScreenBuilder builder;
    Form* target = &form;
    builder.clickOf = [this, target](const QString& control) -> std::function<void()> {
        const auto it = target->clicks_.constFind(control);
        if (it == target->clicks_.constEnd())
            return {};
        const QString handler = control + QStringLiteral("_Click");
        return [this, target, handler, body = *it] { dispatch(*target, handler, body); };
    };
    builder.closed = [this, target] { closedByUser(*target); };
    try {
        form.loaded_ = std::make_unique<LoadedScreen>(builder.build(form.layout()));
    } catch (const PictureError& e) {
        raise(call, QString::fromStdString(e.what()));
    }
    loadOrder_.append(form.name());
    if (form.load_)
        runHandler(form, QStringLiteral("Form_Load"), form.load_);
}

void Runtime::present(Form& form)
{
    ScreenWindow* window = form.loaded_->window;
    if (window->isVisible())
        return;
    if (offeredWindow_ && offeredWindow_->takeScreenOf(*window)) {
        delete window;
        window = std::exchange(offeredWindow_, nullptr);
        form.loaded_->window = window;
    }
    // Only now, once the pictures are decoded: the store is then never resident beside the
    // decoders' scratch memory, which has gone back by now.
    window->prepareBackingStore();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
    window->show();
    window->drawTextsAhead();
}

void Runtime::destroyWindow(Form& form)
{
    std::unique_ptr<LoadedScreen> loaded = std::move(form.loaded_);
    loadOrder_.removeAll(form.name());
    ScreenWindow* window = loaded->window;
    // Its pixels go to the screen loaded next in this event, if it draws pictures of their sizes,
    // and back to the system otherwise.
    std::vector<QImage> pixels;
    for (ImageControl* image : window->content()->findChildren<ImageControl*>())
        pixels.push_back(image->takePicture());
    offerPixels(std::move(pixels));
    // Its backing store, as large as its client area, is let go now, so that the screen shown next
    // does not load beside it. Under X11 its shared memory goes now too, while the server is idle.
    if (QBackingStore* store = window->backingStore())
        store->resize(QSize(0, 0));
    // The window itself waits for the screen shown next in this event, which opens in it; it goes
    // when the event is over if none does.
    window->retire();
    releaseOfferedWindow();
    offeredWindow_ = window;
}

void Runtime::releaseOffered()
{
    releaseOfferedWindow();
    releaseOfferedPixels();
}

void Runtime::releaseOfferedWindow()
{
    // The window may be the sender of the click that is running: it goes when control is back
    // in the event loop, and until then nothing can reach it.
    if (ScreenWindow* window = std::exchange(offeredWindow_, nullptr)) {
        window->hide();
        window->deleteLater();
    }
}

void Runtime::runHandler(Form& form, const QString& handler, const std::function<void()>& body)
{
    Scope scope(*this, form.name(), handler);
    body();
}

void Runtime::dispatch(Form& form, const QString& handler, const std::function<void()>& body)
{
    if (hasEnded())
        return;
    try {
        runHandler(form, handler, body);
    } catch (const EndRequested&) {
        finish(0);
        return;
    } catch (const Error& error) {
        reportUnhandled(error);
        return;
    }
    afterEvent();
}

void Runtime::closedByUser(Form& form)
{
    if (hasEnded() || !form.isLoaded())
        return;
    destroyWindow(form);
    afterEvent();
}

void Runtime::afterEvent()
{
    releaseOffered();
    if (!hasEnded() && loadOrder_.isEmpty())
        finish(0);
}

void Runtime::reportUnhandled(const Error& error)
{
    const QString report = error.report();
    std::fprintf(stderr, "olvenitique: %s\n", report.toLocal8Bit().constData());
    std::fflush(stderr);
    if (hasEnded())
        return;
    // From here on no event reaches a handler, the message box's own loop included.
    exitStatus_ = 1;
    releaseOfferedWindow();
    if (errorBox_)
        errorBox_(report);
    else if (hasDisplay() && qobject_cast<QApplication*>(QCoreApplication::instance()))
        QMessageBox::critical(nullptr, QStringLiteral("Olvenitique"), report);
    exit_(1);
}

void Runtime::finish(int status)
{
    if (hasEnded())
        return;
    exitStatus_ = status;
    releaseOfferedWindow();
    exit_(status);
}

} // namespace forms
