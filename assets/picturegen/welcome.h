#pragma once

#include <QImage>

// The pictures of the welcome screen.
QImage drawLogo();   // 327 x 463: an ankh and an eye of Horus in a cartouche
QImage drawBanner(); // 610 x 162: the program's name between two friezes of signs
QImage drawTile();   // 128 x 128: papyrus that repeats without seams
