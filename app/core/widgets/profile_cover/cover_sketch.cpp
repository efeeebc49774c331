/*
 * Builds a cover as a list of marks and later draws that list with a QPainter. Each drawing method
 * goes through add(), which appends a mark with its shape, tag and colour, and then fills in the
 * geometry and stroke that shape needs. render() walks the list in the order of adding, so later
 * marks cover earlier ones. Nothing is scaled on the way, so the size given to render() has to be
 * the one the marks were laid out for.
 */
#include "core/widgets/profile_cover/cover_sketch.h"

#include "core/widgets/profile_cover/profile_cover_spec.h"
#include "platform/ui/canvas.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>

namespace kelvra {

// The reference points into m_marks and is good only until the next add(), which may move the
// vector's storage; callers finish one mark before starting another. The tag is kept as a view, so
// its characters must outlive the sketch, as string literals do.
CoverMark &CoverSketch::add(CoverMark::Shape shape, std::string_view tag, const QColor &c)
{
    CoverMark &m = m_marks.emplace_back();
    m.shape = shape;
    m.tag = tag;
    m.colour = c;
    return m;
}

void CoverSketch::line(std::string_view tag, QPointF a, QPointF b, const QColor &c, CoverStroke s)
{
    CoverMark &m = add(CoverMark::Shape::Line, tag, c);
    m.a = a;
    m.b = b;
    m.stroke = s;
}

void CoverSketch::polyline(std::string_view tag, std::vector<QPointF> points, const QColor &c, CoverStroke s)
{
    CoverMark &m = add(CoverMark::Shape::Polyline, tag, c);
    m.points = std::move(points);
    m.stroke = s;
}

// The stroke needs a width above 0: render() takes a polygon of width 0 or less as a filled one
// and would drop the outline.
void CoverSketch::polygon(std::string_view tag, std::vector<QPointF> points, const QColor &c, CoverStroke s)
{
    CoverMark &m = add(CoverMark::Shape::Polygon, tag, c);
    m.points = std::move(points);
    m.stroke = s;
}

void CoverSketch::fillPolygon(std::string_view tag, std::vector<QPointF> points, const QColor &c)
{
    CoverMark &m = add(CoverMark::Shape::Polygon, tag, c);
    m.points = std::move(points);
    // A new mark has a stroke width of 1, so without this line render() would outline the polygon
    // instead of filling it.
    m.stroke.width = 0; // filled
}

void CoverSketch::disc(std::string_view tag, QPointF centre, double radius, const QColor &c)
{
    CoverMark &m = add(CoverMark::Shape::Disc, tag, c);
    m.a = centre;
    m.radius = radius;
}

void CoverSketch::ring(std::string_view tag, QPointF centre, double radius, const QColor &c, CoverStroke s)
{
    CoverMark &m = add(CoverMark::Shape::Ring, tag, c);
    m.a = centre;
    m.radius = radius;
    m.stroke = s;
}

void CoverSketch::arc(std::string_view tag, QPointF centre, double radius, double start, double sweep, const QColor &c,
                      CoverStroke s)
{
    CoverMark &m = add(CoverMark::Shape::Arc, tag, c);
    m.a = centre;
    m.radius = radius;
    m.start = start;
    m.sweep = sweep;
    m.stroke = s;
}

void CoverSketch::fillRect(std::string_view tag, QRectF r, const QColor &c)
{
    CoverMark &m = add(CoverMark::Shape::FillRect, tag, c);
    m.a = r.topLeft();
    m.b = r.bottomRight();
}

void CoverSketch::strokeRect(std::string_view tag, QRectF r, const QColor &c, CoverStroke s)
{
    CoverMark &m = add(CoverMark::Shape::StrokeRect, tag, c);
    m.a = r.topLeft();
    m.b = r.bottomRight();
    m.stroke = s;
}

void CoverSketch::points(std::string_view tag, std::vector<QPointF> points, const QColor &c, CoverStroke s)
{
    CoverMark &m = add(CoverMark::Shape::Points, tag, c);
    m.points = std::move(points);
    m.stroke = s;
}

void CoverSketch::glow(std::string_view tag, QPointF centre, double radius, const QColor &inner, const QColor &outer)
{
    CoverMark &m = add(CoverMark::Shape::RadialGlow, tag, inner);
    m.a = centre;
    m.radius = radius;
    m.outer = outer;
}

// The pointers lead into m_marks, in drawing order, and may dangle once another mark is added or
// the sketch is gone.
std::vector<const CoverMark *> CoverSketch::marks(std::string_view tag) const
{
    std::vector<const CoverMark *> out;
    for (const CoverMark &m : m_marks)
        if (m.tag == tag)
            out.push_back(&m);
    return out;
}

int CoverSketch::count(std::string_view tag) const
{
    // Counts marks that render() skips as fully transparent too, so the result speaks of the
    // layout and not of what is visible.
    return int(std::count_if(m_marks.begin(), m_marks.end(), [tag](const CoverMark &m) { return m.tag == tag; }));
}

namespace {
// With falloffShader set, the pen paints with a brush the spec makes from the mark's colour and
// the cover size, so the colour can vary along one stroke; otherwise the stroke has one flat
// colour.
QPen coverPen(const CoverMark &m, QSizeF size, const ProfileCoverSpec &spec)
{
    QPen pen = m.stroke.falloffShader ? QPen(QBrush(spec.falloffShader(size, m.colour)), m.stroke.width) : QPen(m.colour, m.stroke.width);
    pen.setCapStyle(m.stroke.roundCap ? Qt::RoundCap : Qt::FlatCap);
    pen.setJoinStyle(m.stroke.roundJoin ? Qt::RoundJoin : Qt::MiterJoin);
    return pen;
}
} // namespace

void CoverSketch::render(QPainter &painter, QSizeF size, const ProfileCoverSpec &spec) const
{
    // The loop changes pen, brush and render hint; the save and restore pair hands the painter
    // back as it came.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const CoverMark &m : m_marks) {
        // A glow is exempt because its colour is only the centre: a transparent centre can still
        // run out to a visible rim.
        if (m.colour.alpha() == 0 && m.shape != CoverMark::Shape::RadialGlow)
            continue; // nothing to see; the mark still counts in the layout
        switch (m.shape) {
        case CoverMark::Shape::Line:
            painter.setPen(coverPen(m, size, spec));
            painter.drawLine(m.a, m.b);
            break;
        case CoverMark::Shape::Polyline:
            painter.setPen(coverPen(m, size, spec));
            painter.setBrush(Qt::NoBrush);
            painter.drawPolyline(m.points.data(), int(m.points.size()));
            break;
        case CoverMark::Shape::Polygon:
            // Pen and brush are both set in either branch, since the painter still holds those of
            // the mark before.
            if (m.stroke.width <= 0) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(m.colour);
            } else {
                painter.setPen(coverPen(m, size, spec));
                painter.setBrush(Qt::NoBrush);
            }
            painter.drawPolygon(m.points.data(), int(m.points.size()));
            break;
        case CoverMark::Shape::Disc:
            painter.setPen(Qt::NoPen);
            painter.setBrush(m.colour);
            painter.drawEllipse(m.a, m.radius, m.radius);
            break;
        case CoverMark::Shape::Ring:
            painter.setPen(coverPen(m, size, spec));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(m.a, m.radius, m.radius);
            break;
        case CoverMark::Shape::Arc: {
            painter.setPen(coverPen(m, size, spec));
            painter.setBrush(Qt::NoBrush);
            QPainterPath path;
            const QRectF box(m.a.x() - m.radius, m.a.y() - m.radius, 2 * m.radius, 2 * m.radius);
            // Moving to the arc's start first matters: arcTo() joins the path's current point to
            // the arc with a straight line, which would otherwise come from the origin. Qt counts
            // degrees anticlockwise while marks hold clockwise radians, so both angles are
            // converted.
            path.arcMoveTo(box, ui::canvas::qtDegrees(m.start));
            path.arcTo(box, ui::canvas::qtDegrees(m.start), ui::canvas::qtDegrees(m.sweep));
            painter.drawPath(path);
            break;
        }
        case CoverMark::Shape::FillRect:
            painter.fillRect(QRectF(m.a, m.b), m.colour);
            break;
        case CoverMark::Shape::StrokeRect:
            painter.setPen(coverPen(m, size, spec));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(m.a, m.b));
            break;
        case CoverMark::Shape::Points:
            // Qt draws a point with the pen alone: the stroke width is the dot's size, and
            // roundCap makes it round instead of square.
            painter.setPen(coverPen(m, size, spec));
            painter.drawPoints(m.points.data(), int(m.points.size()));
            break;
        case CoverMark::Shape::RadialGlow: {
            QRadialGradient g(m.a, m.radius);
            g.setColorAt(0, m.colour);
            g.setColorAt(1, m.outer);
            // Beyond the radius the gradient is its rim colour: fill only the circle's box on the cover.
            const QRectF box(m.a.x() - m.radius, m.a.y() - m.radius, 2 * m.radius, 2 * m.radius);
            // With a transparent rim only the circle's box can show anything, so the fill is cut
            // to it: centre (100, 50) and radius 30 on a cover 300 × 60 give x 70 to 130 and y 20
            // to 60. A visible rim colour continues past the radius and needs the whole cover.
            const QRectF area = m.outer.alpha() == 0 ? box.intersected(QRectF(QPointF(0, 0), size)) : QRectF(QPointF(0, 0), size);
            if (!area.isEmpty())
                painter.fillRect(area, g);
            break;
        }
        }
    }
    painter.restore();
}

} // namespace kelvra
