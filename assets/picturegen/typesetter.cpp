/*
 * Sets French text in lines of a fixed width and paints them word by word. setParagraph fills
 * lines greedily and asks hyphenationPoints for a break when a word overflows and much room is
 * left. It returns only words, indent and alignment; drawLine works out the stretched gaps, so a
 * line should be drawn by a Typesetter with the same font and measure that set it.
 */
#include "typesetter.h"

#include <QString>

namespace {

bool isVowel(QChar c)
{
    static const QString vowels = QStringLiteral("aeiouyàâäéèêëîïôöùûüÿœæ");
    return vowels.contains(c.toLower());
}

bool isConsonant(QChar c)
{
    return c.isLetter() && !isVowel(c);
}

// Consonant pairs a French compositor never separates.
bool staysTogether(QChar first, QChar second)
{
    const QChar a = first.toLower();
    const QChar b = second.toLower();
    if ((b == u'l' || b == u'r') && QStringLiteral("bcdfgkptv").contains(a))
        return true;
    if (b == u'h' && QStringLiteral("cpt").contains(a))
        return true;
    return a == u'g' && b == u'n';
}

int lettersFrom(const QString &word, int from)
{
    int count = 0;
    for (int i = from; i < word.size(); ++i)
        count += word[i].isLetter() ? 1 : 0;
    return count;
}

} // namespace

// Tries i as the start of the second half: "grammaire" gives 4, "gram-maire", because its two m's
// stand between vowels. Starting at 3 keeps three characters before the hyphen. A run of three or
// more consonants gets no point.
std::vector<int> hyphenationPoints(const QString &word)
{
    std::vector<int> points;
    for (int i = 3; i + 1 < word.size(); ++i) {
        // Three letters must go to the next line, punctuation not counted. The count can only fall
        // as i grows, so the search ends here.
        if (lettersFrom(word, i) < 3)
            break;
        const QChar before = word[i - 1];
        const QChar at = word[i];
        const QChar after = word[i + 1];
        if (!before.isLetter() || !at.isLetter() || !after.isLetter())
            continue;
        // A single consonant between vowels goes with the following syllable.
        if (isVowel(before) && isConsonant(at) && isVowel(after))
            points.push_back(i);
        // Two consonants between vowels are split, unless they form one sound.
        else if (i >= 2 && isVowel(word[i - 2]) && isConsonant(before) && isConsonant(at)
                 && isVowel(after) && !staysTogether(before, at))
            points.push_back(i);
    }
    return points;
}

// space_ is measured with metrics_, which must therefore stay declared before it in the class.
Typesetter::Typesetter(const QFont &font, qreal measure)
    : font_(font), metrics_(font), measure_(measure), space_(metrics_.horizontalAdvance(u' '))
{
}

std::vector<SetLine> Typesetter::setParagraph(const QString &text, qreal indent, int indentedLines) const
{
    std::vector<SetLine> lines;
    QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    SetLine line;
    qreal used = 0;
    auto available = [&] {
        return measure_ - (int(lines.size()) < indentedLines ? indent : 0.0);
    };
    auto startLine = [&] {
        line = SetLine{};
        line.indent = int(lines.size()) < indentedLines ? indent : 0.0;
        used = 0;
    };
    startLine();

    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString word = words[i];
        const qreal wordWidth = width(word);
        const qreal needed = line.words.isEmpty() ? wordWidth : used + space_ + wordWidth;
        // The first word is taken even if wider than the line; otherwise an overlong word would
        // never be placed.
        if (line.words.isEmpty() || needed <= available()) {
            line.words << word;
            used = needed;
            continue;
        }
        // The word does not fit: break it when the line would otherwise be loose.
        bool broken = false;
        const qreal room = available() - used - space_;
        // With 300 available, 260 used and a space of 5, the room is 35, above the threshold of
        // 30, so a break is tried, longest head first. At 270 used it is 25, and the word moves
        // down whole.
        if (room > available() * 0.1) {
            const std::vector<int> points = hyphenationPoints(word);
            for (auto it = points.rbegin(); it != points.rend() && !broken; ++it) {
                const QString head = word.left(*it) + u'-';
                if (width(head) <= room) {
                    const QString tail = word.mid(*it);
                    line.words << head;
                    // The tail becomes the next word and opens the new line, where it is placed
                    // without being broken again.
                    words.insert(i + 1, tail);
                    broken = true;
                }
            }
        }
        // Store the line before starting another: the indent and the available width depend on
        // lines.size().
        lines.push_back(line);
        startLine();
        if (!broken) {
            line.words << word;
            used = wordWidth;
        }
    }
    if (!line.words.isEmpty()) {
        line.align = LineAlign::Left;
        lines.push_back(line);
    }
    return lines;
}

void Typesetter::drawLine(QPainter &painter, const SetLine &line, QPointF leftBaseline) const
{
    if (line.words.isEmpty())
        return;
    qreal wordsWidth = 0;
    for (const QString &word : line.words)
        wordsWidth += width(word);
    const auto gaps = qreal(line.words.size() - 1);
    const qreal available = measure_ - line.indent;
    const qreal natural = wordsWidth + gaps * space_;

    qreal x = leftBaseline.x() + line.indent;
    qreal gap = space_;
    switch (line.align) {
    case LineAlign::Justify:
        // Four words totalling 250 in an available 280 get gaps of 30 / 3 = 10. A single word has
        // no gap to stretch and stays at the left.
        if (gaps > 0)
            gap = (available - wordsWidth) / gaps;
        break;
    case LineAlign::Left:
        break;
    case LineAlign::Centre:
        x += (available - natural) / 2;
        break;
    case LineAlign::Right:
        x += available - natural;
        break;
    }
    painter.setFont(font_);
    for (const QString &word : line.words) {
        painter.drawText(QPointF(x, leftBaseline.y()), word);
        x += width(word) + gap;
    }
}
