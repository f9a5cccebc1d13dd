#pragma once

#include <QImage>
#include <QSize>

// The leaves before the preface, as scanned.
enum class TitlePage {
    Main,         // title, author, publisher, year
    HalfTitle,    // the short title alone
    Frontispiece, // an engraved plate of a stele
    Dedication,
    Contents,     // the table of the book's divisions
};

QImage drawTitlePage(TitlePage page, QSize size);
