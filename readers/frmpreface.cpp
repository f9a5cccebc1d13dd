/*
 * Sets up a reader of eight single pages, G to N, in which the page's control name serves as its
 * key. PageKeyReader shows G on load and moves one letter per click. Neither chain hands over to
 * another screen, so paging stops at both ends.
 */
#include "frmpreface.h"

using namespace forms;
using namespace readers;
using namespace Qt::StringLiterals;

namespace {

// The right edge falls at 120 + 6585 = 6705, which clears the leftmost buttons at 6840.
constexpr Box pageBox {120, 0, 6585, 8580};

// The list order is not the reading order; that comes from the tables. Label1's "A1" is no key of
// this reader, and Form_Load replaces it with "G" before any click can test it. Shape1 is absent
// from writeOrder, so paging never changes its visibility.
FormLayout screenLayout()
{
    return {
        .name = u"frmpreface"_s,
        .caption = u"Grammaire de Dorvelquin le Jeune - Preface"_s,
        .clientWidth = 9225,
        .clientHeight = 8595,
        .controls = {
            image("H", pageBox, "preface-2.jpg").stretched(),
            image("G", pageBox, "preface-1.jpg").stretched(),
            image("M", pageBox, "preface-7.jpg").stretched(),
            image("L", pageBox, "preface-6.jpg").stretched(),
            image("K", pageBox, "preface-5.jpg").stretched(),
            image("J", pageBox, "preface-4.jpg").stretched(),
            image("I", pageBox, "preface-3.jpg").stretched(),
            label("Label1", {9840, 7320, 255, 255}, "A1", 0).hidden(),
            image("imgback", {6840, 1200, 1095, 495}, "back.bmp").stretched().bordered(),
            image("imgnext", {8040, 1200, 1095, 495}, "next.bmp").stretched().bordered(),
            image("imgexit", {7200, 1800, 735, 495}, "exit.bmp").stretched().bordered(),
            image("imghome", {8040, 1800, 765, 495}, "home.bmp").stretched().bordered(),
            image("N", pageBox, "preface-8.jpg").stretched().hidden(),
            shape("Shape1", pageBox).outlined(SystemColor::WindowBackground).opaque(),
        },
    };
}

ReaderTables readerTables()
{
    const QStringList pages {u"G"_s, u"H"_s, u"I"_s, u"J"_s, u"K"_s, u"L"_s, u"M"_s, u"N"_s};
    ReaderTables t {.firstKey = u"G"_s, .writeOrder = pages};
    // Each key is the name of the page that it shows.
    for (const QString& page : pages)
        t.keyTable.push_back({page, {page}});
    // Highest key first, so that a new key can't match a later test: L becomes M after the test
    // for M has already been passed.
    t.next.tests = {{u"M"_s, u"N"_s}, {u"L"_s, u"M"_s}, {u"K"_s, u"L"_s}, {u"J"_s, u"K"_s},
                    {u"I"_s, u"J"_s}, {u"H"_s, u"I"_s}, {u"G"_s, u"H"_s}};
    // Lowest key first, for the same reason. G has no test here, so back leaves the first page in
    // place.
    t.back.tests = {{u"H"_s, u"G"_s}, {u"I"_s, u"H"_s}, {u"J"_s, u"I"_s}, {u"K"_s, u"J"_s},
                    {u"L"_s, u"K"_s}, {u"M"_s, u"L"_s}, {u"N"_s, u"M"_s}};
    return t;
}

} // namespace

frmpreface::frmpreface()
    : PageKeyReader(screenLayout(), readerTables())
{
}
