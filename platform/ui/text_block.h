#pragma once
// A paragraph laid out once for a width and then only drawn: word wrap, a line height
// given as a multiple of the font size (the half-leading goes above and below each
// line), and an optional line limit with an ellipsis on the last line.

#include "platform/ui/tokens.h"

#include <QFont>
#include <QString>
#include <QTextLayout>
#include <memory>
#include <vector>

class QPainter;

namespace kelvra::ui {

class TextBlock {
public:
    TextBlock() = default;
    TextBlock(const QString &text, const TextStyle &style);

    void setText(const QString &text);
    void setStyle(const TextStyle &style);
    void setMaxLines(int lines); // 0 = no limit
    void setAlignment(Qt::Alignment alignment);

    // Lays the text out for width (cached while text, style and width stay) and returns its height.
    qreal layout(qreal width);
    [[nodiscard]] qreal height() const { return m_height; }
    // The width of the widest line; at most the laid-out width.
    [[nodiscard]] qreal naturalWidth() const { return m_naturalWidth; }
    [[nodiscard]] int lineCount() const { return m_lines; }
    // Whether the line limit cut the text (the last line ends with an ellipsis).
    [[nodiscard]] bool elided() const { return m_elided; }
    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] const QFont &font() const { return m_font; }

    void paint(QPainter &painter, QPointF topLeft, const QColor &color) const;

private:
    // One layout of the text at one width.
    struct Laid {
        qreal width = -1;
        qreal height = 0;
        qreal naturalWidth = 0;
        qreal lineBox = 0;
        int lines = 0;
        bool elided = false;
        std::unique_ptr<QTextLayout> layout;
    };

    void invalidate();
    void build(const QString &text);
    [[nodiscard]] Laid takeCurrent();
    void makeCurrent(Laid laid);

    QString m_text;
    TextStyle m_style;
    QFont m_font = ui::font(TextStyle{});
    int m_maxLines = 0;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    qreal m_width = -1;
    qreal m_height = 0;
    qreal m_naturalWidth = 0;
    qreal m_lineBox = 0;
    int m_lines = 0;
    bool m_elided = false;
    std::unique_ptr<QTextLayout> m_layout;
    // The last few other widths laid out, newest first: a layout pass asks a paragraph's
    // height at several widths in turn, and each new width shapes the text again.
    std::vector<Laid> m_kept;
};

} // namespace kelvra::ui
