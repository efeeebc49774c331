/*
 * Stacks a disc, a title and up to two optional parts in a centred column, placed by hand rather
 * than by a QLayout. The constructor wraps each part in an AppEntrance and keeps them in m_parts;
 * gapBefore and partHeight then tell the parts apart by index and by whether the child is a
 * Paragraph. heightForWidth adds up the same gaps and heights that resizeEvent places, so the two
 * must change together.
 */
#include "core/widgets/app_empty_state.h"

#include "core/widgets/preferred_height.h"
#include "core/motion/app_entrance.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/text_block.h"

#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kDisc = 108;
constexpr qreal kDiscFill = 0.12;
constexpr qreal kDiscRing = 0.28;
constexpr qreal kRingWidth = 1.5;
constexpr qreal kIcon = 44;
constexpr int kAfterDisc = 24;
constexpr int kBeforeMessage = 8;
constexpr int kBeforeAction = 24;
constexpr ui::TextStyle kAppEmptyStateTitle{20, ui::FontWeight::Bold, 0, 1.25};
constexpr ui::TextStyle kMessage{14, ui::FontWeight::Regular, 0, 1.45};

class Disc : public QWidget {
public:
    Disc(char32_t icon, QColor accent) : m_icon(icon), m_accent(std::move(accent))
    {
    }
    [[nodiscard]] QSize sizeHint() const override { return {kDisc, kDisc}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ui::Rgba accent{m_accent.rgba()};
        // The widget may be as wide as the whole column, so the disc is centred across it and
        // pinned to the top.
        const QRectF disc((width() - kDisc) / 2.0, 0, kDisc, kDisc);
        const qreal half = kRingWidth / 2;
        p.setPen(QPen(accent.withAlpha(kDiscRing).color(), kRingWidth));
        p.setBrush(accent.withAlpha(kDiscFill).color());
        // A pen straddles its outline: pulling the circle in by 0.75, half the ring width, keeps
        // the ring's outer edge within the 108 px.
        p.drawEllipse(disc.adjusted(half, half, -half, -half));
        ui::IconGlyph{m_icon, kIcon, m_accent}.paint(p, disc);
    }

private:
    char32_t m_icon;
    QColor m_accent;
};

// A centred paragraph.
class Paragraph : public QWidget {
public:
    Paragraph(const QString &text, const ui::TextStyle &style, QColor color) : m_color(std::move(color))
    {
        m_text = ui::TextBlock(text, style);
        m_text.setAlignment(Qt::AlignHCenter);
        setAccessibleName(text);
    }
    // Rounded up so that a fractional last line is not cut off. Measuring rewraps m_text, which is
    // why that member is mutable.
    [[nodiscard]] int heightFor(int width) const { return int(std::ceil(m_text.layout(width))); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // heightFor may have left the text wrapped for another width, so it is laid out again for
        // the real one.
        m_text.layout(width());
        m_text.paint(p, QPointF(0, 0), m_color);
    }

private:
    mutable ui::TextBlock m_text;
    QColor m_color;
};
} // namespace

AppEmptyState::AppEmptyState(const QString &title, const QString &message, char32_t icon, const QColor &accent,
                             QWidget *action, QMargins padding, QWidget *parent)
    : QWidget(parent), m_padding(padding)
{
    QVector<QWidget *> parts{new Disc(icon, accent), new Paragraph(title, kAppEmptyStateTitle, ui::color::TextPrimary)};
    if (!message.isEmpty())
        parts << new Paragraph(message, kMessage, ui::color::TextBody);
    if (action)
        parts << action;
    // The indices follow the Part's order even when the message is absent: the action
    // is always the fourth to enter.
    for (int i = 0; i < parts.size(); ++i) {
        // With no message the action is at position 2 of the list but still enters as 3. A null
        // action matches nothing, as no part in the list is null.
        const int index = (parts[i] == action) ? 3 : i;
        auto *entrance = new AppEntrance(parts[i], index, this);
        m_parts << entrance;
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int AppEmptyState::gapBefore(int index) const
{
    if (index == 0)
        return 0;
    if (index == 1)
        return kAfterDisc;
    QWidget *part = m_parts[index]->child();
    // From index 2 on the position alone does not say which part this is. Paragraph is local to
    // this file, so a caller's action cannot be taken for the message.
    return dynamic_cast<Paragraph *>(part) ? kBeforeMessage : kBeforeAction;
}

int AppEmptyState::partHeight(int index, int width) const
{
    QWidget *part = m_parts[index]->child();
    if (auto *paragraph = dynamic_cast<Paragraph *>(part))
        return paragraph->heightFor(width);
    return preferredHeight(part, width);
}

int AppEmptyState::heightForWidth(int width) const
{
    // Padding wider than the widget leaves a column of 0, not a negative width.
    const int inner = std::max(0, width - m_padding.left() - m_padding.right());
    int h = m_padding.top() + m_padding.bottom();
    // The gaps come to 24 + 24 = 48 with an action alone, and 24 + 8 + 24 = 56 with a message too.
    for (int i = 0; i < m_parts.size(); ++i)
        h += gapBefore(i) + partHeight(i, inner);
    return h;
}

QSize AppEmptyState::sizeHint() const
{
    const int w = 320 + m_padding.left() + m_padding.right();
    return {w, heightForWidth(w)};
}

QSize AppEmptyState::minimumSizeHint() const
{
    // The least height follows the current width, since narrower text wraps to more lines; the
    // hint's width stands in while there is none.
    return {0, heightForWidth(width() > 0 ? width() : sizeHint().width())};
}

void AppEmptyState::resizeEvent(QResizeEvent *)
{
    const int inner = std::max(0, width() - m_padding.left() - m_padding.right());
    // The block takes only the height it needs, centred in what it is given.
    const int needed = heightForWidth(width()) - m_padding.top() - m_padding.bottom();
    // With 500 px inside the padding and 300 needed, the block starts 100 below the top padding.
    // When space is short it starts right at the padding and runs over at the bottom.
    int y = m_padding.top() + std::max(0, (height() - m_padding.top() - m_padding.bottom() - needed) / 2);
    for (int i = 0; i < m_parts.size(); ++i) {
        y += gapBefore(i);
        const int h = partHeight(i, inner);
        QWidget *child = m_parts[i]->child();
        // The action keeps its own width, centred; the rest span the column.
        int w = inner;
        // The last part is the action only from index 2 on and when it is not the message, which
        // may also come last.
        if (i == m_parts.size() - 1 && !dynamic_cast<Paragraph *>(child) && i >= 2)
            w = std::min(inner, child->sizeHint().expandedTo(child->minimumSize()).width());
        m_parts[i]->setGeometry(m_padding.left() + (inner - w) / 2, y, w, h);
        y += h;
    }
}

} // namespace kelvra

#include "moc_app_empty_state.cpp"
