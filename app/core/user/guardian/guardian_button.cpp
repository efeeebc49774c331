/*
 * Paints a push button in three looks, plus a matching busy ring, without the platform's button
 * style. Setters store state and ask for a repaint; the hover and spin animations call update() as
 * they run, and paintEvent reads their current values. The size hint measures the label with the
 * font that the painting uses, so the two must keep sharing guardianButtonFont.
 */
#include "core/user/guardian/guardian_button.h"

#include "core/user/guardian/guardian_ui.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>

namespace kelvra {

namespace {
constexpr int kGuardianButtonHeight = 48;
constexpr int kGuardianTextButtonHeight = 36;
constexpr qreal kGuardianButtonPx = 14;
constexpr qreal kGuardianTextButtonPx = 13;
constexpr qreal kGuardianButtonSpinner = 18;
constexpr qreal kGuardianSpinnerPen = 2.2;
constexpr int kGuardianSpinnerSpanDeg = 270;
constexpr auto kGuardianSpinPeriod = std::chrono::milliseconds(900);
constexpr ui::Rgba kGuardianOnTeal{0xFF0E1A18};

QFont guardianButtonFont(GuardianButton::Look look)
{
    return ui::font(ui::TextStyle{look == GuardianButton::Look::Text ? kGuardianTextButtonPx : kGuardianButtonPx,
                                  ui::FontWeight::SemiBold});
}

} // namespace

GuardianButton::GuardianButton(Look look, QString label, QWidget *parent)
    : QPushButton(label, parent), m_look(look), m_label(std::move(label)), m_ink(guardian_color::Teal)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setAccessibleName(m_label);
    // Filled buttons take the width a layout offers; the other looks never grow past their size
    // hint. The height is fixed for all three.
    setSizePolicy(look == Look::Filled ? QSizePolicy::Expanding : QSizePolicy::Maximum, QSizePolicy::Fixed);
}

// The label is held here for measuring and painting and also in QPushButton, so both copies change
// together. The hint depends on the label, hence updateGeometry().
void GuardianButton::setLabel(const QString &label)
{
    if (label == m_label)
        return;
    m_label = label;
    setText(label);
    setAccessibleName(label);
    updateGeometry();
    update();
}

void GuardianButton::setInk(const QColor &ink)
{
    m_ink = ink;
    update();
}

// Ending a load enables the button whatever its state was before, so a caller that wants it
// disabled must do that afterwards. Repeating the current state changes nothing and leaves a
// running spinner alone.
void GuardianButton::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    setEnabled(!loading);
    if (loading)
        m_spin.start([this] { update(); }, 0, 1, kGuardianSpinPeriod, {.easing = QEasingCurve::Linear, .loop = true});
    else
        m_spin.stop();
    update();
}

QSize GuardianButton::sizeHint() const
{
    const QFontMetricsF fm(guardianButtonFont(m_look));
    const qreal pad = m_look == Look::Text ? ui::space::Px8 * 2 : ui::space::Px24 * 2;
    // The added 1 makes up for the truncation to int: a label and padding of 118.4 give 119, not
    // 118, which would be too narrow.
    return {int(fm.horizontalAdvance(m_label) + pad + 1), m_look == Look::Text ? kGuardianTextButtonHeight : kGuardianButtonHeight};
}

QSize GuardianButton::minimumSizeHint() const
{
    // The minimum width ignores the label, so a tight layout may squeeze the button; paintEvent
    // then shortens the text with an ellipsis.
    return {ui::space::Px48, sizeHint().height()};
}

void GuardianButton::enterEvent(QEnterEvent *event)
{
    m_hover.animateTo([this] { update(); }, 1, ui::duration::Hover, {.easing = QEasingCurve::OutQuad});
    QPushButton::enterEvent(event);
}

void GuardianButton::leaveEvent(QEvent *event)
{
    m_hover.animateTo([this] { update(); }, 0, ui::duration::Hover, {.easing = QEasingCurve::OutQuad});
    QPushButton::leaveEvent(event);
}

void GuardianButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The outline pen is 1.2 wide and centred on the box edge, so 0.6 falls outside it; the inset
    // of 1 keeps that from being clipped.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    const bool enabled = isEnabled();
    const double hover = enabled ? m_hover.value() : 0;
    QColor ink;
    switch (m_look) {
    case Look::Filled:
        p.setPen(Qt::NoPen);
        // A loading button is disabled too, yet keeps the full fill; only one disabled for another
        // reason fades.
        p.setBrush(enabled || m_loading ? ui::blend(guardian_color::Teal, ui::color::TextPrimary, 0.12 * hover)
                                        : ui::withAlpha(guardian_color::Teal, 0.4));
        p.drawRoundedRect(box, ui::radius::Card, ui::radius::Card);
        ink = kGuardianOnTeal.color();
        break;
    case Look::Outlined:
        p.setPen(QPen(enabled ? guardian_color::Teal.color() : ui::color::TextMuted.color(), 1.2));
        p.setBrush(ui::withAlpha(guardian_color::Teal, 0.10 * hover));
        p.drawRoundedRect(box, ui::radius::Card, ui::radius::Card);
        // Loading has no exception here or in the text look, so their spinner takes the muted
        // colour.
        ink = enabled ? guardian_color::Teal.color() : ui::color::TextMuted.color();
        break;
    case Look::Text:
        if (hover > 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(ui::withAlpha(m_ink, 0.08 * hover));
            p.drawRoundedRect(box, ui::radius::Control, ui::radius::Control);
        }
        ink = enabled ? m_ink : ui::color::TextMuted.color();
        break;
    }
    if (m_loading) {
        // A 200 by 48 button has its centre at (100, 24), which puts the ring's corner at (91,
        // 15).
        const QRectF ring(box.center().x() - kGuardianButtonSpinner / 2, box.center().y() - kGuardianButtonSpinner / 2,
                          kGuardianButtonSpinner, kGuardianButtonSpinner);
        ui::paintBusyArc(p, ring, ink, kGuardianSpinnerPen, m_spin.value(), kGuardianSpinnerSpanDeg);
        return;
    }
    const QFont font = guardianButtonFont(m_look);
    p.setFont(font);
    p.setPen(ink);
    p.drawText(box, Qt::AlignCenter, QFontMetricsF(font).elidedText(m_label, Qt::ElideRight, box.width()));
}

GuardianSpinner::GuardianSpinner(int size, QWidget *parent)
    : ui::BusyRing(size,
                   {.color = guardian_color::Teal.color(), .stroke = kGuardianSpinnerPen, .inset = kGuardianSpinnerPen,
                    .sweepDegrees = kGuardianSpinnerSpanDeg, .period = kGuardianSpinPeriod, .turnsWhenReduced = false},
                   parent)
{
    setAccessibleName(QStringLiteral("Carregando"));
}

} // namespace kelvra

#include "moc_guardian_button.cpp"
