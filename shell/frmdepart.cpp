/*
 * Builds the welcome screen over a pattern of repeated tiles and waits for its one bound click, on
 * Command1, which moves on to the menu. The readers lead back to the menu, not here.
 */
#include "frmdepart.h"

using namespace forms;

namespace {

const Font curlz14 {QStringLiteral("Curlz MT"), 14.25, 400};
const Font curlz48 {QStringLiteral("Curlz MT"), 48, 400};

// The tiles share the name Image1 and are told apart by their index.
Control tile(int index, int left, int top)
{
    return image("Image1", {left, top, 1920, 1920}, "tile.jpg").member(index);
}

// Two rows of four tiles, 1920 square, cover the client area: the lower row starts at -120 and
// ends at 7560, past the width of 6615, and both rows together reach 3840, past the height of
// 2865. The labels are transparent so that they don't blot out what lies behind them.
FormLayout screenLayout()
{
    return {
        .name = QStringLiteral("frmdepart"),
        .caption = QStringLiteral("Bienvenue dans Olvenit (c)"),
        .clientWidth = 6615,
        .clientHeight = 2865,
        .frame = WindowFrame::FixedSingleCloseOnly,
        .controls = {
            button("Command1", {5160, 2280, 1215, 375}, "Entrer", 2),
            image("imglogo", {0, 0, 465, 705}, "logo.bmp").stretched(),
            image("Image2", {1200, 0, 4095, 735}, "banner.bmp").stretched(),
            label("Label3", {120, 1920, 3015, 735}, "Grammaire Egyptienne de Dorvelaquin le Jeune", 3)
                .centred().transparent().withFont(curlz14),
            label("Label2", {4080, 1080, 1815, 1575}, "Suite", 1).transparent().withFont(curlz48),
            label("Label1", {600, 600, 4215, 1335}, "Tessandrol", 0).transparent().withFont(curlz48),
            tile(7, 5640, 1920),
            tile(6, 3720, 1920),
            tile(5, 1800, 1920),
            tile(4, -120, 1920),
            tile(3, 5760, 0),
            tile(2, 3840, 0),
            tile(1, 1920, 0),
            tile(0, 0, 0),
        },
    };
}

} // namespace

frmdepart::frmdepart()
    : Screen(screenLayout())
{
    onClick(QStringLiteral("Command1"), [this] { Command1_Click(); });
}

void frmdepart::Command1_Click()
{
    switchTo(QStringLiteral("frmchoisir"));
}
