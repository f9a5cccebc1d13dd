#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>

#include <span>

// The hieroglyph-like signs the pages and the welcome pictures are drawn with.
enum class Sign {
    Vulture, Reed, Forearm, Quail, Foot, Stool, Viper, Owl, Water, Mouth,
    Courtyard, Wick, Cloth, Pool, Basket, Loaf, Hand, Cobra, Eye, Sun, Ankh,
    SeatedMan, Feather,
};

// How a sign sits in a quadrat: a tall one alone or beside another, flat ones
// stacked, square ones alone.
enum class SignShape { Tall, Flat, Square };

struct SignInfo {
    Sign sign;
    const char *value; // transcription shown under the sign in the tables
    SignShape shape;
};

std::span<const SignInfo> allSigns();
const SignInfo &signInfo(Sign sign);

enum class Facing { Right, Left };

// Draws the sign as large as fits in box, centred; ground is the colour of the
// inner details (eyes, wing lines).
void drawSign(QPainter &painter, Sign sign, const QRectF &box, const QColor &ink,
              const QColor &ground, Facing facing = Facing::Right);

enum class CartoucheTie { Bottom, Right };

// An oval ring closed by a bar, with the signs set along it.
void drawCartouche(QPainter &painter, const QRectF &box, std::span<const Sign> signs,
                   const QColor &ink, const QColor &ground, CartoucheTie tie);

// A sun disc with two hanging cobras and spread wings.
void drawWingedDisc(QPainter &painter, const QRectF &box, const QColor &ink, const QColor &ground);

// The eye of Horus: brow, eye, and the falcon markings below it.
void drawWedjat(QPainter &painter, const QRectF &box, const QColor &ink, const QColor &ground);
