/*
 * Draws Egyptian signs and a few larger ornaments as vector shapes in two colours, ink and ground.
 * A sign is a list of parts laid out in a unit square with y growing downwards; drawSign looks the
 * list up, measures its inked extent, fits that into the target box and paints the parts in order.
 * drawCartouche builds on drawSign for its contents, while the winged disc and the wedjat eye
 * paint straight into a box stretched to the caller's proportions. Nothing is cached or shared
 * apart from the constant table, and the painter's state is restored after use.
 */
#include "signs.h"

#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// The order here is the order allSigns shows, and the first entry doubles as the fallback of
// signInfo. A new sign needs a row, a larger array size and a case in drawingOf; too many rows for
// the size fail to compile, but too few leave blank entries at the end. The shape class is
// information for callers: drawSign takes its proportions from the drawing itself.
constexpr std::array<SignInfo, 23> signTable{{
    {Sign::Vulture, "a", SignShape::Square},
    {Sign::Reed, "i", SignShape::Tall},
    {Sign::Forearm, "â", SignShape::Flat},
    {Sign::Quail, "ou", SignShape::Square},
    {Sign::Foot, "b", SignShape::Square},
    {Sign::Stool, "p", SignShape::Flat},
    {Sign::Viper, "f", SignShape::Flat},
    {Sign::Owl, "m", SignShape::Square},
    {Sign::Water, "n", SignShape::Flat},
    {Sign::Mouth, "r", SignShape::Flat},
    {Sign::Courtyard, "h", SignShape::Square},
    {Sign::Wick, "h'", SignShape::Tall},
    {Sign::Cloth, "s", SignShape::Tall},
    {Sign::Pool, "ch", SignShape::Flat},
    {Sign::Basket, "k", SignShape::Flat},
    {Sign::Loaf, "t", SignShape::Flat},
    {Sign::Hand, "d", SignShape::Flat},
    {Sign::Cobra, "dj", SignShape::Square},
    {Sign::Eye, "ir", SignShape::Flat},
    {Sign::Sun, "râ", SignShape::Square},
    {Sign::Ankh, "ânkh", SignShape::Tall},
    {Sign::SeatedMan, "dét.", SignShape::Square},
    {Sign::Feather, "maât", SignShape::Tall},
}};

// Ground paints imitate gaps in the ink, such as a wing line or an eye, by painting over it in the
// background colour. They look right only when the ground colour passed in matches what lies
// behind the sign.
enum class Paint { InkFill, InkLine, GroundFill, GroundLine };

// Parts are painted in list order, so a detail must come after the shape it lies on. The width
// matters for the two line paints alone, and fills leave it at 0.
struct Part {
    QPainterPath path;
    Paint paint;
    double width = 0.0; // line width, in the sign's unit square
};

using Drawing = std::vector<Part>;

QPainterPath ellipse(double cx, double cy, double rx, double ry)
{
    QPainterPath p;
    p.addEllipse(QPointF(cx, cy), rx, ry);
    return p;
}

QPainterPath segment(double x1, double y1, double x2, double y2)
{
    QPainterPath p;
    p.moveTo(x1, y1);
    p.lineTo(x2, y2);
    return p;
}

// The head is on the right, as on the other birds, which is what makes Facing::Right the
// unmirrored case. The legs start inside the body so that no gap shows at the joint, and the wing
// and eye come last because they are cut out of the ink.
Drawing vulture()
{
    QPainterPath body;
    body.moveTo(0.06, 0.80);
    body.lineTo(0.30, 0.62);
    body.cubicTo(0.36, 0.44, 0.50, 0.36, 0.60, 0.36);
    body.cubicTo(0.62, 0.26, 0.64, 0.16, 0.70, 0.12);
    body.cubicTo(0.76, 0.08, 0.84, 0.10, 0.86, 0.16);
    body.lineTo(0.93, 0.20);
    body.lineTo(0.88, 0.26);
    body.lineTo(0.80, 0.25);
    body.cubicTo(0.74, 0.30, 0.74, 0.38, 0.78, 0.46);
    body.cubicTo(0.82, 0.60, 0.74, 0.72, 0.60, 0.74);
    body.lineTo(0.36, 0.76);
    body.lineTo(0.14, 0.84);
    body.closeSubpath();
    QPainterPath wing;
    wing.moveTo(0.30, 0.68);
    wing.cubicTo(0.42, 0.52, 0.56, 0.48, 0.68, 0.56);
    return {
        {body, Paint::InkFill},
        {segment(0.56, 0.72, 0.54, 0.92), Paint::InkLine, 0.05},
        {segment(0.54, 0.92, 0.45, 0.94), Paint::InkLine, 0.04},
        {segment(0.66, 0.72, 0.68, 0.92), Paint::InkLine, 0.05},
        {segment(0.68, 0.92, 0.77, 0.94), Paint::InkLine, 0.04},
        {wing, Paint::GroundLine, 0.025},
        {ellipse(0.79, 0.16, 0.02, 0.02), Paint::GroundFill},
    };
}

// Each eye is a ground disc of radius 0.05 with an ink pupil of radius 0.02 on top. Swapping the
// two would bury the pupil under the ground colour.
Drawing owl()
{
    QPainterPath body;
    body.moveTo(0.30, 0.86);
    body.cubicTo(0.18, 0.66, 0.22, 0.40, 0.36, 0.32);
    body.lineTo(0.35, 0.14);
    body.cubicTo(0.36, 0.04, 0.66, 0.04, 0.67, 0.14);
    body.lineTo(0.64, 0.32);
    body.cubicTo(0.78, 0.44, 0.76, 0.70, 0.58, 0.82);
    body.lineTo(0.44, 0.84);
    body.closeSubpath();
    QPainterPath tail;
    tail.moveTo(0.32, 0.78);
    tail.lineTo(0.12, 0.93);
    tail.lineTo(0.38, 0.88);
    tail.closeSubpath();
    QPainterPath wing;
    wing.moveTo(0.30, 0.72);
    wing.cubicTo(0.36, 0.52, 0.50, 0.44, 0.62, 0.50);
    return {
        {body, Paint::InkFill},
        {tail, Paint::InkFill},
        {wing, Paint::GroundLine, 0.025},
        {ellipse(0.44, 0.18, 0.05, 0.05), Paint::GroundFill},
        {ellipse(0.58, 0.18, 0.05, 0.05), Paint::GroundFill},
        {ellipse(0.44, 0.18, 0.02, 0.02), Paint::InkFill},
        {ellipse(0.58, 0.18, 0.02, 0.02), Paint::InkFill},
        {segment(0.50, 0.82, 0.50, 0.95), Paint::InkLine, 0.045},
        {segment(0.58, 0.80, 0.61, 0.95), Paint::InkLine, 0.045},
    };
}

// Body, head, neck, tail and beak are separate fills that overlap or touch. With an opaque ink
// they merge into one silhouette; a translucent ink would show darker patches where they overlap.
Drawing quail()
{
    QPainterPath tail;
    tail.moveTo(0.26, 0.48);
    tail.lineTo(0.08, 0.40);
    tail.lineTo(0.22, 0.64);
    tail.closeSubpath();
    QPainterPath neck;
    neck.moveTo(0.60, 0.40);
    neck.lineTo(0.68, 0.28);
    neck.lineTo(0.78, 0.36);
    neck.lineTo(0.72, 0.50);
    neck.closeSubpath();
    QPainterPath beak;
    beak.moveTo(0.81, 0.27);
    beak.lineTo(0.91, 0.31);
    beak.lineTo(0.81, 0.34);
    beak.closeSubpath();
    return {
        {ellipse(0.48, 0.55, 0.26, 0.21), Paint::InkFill},
        {ellipse(0.72, 0.30, 0.10, 0.09), Paint::InkFill},
        {neck, Paint::InkFill},
        {tail, Paint::InkFill},
        {beak, Paint::InkFill},
        {ellipse(0.74, 0.28, 0.018, 0.018), Paint::GroundFill},
        {segment(0.44, 0.74, 0.40, 0.94), Paint::InkLine, 0.045},
        {segment(0.54, 0.74, 0.58, 0.94), Paint::InkLine, 0.045},
    };
}

// The leaf and the bud overlap near the stem, and the vein is a thin ground line over the leaf. At
// 0.015 of the unit square it fades away first when the sign is drawn small.
Drawing reed()
{
    QPainterPath leaf;
    leaf.moveTo(0.48, 0.95);
    leaf.cubicTo(0.36, 0.70, 0.38, 0.30, 0.55, 0.05);
    leaf.cubicTo(0.63, 0.30, 0.62, 0.70, 0.57, 0.95);
    leaf.closeSubpath();
    QPainterPath bud;
    bud.moveTo(0.53, 0.36);
    bud.quadTo(0.70, 0.26, 0.73, 0.14);
    bud.quadTo(0.64, 0.32, 0.55, 0.44);
    bud.closeSubpath();
    QPainterPath vein;
    vein.moveTo(0.52, 0.88);
    vein.cubicTo(0.47, 0.66, 0.48, 0.40, 0.54, 0.18);
    return {{leaf, Paint::InkFill}, {bud, Paint::InkFill}, {vein, Paint::GroundLine, 0.015}};
}

Drawing forearm()
{
    QPainterPath arm;
    arm.moveTo(0.06, 0.47);
    arm.cubicTo(0.03, 0.52, 0.03, 0.60, 0.07, 0.64);
    arm.lineTo(0.70, 0.63);
    arm.cubicTo(0.80, 0.63, 0.92, 0.61, 0.95, 0.55);
    arm.lineTo(0.79, 0.53);
    arm.lineTo(0.76, 0.42);
    arm.lineTo(0.71, 0.42);
    arm.lineTo(0.69, 0.51);
    arm.lineTo(0.12, 0.50);
    arm.closeSubpath();
    return {{arm, Paint::InkFill}};
}

Drawing foot()
{
    QPainterPath leg;
    leg.moveTo(0.36, 0.08);
    leg.lineTo(0.52, 0.08);
    leg.lineTo(0.54, 0.66);
    leg.cubicTo(0.58, 0.74, 0.80, 0.74, 0.92, 0.80);
    leg.lineTo(0.92, 0.90);
    leg.lineTo(0.32, 0.90);
    leg.cubicTo(0.30, 0.80, 0.35, 0.70, 0.37, 0.58);
    leg.closeSubpath();
    return {{leg, Paint::InkFill}};
}

// The legs begin at y 0.58, exactly where the mat ends (0.44 + 0.14), so the pieces meet without
// overlapping. Moving one means moving the other.
Drawing stool()
{
    QPainterPath mat;
    mat.addRect(QRectF(0.12, 0.44, 0.76, 0.14));
    QPainterPath legs;
    legs.addRect(QRectF(0.18, 0.58, 0.08, 0.10));
    legs.addRect(QRectF(0.74, 0.58, 0.08, 0.10));
    return {{mat, Paint::InkFill}, {legs, Paint::InkFill}};
}

// The body is a thick stroke along a curve, not an outline. The head ellipse sits over the right
// end of that stroke, and the two short strokes start within the head so the horns look attached.
Drawing viper()
{
    QPainterPath body;
    body.moveTo(0.06, 0.64);
    body.cubicTo(0.24, 0.50, 0.40, 0.74, 0.58, 0.62);
    body.cubicTo(0.70, 0.54, 0.80, 0.56, 0.86, 0.57);
    return {
        {body, Paint::InkLine, 0.085},
        {ellipse(0.87, 0.56, 0.065, 0.05), Paint::InkFill},
        {segment(0.84, 0.52, 0.81, 0.42), Paint::InkLine, 0.03},
        {segment(0.89, 0.52, 0.92, 0.42), Paint::InkLine, 0.03},
    };
}

Drawing water()
{
    QPainterPath zigzag;
    const int teeth = 8;
    zigzag.moveTo(0.05, 0.50);
    // Eight teeth take 16 segments of 0.05625 each. Odd points lie high at y 0.43 and even ones
    // low at 0.55, so the line runs from x 0.05 to 0.95 and ends low.
    for (int i = 1; i <= 2 * teeth; ++i)
        zigzag.lineTo(0.05 + 0.9 * i / (2 * teeth), (i % 2) ? 0.43 : 0.55);
    return {{zigzag, Paint::InkLine, 0.055}};
}

Drawing mouth()
{
    QPainterPath lips;
    lips.moveTo(0.06, 0.50);
    // A quadratic curve reaches only halfway to its control point: with ends at y 0.50 and a
    // control point at 0.24 the upper lip peaks at 0.37, and the lower one bottoms out at 0.63.
    lips.quadTo(0.50, 0.24, 0.94, 0.50);
    lips.quadTo(0.50, 0.76, 0.06, 0.50);
    lips.closeSubpath();
    return {{lips, Paint::InkFill}};
}

// The path is left open on purpose of the shape: the doorway is the gap between x 0.42 and 0.58.
// The round caps of the 0.08 line take 0.04 from either side, so half of that gap stays visible.
Drawing courtyard()
{
    QPainterPath walls;
    walls.moveTo(0.42, 0.76);
    walls.lineTo(0.14, 0.76);
    walls.lineTo(0.14, 0.24);
    walls.lineTo(0.86, 0.24);
    walls.lineTo(0.86, 0.76);
    walls.lineTo(0.58, 0.76);
    return {{walls, Paint::InkLine, 0.08}};
}

// Two sine curves in opposite phase make the twisted strands. One and a half periods bring the
// swing to zero at t = 0, 1/3, 2/3 and 1, so the strands cross there and enclose three loops. They
// start at y 0.14, the lowest point of the small ring above.
Drawing wick()
{
    QPainterPath strandA;
    QPainterPath strandB;
    const int steps = 40;
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        const double y = 0.14 + 0.80 * t;
        const double swing = 0.13 * std::sin(2.0 * std::numbers::pi * 1.5 * t);
        const QPointF a(0.5 + swing, y);
        const QPointF b(0.5 - swing, y);
        if (i == 0) {
            strandA.moveTo(a);
            strandB.moveTo(b);
        } else {
            strandA.lineTo(a);
            strandB.lineTo(b);
        }
    }
    return {
        {strandA, Paint::InkLine, 0.05},
        {strandB, Paint::InkLine, 0.05},
        {ellipse(0.5, 0.09, 0.06, 0.05), Paint::InkLine, 0.04},
    };
}

Drawing cloth()
{
    QPainterPath fold;
    fold.moveTo(0.40, 0.94);
    fold.lineTo(0.40, 0.30);
    fold.cubicTo(0.40, 0.08, 0.68, 0.08, 0.66, 0.26);
    fold.cubicTo(0.64, 0.40, 0.50, 0.38, 0.52, 0.28);
    QPainterPath band;
    // The band covers x 0.36 to 0.56. Its left edge coincides with that of the 0.08 wide stroke
    // centred on 0.40, so the lower part thickens to the right only.
    band.addRect(QRectF(0.36, 0.46, 0.20, 0.48));
    return {{fold, Paint::InkLine, 0.08}, {band, Paint::InkFill}};
}

Drawing pool()
{
    QPainterPath rim;
    rim.addRect(QRectF(0.08, 0.38, 0.84, 0.26));
    QPainterPath ripples;
    // Starting with moveTo keeps the six ripples as separate lines within one path. They run from
    // x 0.18 to 0.82, centred in the pool, and their caps stop short of the rim.
    for (int i = 0; i < 6; ++i) {
        const double x = 0.18 + 0.128 * i;
        ripples.moveTo(x, 0.43);
        ripples.lineTo(x, 0.59);
    }
    return {{rim, Paint::InkLine, 0.04}, {ripples, Paint::InkLine, 0.03}};
}

Drawing basket()
{
    QPainterPath bowl;
    bowl.moveTo(0.10, 0.44);
    bowl.lineTo(0.80, 0.44);
    bowl.quadTo(0.80, 0.72, 0.45, 0.72);
    bowl.quadTo(0.10, 0.72, 0.10, 0.44);
    bowl.closeSubpath();
    QPainterPath handle;
    handle.moveTo(0.78, 0.48);
    handle.cubicTo(0.94, 0.48, 0.94, 0.64, 0.76, 0.62);
    return {{bowl, Paint::InkFill}, {handle, Paint::InkLine, 0.04}};
}

Drawing loaf()
{
    QPainterPath bread;
    bread.moveTo(0.18, 0.66);
    // Angles count anticlockwise from the right, so 180 is the left end, and the negative sweep
    // goes over the top to (0.82, 0.66). A positive sweep would draw the lower half. Closing the
    // path gives the flat base.
    bread.arcTo(QRectF(0.18, 0.38, 0.64, 0.56), 180.0, -180.0);
    bread.closeSubpath();
    return {{bread, Paint::InkFill}};
}

Drawing hand()
{
    QPainterPath palm;
    palm.moveTo(0.06, 0.50);
    palm.lineTo(0.06, 0.62);
    palm.lineTo(0.84, 0.62);
    palm.cubicTo(0.95, 0.62, 0.95, 0.52, 0.84, 0.52);
    palm.lineTo(0.50, 0.52);
    palm.lineTo(0.57, 0.44);
    palm.cubicTo(0.59, 0.39, 0.52, 0.37, 0.48, 0.41);
    palm.lineTo(0.38, 0.50);
    palm.closeSubpath();
    return {{palm, Paint::InkFill}};
}

// The stroke forms the tail and the raised neck, and the filled hood is painted over its upper
// end, hiding the round cap. The eye comes last because it is a hole in the hood.
Drawing cobra()
{
    QPainterPath body;
    body.moveTo(0.14, 0.90);
    body.lineTo(0.68, 0.90);
    body.cubicTo(0.90, 0.90, 0.88, 0.70, 0.66, 0.66);
    body.cubicTo(0.46, 0.62, 0.44, 0.44, 0.54, 0.32);
    QPainterPath hood;
    hood.moveTo(0.50, 0.40);
    hood.cubicTo(0.40, 0.30, 0.46, 0.12, 0.58, 0.10);
    hood.cubicTo(0.68, 0.10, 0.70, 0.22, 0.64, 0.34);
    hood.closeSubpath();
    return {
        {body, Paint::InkLine, 0.085},
        {hood, Paint::InkFill},
        {ellipse(0.60, 0.15, 0.018, 0.018), Paint::GroundFill},
    };
}

Drawing eye()
{
    QPainterPath lids;
    lids.moveTo(0.10, 0.52);
    lids.cubicTo(0.30, 0.30, 0.70, 0.30, 0.88, 0.50);
    lids.cubicTo(0.70, 0.68, 0.30, 0.70, 0.10, 0.52);
    lids.closeSubpath();
    QPainterPath brow;
    brow.moveTo(0.12, 0.32);
    brow.cubicTo(0.30, 0.16, 0.70, 0.16, 0.92, 0.30);
    return {
        {lids, Paint::InkLine, 0.05},
        {ellipse(0.50, 0.50, 0.12, 0.13), Paint::InkFill},
        {segment(0.88, 0.50, 0.97, 0.48), Paint::InkLine, 0.04},
        {brow, Paint::InkLine, 0.05},
    };
}

// The ring is stroked and not filled, so whatever lies behind the sign shows between it and the
// central dot.
Drawing sun()
{
    return {
        {ellipse(0.5, 0.5, 0.33, 0.33), Paint::InkLine, 0.07},
        {ellipse(0.5, 0.5, 0.07, 0.07), Paint::InkFill},
    };
}

// The loop is a stroke, which leaves its opening clear. Its lower edge reaches y 0.4475 and the
// bar starts at 0.42, while the stem starts at 0.50 under a bar ending at 0.51; these small
// overlaps prevent hairline gaps.
Drawing ankh()
{
    QPainterPath stem;
    stem.moveTo(0.45, 0.50);
    stem.lineTo(0.55, 0.50);
    stem.lineTo(0.61, 0.94);
    stem.lineTo(0.39, 0.94);
    stem.closeSubpath();
    QPainterPath bar;
    bar.addRect(QRectF(0.22, 0.42, 0.56, 0.09));
    return {
        {ellipse(0.5, 0.24, 0.13, 0.17), Paint::InkLine, 0.075},
        {bar, Paint::InkFill},
        {stem, Paint::InkFill},
    };
}

Drawing seatedMan()
{
    QPainterPath body;
    body.moveTo(0.47, 0.27);
    body.lineTo(0.61, 0.27);
    body.lineTo(0.64, 0.56);
    body.lineTo(0.80, 0.63);
    body.lineTo(0.84, 0.90);
    body.lineTo(0.30, 0.91);
    body.cubicTo(0.27, 0.72, 0.38, 0.52, 0.47, 0.27);
    body.closeSubpath();
    QPainterPath arm;
    arm.moveTo(0.58, 0.34);
    arm.lineTo(0.75, 0.46);
    arm.lineTo(0.80, 0.38);
    return {
        {ellipse(0.55, 0.17, 0.09, 0.095), Paint::InkFill},
        {body, Paint::InkFill},
        {arm, Paint::InkLine, 0.05},
    };
}

Drawing feather()
{
    QPainterPath plume;
    plume.moveTo(0.46, 0.94);
    plume.cubicTo(0.40, 0.60, 0.38, 0.30, 0.50, 0.08);
    plume.cubicTo(0.68, 0.12, 0.68, 0.26, 0.60, 0.34);
    plume.cubicTo(0.57, 0.60, 0.56, 0.80, 0.54, 0.94);
    plume.closeSubpath();
    QPainterPath quill;
    quill.moveTo(0.50, 0.90);
    quill.cubicTo(0.46, 0.60, 0.46, 0.34, 0.52, 0.14);
    return {{plume, Paint::InkFill}, {quill, Paint::GroundLine, 0.015}};
}

// Builds the drawing afresh on each call. The switch has no default, so compilers that check enum
// switches can report a sign without a case.
Drawing drawingOf(Sign sign)
{
    switch (sign) {
    case Sign::Vulture: return vulture();
    case Sign::Reed: return reed();
    case Sign::Forearm: return forearm();
    case Sign::Quail: return quail();
    case Sign::Foot: return foot();
    case Sign::Stool: return stool();
    case Sign::Viper: return viper();
    case Sign::Owl: return owl();
    case Sign::Water: return water();
    case Sign::Mouth: return mouth();
    case Sign::Courtyard: return courtyard();
    case Sign::Wick: return wick();
    case Sign::Cloth: return cloth();
    case Sign::Pool: return pool();
    case Sign::Basket: return basket();
    case Sign::Loaf: return loaf();
    case Sign::Hand: return hand();
    case Sign::Cobra: return cobra();
    case Sign::Eye: return eye();
    case Sign::Sun: return sun();
    case Sign::Ankh: return ankh();
    case Sign::SeatedMan: return seatedMan();
    case Sign::Feather: return feather();
    }
    return {};
}

QRectF inkBounds(const Drawing &drawing)
{
    QRectF bounds;
    for (const Part &part : drawing) {
        if (part.paint == Paint::GroundFill || part.paint == Paint::GroundLine)
            continue;
        const double grow = part.width / 2.0;
        bounds = bounds.united(part.path.boundingRect().adjusted(-grow, -grow, grow, grow));
    }
    return bounds;
}

void paintParts(QPainter &painter, const Drawing &drawing, const QColor &ink, const QColor &ground)
{
    for (const Part &part : drawing) {
        const bool inked = part.paint == Paint::InkFill || part.paint == Paint::InkLine;
        const QColor colour = inked ? ink : ground;
        if (part.paint == Paint::InkFill || part.paint == Paint::GroundFill) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
        } else {
            // The width is in drawing units and grows with the painter's scale, so strokes keep
            // their proportion to the sign. A line part needs a width above 0, because Qt draws a
            // zero-width pen one pixel wide at any scale.
            painter.setPen(QPen(colour, part.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
        }
        painter.drawPath(part.path);
    }
}

} // namespace

std::span<const SignInfo> allSigns()
{
    return signTable;
}

// A sign without a row gets the first entry, so the returned reference is always valid, but a
// forgotten row shows up as the vulture's data and not as an error.
const SignInfo &signInfo(Sign sign)
{
    for (const SignInfo &info : signTable) {
        if (info.sign == sign)
            return info;
    }
    return signTable.front();
}

void drawSign(QPainter &painter, Sign sign, const QRectF &box, const QColor &ink,
              const QColor &ground, Facing facing)
{
    const Drawing drawing = drawingOf(sign);
    const QRectF bounds = inkBounds(drawing);
    // The smaller ratio keeps the proportions and makes the sign touch the box in one direction.
    // Water has bounds of 0.955 by 0.175, so in a 100 by 100 box the scale is about 104.7 and the
    // sign comes out 100 wide and 18 high, centred vertically.
    const double scale = std::min(box.width() / bounds.width(), box.height() / bounds.height());

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Qt applies the last transform to the points first: the drawing's centre moves to the origin,
    // is scaled, and then moves to the box centre. Because the negative x scale mirrors about that
    // centre, a sign facing the other way fills exactly the same area.
    painter.translate(box.center());
    painter.scale(facing == Facing::Right ? scale : -scale, scale);
    painter.translate(-bounds.center());
    paintParts(painter, drawing, ink, ground);
    painter.restore();
}

void drawCartouche(QPainter &painter, const QRectF &box, std::span<const Sign> signs,
                   const QColor &ink, const QColor &ground, CartoucheTie tie)
{
    const bool upright = tie == CartoucheTie::Bottom;
    const double thickness = std::max(1.2, std::min(box.width(), box.height()) * 0.045);
    const double barDepth = thickness * 2.2;
    QRectF ring = box;
    QRectF bar;
    if (upright) {
        ring.setBottom(box.bottom() - barDepth - thickness);
        bar = QRectF(box.left(), box.bottom() - barDepth, box.width(), barDepth);
    } else {
        ring.setRight(box.right() - barDepth - thickness);
        bar = QRectF(box.right() - barDepth, box.top(), barDepth, box.height());
    }
    // A stroke is centred on its path, so moving the path in by half the thickness keeps the
    // ring's outer edge within the box and preserves the gap to the bar.
    ring.adjust(thickness / 2, thickness / 2, -thickness / 2, -thickness / 2);
    const double radius = std::min(ring.width(), ring.height()) / 2.0;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ink, thickness));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(ring, radius, radius);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawRect(bar);
    painter.restore();

    // An empty cartouche is complete at this point, and leaving here also avoids dividing by a
    // count of zero below.
    if (signs.empty())
        return;
    // An inset of 0.45 of the radius puts the corners of the inner area about 0.78 radius from the
    // centre of the rounded end, so they stay clear of the curve. An inset below about 0.29 would
    // push them across it.
    const QRectF inside = ring.adjusted(radius * 0.45, radius * 0.45, -radius * 0.45, -radius * 0.45);
    const auto count = double(signs.size());
    for (std::size_t i = 0; i < signs.size(); ++i) {
        QRectF cell;
        if (upright) {
            const double step = inside.height() / count;
            cell = QRectF(inside.left(), inside.top() + step * double(i), inside.width(), step);
        } else {
            const double step = inside.width() / count;
            cell = QRectF(inside.left() + step * double(i), inside.top(), step, inside.height());
        }
        drawSign(painter, signs[i], cell.adjusted(cell.width() * 0.08, cell.height() * 0.08,
                                                  -cell.width() * 0.08, -cell.height() * 0.08),
                 ink, ground);
    }
}

// Wings, disc and the two snakes are painted in that order: the disc covers the wing roots, which
// start at 0.08 from the middle against its half-width of 0.085. The box is stretched separately
// in x and y, pen widths included, so the disc looks round only in a box about 3.5 times as wide
// as it is high.
void drawWingedDisc(QPainter &painter, const QRectF &box, const QColor &ink, const QColor &ground)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    painter.scale(box.width(), box.height());
    // Unit box: the wings span the width, the disc sits in the middle.
    for (int side = -1; side <= 1; side += 2) {
        // For the right wing the layers end at x 0.98, 0.89 and 0.80 and start 0.16 lower each
        // time, so the later, shorter ones overlap the earlier. The side factor mirrors everything
        // about x 0.5. Quill counts of 9, 7 and 5 give 8, 6 and 4 dividing lines, as the loop
        // leaves out both ends.
        for (int layer = 0; layer < 3; ++layer) {
            const double inner = 0.5 + side * 0.08;
            const double outer = 0.5 + side * (0.48 - layer * 0.09);
            const double top = 0.30 + layer * 0.16;
            QPainterPath feathers;
            feathers.moveTo(inner, top + 0.06);
            feathers.cubicTo(inner + side * 0.14, top - 0.14, outer - side * 0.12, top - 0.06,
                             outer, top - 0.02);
            feathers.cubicTo(outer - side * 0.04, top + 0.10, inner + side * 0.12, top + 0.16,
                             inner, top + 0.20);
            feathers.closeSubpath();
            painter.setPen(Qt::NoPen);
            painter.setBrush(ink);
            painter.drawPath(feathers);
            painter.setPen(QPen(ground, 0.006));
            const int quills = 9 - layer * 2;
            for (int q = 1; q < quills; ++q) {
                const double t = double(q) / quills;
                const double x = inner + (outer - inner) * t;
                painter.drawLine(QPointF(x, top + 0.02 - 0.06 * t),
                                 QPointF(x - side * 0.015, top + 0.16 - 0.10 * t));
            }
        }
    }
    painter.setPen(QPen(ground, 0.01));
    painter.setBrush(ink);
    painter.drawEllipse(QPointF(0.5, 0.42), 0.085, 0.30);
    for (int side = -1; side <= 1; side += 2) {
        QPainterPath uraeus;
        uraeus.moveTo(0.5 + side * 0.07, 0.60);
        uraeus.cubicTo(0.5 + side * 0.12, 0.72, 0.5 + side * 0.06, 0.82, 0.5 + side * 0.10, 0.96);
        painter.setPen(QPen(ink, 0.022, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(uraeus);
    }
    painter.restore();
}

// Paints the parts one after another in a unit square stretched to the box, so unlike drawSign it
// does not preserve proportions. Pen and brush carry over from step to step, and inserting or
// moving a shape means checking which of them is set at that point.
void drawWedjat(QPainter &painter, const QRectF &box, const QColor &ink, const QColor &ground)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    painter.scale(box.width(), box.height());

    QPainterPath brow;
    brow.moveTo(0.08, 0.20);
    brow.cubicTo(0.30, 0.02, 0.66, 0.02, 0.94, 0.14);
    brow.lineTo(0.92, 0.22);
    brow.cubicTo(0.66, 0.12, 0.32, 0.12, 0.10, 0.28);
    brow.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawPath(brow);

    QPainterPath lids;
    lids.moveTo(0.10, 0.44);
    lids.cubicTo(0.28, 0.22, 0.62, 0.22, 0.82, 0.40);
    lids.lineTo(0.96, 0.40);
    // A new subpath starts at the outer corner, so the line to x 0.96 remains a tail beyond the
    // eye and the lower lid returns from the corner itself.
    lids.moveTo(0.82, 0.40);
    lids.cubicTo(0.62, 0.58, 0.28, 0.60, 0.10, 0.44);
    painter.setPen(QPen(ink, 0.04, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(lids);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawEllipse(QPointF(0.45, 0.41), 0.10, 0.12);
    painter.setBrush(ground);
    painter.drawEllipse(QPointF(0.42, 0.37), 0.025, 0.025);

    QPainterPath drop;
    drop.moveTo(0.36, 0.54);
    drop.lineTo(0.34, 0.90);
    drop.lineTo(0.40, 0.90);
    drop.lineTo(0.42, 0.54);
    drop.closeSubpath();
    // The brush still holds the ground colour from the highlight in the pupil, so without this
    // line the drop would be painted in the background colour.
    painter.setBrush(ink);
    painter.drawPath(drop);

    QPainterPath curl;
    curl.moveTo(0.52, 0.56);
    curl.cubicTo(0.60, 0.70, 0.74, 0.80, 0.80, 0.72);
    curl.cubicTo(0.85, 0.64, 0.76, 0.58, 0.72, 0.64);
    curl.cubicTo(0.70, 0.68, 0.74, 0.70, 0.76, 0.68);
    painter.setPen(QPen(ink, 0.035, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(curl);
    painter.restore();
}
