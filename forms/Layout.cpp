/*
 * Builds the entries of the screens' tables, setting what each kind needs and leaving the rest at
 * Control's defaults for the chained modifiers to change. label and frame start from button, whose
 * fields they share, and then replace the kind.
 */
#include "Layout.h"

namespace forms {

Control button(const char* name, Box box, const char* caption, int tabIndex)
{
    Control c;
    c.kind = Kind::CommandButton;
    c.name = QString::fromUtf8(name);
    c.box = box;
    c.caption = QString::fromUtf8(caption);
    c.tabIndex = tabIndex;
    return c;
}

Control label(const char* name, Box box, const char* caption, int tabIndex)
{
    Control c = button(name, box, caption, tabIndex);
    c.kind = Kind::Label;
    return c;
}

Control image(const char* name, Box box, const char* picture)
{
    // tabIndex stays at -1, as this kind has none.
    Control c;
    c.kind = Kind::Image;
    c.name = QString::fromUtf8(name);
    c.box = box;
    c.picture = QString::fromUtf8(picture);
    return c;
}

Control shape(const char* name, Box box)
{
    Control c;
    c.kind = Kind::Shape;
    c.name = QString::fromUtf8(name);
    c.box = box;
    // Replaces the opaque default that the other builders keep.
    c.backStyle = BackStyle::Transparent;
    return c;
}

Control frame(const char* name, Box box, const char* caption, int tabIndex, std::vector<Control> children)
{
    Control c = button(name, box, caption, tabIndex);
    c.kind = Kind::Frame;
    // Moved, so that the children and their own subtrees are not copied again.
    c.children = std::move(children);
    return c;
}

} // namespace forms
