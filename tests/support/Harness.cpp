#include "Harness.h"

#include "shell/Screens.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace testsupport {

// With no failWhen set no call fails; the first test matters because calling an empty
// std::function throws.
bool CallLog::fails(const forms::Call& call)
{
    return failWhen && failWhen(call);
}

void CallLog::observe(const forms::Call& call)
{
    calls.push_back(call);
}

Harness::Harness(std::function<void(forms::Runtime&)> screens)
{
    if (screens)
        screens(runtime_);
    else
        shell::registerScreens(runtime_);
    forms::testing::Access::installCallHook(runtime_, &log_);
    forms::testing::Access::replaceErrorBox(runtime_, [this](const QString& report) { errorReports_ << report; });
    forms::testing::Access::replaceExit(runtime_, [](int) {});
}

Harness::~Harness() = default;

void Harness::start(const QString& screen)
{
    runtime_.start(screen);
}

QString Harness::shown() const
{
    const QStringList loaded = runtime_.loadedScreens();
    // EXPECT is used because ASSERT returns without a value and so needs a void function; the
    // check below then keeps front() off an empty list.
    EXPECT_EQ(loaded.size(), 1) << loaded.join(u',').toStdString();
    if (loaded.size() != 1)
        return {};
    EXPECT_TRUE(runtime_.window(loaded.front())->isVisible());
    return loaded.front();
}

QWidget& Harness::window(const QString& screen) const
{
    QWidget* w = runtime_.window(screen);
    if (!w)
        throw std::runtime_error(screen.toStdString() + " is not loaded");
    return *w;
}

QWidget& Harness::control(const QString& screen, const QString& name) const
{
    auto* w = window(screen).findChild<QWidget*>(name);
    if (!w)
        throw std::runtime_error(screen.toStdString() + " has no control " + name.toStdString());
    return *w;
}

void Harness::click(const QString& name)
{
    const QString screen = shown();
    QWidget& target = control(screen, name);
    ASSERT_TRUE(target.isVisible()) << name.toStdString() << " is hidden";
    QWidget& win = window(screen);
    // A 100 by 20 control placed at (40, 30) in the window has its centre at (49, 9), which maps
    // to (89, 39).
    const QPoint centre = target.mapTo(&win, target.rect().center());
    ASSERT_EQ(win.childAt(centre), &target) << name.toStdString() << " is covered at its centre";
    clickAt(screen, centre);
}

void Harness::clickAt(const QString& screen, QPoint point)
{
    QWidget& win = window(screen);
    QWidget* under = win.childAt(point);
    // childAt gives null where no child lies under the point, and the window itself then takes the
    // click.
    QWidget* receiver = under ? under : &win;
    QTest::mouseClick(receiver, Qt::LeftButton, Qt::NoModifier, receiver->mapFrom(&win, point));
    // Objects given to deleteLater normally wait for an event loop, so their deletion is forced
    // here, before the caller looks at the screens again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Harness::key(int key, Qt::KeyboardModifiers modifiers)
{
    QWidget& win = window(shown());
    QWidget* focus = win.focusWidget() ? win.focusWidget() : &win;
    QTest::keyClick(focus, Qt::Key(key), modifiers);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Harness::closeWindow()
{
    window(shown()).close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Harness::openFromMenu(const QString& menuButton)
{
    start();
    click(QStringLiteral("Command1"));
    click(menuButton);
}

QString Harness::pageKey() const
{
    const auto* label = qobject_cast<QLabel*>(&control(shown(), QStringLiteral("Label1")));
    return label ? label->text() : QString();
}

QStringList Harness::visibleControls(const QStringList& names) const
{
    QStringList visible;
    const QString screen = shown();
    for (const QString& name : names) {
        if (control(screen, name).isVisible())
            visible << name;
    }
    return visible;
}

QString describe(const std::vector<forms::Call>& calls)
{
    QStringList lines;
    for (const forms::Call& call : calls)
        lines << call.screen + QStringLiteral(": ") + call.describe();
    return lines.join(u'\n');
}

const std::vector<const char*>& roadToSecondPart()
{
    // Six imgnext clicks turn the pages from A1 to A7 and the seventh switches screens.
    static const std::vector<const char*> road {"Command1", "Command5", "imgnext", "imgnext", "imgnext",
                                                "imgnext", "imgnext", "imgnext", "imgnext"};
    return road;
}

const std::vector<const char*>& roadToSinglePages()
{
    static const std::vector<const char*> road = [] {
        auto r = roadToSecondPart();
        r.push_back("imgback");
        return r;
    }();
    return road;
}

} // namespace testsupport
