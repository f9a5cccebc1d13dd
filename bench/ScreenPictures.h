#pragma once

#include "forms/Form.h"
#include "forms/PictureLoader.h"

#include <memory>
#include <string>
#include <vector>

namespace bench {

inline const std::vector<std::string> screenNames = {"frmdepart", "frmchoisir", "frmtitre", "frmpreface",
                                                      "frmintro",  "frmintro2",  "frmintro3"};

std::unique_ptr<forms::Form> makeScreen(const std::string& name);

// Every image control of a layout, frames' children included.
std::vector<const forms::Control*> imageControls(const forms::FormLayout& layout);

// The distinct pictures of a screen at the size at which they are drawn.
std::vector<forms::PictureRequest> distinctPictures(const forms::FormLayout& layout, double dpr);

// The bytes of those pictures at drawn size, as RGB32 (natural-size ones are decoded to learn it).
long long drawnBytes(const std::vector<forms::PictureRequest>& pictures);

} // namespace bench
