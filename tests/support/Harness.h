#pragma once

#include "forms/Runtime.h"
#include "forms/testing/CallHook.h"

#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace testsupport {

// Records every call that the handlers make, and fails the one that `failWhen` picks.
class CallLog final : public forms::testing::CallHook {
public:
    bool fails(const forms::Call& call) override;
    void observe(const forms::Call& call) override;

    std::function<bool(const forms::Call&)> failWhen;
    std::vector<forms::Call> calls;
};

// A runtime with the program's seven screens, or the test's own, whose calls are logged and
// whose exit and error box are recorded instead of taking effect.
class Harness {
public:
    explicit Harness(std::function<void(forms::Runtime&)> screens = {});
    ~Harness();

    forms::Runtime& runtime() { return runtime_; }
    CallLog& log() { return log_; }
    QStringList errorReports() const { return errorReports_; }
    std::optional<int> exitStatus() const { return runtime_.exitStatus(); }

    void start(const QString& screen = QStringLiteral("frmdepart"));

    // The one loaded screen; fails the test when there is not exactly one.
    QString shown() const;
    QWidget& window(const QString& screen) const;
    QWidget& control(const QString& screen, const QString& name) const;

    // A left click at the centre of the control as the user sees it: the widget under that
    // point must be the control itself, which also checks the stacking order.
    void click(const QString& name);
    void clickAt(const QString& screen, QPoint point);
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void closeWindow();

    // Goes from the welcome screen to the named reader through the menu.
    void openFromMenu(const QString& menuButton);

    QString pageKey() const; // Caption of the shown reader's Label1
    QStringList visibleControls(const QStringList& names) const;

    // Calls logged from now on.
    void clearLog() { log_.calls.clear(); }

private:
    forms::Runtime runtime_;
    CallLog log_;
    QStringList errorReports_;
};

QString describe(const std::vector<forms::Call>& calls);

// Clicks from start-up that reach the second part of the introduction (through the last spread of
// the first part), and the single pages of the first part (back from the second part's first spread).
const std::vector<const char*>& roadToSecondPart();
const std::vector<const char*>& roadToSinglePages();

} // namespace testsupport
