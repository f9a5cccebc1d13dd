/*
 * Moves between screens by name, so a screen needs no other's header.
 */
#include "Screen.h"

namespace shell {

void Screen::switchTo(const QString& target)
{
    unload(name());
    show(target);
}

} // namespace shell
