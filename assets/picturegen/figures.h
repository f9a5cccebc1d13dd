#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <cstdint>

// The engraved figures set among the text: rows and tables of signs with
// their values, royal cartouches, and a line of signs grouped in quadrats.
enum class FigureKind { SignRow, SignTable, Cartouches, Quadrats };

struct FigureStyle {
    QString family;
    QColor ink;
    QColor ground;
};

// The height the figure takes in the text block, caption included.
qreal figureHeight(FigureKind kind);

void drawFigure(QPainter &painter, FigureKind kind, int number, const QRectF &area,
                const FigureStyle &style, std::uint64_t seed);
