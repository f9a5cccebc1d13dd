// picturegen OUTDIR: draws every picture the reader shows and writes them to OUTDIR.

#include "bmpwriter.h"
#include "bookpages.h"
#include "buttons.h"
#include "jpegwriter.h"
#include "titlepages.h"
#include "welcome.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>
#include <vector>

namespace {

// One page to print. Width and height set the size of the drawing, while dotsPerInch only goes
// into the JPEG header and leaves the pixels alone.
struct PageScan {
    const char *name;
    int width;
    int height;
    PageTone tone;
    int dotsPerInch;
};

// The order is the order of printing: text runs on from one entry to the next, and the number of
// entries becomes the page count of the section. Moving, adding or removing a line therefore
// affects more than one picture.
const std::vector<PageScan> prefacePages{
    {"preface-1.jpg", 536, 874, PageTone::Grey, 300},
    {"preface-2.jpg", 536, 874, PageTone::Colour, 300},
    {"preface-3.jpg", 536, 874, PageTone::Colour, 300},
    {"preface-4.jpg", 536, 874, PageTone::Colour, 300},
    {"preface-5.jpg", 536, 874, PageTone::Colour, 300},
    {"preface-6.jpg", 536, 874, PageTone::Colour, 300},
    {"preface-7.jpg", 520, 864, PageTone::Colour, 96},
    {"preface-8.jpg", 536, 874, PageTone::Colour, 300},
};

const std::vector<PageScan> introductionPages{
    {"intro-01.jpg", 536, 874, PageTone::Colour, 300},
    {"intro-02.jpg", 536, 874, PageTone::Colour, 300},
    {"intro-03.jpg", 536, 874, PageTone::Colour, 300},
    {"intro-04.jpg", 536, 874, PageTone::Grey, 300},
    {"intro-05.jpg", 536, 874, PageTone::Colour, 300},
    {"intro-06.jpg", 536, 874, PageTone::Colour, 300},
    {"intro-07.jpg", 536, 874, PageTone::Colour, 300},
    {"intro-08.jpg", 540, 886, PageTone::Colour, 96},
    {"intro-09.jpg", 540, 886, PageTone::Colour, 96},
    {"intro-10.jpg", 540, 886, PageTone::Colour, 96},
    {"intro-11.jpg", 540, 886, PageTone::Colour, 96},
    {"intro-12.jpg", 536, 874, PageTone::Colour, 300},
};

const std::vector<PageScan> secondPartPages{
    {"intro2-01.jpg", 527, 874, PageTone::Colour, 300},
    {"intro2-02.jpg", 536, 874, PageTone::Colour, 300},
    {"intro2-03.jpg", 523, 874, PageTone::Colour, 96},
    {"intro2-04.jpg", 536, 874, PageTone::Colour, 300},
    {"intro2-05.jpg", 523, 874, PageTone::Colour, 300},
    {"intro2-06.jpg", 536, 874, PageTone::Colour, 300},
    {"intro2-07.jpg", 536, 874, PageTone::Colour, 300},
    {"intro2-08.jpg", 536, 874, PageTone::Colour, 300},
    {"intro2-09.jpg", 521, 874, PageTone::Colour, 96},
    {"intro2-10.jpg", 536, 874, PageTone::Colour, 300},
    {"intro2-11.jpg", 536, 874, PageTone::Colour, 300},
};

// Unlike the book pages, each title page is drawn independently, so the order of this list does
// not matter to the drawings.
struct TitleScan {
    const char *name;
    TitlePage page;
    int width;
    int height;
    BmpResolution resolution;
};

const std::vector<TitleScan> titlePages{
    {"titre-1.bmp", TitlePage::Main, 502, 853, BmpResolution::Scanner},
    {"titre-2.bmp", TitlePage::HalfTitle, 454, 853, BmpResolution::Scanner},
    {"titre-3.bmp", TitlePage::Frontispiece, 500, 852, BmpResolution::Screen},
    {"titre-4.bmp", TitlePage::Dedication, 536, 874, BmpResolution::Scanner},
    {"titre-5.bmp", TitlePage::Contents, 536, 874, BmpResolution::Scanner},
};

// Encodes pictures and writes them into one directory. A failed write is reported and remembered
// but does not stop the run, so a single run names every picture that could not be written; main
// asks failed() at the end.
class PictureWriter
{
public:
    explicit PictureWriter(const QDir &directory) : directory_(directory) {}

    void bmp(const char *name, const QImage &image, BmpResolution resolution)
    {
        write(name, encodeBmp(image, resolution));
    }

    void jpeg(const char *name, const QImage &image, const JpegOptions &options)
    {
        write(name, encodeJpeg(image, options));
    }

    bool failed() const { return failed_; }
    int written() const { return written_; }

private:
    void write(const char *name, const QByteArray &bytes)
    {
        QSaveFile file(directory_.filePath(QString::fromLatin1(name)));
        // The tests run in order and stop at the first failure. QSaveFile writes to a temporary
        // file and puts it in place on commit, so a short write or a failed commit leaves an
        // existing picture untouched.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
            std::fprintf(stderr, "picturegen: cannot write %s: %s\n", name,
                         qPrintable(file.errorString()));
            failed_ = true;
            return;
        }
        ++written_;
    }

    QDir directory_;
    bool failed_ = false;
    int written_ = 0;
};

// Only warns, since Qt substitutes another face and the pages can still be drawn. The font
// database needs the QGuiApplication, so this must run after it is created.
void warnOfMissingFonts()
{
    for (const char *family : {"P052", "C059", "Nimbus Roman"}) {
        if (!QFontDatabase::hasFamily(QString::fromLatin1(family)))
            std::fprintf(stderr, "picturegen: warning: font family %s is not installed "
                                 "(package fonts-urw-base35); pages fall back to another face\n",
                         family);
    }
}

void printSection(PictureWriter &out, BookSection section, const std::vector<PageScan> &pages)
{
    // A single printer serves the whole section because it carries the position in the text; one
    // printer for each page would lose the place.
    SectionPrinter printer(section, int(pages.size()));
    for (const PageScan &scan : pages) {
        const QImage page = printer.printNextPage(QSize(scan.width, scan.height), scan.tone);
        // The tone chosen for the drawing also chooses the encoding, so a grey page is stored with
        // one component.
        out.jpeg(scan.name, page,
                 {scan.tone == PageTone::Grey ? JpegColour::Grey : JpegColour::Colour, scan.dotsPerInch, {}});
    }
}

} // namespace

// Returns 2 for wrong usage, 1 if the directory or any picture could not be written, and 0
// otherwise.
int main(int argc, char **argv)
{
    // Has to be set before the application object, which picks its platform plugin when
    // constructed. Offscreen lets the program run without a display, and the call replaces any
    // value already in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList arguments = QCoreApplication::arguments();
    // The list begins with the program name, so two entries mean exactly one OUTDIR.
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: picturegen OUTDIR\n");
        return 2;
    }
    const QDir directory(arguments.at(1));
    // Creates the directory itself with any missing parents, and succeeds if it is already there.
    if (!directory.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "picturegen: cannot create %s\n", qPrintable(arguments.at(1)));
        return 1;
    }
    warnOfMissingFonts();

    PictureWriter out(directory);
    out.bmp("logo.bmp", drawLogo(), BmpResolution::Screen);
    out.bmp("banner.bmp", drawBanner(), BmpResolution::Screen);
    // The tile is the one picture given an APP3 segment; the book pages pass an empty array, and
    // encodeJpeg then writes none.
    out.jpeg("tile.jpg", drawTile(), {JpegColour::Colour, 75, QByteArrayLiteral("olvenitique tile")});

    const QImage back = drawBackButton();
    out.bmp("back.bmp", back, BmpResolution::Unset);
    // The next button is the back button flipped left to right, so a change to the hand shows in
    // both.
    out.bmp("next.bmp", back.mirrored(true, false), BmpResolution::Unset);
    out.bmp("exit.bmp", drawExitButton(), BmpResolution::Unset);
    out.bmp("home.bmp", drawHomeButton(), BmpResolution::Unset);

    for (const TitleScan &scan : titlePages)
        out.bmp(scan.name, drawTitlePage(scan.page, QSize(scan.width, scan.height)), scan.resolution);

    printSection(out, BookSection::Preface, prefacePages);
    printSection(out, BookSection::Introduction, introductionPages);
    printSection(out, BookSection::IntroductionSecondPart, secondPartPages);

    return out.failed() ? 1 : 0;
}
