#include "platform/ui/canvas.h"

#include "platform/ui/shadow_painter.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace kelvra::ui::canvas {

namespace {
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
constexpr int kSixteenths = 16;
constexpr double kBackOvershoot = 1.70158;
} // namespace

double qtDegrees(double clockwiseRadians)
{
    return -clockwiseRadians * kDegreesPerRadian;
}

int qtSixteenths(double clockwiseRadians)
{
    return int(std::lround(qtDegrees(clockwiseRadians) * kSixteenths));
}

QConicalGradient sweepGradient(QPointF centre, double startAngle, double endAngle,
                               const std::vector<std::pair<double, QColor>> &stops)
{
    constexpr double turn = 2 * std::numbers::pi;
    // Qt's stop q lies at the counter-clockwise angle q·360° from the gradient's angle. With
    // the gradient's angle at our start, a clockwise fraction f of a turn is Qt's 1 − f.
    QConicalGradient g(centre, qtDegrees(startAngle));
    if (stops.empty())
        return g;
    const double span = std::clamp((endAngle - startAngle) / turn, 0.0, 1.0);
    // Past the sweep's end, round to the start ray, the end colour holds (clamp).
    g.setColorAt(0, stops.back().second);
    for (const auto &[s, c] : stops)
        g.setColorAt(std::clamp(1.0 - std::clamp(s, 0.0, 1.0) * span, 0.0, 1.0), c);
    return g;
}

BlurredLayer blurredStroke(QSizeF size, double sigma, const QColor &colour, double scale,
                           const std::function<void(QPainter &)> &draw)
{
    BlurredLayer out;
    out.reach = std::ceil(3 * sigma);
    out.scale = scale;
    QImage alpha(QSize(int(std::ceil((size.width() + 2 * out.reach) * scale)), int(std::ceil((size.height() + 2 * out.reach) * scale))),
                 QImage::Format_Alpha8);
    alpha.fill(0);
    {
        QPainter p(&alpha);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        p.translate(out.reach, out.reach);
        draw(p);
    }
    blurAlpha(alpha, sigma * scale);
    out.image = QImage(alpha.size(), QImage::Format_ARGB32_Premultiplied);
    out.image.fill(colour);
    QPainter p(&out.image);
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(0, 0, alpha);
    return out;
}

void drawBlurred(QPainter &painter, const BlurredLayer &layer)
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(-layer.reach, -layer.reach);
    painter.scale(1 / layer.scale, 1 / layer.scale);
    painter.drawImage(QPointF(0, 0), layer.image);
    painter.restore();
}

double polylineLength(const QPolygonF &points)
{
    double total = 0;
    for (qsizetype i = 1; i < points.size(); ++i)
        total += std::hypot(points[i].x() - points[i - 1].x(), points[i].y() - points[i - 1].y());
    return total;
}

QPolygonF polylinePrefix(const QPolygonF &points, double length)
{
    QPolygonF out;
    if (points.isEmpty())
        return out;
    out << points.front();
    double left = std::max(0.0, length);
    for (qsizetype i = 1; i < points.size() && left > 0; ++i) {
        const QPointF a = points[i - 1];
        const QPointF b = points[i];
        const double seg = std::hypot(b.x() - a.x(), b.y() - a.y());
        if (seg <= left) {
            out << b;
            left -= seg;
        } else {
            out << a + (b - a) * (left / seg);
            left = 0;
        }
    }
    return out;
}

std::vector<std::pair<QPointF, QPointF>> dashes(QPointF a, QPointF b, double dash, double period)
{
    std::vector<std::pair<QPointF, QPointF>> out;
    const double total = std::hypot(b.x() - a.x(), b.y() - a.y());
    if (total <= 0 || period <= 0 || dash <= 0)
        return out;
    const QPointF unit = (b - a) / total;
    for (double o = 0; o < total; o += period)
        out.emplace_back(a + unit * o, a + unit * std::min(o + dash, total));
    return out;
}

double easeOutCubic(double t)
{
    const double u = 1 - t;
    return 1 - u * u * u;
}

double easeInOutCubic(double t)
{
    if (t < 0.5)
        return 4 * t * t * t;
    const double u = -2 * t + 2;
    return 1 - u * u * u / 2;
}

double easeOutQuart(double t)
{
    const double u = 1 - t;
    return 1 - u * u * u * u;
}

double easeOutBack(double t)
{
    constexpr double c3 = kBackOvershoot + 1;
    const double u = t - 1;
    return 1 + c3 * u * u * u + kBackOvershoot * u * u;
}

double revealWindow(double t, double delay)
{
    if (delay >= 1)
        return t >= 1 ? 1 : 0;
    return std::clamp((t - delay) / (1 - delay), 0.0, 1.0);
}

QColor mix(const QColor &from, const QColor &to, double p)
{
    const auto m = [p](float x, float y) { return float(x + (y - x) * p); };
    return QColor::fromRgbF(m(from.redF(), to.redF()), m(from.greenF(), to.greenF()), m(from.blueF(), to.blueF()),
                            m(from.alphaF(), to.alphaF()));
}

QColor atOpacity(QColor c, double opacity)
{
    c.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return c;
}

std::uint64_t SeededRandom::next()
{
    m_state += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = m_state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

double SeededRandom::nextDouble()
{
    constexpr double k53 = 1.0 / double(1ULL << 53);
    return double(next() >> 11) * k53;
}

int SeededRandom::nextInt(int n)
{
    if (n <= 1)
        return (void)next(), 0;
    return int((next() >> 11) % std::uint64_t(n));
}

} // namespace kelvra::ui::canvas
