#pragma once

#include <QIcon>

#include <span>

namespace forms {

// The images of a Windows .ico file whose entries are palette or 24-bit bitmaps with a transparency
// mask, as a QIcon: for each size the entry with the most colours. Read here rather than through
// Qt's image plugins, which would be looked up and loaded at start-up for this one file. A null
// icon when the file holds anything else (a PNG entry, a 32-bit one) or is damaged.
QIcon readIcon(std::span<const unsigned char> file);

} // namespace forms
