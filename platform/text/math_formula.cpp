/*
 * Turns formula source into a layout measured in em, which depends on neither font size nor
 * colour, and multiplies it by the font size when a caller measures, paints or asks for glyph
 * positions. typeset takes the layout from a cache shared by the formulas, or parses and lays out
 * the source and stores the result. The first paint converts the layout's items into glyph runs
 * and shapes in pixels and keeps them for later paints. The cache and the font store are shared
 * without locks, so this runs on the interface thread.
 */
#include "platform/text/math_formula.h"

#include "platform/text/chemical_formula.h"
#include "platform/text/math_fonts.h"
#include "platform/text/math_layout.h"
#include "platform/text/math_parser.h"

#include <QCache>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>

namespace kelvra {

// The result of one typesetting attempt: either error is empty and box holds the formula in em, or
// error says why there is nothing to draw.
struct MathFormula::Layout {
    math::Box box;
    QString error;
};

// The layout scaled to pixels for one font size. The caller's colour is not stored here, only the
// colours set inside the formula, so painting in another colour reuses the same runs and shapes.
struct MathFormula::PaintCache {
    struct Run {
        QGlyphRun run;
        bool ownColor = false;
        QRgb color = 0;
    };
    struct Shape {
        QRectF rect;
        QPainterPath path;  // empty for rules
        bool ownColor = false;
        QRgb color = 0;
    };
    std::vector<Run> runs;
    std::vector<Shape> shapes;
};

namespace {

constexpr int kCacheSize = 512;

// Returns a layout even on failure, with the message in its error field, so callers can read the
// result without a null check.
std::shared_ptr<const MathFormula::Layout> buildLayout(const QString &source, MathStyle style)
{
    auto layout = std::make_shared<MathFormula::Layout>();
    if (!MathFontStore::instance().ready()) {
        layout->error = QStringLiteral("As fontes matemáticas não foram carregadas.");
        return layout;
    }
    math::ParseResult parsed = math::parseFormula(math::uprightChemistry(source));
    if (!parsed.ok()) {
        layout->error = parsed.error;
        return layout;
    }
    layout->box = math::layoutFormula(parsed.list, style == MathStyle::Display);
    return layout;
}

// Entries are inserted at the default cost of 1, so the limit counts layouts. The cache owns a
// shared pointer rather than the layout itself, so evicting an entry leaves formulas that still
// hold that layout intact.
QCache<QString, std::shared_ptr<const MathFormula::Layout>> &layoutCache()
{
    static QCache<QString, std::shared_ptr<const MathFormula::Layout>> cache(kCacheSize);
    return cache;
}

} // namespace

MathFormula MathFormula::typeset(const QString &source, MathStyle style, qreal fontSize, const QColor &color)
{
    MathFormula f;
    f.m_source = source;
    f.m_style = style;
    f.m_fontSize = fontSize > 0 ? fontSize : 16;
    f.m_color = color;
    // The prefix keeps the two styles of one source apart: "x" is stored as "Dx" for display and
    // "Tx" for text. Size and colour stay out of the key because the layout does not depend on
    // them.
    const QString key = (style == MathStyle::Display ? QLatin1Char('D') : QLatin1Char('T')) + source;
    auto &cache = layoutCache();
    if (auto *hit = cache.object(key)) {
        f.m_layout = *hit;
    } else {
        const bool fontsReady = MathFontStore::instance().ready();
        // A source that fails to parse is cached with its error too, so asking for it again does
        // not parse it again.
        f.m_layout = buildLayout(source, style);
        // Without the faces nothing is cached, so formulas typeset once they are loaded.
        if (fontsReady)
            cache.insert(key, new std::shared_ptr<const Layout>(f.m_layout));
    }
    f.m_error = f.m_layout->error;
    return f;
}

bool typesetUncached(const QString &source, MathStyle style, qreal *width)
{
    const auto layout = buildLayout(source, style);
    // This width is in em, unlike MathFormula::width, which multiplies by the font size.
    if (width)
        *width = layout->box.width;
    return layout->error.isEmpty();
}

qreal MathFormula::width() const
{
    return isValid() ? m_layout->box.width * m_fontSize : 0;
}

qreal MathFormula::ascent() const
{
    return isValid() ? m_layout->box.height * m_fontSize : 0;
}

qreal MathFormula::descent() const
{
    return isValid() ? m_layout->box.depth * m_fontSize : 0;
}

void MathFormula::paint(QPainter &painter, const QPointF &origin) const
{
    paint(painter, origin, m_color);
}

void MathFormula::paint(QPainter &painter, const QPointF &origin, const QColor &color) const
{
    if (!isValid())
        return;
    const qreal fs = m_fontSize;
    // Built once per formula object; copies taken after this point share it. It can hold pixel
    // sizes because the font size is fixed when typeset returns.
    if (!m_paint) {
        auto cache = std::make_shared<PaintCache>();
        auto &store = MathFontStore::instance();
        const auto &items = m_layout->box.items;
        for (size_t i = 0; i < items.size();) {
            const math::Item &it = items[i];
            if (it.type != math::Item::Type::Glyph) {
                PaintCache::Shape shape;
                shape.ownColor = it.ownColor;
                shape.color = it.color;
                if (it.type == math::Item::Type::Rule) {
                    shape.rect = QRectF(it.x * fs, it.y * fs, it.w * fs, it.h * fs);
                } else if (it.path) {
                    QTransform t;
                    // Qt applies the later call to the points first: the em path is scaled to
                    // pixels, then moved by an offset that is already in pixels.
                    t.translate(it.x * fs, it.y * fs);
                    t.scale(fs, fs);
                    shape.path = t.map(*it.path);
                }
                cache->shapes.push_back(std::move(shape));
                ++i;
                continue;
            }
            // Neighbouring glyphs of one face, size and colour share a run.
            size_t j = i;
            QList<quint32> indexes;
            QList<QPointF> positions;
            while (j < items.size() && items[j].type == math::Item::Type::Glyph && items[j].face == it.face
                   && items[j].scale == it.scale && items[j].ownColor == it.ownColor
                   && items[j].color == it.color) {
                indexes.append(items[j].glyph);
                positions.append(QPointF(items[j].x * fs, items[j].y * fs));
                ++j;
            }
            const QRawFont font = store.paintFont(it.face, it.scale * fs);
            if (!font.isValid()) {
                i = j;
                continue;
            }
            PaintCache::Run run;
            run.run.setRawFont(font);
            run.run.setGlyphIndexes(indexes);
            run.run.setPositions(positions);
            run.ownColor = it.ownColor;
            run.color = it.color;
            cache->runs.push_back(std::move(run));
            i = j;
        }
        m_paint = std::move(cache);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(origin);
    // Rules thinner than a device pixel vanish or smear; keep at least one.
    const qreal deviceScale = std::max<qreal>(1e-3, std::abs(painter.deviceTransform().m22()));
    // One device pixel in painter units, for example 0.5 when the painter scales by 2. The floor
    // of 1e-3 above avoids a division by zero when m22 is 0, as under a quarter turn.
    const qreal minRule = 1.0 / deviceScale;
    for (const auto &run : m_paint->runs) {
        painter.setPen(run.ownColor ? QColor::fromRgba(run.color) : color);
        painter.drawGlyphRun(QPointF(0, 0), run.run);
    }
    for (const auto &shape : m_paint->shapes) {
        const QColor c = shape.ownColor ? QColor::fromRgba(shape.color) : color;
        if (shape.path.isEmpty()) {
            QRectF r = shape.rect;
            if (r.height() < minRule) {
                // The thin rule grows evenly around its centre so the bar stays in place. setTop
                // keeps the bottom edge and so changes the height, which is why the height is set
                // after it.
                const qreal centre = r.center().y();
                r.setTop(centre - minRule / 2);
                r.setHeight(minRule);
            }
            if (r.width() < minRule) {
                const qreal centre = r.center().x();
                r.setLeft(centre - minRule / 2);
                r.setWidth(minRule);
            }
            painter.fillRect(r, c);
        } else {
            painter.fillPath(shape.path, c);
        }
    }
    painter.restore();
}

QList<MathGlyphInfo> MathFormula::glyphs() const
{
    QList<MathGlyphInfo> out;
    if (!isValid())
        return out;
    auto &store = MathFontStore::instance();
    const qreal fs = m_fontSize;
    for (const math::Item &it : m_layout->box.items) {
        if (it.type != math::Item::Type::Glyph)
            continue;
        // The item stores the glyph's position but not its ink box, so the metrics are looked up
        // again by face and code point. Height is subtracted because y grows downwards.
        const MathGlyph g = store.glyph(it.face, it.cp);
        const qreal s = it.scale * fs;
        out.append({it.cp,
                    QRectF(QPointF(it.x * fs + g.left * s, it.y * fs - g.height * s),
                           QPointF(it.x * fs + g.right * s, it.y * fs + g.depth * s)),
                    QPointF(it.x * fs, it.y * fs)});
    }
    return out;
}

QList<QRectF> MathFormula::rules() const
{
    QList<QRectF> out;
    if (!isValid())
        return out;
    const qreal fs = m_fontSize;
    for (const math::Item &it : m_layout->box.items) {
        if (it.type == math::Item::Type::Rule)
            out.append(QRectF(it.x * fs, it.y * fs, it.w * fs, it.h * fs));
    }
    return out;
}

} // namespace kelvra
