/*
 * Supplies the layout and paging tables of a twelve-page reader and leaves all behaviour to
 * PageKeyReader. The layout creates the pictures and buttons by name, and the tables refer to them
 * by the same names. These are plain strings, so the compiler can't catch a name changed in one
 * place only. Next on the last spread goes on to frmintro2.
 */
#include "frmintro.h"

#include "SpreadBoxes.h"

using namespace forms;
using namespace readers;
using namespace Qt::StringLiterals;

namespace {

// Odd pages stand in the right box and even ones in the left, as in a bound book. Controls O to Z
// hold pages 1 to 12 in alphabetical order, though they aren't listed in that order here. The
// caption given to Label1 is set again from firstKey on load.
FormLayout screenLayout()
{
    return {
        .name = u"frmintro"_s,
        .caption = u"Grammaire de Dorvelquin le Jeune - Preface"_s,
        .clientWidth = 11775,
        .clientHeight = 8415,
        .controls = {
            image("Z", leftBox, "intro-12.jpg").stretched(),
            image("Y", rightBox, "intro-11.jpg").stretched(),
            image("X", leftBox, "intro-10.jpg").stretched(),
            image("W", rightBox, "intro-09.jpg").stretched(),
            image("V", leftBox, "intro-08.jpg").stretched(),
            image("S", rightBox, "intro-05.jpg").stretched(),
            image("R", leftBox, "intro-04.jpg").stretched(),
            image("Q", rightBox, "intro-03.jpg").stretched(),
            image("P", leftBox, "intro-02.jpg").stretched(),
            image("O", rightBox, "intro-01.jpg").stretched(),
            label("Label1", {9840, 8040, 255, 255}, "A1", 0).hidden(),
            image("imgback", {3720, 7800, 1095, 495}, "back.bmp").stretched().bordered(),
            image("imgnext", {6960, 7800, 1095, 495}, "next.bmp").stretched().bordered(),
            image("imgexit", {6000, 7800, 735, 495}, "exit.bmp").stretched().bordered(),
            image("imghome", {5040, 7800, 735, 495}, "home.bmp").stretched().bordered(),
            shape("Shape1", leftBox).outlined(SystemColor::Menu).opaque(),
            shape("Shape2", rightBox).outlined(SystemColor::WindowBackground).opaque(),
            image("U", rightBox, "intro-07.jpg").stretched(),
            image("T", leftBox, "intro-06.jpg").stretched(),
        },
    };
}

// Pages 1 and 12 have no partner, so Shape1 and Shape2 fill the empty half of their spreads. The
// next tests must run from the highest key down: at A3 only the A3 test matches, giving A4, and
// the tests left look for A2 and A1. In rising order one click at A1 would run through to A7. Back
// needs the rising order for the same reason, and at A1 it matches nothing, so the first spread
// stays.
ReaderTables readerTables()
{
    return {
        .firstKey = u"A1"_s,
        .keyTable = {
            {u"A1"_s, {u"Shape1"_s, u"O"_s}},
            {u"A2"_s, {u"P"_s, u"Q"_s}},
            {u"A3"_s, {u"R"_s, u"S"_s}},
            {u"A4"_s, {u"T"_s, u"U"_s}},
            {u"A5"_s, {u"V"_s, u"W"_s}},
            {u"A6"_s, {u"X"_s, u"Y"_s}},
            {u"A7"_s, {u"Z"_s, u"Shape2"_s}},
        },
        .writeOrder = {u"Shape1"_s, u"O"_s, u"P"_s, u"Q"_s, u"R"_s, u"S"_s, u"T"_s,
                       u"U"_s, u"V"_s, u"W"_s, u"X"_s, u"Y"_s, u"Z"_s, u"Shape2"_s},
        .next = {
            .handOver = HandOver {u"A7"_s, u"frmintro2"_s},
            .tests = {{u"A6"_s, u"A7"_s}, {u"A5"_s, u"A6"_s}, {u"A4"_s, u"A5"_s},
                      {u"A3"_s, u"A4"_s}, {u"A2"_s, u"A3"_s}, {u"A1"_s, u"A2"_s}},
        },
        .back = {
            .tests = {{u"A2"_s, u"A1"_s}, {u"A3"_s, u"A2"_s}, {u"A4"_s, u"A3"_s},
                      {u"A5"_s, u"A4"_s}, {u"A6"_s, u"A5"_s}, {u"A7"_s, u"A6"_s}},
        },
    };
}

} // namespace

frmintro::frmintro()
    : PageKeyReader(screenLayout(), readerTables())
{
}
