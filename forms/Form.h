#pragma once

#include "Layout.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace forms {

class Runtime;
struct LoadedScreen;

// A screen of the program: its layout and the handlers bound to its Load and to its controls'
// Clicks. The runtime makes one instance per screen, builds its window from the layout whenever
// it is shown while not loaded, and destroys the window when the screen is unloaded.
//
// Handlers reach the screen's controls by name, afresh for each read or write; every call is
// checked by the runtime and raises forms::Error when it fails.
class Form {
public:
    explicit Form(FormLayout layout);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const QString& name() const { return layout_.name; }
    const FormLayout& layout() const { return layout_; }
    bool isLoaded() const { return loaded_ != nullptr; }

protected:
    void onLoad(std::function<void()> handler);
    void onClick(const QString& control, std::function<void()> handler);

    QString caption(const QString& control);
    void setCaption(const QString& control, const QString& text);
    void setVisible(const QString& control, bool visible);
    void show(const QString& screen);
    void unload(const QString& screen);
    [[noreturn]] void end();

private:
    friend class Runtime;

    FormLayout layout_;
    std::function<void()> load_;
    QHash<QString, std::function<void()>> clicks_;
    Runtime* runtime_ = nullptr;
    std::unique_ptr<LoadedScreen> loaded_;
};

} // namespace forms
