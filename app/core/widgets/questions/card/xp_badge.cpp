/*
 * Paints a short text in a tinted capsule sized to fit it. Text and font are the same for
 * measuring and painting, while the colour comes from the notifier at paint time.
 */
#include "core/widgets/questions/card/xp_badge.h"

#include "core/services/questions/questions_display_notifier.h"
#include "platform/ui/fonts.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kXpLabel = 12;
constexpr qreal kXpPadH = ui::space::Px10;
constexpr qreal kXpPadV = ui::space::Px4;
constexpr qreal kXpTint = 0.16;
constexpr qreal kXpBorder = 0.5;

// Shared by sizeHint and paintEvent; with different fonts the text would no longer fit the fixed
// size.
QFont xpFont()
{
    return ui::font(ui::TextStyle{kXpLabel, ui::FontWeight::Bold});
}
} // namespace

XpBadge::XpBadge(QString text, QWidget *parent) : QuestionsThemedView(parent), m_text(std::move(text))
{
    setAccessibleName(m_text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize XpBadge::sizeHint() const
{
    const QFontMetricsF fm(xpFont());
    return {int(std::ceil(fm.horizontalAdvance(m_text) + kXpPadH * 2)), int(std::ceil(fm.height() + kXpPadV * 2))};
}

void XpBadge::paintEvent(QPaintEvent *)
{
    // Read on each paint and not stored, so a repaint is enough to take up a changed accent.
    const QColor accent = notifier().primaryAccent();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(ui::withAlpha(accent, kXpBorder), ui::space::Hairline));
    p.setBrush(ui::withAlpha(accent, kXpTint));
    // Half the height as radius gives round ends at whatever height the font leads to.
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    p.setFont(xpFont());
    p.setPen(accent);
    p.drawText(box, Qt::AlignCenter, m_text);
}

} // namespace kelvra

#include "moc_xp_badge.cpp"
