#include "ScreenBuilder.h"

#include "FrameControl.h"
#include "ImageControl.h"
#include "PictureLoader.h"
#include "ScreenWindow.h"
#include "ShapeControl.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <map>
#include <memory>

namespace forms {

namespace {

double devicePixelRatio()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

// The families in which a label's face is drawn: the face itself where it is installed, else a face
// of the same kind. The welcome screen's titles ask for a decorative face that is seldom installed;
// URW's Z003 stands in for it, its OpenType copy first (its vendor tag reads UKWN), which opens in
// half the time of its Type 1 copies. A face missing from the families would cost a fontconfig
// query of its own on every first use, so the stand-in is named here and not as a substitution.
QStringList familiesOf(const QString& face)
{
    static std::map<QString, QStringList> known;
    const auto found = known.find(face);
    if (found != known.end())
        return found->second;
    QStringList families {face};
    if (face == QLatin1String("Curlz MT") && !QFontDatabase::hasFamily(face))
        families = {QStringLiteral("Z003 [UKWN]"), QStringLiteral("Z003")};
    return known.emplace(face, families).first->second;
}

class Build {
public:
    explicit Build(const ScreenBuilder& builder) : builder_(builder) {}

    // Qt stacks a later child above an earlier one: make each container's controls from the
    // bottom of the list up, the labels, images and shapes first, then push buttons and frames.
    void fill(QWidget* container, const std::vector<Control>& controls)
    {
        for (const bool windowed : {false, true}) {
            for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
                if (it->isWindowed() == windowed)
                    make(container, *it);
            }
        }
    }

    // The images' pictures, in the order in which fill made the images.
    void givePictures(std::vector<QImage> pictures)
    {
        for (std::size_t i = 0; i < images_.size(); ++i)
            images_[i]->setPicture(std::move(pictures.at(i)));
    }

    void finish(QWidget* window)
    {
        std::stable_sort(buttons_.begin(), buttons_.end(), [](auto& a, auto& b) { return a.first < b.first; });
        for (std::size_t i = 1; i < buttons_.size(); ++i)
            QWidget::setTabOrder(buttons_[i - 1].second, buttons_[i].second);
        if (!buttons_.empty())
            buttons_.front().second->setFocus(Qt::OtherFocusReason);
        else
            window->setFocus(Qt::OtherFocusReason);
    }

    LoadedScreen screen;

private:
    void make(QWidget* container, const Control& c)
    {
        QWidget* w = nullptr;
        switch (c.kind) {
        case Kind::CommandButton: {
            auto* b = new QPushButton(c.caption, container);
            b->setAutoDefault(true); // Enter on the focused button clicks it
            if (auto click = builder_.clickOf(c.name))
                QObject::connect(b, &QPushButton::clicked, b, std::move(click));
            buttons_.emplace_back(c.tabIndex, b);
            w = b;
            break;
        }
        case Kind::Label: {
            auto* l = new QLabel(container);
            l->setTextFormat(Qt::PlainText);
            l->setText(c.caption);
            l->setWordWrap(true);
            l->setAlignment(Qt::AlignTop | (c.alignment == Alignment::Centred ? Qt::AlignHCenter : Qt::AlignLeft));
            l->setAutoFillBackground(c.backStyle == BackStyle::Opaque);
            if (c.font) {
                QFont f;
                f.setFamilies(familiesOf(c.font->face));
                f.setPointSizeF(c.font->points);
                f.setWeight(QFont::Weight(c.font->weight));
                l->setFont(f);
            }
            w = l;
            break;
        }
        case Kind::Image: {
            auto* image = new ImageControl(QImage(), c.border, container);
            if (auto click = builder_.clickOf(c.name))
                QObject::connect(image, &ImageControl::clicked, image, std::move(click));
            images_.push_back(image);
            w = image;
            break;
        }
        case Kind::Frame: {
            auto* g = new FrameControl(c.caption, container);
            fill(g, c.children);
            w = g;
            break;
        }
        case Kind::Shape:
            w = new ShapeControl(c.borderColor, c.backStyle, container);
            break;
        }
        w->setObjectName(c.name);
        if (c.index >= 0)
            w->setProperty("index", c.index);
        w->setGeometry(pixelBox(c.box));
        w->setVisible(c.visible == Visibility::Shown);
        if (c.index < 0)
            screen.controls.insert(c.name, {w, c.kind});
    }

    const ScreenBuilder& builder_;
    std::vector<ImageControl*> images_;
    std::vector<std::pair<int, QWidget*>> buttons_;
};

// The order in which Build::fill meets the images, so that each takes its own picture.
void collectInBuildOrder(const std::vector<Control>& controls, double dpr, std::vector<PictureRequest>& out)
{
    for (const bool windowed : {false, true}) {
        for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
            if (it->isWindowed() != windowed)
                continue;
            if (it->kind == Kind::Image)
                out.push_back(pictureRequest(*it, dpr));
            collectInBuildOrder(it->children, dpr, out);
        }
    }
}

} // namespace

LoadedScreen ScreenBuilder::build(const FormLayout& layout) const
{
    const double dpr = devicePixelRatio();
    std::vector<PictureRequest> requests;
    collectInBuildOrder(layout.controls, dpr, requests);
    std::unique_ptr<ScreenWindow> window;
    Build build(*this);
    // The window and its controls are made while the pictures decode (at start-up, making the first
    // controls loads the fonts, several times the welcome screen's decoding), and take their
    // pictures once all are ready.
    std::vector<QImage> pictures = loadPictures(requests, dpr, [&] {
        window = std::make_unique<ScreenWindow>(closed);
        window->setObjectName(layout.name);
        window->setWindowTitle(layout.caption);
        window->setAutoFillBackground(true);
        const QSize client(pixels(layout.clientWidth), pixels(layout.clientHeight));
        if (layout.frame == WindowFrame::FixedSingleCloseOnly) {
            window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
            window->setFixedSize(client);
        } else {
            window->resize(client);
        }
        window->content()->resize(client);
        build.fill(window->content(), layout.controls);
    });
    // Those drawn to their box come marked with the device pixel ratio.
    build.givePictures(std::move(pictures));
    build.finish(window.get());
    build.screen.window = window.release();
    return std::move(build.screen);
}

} // namespace forms
