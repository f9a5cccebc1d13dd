// What the screens draw, read back from the pixels.
#include "support/Harness.h"

#include "forms/PictureDecoder.h"
#include "forms/PictureLoader.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPalette>
#include <QWidget>

#include <gtest/gtest.h>

using namespace forms;
using namespace Qt::StringLiterals;
using testsupport::Harness;

namespace {

// In Format_RGB32 every pixel reads back with alpha 255, so the tests can compare whole QRgb
// values with palette colours and with decoded pictures.
QImage grab(QWidget& w)
{
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage picture(const char* file)
{
    // Kept in a local because the decoder is handed only a pointer and a length, and the bytes
    // must outlive that call.
    const QByteArray bytes = builtInPicture(QString::fromUtf8(file));
    return decodePicture(file, {reinterpret_cast<const unsigned char*>(bytes.constData()), std::size_t(bytes.size())});
}

// The tile pixel that the welcome screen shows at p: the second row starts 8 pixels left of the edge.
QRgb tileAt(const QImage& tile, QPoint p)
{
    // Point (5, 140) lies in the second row and maps to tile pixel (13, 12); (127, 185) wraps
    // round to (7, 57). The formula covers two rows, y up to 255, which is enough for a window 191
    // high.
    return p.y() < 128 ? tile.pixel(p.x() % 128, p.y()) : tile.pixel((p.x() + 8) % 128, p.y() - 128);
}

// QColor::rgb() gives alpha 255, the same as the pixels from grab().
QRgb buttonFace(QWidget& w)
{
    return w.palette().color(QPalette::Button).rgb();
}

TEST(Welcome, TheTilesCoverTheClientAreaAndTheSecondRowIsCutAtTheLeft)
{
    Harness h;
    h.start();
    QWidget& w = h.window(u"frmdepart"_s);
    const QImage shot = grab(w);
    // Sizes are asserted before any pixel is read, since the points below reach the last column
    // and the last row of exactly this area.
    ASSERT_EQ(shot.size(), QSize(441, 191));
    const QImage tile = picture("tile.jpg");
    ASSERT_EQ(tile.size(), QSize(128, 128));
    // Where nothing lies over them, the screen shows the tiles' own pixels.
    for (const QPoint p : {QPoint(0, 190), QPoint(5, 140), QPoint(127, 185), QPoint(300, 180), QPoint(440, 0), QPoint(440, 130)}) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(p.x()).arg(p.y()).toStdString());
        EXPECT_EQ(shot.pixel(p), tileAt(tile, p));
    }
}

TEST(Welcome, TransparentLabelsShowTheTilesAroundTheirLetters)
{
    Harness h;
    h.start();
    QWidget& w = h.window(u"frmdepart"_s);
    const QImage shot = grab(w);
    const QImage tile = picture("tile.jpg");
    // The right end of "Suite"'s box holds no letter: the tiles show through it.
    QWidget& suite = h.control(u"frmdepart"_s, u"Label2"_s);
    // QRect::topRight() is the last column inside the box, so this point lies two pixels left of
    // it and 60 down. The geometry is relative to the label's parent, and it serves as a position
    // in the window's shot only while both share an origin.
    const QPoint p = suite.geometry().topRight() + QPoint(-2, 60);
    EXPECT_EQ(shot.pixel(p), tileAt(tile, p));
}

TEST(Welcome, TitlesAreDrawnInTheirDecorativeFaceOrItsStandIn)
{
    Harness h;
    h.start();
    // The expected face depends on the machine: the decorative font where it is installed, the
    // substitute elsewhere. The point sizes must be the same either way.
    const bool installed = QFontDatabase::hasFamily(u"Curlz MT"_s);
    for (const auto& [name, points] : {std::pair {u"Label1"_s, 48.0}, {u"Label2"_s, 48.0}, {u"Label3"_s, 14.25}}) {
        SCOPED_TRACE(name.toStdString());
        // QFontInfo describes the font that was really matched, whereas QFont would only repeat
        // the family asked for.
        const QFontInfo drawn(h.control(u"frmdepart"_s, name).font());
        EXPECT_TRUE(drawn.family().startsWith(installed ? u"Curlz MT"_s : u"Z003"_s)) << drawn.family().toStdString();
        EXPECT_DOUBLE_EQ(drawn.pointSizeF(), points);
    }
    // The button keeps the program's own face.
    EXPECT_EQ(QFontInfo(h.control(u"frmdepart"_s, u"Command1"_s).font()).family(), u"Liberation Sans"_s);
}

TEST(Menu, TheExitPictureStandsAtItsNaturalSizeInsideItsBorder)
{
    Harness h;
    h.start();
    h.click(u"Command1"_s);
    QWidget& exit = h.control(u"frmchoisir"_s, u"Image1"_s);
    // The picture's 46 by 32 pixels plus a border of two on every side give 50 by 36, hence the
    // offset of 2 in the comparison below.
    ASSERT_EQ(exit.size(), QSize(50, 36));
    const QImage shot = grab(exit);
    const QImage pic = picture("exit.bmp");
    ASSERT_EQ(pic.size(), QSize(46, 32));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 46; ++x)
            ASSERT_EQ(shot.pixel(x + 2, y + 2), pic.pixel(x, y)) << x << "," << y;
    // The sunken edge: darker at the top left than at the bottom right.
    EXPECT_LT(qGray(shot.pixel(0, 10)), qGray(shot.pixel(49, 10)));
}

TEST(Menu, OpaqueLabelsShowTheButtonFaceAndLongTextsWrap)
{
    Harness h;
    h.start();
    h.click(u"Command1"_s);
    QWidget& label = h.control(u"frmchoisir"_s, u"Label1"_s); // "Petite biographie de Dorvelaquin"
    const QImage shot = grab(label);
    // The bottom right corner is expected to be free of letters, so it shows the label's own
    // background.
    EXPECT_EQ(shot.pixel(shot.width() - 1, shot.height() - 1), buttonFace(label));
    // The frame around it has the same inside, so the label's box does not show.
    QWidget& frame = h.control(u"frmchoisir"_s, u"Frame2"_s);
    EXPECT_EQ(grab(frame).pixel(50, 300), buttonFace(label));
    // Tells whether a dark pixel, grey level below 100, occurs anywhere in rows from up to but not
    // including to.
    auto inkInRows = [&](int from, int to) {
        for (int y = from; y < to; ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (qGray(shot.pixel(x, y)) < 100)
                    return true;
        return false;
    };
    // Rows 0 to 11 must hold ink of the first line and rows 14 to 27 ink of the second. Rows 12
    // and 13 count for neither.
    EXPECT_TRUE(inkInRows(0, 12));
    EXPECT_TRUE(inkInRows(14, 28)) << "the text goes on on a second line";
}

struct PageCase {
    const char* name;
    // Controls clicked in this order from the welcome screen; the clicks on imgnext counted by
    // nexts come after them.
    std::vector<const char*> road;
    int nexts;
    const char* control;
    QRect box; // pixels
};

class Pages : public ::testing::TestWithParam<PageCase> {
};

// Walks to a screen, then probes the page's corners and centre and the pixels just outside its
// edges. The inner points must differ from the button face and the outer ones must equal it, so a
// page drawn too small or too large by one pixel can be noticed.
TEST_P(Pages, AStretchedPageFillsItsBoxEdgeToEdge)
{
    const PageCase& c = GetParam();
    Harness h;
    h.start();
    for (const char* control : c.road)
        h.click(QString::fromUtf8(control));
    for (int i = 0; i < c.nexts; ++i)
        h.click(u"imgnext"_s);
    // Asked only after the last click, because the clicks decide which screen is showing.
    const QString screen = h.shown();
    QWidget& page = h.control(screen, QString::fromUtf8(c.control));
    EXPECT_TRUE(page.isVisible());
    EXPECT_EQ(page.geometry(), c.box);
    const QImage shot = grab(h.window(screen));
    const QRgb face = buttonFace(page);
    const QRect b = c.box;
    for (const QPoint p : {b.topLeft(), b.topRight(), b.bottomLeft(), b.bottomRight(), b.center()})
        EXPECT_NE(shot.pixel(p), face) << c.control << " at " << p.x() << "," << p.y();
    // A box at the window's left edge would have no pixel beside it. The boxes listed below start
    // at 8 or 400, so the check runs for all of them.
    if (b.left() > 0) {
        EXPECT_EQ(shot.pixel(b.left() - 1, b.center().y()), face);
    }
    // QRect::right() and bottom() are the last pixels inside: a box {8, 0, 439, 572} ends at
    // column 446 and row 571, so columns from 447 and rows from 572 are outside.
    EXPECT_EQ(shot.pixel(b.right() + 1, b.center().y()), face);
    EXPECT_EQ(shot.pixel(b.center().x(), b.bottom() + 1), face);
}

// The two 376-pixel pages of the introduction share one screen: the left one ends at column 383
// and the right one starts at 400, so the gap between them is probed from both sides.
INSTANTIATE_TEST_SUITE_P(Boxes, Pages,
    ::testing::Values(
        PageCase {"TitlePage1", {"Command1", "btntitre"}, 0, "imggrameg1", {8, 0, 439, 572}},
        PageCase {"TitlePage2", {"Command1", "btntitre"}, 1, "imgprestotal2", {8, 0, 440, 564}},
        PageCase {"TitlePage3", {"Command1", "btntitre"}, 2, "imglettre3", {8, 8, 440, 564}},
        PageCase {"TitlePage5", {"Command1", "btntitre"}, 4, "imglettre5", {8, 8, 440, 564}},
        PageCase {"PrefacePage", {"Command1", "Command4"}, 3, "J", {8, 0, 439, 572}},
        PageCase {"IntroLeftPage", {"Command1", "Command5"}, 1, "P", {8, 8, 376, 500}},
        PageCase {"IntroRightPage", {"Command1", "Command5"}, 1, "Q", {400, 8, 376, 500}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Spreads, TheFirstAndLastSpreadsShowABlankMaskBesideThePage)
{
    Harness h;
    h.openFromMenu(u"Command5"_s);
    // Takes a new shot on each call, so it judges the spread showing at that moment. The second
    // point lies five pixels inside the corner, clear of a thin outline.
    auto maskIsBlank = [&](const char* mask) {
        QWidget& m = h.control(u"frmintro"_s, QString::fromUtf8(mask));
        EXPECT_TRUE(m.isVisible()) << mask;
        const QImage shot = grab(h.window(u"frmintro"_s));
        const QRgb base = m.palette().color(QPalette::Base).rgb();
        EXPECT_EQ(shot.pixel(m.geometry().center()), base) << mask;
        EXPECT_EQ(shot.pixel(m.geometry().topLeft() + QPoint(5, 5)), base) << mask;
    };
    maskIsBlank("Shape1");
    // Six steps lead from the first spread to the last, so this count depends on the number of
    // spreads.
    for (int i = 0; i < 6; ++i)
        h.click(u"imgnext"_s);
    maskIsBlank("Shape2");
}

TEST(Readers, MaximisingMovesNothingAndTheKeyLabelIsNeverDrawn)
{
    Harness h;
    h.openFromMenu(u"Command4"_s);
    QWidget& w = h.window(u"frmpreface"_s);
    // Lists every descendant with its name and its place in its parent. The window itself is left
    // out, as its own size is meant to change.
    auto geometries = [&] {
        std::vector<std::pair<QString, QRect>> out;
        for (QWidget* c : w.findChildren<QWidget*>())
            out.emplace_back(c->objectName(), c->geometry());
        return out;
    };
    const auto before = geometries();
    w.showMaximized();
    // Lets the pending resize events arrive; without it the comparison could run before anything
    // had a chance to move.
    QCoreApplication::processEvents();
    EXPECT_EQ(geometries(), before);
    const QImage shot = grab(w);
    // How large a maximised window becomes depends on the platform, so the corner is examined only
    // when the window is wider than 700 pixels.
    if (shot.width() > 700) {
        EXPECT_EQ(shot.pixel(shot.width() - 5, shot.height() - 5), buttonFace(w)) << "the rest shows the button face";
    }
    // The label has to exist for control() to return it, yet it must stay hidden.
    EXPECT_FALSE(h.control(u"frmpreface"_s, u"Label1"_s).isVisible());
}

} // namespace
