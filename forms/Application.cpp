#include "Application.h"

#include "IconReader.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QPalette>
#include <QResource>
#include <QStyle>
#include <QStyleFactory>
#include <QThreadPool>

#include <cstddef>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace forms {

void configureApplication(QApplication& app)
{
#if defined(__GLIBC__)
    // A screen's pictures are large blocks, freed when it is unloaded. Kept out of the heap, they
    // go back to the system at once instead of leaving the heap as large as the largest screen.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // The threads that decode a screen's pictures share two heaps rather than taking one each,
    // which would keep what the decoders used there resident after every screen.
    mallopt(M_ARENA_MAX, 2);
#endif
    // Qt's pool threads, which give an unloaded screen's pixels back and share Qt's scaling of the
    // pictures drawn larger than they are, wait for the next screen however long the reader stays
    // on a page: starting threads again after Qt's 30 idle seconds cost an opening 0.5-0.9 ms.
    QThreadPool::globalInstance()->setExpiryTimeout(-1);
    // Qt's Windows style: the classic look of the system the book's reader was first made for.
    // (Fusion, in Qt 6.4, also keeps some memory for every window ever shown.)
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    // Screens and opaque labels are filled with the button face, and texts drawn in the button
    // text colour. Set once here: a palette set on each new widget would give every screen a
    // palette of its own, and the style would cache its drawings anew for each one.
    QPalette palette = QApplication::style()->standardPalette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    palette.setColor(QPalette::WindowText, palette.color(QPalette::ButtonText));
    QApplication::setPalette(palette);

    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(8.25);
    QApplication::setFont(font);

    const QResource icon(QStringLiteral(":/icon/olvenitique.ico"));
    if (icon.isValid()) {
        const QByteArray bytes = icon.uncompressedData();
        const QIcon read = readIcon({reinterpret_cast<const unsigned char*>(bytes.constData()), std::size_t(bytes.size())});
        app.setWindowIcon(read.isNull() ? QIcon(icon.fileName()) : read);
    }
    QApplication::setApplicationName(QStringLiteral("Olvenitique"));
    QApplication::setApplicationVersion(QStringLiteral("1.00"));
}

} // namespace forms
