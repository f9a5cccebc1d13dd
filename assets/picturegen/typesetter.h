#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>

#include <vector>

enum class LineAlign { Justify, Left, Centre, Right };

// One line of set text: its words and where it starts in the text block.
struct SetLine {
    QStringList words;
    qreal indent = 0;
    LineAlign align = LineAlign::Justify;
};

// Breaks paragraphs into justified lines of a fixed measure, hyphenating
// long French words the way a compositor would, and draws the lines.
class Typesetter
{
public:
    Typesetter(const QFont &font, qreal measure);

    // The first `indentedLines` lines start `indent` in (a paragraph indent
    // or the room of a drop capital); the last line is set flush left.
    std::vector<SetLine> setParagraph(const QString &text, qreal indent, int indentedLines = 1) const;

    void drawLine(QPainter &painter, const SetLine &line, QPointF leftBaseline) const;

    const QFont &font() const { return font_; }
    const QFontMetricsF &metrics() const { return metrics_; }
    qreal measure() const { return measure_; }

private:
    qreal width(const QString &text) const { return metrics_.horizontalAdvance(text); }

    QFont font_;
    QFontMetricsF metrics_;
    qreal measure_;
    qreal space_;
};

// Where a French word may be broken: the lengths of the possible first halves.
std::vector<int> hyphenationPoints(const QString &word);
