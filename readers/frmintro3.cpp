/*
 * Sets up a reader that shows a single page, the last of the twelve it lays out. Back on the first
 * spread of frmintro2 leads here. Both paging chains are empty, so the key set on load stays, and
 * the ways off the screen are home, back to the menu, and exit, which ends the program.
 */
#include "frmintro3.h"

using namespace forms;
using namespace readers;
using namespace Qt::StringLiterals;

namespace {

// The single pages stand 20 twips from the left, but for the last, which stands at 0.
constexpr Box pageBox {20, 0, 6585, 8580};

// The twelve pages lie over one another, and none is marked hidden here, so it is showPage that
// clears away all but one on load. Label1 starts as "A1", which has no row in keyTable, but
// Form_Load writes "AL" before it looks up a page.
FormLayout screenLayout()
{
    return {
        .name = u"frmintro3"_s,
        .caption = u"Grammaire de Dorvelquin le Jeune - Preface"_s,
        .clientWidth = 9225,
        .clientHeight = 8595,
        .controls = {
            image("ZL", {0, 0, 6585, 8580}, "intro-12.jpg").stretched(),
            image("ZK", pageBox, "intro-11.jpg").stretched(),
            image("ZJ", pageBox, "intro-10.jpg").stretched(),
            image("ZI", pageBox, "intro-09.jpg").stretched(),
            image("ZH", pageBox, "intro-08.jpg").stretched(),
            image("ZG", pageBox, "intro-07.jpg").stretched(),
            image("ZF", pageBox, "intro-06.jpg").stretched(),
            image("ZE", pageBox, "intro-05.jpg").stretched(),
            image("ZD", pageBox, "intro-04.jpg").stretched(),
            image("ZC", pageBox, "intro-03.jpg").stretched(),
            image("ZB", pageBox, "intro-02.jpg").stretched(),
            image("ZA", pageBox, "intro-01.jpg").stretched(),
            label("Label1", {9000, 7800, 240, 420}, "A1", 0).hidden(),
            image("imgback", {6840, 1200, 1095, 495}, "back.bmp").stretched().bordered(),
            image("imgnext", {8040, 1200, 1095, 495}, "next.bmp").stretched().bordered(),
            image("imgexit", {7200, 1800, 735, 495}, "exit.bmp").stretched().bordered(),
            image("imghome", {8040, 1800, 735, 495}, "home.bmp").stretched().bordered(),
        },
    };
}

// The key is always "AL": neither paging click has a test for it.
ReaderTables readerTables()
{
    // ZA to ZK must stay in writeOrder although no key shows them: showPage hides only controls
    // that it finds there.
    return {
        .firstKey = u"AL"_s,
        .keyTable = {{u"AL"_s, {u"ZL"_s}}},
        .writeOrder = {u"ZA"_s, u"ZB"_s, u"ZC"_s, u"ZD"_s, u"ZE"_s, u"ZF"_s,
                       u"ZG"_s, u"ZH"_s, u"ZI"_s, u"ZJ"_s, u"ZK"_s, u"ZL"_s},
    };
}

} // namespace

frmintro3::frmintro3()
    : PageKeyReader(screenLayout(), readerTables())
{
}
