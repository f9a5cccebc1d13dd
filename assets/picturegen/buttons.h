#pragma once

#include <QImage>

// The picture buttons, drawn on white.
QImage drawBackButton(); // 46 x 22: an orange hand pointing left
QImage drawExitButton(); // 46 x 32: a blue eye shedding tears
QImage drawHomeButton(); // 41 x 25: the floor plan of a house
