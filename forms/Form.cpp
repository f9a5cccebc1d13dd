/*
 * Stores a screen's handlers and passes each request on to the runtime, with the form itself as
 * the caller. The requests go through runtime_, which starts null, so it must be set before they
 * are made.
 */
#include "Form.h"

#include "LoadedScreen.h"
#include "Runtime.h"

namespace forms {

Form::Form(FormLayout layout)
    : layout_(std::move(layout))
{
}

// Defined here because deleting loaded_ needs LoadedScreen to be a complete type.
Form::~Form() = default;

void Form::onLoad(std::function<void()> handler)
{
    load_ = std::move(handler);
}

void Form::onClick(const QString& control, std::function<void()> handler)
{
    // A second handler for the same control replaces the first.
    clicks_.insert(control, std::move(handler));
}

QString Form::caption(const QString& control)
{
    return runtime_->readCaption(*this, control);
}

void Form::setCaption(const QString& control, const QString& text)
{
    runtime_->writeCaption(*this, control, text);
}

void Form::setVisible(const QString& control, bool visible)
{
    runtime_->writeVisible(*this, control, visible);
}

void Form::show(const QString& screen)
{
    runtime_->show(*this, screen);
}

void Form::unload(const QString& screen)
{
    runtime_->unload(*this, screen);
}

void Form::end()
{
    runtime_->end(*this);
}

} // namespace forms
