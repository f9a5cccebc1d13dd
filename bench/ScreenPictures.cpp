/*
 * Finds out which pictures a screen shows and how much memory they take when drawn. A form is made
 * by name, its layout is searched for image controls, these become picture requests without
 * repeats, and the requests are summed in bytes. The memory benchmark adds that sum to its floor.
 */
#include "ScreenPictures.h"

#include "forms/ImageControl.h"
#include "forms/PictureDecoder.h"
#include "readers/frmintro.h"
#include "readers/frmintro2.h"
#include "readers/frmintro3.h"
#include "readers/frmpreface.h"
#include "readers/frmtitre.h"
#include "shell/frmchoisir.h"
#include "shell/frmdepart.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace bench {

// Accepts the same names as screenNames, so a new screen must be added in both places; an unknown
// name throws.
std::unique_ptr<forms::Form> makeScreen(const std::string& name)
{
    if (name == "frmdepart")
        return std::make_unique<frmdepart>();
    if (name == "frmchoisir")
        return std::make_unique<frmchoisir>();
    if (name == "frmtitre")
        return std::make_unique<frmtitre>();
    if (name == "frmpreface")
        return std::make_unique<frmpreface>();
    if (name == "frmintro")
        return std::make_unique<frmintro>();
    if (name == "frmintro2")
        return std::make_unique<frmintro2>();
    if (name == "frmintro3")
        return std::make_unique<frmintro3>();
    throw std::runtime_error("no screen " + name);
}

namespace {
// Lists a control before its children, at any depth. The pointers lead into the layout itself,
// which must outlive them and stay unchanged.
void collect(const std::vector<forms::Control>& controls, std::vector<const forms::Control*>& out)
{
    for (const forms::Control& c : controls) {
        if (c.kind == forms::Kind::Image)
            out.push_back(&c);
        collect(c.children, out);
    }
}
} // namespace

std::vector<const forms::Control*> imageControls(const forms::FormLayout& layout)
{
    std::vector<const forms::Control*> out;
    collect(layout.controls, out);
    return out;
}

std::vector<forms::PictureRequest> distinctPictures(const forms::FormLayout& layout, double dpr)
{
    std::vector<forms::PictureRequest> out;
    for (const forms::Control* c : imageControls(layout)) {
        forms::PictureRequest r = forms::pictureRequest(*c, dpr);
        // A picture requested twice in equal form counts once, and the first-seen order is kept.
        if (std::find(out.begin(), out.end(), r) == out.end())
            out.push_back(std::move(r));
    }
    return out;
}

long long drawnBytes(const std::vector<forms::PictureRequest>& pictures)
{
    long long total = 0;
    for (const forms::PictureRequest& r : pictures) {
        QSize size = r.size;
        // An empty size means natural size, known only after decoding.
        if (size.isEmpty()) {
            const QByteArray bytes = forms::builtInPicture(r.file);
            size = forms::decodePicture(r.file.toStdString(),
                                        {reinterpret_cast<const unsigned char*>(bytes.constData()),
                                         std::size_t(bytes.size())})
                       .size();
        }
        // A 441 x 191 picture adds 336,924 bytes. Starting with 4LL makes the whole product
        // 64-bit.
        total += 4LL * size.width() * size.height();
    }
    return total;
}

} // namespace bench
