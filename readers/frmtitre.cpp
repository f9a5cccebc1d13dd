/*
 * Sets up a reader of five title pages under the keys A1 to A5. The layout names the picture
 * controls, the key table ties one to each key, and the chains move the key a step at a time. No
 * chain hands over, so the reader is left by home or exit.
 */
#include "frmtitre.h"

using namespace forms;
using namespace readers;
using namespace Qt::StringLiterals;

namespace {

// The boxes differ a little: page 1 is 8580 high from the top, page 2 is 8460 high from the top,
// and the other three are 8460 high but start at 120. Exit stands to the right of home here, the
// reverse of frmpreface; clicks are bound by control name, so the places can change freely.
FormLayout screenLayout()
{
    return {
        .name = u"frmtitre"_s,
        .caption = u"Grammaire de Dorvelquin le Jeune - Titre"_s,
        .clientWidth = 9240,
        .clientHeight = 8595,
        .controls = {
            label("Label1", {7560, 2760, 255, 255}, "A1", 0).hidden(),
            image("imgback", {6840, 1200, 1095, 495}, "back.bmp").stretched().bordered(),
            image("imgnext", {8040, 1200, 1095, 495}, "next.bmp").stretched().bordered(),
            image("imgexit", {8040, 1800, 735, 495}, "exit.bmp").stretched().bordered(),
            image("imghome", {7200, 1800, 735, 495}, "home.bmp").stretched().bordered(),
            image("imggrameg1", {120, 0, 6585, 8580}, "titre-1.bmp").stretched(),
            image("imgprestotal2", {120, 0, 6600, 8460}, "titre-2.bmp").stretched(),
            image("imglettre4", {120, 120, 6600, 8460}, "titre-4.bmp").stretched(),
            image("imglettre3", {120, 120, 6600, 8460}, "titre-3.bmp").stretched(),
            image("imglettre5", {120, 120, 6600, 8460}, "titre-5.bmp").stretched(),
        },
    };
}

// From A1, four next clicks reach A5, where no test matches and the page stays. Back stops at A1
// likewise. A page added at the end needs a control, a row, an entry in writeOrder and a test in
// each chain, with the new next test placed first.
ReaderTables readerTables()
{
    return {
        .firstKey = u"A1"_s,
        .keyTable = {
            {u"A1"_s, {u"imggrameg1"_s}},
            {u"A2"_s, {u"imgprestotal2"_s}},
            {u"A3"_s, {u"imglettre3"_s}},
            {u"A4"_s, {u"imglettre4"_s}},
            {u"A5"_s, {u"imglettre5"_s}},
        },
        .writeOrder = {u"imggrameg1"_s, u"imgprestotal2"_s, u"imglettre3"_s,
                       u"imglettre4"_s, u"imglettre5"_s},
        .next = {.tests = {{u"A4"_s, u"A5"_s},
                           {u"A3"_s, u"A4"_s},
                           {u"A2"_s, u"A3"_s},
                           {u"A1"_s, u"A2"_s}}},
        .back = {.tests = {{u"A2"_s, u"A1"_s},
                           {u"A3"_s, u"A2"_s},
                           {u"A4"_s, u"A3"_s},
                           {u"A5"_s, u"A4"_s}}},
    };
}

} // namespace

frmtitre::frmtitre()
    : PageKeyReader(screenLayout(), readerTables())
{
}
