#pragma once

#include "Call.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace forms {

class Error;
class Form;
class ScreenWindow;

namespace testing {
class CallHook;
struct Access;
} // namespace testing

// The forms runtime: one instance of each screen, made on its first use; Show, Unload and End;
// the dispatch of Load and Click to the screens' handlers; and the default handling of an error
// that no handler catches.
class Runtime {
public:
    using Factory = std::function<std::unique_ptr<Form>()>;

    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    void registerScreen(const QString& name, Factory factory);
    template <class Screen>
    void registerScreen()
    {
        registerScreen(QString::fromUtf8(Screen::screenName), [] { return std::make_unique<Screen>(); });
    }

    // Shows the start-up screen as Show does.
    void start(const QString& startupScreen);
    // start(), then the event loop; returns the program's exit status.
    int run(const QString& startupScreen);

    bool isLoaded(const QString& screen) const;
    QStringList loadedScreens() const;
    QWidget* window(const QString& screen) const; // nullptr unless loaded
    bool hasEnded() const { return exitStatus_.has_value(); }
    std::optional<int> exitStatus() const { return exitStatus_; }

private:
    friend class Form;
    friend struct testing::Access;

    struct Scope;

    Form& instance(const QString& screen, const QString& call);
    QWidget& control(Form& form, const Call& call, int kindMask);
    void check(const Call& call);
    [[noreturn]] void raise(const Call& call, const QString& reason) const;

    QString readCaption(Form& form, const QString& control);
    void writeCaption(Form& form, const QString& control, const QString& text);
    void writeVisible(Form& form, const QString& control, bool visible);
    void show(Form& caller, const QString& screen);
    void unload(Form& caller, const QString& screen);
    [[noreturn]] void end(Form& caller);

    void open(const Call& show); // builds the screen if it is not loaded, then shows it
    void load(Form& form, const Call& call);
    void present(Form& form);
    void destroyWindow(Form& form);
    // What an unloaded screen left for the next screen of the same event, once there is none.
    void releaseOffered();
    void releaseOfferedWindow();
    void runHandler(Form& form, const QString& handler, const std::function<void()>& body);
    void dispatch(Form& form, const QString& handler, const std::function<void()>& body);
    void closedByUser(Form& form);
    void afterEvent();
    void reportUnhandled(const Error& error);
    void finish(int status);

    QHash<QString, Factory> factories_;
    std::map<QString, std::unique_ptr<Form>> instances_;
    QStringList loadOrder_;
    ScreenWindow* offeredWindow_ = nullptr; // an unloaded screen's, for the next screen of the event
    std::vector<std::pair<QString, QString>> running_; // (screen, handler), innermost last
    std::optional<int> exitStatus_;

    testing::CallHook* hook_ = nullptr;
    std::function<void(const QString&)> errorBox_;
    std::function<void(int)> exit_;
};

} // namespace forms
