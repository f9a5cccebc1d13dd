#pragma once

#include "paper.h"

#include <QImage>
#include <QSize>

#include <memory>

enum class BookSection { Preface, Introduction, IntroductionSecondPart };

// Sets one section of the book page after page, the text running on from
// one page to the next as in the printed volume.
class SectionPrinter
{
public:
    SectionPrinter(BookSection section, int pageCount);
    ~SectionPrinter();
    SectionPrinter(const SectionPrinter &) = delete;
    SectionPrinter &operator=(const SectionPrinter &) = delete;

    // The next page as scanned, at the size of its scan.
    QImage printNextPage(QSize size, PageTone tone);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Lower-case Roman numerals, as the preface pages are numbered.
QString romanNumeral(int number);
