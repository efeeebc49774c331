/*
 * Sizes and paints a small tinted chip whose behaviour is settled at construction: a tap callback
 * makes it a focusable button, and its absence makes it plain text. The sizes stored there feed
 * both the size hints and the painting. A pill narrower than its full hint stays usable because
 * paintEvent shortens the text to the room left.
 */
#include "features/screens/study_cycle/widgets/home/cycle_pill.h"

#include "core/theme/app_theme.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_palette.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr double kCyclePillFill = 0.12;
} // namespace

CyclePill::CyclePill(const Responsive &r, char32_t icon, QString text, QColor color, std::function<void()> onTap,
                     QWidget *parent)
    : ui::Pressable(parent), m_icon(icon), m_text(std::move(text)), m_color(color),
      m_foreground(AppTheme::readableOnDark(color)), m_font(cyclehome::font(r, 11.5, ui::FontWeight::SemiBold)),
      m_iconSize(r.icon(13)), m_padH(int(std::round(r.space(ui::space::Px8)))), m_padV(int(std::round(r.space(ui::space::Px4)))),
      m_gap(int(std::round(r.space(ui::space::Px5))))
{
    onPressed = std::move(onTap);
    // Maximum lets a layout squeeze the pill below its hint but not stretch it; minimumSizeHint
    // says how far it may shrink.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    if (onPressed) {
        ui::setAccessibleRole(this, QAccessible::Button);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    } else {
        ui::setAccessibleRole(this, QAccessible::StaticText);
        setFocusPolicy(Qt::NoFocus);
    }
    setAccessibleName(m_text);
}

void CyclePill::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(m_text);
    // The width hint depends on the text, so the layout has to measure again; update() alone would
    // repaint at the old size.
    updateGeometry();
    update();
}

QSize CyclePill::sizeHint() const
{
    const QFontMetricsF fm(m_font);
    // Without an icon its gap is dropped too, as in paintEvent; the two must stay in step or the
    // text would be cut early.
    const qreal w = m_padH * 2 + (m_icon ? m_iconSize + m_gap : 0) + fm.horizontalAdvance(m_text);
    const qreal h = m_padV * 2 + std::max(fm.height(), m_iconSize);
    return QSize(int(std::ceil(w)), int(std::ceil(h)));
}

QSize CyclePill::minimumSizeHint() const
{
    const QSize full = sizeHint();
    // Leaves the text about two line heights of width. With padding 8, icon 13, gap 5 and a line
    // height of 17 the floor is 16 + 13 + 5 + 34 = 68: a 120 px pill may shrink to 68, while a 50
    // px one keeps its 50.
    return QSize(std::min(full.width(), int(m_padH * 2 + m_iconSize + m_gap + QFontMetricsF(m_font).height() * 2)), full.height());
}

void CyclePill::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::withAlpha(m_color, kCyclePillFill));
    p.drawRoundedRect(QRectF(rect()), cyclehome::PillRadius, cyclehome::PillRadius);
    qreal x = m_padH;
    if (m_icon) {
        ui::IconGlyph{m_icon, m_iconSize, m_foreground}.paint(p, QRectF(x, (height() - m_iconSize) / 2.0, m_iconSize, m_iconSize));
        x += m_iconSize + m_gap;
    }
    p.setFont(m_font);
    p.setPen(m_foreground);
    // The lower bound of 0 keeps a very narrow pill from passing a negative width to the elision.
    const QRectF textBox(x, 0, std::max<qreal>(0, width() - x - m_padH), height());
    p.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetricsF(m_font).elidedText(m_text, Qt::ElideRight, textBox.width()));
}

} // namespace kelvra

#include "moc_cycle_pill.cpp"
