#pragma once

#include <QRect>
#include <QString>

#include <optional>
#include <vector>

// A screen is described by a static table: its window and its controls, in twips, listed from the
// top of the stacking order down. The runtime turns the table into widgets each time the screen
// is loaded.
namespace forms {

inline constexpr int twipsPerPixel = 15;

// Twips to logical pixels, rounded to the nearest pixel.
constexpr int pixels(int twips)
{
    return twips >= 0 ? (twips + twipsPerPixel / 2) / twipsPerPixel
                      : -((-twips + twipsPerPixel / 2) / twipsPerPixel);
}

struct Box {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// A box in twips as logical pixels.
inline QRect pixelBox(const Box& box)
{
    return {pixels(box.left), pixels(box.top), pixels(box.width), pixels(box.height)};
}

enum class Kind { CommandButton, Label, Image, Frame, Shape };
enum class Visibility { Shown, Hidden };
enum class Stretch { NaturalSize, ToBox };
enum class Border { None, FixedSingle };
enum class Alignment { Left, Centred };
enum class BackStyle { Transparent, Opaque };

// The colours that the system's colour scheme supplies, by their Windows index.
enum class SystemColor { Menu = 4, WindowBackground = 5, WindowText = 8, ButtonFace = 15, ButtonText = 18 };

struct Font {
    QString face;
    double points = 8.25;
    int weight = 400;
};

struct Control {
    Kind kind = Kind::Label;
    QString name;
    int index = -1; // member of a control array when >= 0
    Box box;
    QString caption;
    int tabIndex = -1; // labels, frames and push buttons only
    QString picture;   // file name among the built-in pictures
    Visibility visible = Visibility::Shown;
    Stretch stretch = Stretch::NaturalSize;
    Border border = Border::None;
    Alignment alignment = Alignment::Left;
    BackStyle backStyle = BackStyle::Opaque;
    std::optional<Font> font;
    SystemColor borderColor = SystemColor::WindowText;
    std::vector<Control> children; // a frame's controls, top of their stacking order first

    Control&& hidden() && { visible = Visibility::Hidden; return std::move(*this); }
    Control&& stretched() && { stretch = Stretch::ToBox; return std::move(*this); }
    Control&& bordered() && { border = Border::FixedSingle; return std::move(*this); }
    Control&& centred() && { alignment = Alignment::Centred; return std::move(*this); }
    Control&& transparent() && { backStyle = BackStyle::Transparent; return std::move(*this); }
    Control&& opaque() && { backStyle = BackStyle::Opaque; return std::move(*this); }
    Control&& withFont(Font f) && { font = std::move(f); return std::move(*this); }
    Control&& outlined(SystemColor c) && { borderColor = c; return std::move(*this); }
    Control&& member(int i) && { index = i; return std::move(*this); }

    // Push buttons and frames stand above the labels, images and shapes of their container.
    bool isWindowed() const { return kind == Kind::CommandButton || kind == Kind::Frame; }
};

enum class WindowFrame { Sizable, FixedSingleCloseOnly };

struct FormLayout {
    QString name;
    QString caption;
    int clientWidth = 0;
    int clientHeight = 0;
    WindowFrame frame = WindowFrame::Sizable;
    std::vector<Control> controls; // top of the stacking order first
};

// Builders that keep the screens' tables short. Texts are UTF-8.
Control button(const char* name, Box box, const char* caption, int tabIndex);
Control label(const char* name, Box box, const char* caption, int tabIndex);
Control image(const char* name, Box box, const char* picture);
Control shape(const char* name, Box box);
Control frame(const char* name, Box box, const char* caption, int tabIndex, std::vector<Control> children);

} // namespace forms
