#pragma once
// A typeset formula: measured (width, ascent, descent) so that text can flow around it,
// and painted with the KaTeX faces on any QPainter (widgets, images at any pixel ratio,
// the PDF writer). Source the typesetter does not support gives an invalid formula with
// a message, so callers can show their fallback.

#include <QColor>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>

class QPainter;

namespace kelvra {

enum class MathStyle : quint8 { Display, Text };

// One drawn glyph: its code point and ink rectangle, relative to the left end of the
// formula's baseline (y grows downwards, as in Qt).
struct MathGlyphInfo {
    char32_t codepoint = 0;
    QRectF rect;
    QPointF origin;  // pen position on the glyph's own baseline
};

class MathFormula {
public:
    MathFormula() = default;

    // Typesets source at fontSize pixels (the em of the formula). Layouts are kept in a
    // small cache keyed by source and style, so the same formula at another size or colour
    // costs no new layout.
    [[nodiscard]] static MathFormula typeset(const QString &source, MathStyle style, qreal fontSize,
                                             const QColor &color = Qt::black);

    [[nodiscard]] bool isValid() const { return m_layout && m_error.isEmpty(); }
    [[nodiscard]] QString errorMessage() const { return m_error; }
    [[nodiscard]] const QString &source() const { return m_source; }
    [[nodiscard]] MathStyle style() const { return m_style; }
    [[nodiscard]] qreal fontSize() const { return m_fontSize; }
    [[nodiscard]] QColor color() const { return m_color; }

    [[nodiscard]] qreal width() const;
    [[nodiscard]] qreal ascent() const;
    [[nodiscard]] qreal descent() const;
    [[nodiscard]] qreal height() const { return ascent() + descent(); }
    [[nodiscard]] QSizeF size() const { return {width(), height()}; }

    // Draws the formula with the left end of its baseline at origin, in its colour or in
    // the given one (colours set inside the formula stay).
    void paint(QPainter &painter, const QPointF &origin) const;
    void paint(QPainter &painter, const QPointF &origin, const QColor &color) const;

    [[nodiscard]] QList<MathGlyphInfo> glyphs() const;
    // Rules (fraction bars, radical bars, overlines, table lines), in the same coordinates.
    [[nodiscard]] QList<QRectF> rules() const;

    struct Layout;
    struct PaintCache;

private:
    std::shared_ptr<const Layout> m_layout;
    mutable std::shared_ptr<PaintCache> m_paint;
    QString m_source;
    QString m_error;
    MathStyle m_style = MathStyle::Text;
    qreal m_fontSize = 16;
    QColor m_color = Qt::black;
};

// Parses and lays out without the cache; for measuring the typesetter itself.
[[nodiscard]] bool typesetUncached(const QString &source, MathStyle style, qreal *width = nullptr);

} // namespace kelvra
