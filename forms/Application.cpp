#include "Application.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QIcon>
#include <QStyle>
#include <QStyleFactory>

namespace forms {

void configureApplication(QApplication& app)
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(QApplication::style()->standardPalette());

    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(8.25);
    QApplication::setFont(font);

    // The welcome screen's titles ask for a decorative face that is seldom installed.
    QFont::insertSubstitution(QStringLiteral("Curlz MT"), QStringLiteral("Z003"));

    const QString icon = QStringLiteral(":/icon/olvenitique.ico");
    if (QFile::exists(icon))
        app.setWindowIcon(QIcon(icon));
    QApplication::setApplicationName(QStringLiteral("Olvenitique"));
    QApplication::setApplicationVersion(QStringLiteral("1.00"));
}

} // namespace forms
