/*
 * Shows a short text on a rounded pill and fades its colour when the tone changes. setCount stores
 * the text and target tone and restarts the blend; each animation step asks for a repaint, and
 * paintEvent takes the colour from shownTone, which mixes m_from and m_to by the blend's progress.
 */
#include "features/user/onboarding/steps/olympiad_counter_pill.h"

#include "platform/ui/fonts.h"
#include "platform/ui/tokens.h"

#include <QFontMetrics>
#include <QPainter>

namespace kelvra {

namespace {
constexpr double kCounterPillFill = 0.12;
constexpr double kCounterPillOutline = 0.35;
constexpr ui::TextStyle kCounterPillText{11, ui::FontWeight::Bold};
constexpr int kCounterPillPadX = ui::space::Px8;
constexpr int kCounterPillPadY = ui::space::Px2;
constexpr auto kToneChange = ui::duration::Ms200;
} // namespace

OlympiadCounterPill::OlympiadCounterPill(QWidget *parent) : QWidget(parent)
{
    // Qt fills no background, so the parent shows outside the rounded ends.
    setAttribute(Qt::WA_NoSystemBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void OlympiadCounterPill::setCount(const QString &text, const QColor &tone)
{
    const bool resized = text.size() != m_text.size();
    m_text = text;
    setAccessibleName(text);
    // An unchanged tone leaves a running fade alone, so repeated calls with the same tone do not
    // restart it.
    if (tone != m_to) {
        // From what is on screen now, so a change midway turns smoothly; the first tone
        // shows at once.
        m_from = m_to.isValid() ? shownTone() : tone;
        // Must follow the shownTone call above, which still needs the old target to work out the
        // colour on screen.
        m_to = tone;
        m_blend.start([this] { update(); }, 0, 1, kToneChange, {.easing = QEasingCurve::Linear});
    }
    if (resized)
        updateGeometry();
    // Needed for a new text in the same tone, where no animation step would repaint it.
    update();
}

QColor OlympiadCounterPill::shownTone() const
{
    return ui::blend(m_from, m_to, m_blend.value());
}

QSize OlympiadCounterPill::sizeHint() const
{
    // Measured with the same font that paintEvent draws with; if the two differed, the text could
    // be cut or sit in a pill of the wrong width.
    const QFontMetrics metrics(ui::font(kCounterPillText));
    return {metrics.horizontalAdvance(m_text) + 2 * kCounterPillPadX, metrics.height() + 2 * kCounterPillPadY};
}

void OlympiadCounterPill::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor tone = shownTone();
    // A pen stroke is centred on its path, so the half-pixel inset keeps the outline from being
    // clipped at the widget's edge.
    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(ui::withAlpha(tone, kCounterPillOutline), ui::space::Hairline));
    p.setBrush(ui::withAlpha(tone, kCounterPillFill));
    p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    p.setFont(ui::font(kCounterPillText));
    p.setPen(tone);
    p.drawText(rect(), Qt::AlignCenter, m_text);
}

} // namespace kelvra

#include "moc_olympiad_counter_pill.cpp"
