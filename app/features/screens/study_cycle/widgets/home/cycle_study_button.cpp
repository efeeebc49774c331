/*
 * Sizes and paints a one-line button from measures fixed in the constructor: the scaled font, icon
 * size, side padding and height. The size hints and paintEvent use the same sum (both paddings,
 * icon, gap, label), so at its hinted width the label fits uncut. Whether a callback was given
 * decides the enabled state, and through it the opacity that paintEvent draws with.
 */
#include "features/screens/study_cycle/widgets/home/cycle_study_button.h"

#include "features/screens/study_cycle/widgets/home/cycle_home_palette.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kStudyDisabledOpacity = 0.5;
constexpr qreal kStudyButtonHeight = 46;
} // namespace

CycleStudyButton::CycleStudyButton(const Responsive &r, QString label, char32_t icon, std::function<void()> onTap,
                                   QWidget *parent)
    : ui::Pressable(parent), m_label(std::move(label)), m_icon(icon),
      m_font(cyclehome::font(r, 14.5, ui::FontWeight::ExtraBold)), m_iconSize(r.icon(18)),
      m_padH(int(std::round(r.space(ui::space::Px16)))), m_height(int(std::round(r.space(kStudyButtonHeight))))
{
    ui::setAccessibleRole(this, QAccessible::Button);
    onPressed = std::move(onTap);
    // Reads onPressed, since onTap was emptied by the move above; the move has to come before this
    // line and the cursor choice.
    setEnabled(bool(onPressed));
    setCursor(onPressed ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(m_label);
}

qreal CycleStudyButton::drawnOpacity() const
{
    return isEnabled() ? 1.0 : kStudyDisabledOpacity;
}

QSize CycleStudyButton::sizeHint() const
{
    const QFontMetricsF fm(m_font);
    return QSize(int(std::ceil(m_padH * 2 + m_iconSize + ui::space::GapSmall + fm.horizontalAdvance(m_label))), m_height);
}

QSize CycleStudyButton::minimumSizeHint() const
{
    // Leaves out the label and its gap, so a layout may squeeze the button down to the icon and
    // paintEvent then shortens the text.
    return QSize(int(m_padH * 2 + m_iconSize), m_height);
}

void CycleStudyButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(drawnOpacity());
    QColor fill = cyclehome::Gold;
    if (isPressed())
        fill = fill.darker(110);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()), cyclehome::ButtonRadius, cyclehome::ButtonRadius);

    const QFontMetricsF fm(m_font);
    // Held at 0 because at the minimum width the subtraction goes negative by the size of the gap.
    const qreal room = std::max<qreal>(0, width() - m_padH * 2 - m_iconSize - ui::space::GapSmall);
    const QString shown = fm.elidedText(m_label, Qt::ElideRight, room);
    const qreal content = m_iconSize + ui::space::GapSmall + fm.horizontalAdvance(shown);
    // Centres icon, gap and the text as shown, so a shortened label is centred by its cut width.
    qreal x = (width() - content) / 2.0;
    ui::IconGlyph{m_icon, m_iconSize, cyclehome::ButtonText}.paint(p, QRectF(x, (height() - m_iconSize) / 2.0, m_iconSize, m_iconSize));
    x += m_iconSize + ui::space::GapSmall;
    p.setFont(m_font);
    p.setPen(QColor(cyclehome::ButtonText));
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
}

} // namespace kelvra

#include "moc_cycle_study_button.cpp"
