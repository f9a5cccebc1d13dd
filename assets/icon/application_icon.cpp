/*
 * Loads the icon from the program's embedded Qt resources by path.
 */
#include "application_icon.hpp"

#include <QString>

namespace olvenitique {

QIcon applicationIcon() { return QIcon(QStringLiteral(":/icon/olvenitique.ico")); }

} // namespace olvenitique
