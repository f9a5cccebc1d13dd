#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

#include <cstdint>

enum class PageTone { Colour, Grey };
enum class GutterSide { Left, Right, None };

// The look of one scanned sheet: its paper, its ink and the seed of its flaws.
struct PaperLook {
    QColor paper;
    QColor ink;
    PageTone tone = PageTone::Colour;
    std::uint64_t seed = 1;
};

// Brings a colour to the page's tone: unchanged in colour, its grey level otherwise.
QColor toned(const QColor &colour, PageTone tone);

// An unevenly tinted, slightly grainy sheet with foxing flecks and stains.
QImage makePaper(QSize size, const PaperLook &look);

// Darkens the sheet as a flatbed scanner does: a shadow along the gutter, a
// thin dark rim at the cut edges and a faint fall-off of the lamp.
void shadeLikeScan(QImage &page, GutterSide gutter, std::uint64_t seed);
