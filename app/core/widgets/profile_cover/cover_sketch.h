#pragma once
// What a cover painter draws, as a list of marks in the cover's coordinates, before any pixel
// is touched: painters fill a sketch from their spec and size, tests read its marks (by the
// painter's tag for each kind of element), and render() draws it with anti-aliasing on.

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <string_view>
#include <vector>

class QPainter;

namespace kelvra {

struct ProfileCoverSpec;

struct CoverStroke {
    double width = 1;
    bool roundCap = false;
    bool roundJoin = false;
    bool falloffShader = false; // the colour goes through the cover's falloff shader
};

struct CoverMark {
    enum class Shape { Line, Polyline, Polygon, Disc, Ring, Arc, FillRect, StrokeRect, Points, RadialGlow };
    Shape shape = Shape::Line;
    std::string_view tag;
    QColor colour;
    CoverStroke stroke;
    QPointF a;               // line start, circle or arc centre, rectangle's top-left
    QPointF b;               // line end, rectangle's bottom-right
    double radius = 0;       // circles, arcs and glows
    double start = 0;        // arcs: radians clockwise from +x
    double sweep = 0;        // arcs: radians, positive clockwise
    QColor outer;            // glows: the colour at the rim
    std::vector<QPointF> points; // polylines, closed polygons and point sets
};

class CoverSketch {
public:
    void line(std::string_view tag, QPointF a, QPointF b, const QColor &c, CoverStroke s);
    void polyline(std::string_view tag, std::vector<QPointF> points, const QColor &c, CoverStroke s);
    void polygon(std::string_view tag, std::vector<QPointF> points, const QColor &c, CoverStroke s); // stroked, closed
    void fillPolygon(std::string_view tag, std::vector<QPointF> points, const QColor &c);
    void disc(std::string_view tag, QPointF centre, double radius, const QColor &c);
    void ring(std::string_view tag, QPointF centre, double radius, const QColor &c, CoverStroke s);
    void arc(std::string_view tag, QPointF centre, double radius, double start, double sweep, const QColor &c,
             CoverStroke s);
    void fillRect(std::string_view tag, QRectF r, const QColor &c);
    void strokeRect(std::string_view tag, QRectF r, const QColor &c, CoverStroke s);
    void points(std::string_view tag, std::vector<QPointF> points, const QColor &c, CoverStroke s);
    void glow(std::string_view tag, QPointF centre, double radius, const QColor &inner, const QColor &outer);

    [[nodiscard]] const std::vector<CoverMark> &marks() const { return m_marks; }
    [[nodiscard]] std::vector<const CoverMark *> marks(std::string_view tag) const;
    [[nodiscard]] int count(std::string_view tag) const;
    [[nodiscard]] bool empty() const { return m_marks.empty(); }

    void render(QPainter &painter, QSizeF size, const ProfileCoverSpec &spec) const;

private:
    CoverMark &add(CoverMark::Shape shape, std::string_view tag, const QColor &c);
    std::vector<CoverMark> m_marks;
};

} // namespace kelvra
