/*
 * Supplies the layout and tables of the eleven-page reader that follows frmintro. PageKeyReader
 * does the paging from them, finding controls by the names given here. Back on the first spread
 * doesn't return to frmintro but opens frmintro3, whose single page uses the picture that ended
 * frmintro. Next on the last spread has no effect.
 */
#include "frmintro2.h"

#include "SpreadBoxes.h"

using namespace forms;
using namespace readers;
using namespace Qt::StringLiterals;

namespace {

// ZA to ZK hold pages 1 to 11, odd ones in the right box and even ones in the left. All pages of
// one side share the same box, so the screen relies on showPage to leave just one of them visible
// there.
FormLayout screenLayout()
{
    return {
        .name = u"frmintro2"_s,
        .caption = u"Grammaire de Dorvelquin le Jeune - Preface"_s,
        .clientWidth = 11790,
        .clientHeight = 8445,
        .controls = {
            label("Label1", {8400, 7800, 615, 495}, "A1", 0).hidden(),
            image("ZK", rightBox, "intro2-11.jpg").stretched(),
            image("ZJ", leftBox, "intro2-10.jpg").stretched(),
            image("ZI", rightBox, "intro2-09.jpg").stretched(),
            image("ZH", leftBox, "intro2-08.jpg").stretched(),
            image("ZG", rightBox, "intro2-07.jpg").stretched(),
            image("ZF", leftBox, "intro2-06.jpg").stretched(),
            image("ZE", rightBox, "intro2-05.jpg").stretched(),
            image("ZD", leftBox, "intro2-04.jpg").stretched(),
            image("ZC", rightBox, "intro2-03.jpg").stretched(),
            image("ZB", leftBox, "intro2-02.jpg").stretched(),
            shape("Shape1", leftBox).outlined(SystemColor::WindowBackground).opaque(),
            image("ZA", rightBox, "intro2-01.jpg").stretched(),
            image("imgback", {3840, 7800, 975, 495}, "back.bmp").stretched().bordered(),
            image("imgnext", {6960, 7800, 1095, 495}, "next.bmp").stretched().bordered(),
            image("imgexit", {6000, 7800, 735, 495}, "exit.bmp").stretched().bordered(),
            image("imghome", {5040, 7800, 735, 495}, "home.bmp").stretched().bordered(),
        },
    };
}

// Six spreads hold the eleven pages: Shape1 with page 1, then five pairs. Back from A2 gives A1
// and shows the first spread, because the hand-over was compared while the key was still A2; a
// further click then leaves. Next has neither a hand-over nor a test for A6, so the key stays
// there.
ReaderTables readerTables()
{
    return {
        .firstKey = u"A1"_s,
        .keyTable = {
            {u"A1"_s, {u"Shape1"_s, u"ZA"_s}},
            {u"A2"_s, {u"ZB"_s, u"ZC"_s}},
            {u"A3"_s, {u"ZD"_s, u"ZE"_s}},
            {u"A4"_s, {u"ZF"_s, u"ZG"_s}},
            {u"A5"_s, {u"ZH"_s, u"ZI"_s}},
            {u"A6"_s, {u"ZJ"_s, u"ZK"_s}},
        },
        .writeOrder = {u"Shape1"_s, u"ZA"_s, u"ZB"_s, u"ZC"_s, u"ZD"_s, u"ZE"_s,
                       u"ZF"_s, u"ZG"_s, u"ZH"_s, u"ZI"_s, u"ZJ"_s, u"ZK"_s},
        .next = {
            .tests = {{u"A5"_s, u"A6"_s}, {u"A4"_s, u"A5"_s}, {u"A3"_s, u"A4"_s},
                      {u"A2"_s, u"A3"_s}, {u"A1"_s, u"A2"_s}},
        },
        .back = {
            .handOver = HandOver {u"A1"_s, u"frmintro3"_s},
            .tests = {{u"A2"_s, u"A1"_s}, {u"A3"_s, u"A2"_s}, {u"A4"_s, u"A3"_s},
                      {u"A5"_s, u"A4"_s}, {u"A6"_s, u"A5"_s}},
        },
    };
}

} // namespace

frmintro2::frmintro2()
    : PageKeyReader(screenLayout(), readerTables())
{
}
