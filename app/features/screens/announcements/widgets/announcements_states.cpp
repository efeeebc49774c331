/*
 * Supplies the widgets that stand in for announcements when there are none to show: three messages
 * centred in their space and two animated skeletons. The messages hand their texts, glyph and
 * optional retry button to an AppEmptyState. The skeletons share one scheme: showing starts a
 * clock and a repeating timer, each tick asks for a repaint, paintEvent turns the elapsed time
 * into an opacity, and hiding stops the timer. The opacities are pure functions of time, so a late
 * or lost tick does not make the animation drift.
 */
#include "features/screens/announcements/widgets/announcements_states.h"

#include "core/widgets/app_empty_state.h"
#include "core/widgets/custom_dialog_button.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <QTimerEvent>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {
constexpr char32_t kStatesMegaphoneGlyph = 0xE235; // megaphone
constexpr char32_t kStatesAlertGlyph = 0xE193;     // triangle-alert
constexpr char32_t kStatesRefreshGlyph = 0xE145;   // refresh-cw
constexpr char32_t kStatesNewsGlyph = 0xE348;      // newspaper
constexpr int kStatesSpace = 40;
constexpr int kShimmerTickMs = 33;
constexpr qint64 kShimmerFadeMs = 400;
constexpr qint64 kShimmerStaggerMs = 80;
constexpr qint64 kShimmerPulseMs = 900;
constexpr qint64 kDetailPulseMs = 950;
constexpr qreal kShimmerLow = 0.45;
constexpr qreal kDetailLow = 0.4;
constexpr qreal kDetailHigh = 0.9;
constexpr int kShimmerCardHeight = 150;

// Equal stretches above and below share the spare height, which keeps the child vertically
// centred. The widget must not have a layout yet.
void fillVertical(QWidget *self, QWidget *child)
{
    auto *column = new QVBoxLayout(self);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch(1);
    column->addWidget(child);
    column->addStretch(1);
}

// A triangle wave between low and high, period 2 × halfMs, starting at high.
qreal pulse(qint64 t, qint64 halfMs, qreal low, qreal high)
{
    // With halfMs 900, low 0.45 and high 1, t = 450 gives x = 0.5 and so 0.725 on the way down; t
    // = 900 gives the low 0.45; t = 1350 gives 0.725 again on the way up. t must not be negative,
    // as the remainder would be negative too.
    const qint64 phase = t % (2 * halfMs);
    const qreal x = phase < halfMs ? qreal(phase) / halfMs : 1 - qreal(phase - halfMs) / halfMs;
    return high - (high - low) * x;
}

void bar(QPainter &p, const QRectF &r)
{
    p.drawRoundedRect(r, ui::radius::Px4, ui::radius::Px4);
}
} // namespace

AnnouncementsEmptyState::AnnouncementsEmptyState(QWidget *parent) : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Sem comunicados"));
    fillVertical(this, new AppEmptyState(QStringLiteral("Sem comunicados"),
                                         QStringLiteral("Fique ligado! Novidades e avisos\naparecerão aqui em breve."),
                                         kStatesMegaphoneGlyph, ui::color::Gold.color(), nullptr,
                                         QMargins(kStatesSpace, kStatesSpace, kStatesSpace, kStatesSpace)));
}

// An empty message is replaced before it is stored, so message(), the accessible description and
// the visible text agree.
AnnouncementsErrorState::AnnouncementsErrorState(const QString &message, std::function<void()> onRetry, QWidget *parent)
    : QWidget(parent), m_message(message.isEmpty() ? QString::fromUtf8(kFallback) : message)
{
    setAccessibleName(QStringLiteral("Erro ao carregar"));
    setAccessibleDescription(m_message);
    auto *retry = new CustomDialogButton(QStringLiteral("Tentar novamente"), kStatesRefreshGlyph, false, false);
    retry->setAccessibleName(QStringLiteral("Tentar novamente"));
    retry->onPressed = std::move(onRetry);
    fillVertical(this, new AppEmptyState(QStringLiteral("Erro ao carregar"), m_message, kStatesAlertGlyph, ui::color::Danger.color(),
                                         retry, QMargins(kStatesSpace, kStatesSpace, kStatesSpace, kStatesSpace)));
}

AnnouncementsPlaceholder::AnnouncementsPlaceholder(QWidget *parent) : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Selecione um comunicado"));
    fillVertical(this, new AppEmptyState(QStringLiteral("Selecione um comunicado"), QString(), kStatesNewsGlyph,
                                         ui::color::TextMuted.color()));
}

AnnouncementsShimmer::AnnouncementsShimmer(QWidget *parent) : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Carregando comunicados"));
    // Mouse events pass through the skeleton to what lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

qreal AnnouncementsShimmer::cardOpacity(int i, qint64 t)
{
    // Each card starts 80 ms after the one before. Card 2 starts at 160: at t = 100 it is
    // invisible, at 360 it is at 200 / 400 = 0.5, and from 560 it pulses. The pulse begins at its
    // high value 1, where the fade ends, so there is no jump.
    const qint64 start = kShimmerStaggerMs * i;
    if (t < start)
        return 0;
    if (t < start + kShimmerFadeMs)
        return qreal(t - start) / kShimmerFadeMs;
    return pulse(t - start - kShimmerFadeMs, kShimmerPulseMs, kShimmerLow, 1);
}

void AnnouncementsShimmer::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Restarting the clock on each show makes the cards fade in again from the beginning.
    m_clock.start();
    // A show event that arrives while the timer runs must not start a second one, whose id would
    // replace the first and leave it impossible to stop.
    if (!m_timer)
        m_timer = startTimer(kShimmerTickMs);
}

void AnnouncementsShimmer::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (m_timer)
        killTimer(m_timer);
    // Zero marks the timer as stopped, which lets the next showEvent start a new one.
    m_timer = 0;
}

void AnnouncementsShimmer::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_timer)
        update();
}

void AnnouncementsShimmer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The clock is invalid until the first show event, so a paint before that uses time 0, at
    // which the cards are still fully transparent.
    const qint64 t = m_clock.isValid() ? m_clock.elapsed() : 0;
    const qreal side = ui::space::Gap;
    const qreal w = width() - 2 * side;
    for (int i = 0; i < kCards; ++i) {
        const qreal top = ui::space::Px8 + i * (kShimmerCardHeight + 2 * ui::space::Px5);
        // The opacity holds for all the drawing up to the next card, so the outline, surface and
        // bars of one card fade together.
        p.setOpacity(cardOpacity(i, t));
        p.setPen(QPen(ui::color::Outline.color(), ui::space::Hairline));
        p.setBrush(ui::color::Surface.color());
        p.drawRoundedRect(QRectF(side, top, w, kShimmerCardHeight), ui::radius::Px12, ui::radius::Px12);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::color::Hairline.color());
        const qreal x = side + ui::space::PaddingCard;
        const qreal inner = w - 2 * ui::space::PaddingCard;
        // The offsets are fixed against the card height of 150: the lowest block, drawn last, ends
        // at 118 + 20 = 138. Changing kShimmerCardHeight means revisiting them.
        bar(p, QRectF(x, top + 16, inner * 0.85, 14));
        bar(p, QRectF(x, top + 36, inner * 0.55, 14));
        bar(p, QRectF(x, top + 62, inner, 10));
        bar(p, QRectF(x, top + 78, inner * 0.95, 10));
        bar(p, QRectF(x, top + 94, inner * 0.7, 10));
        bar(p, QRectF(x, top + 122, 70, 10));
        p.drawRoundedRect(QRectF(side + w - ui::space::PaddingCard - 72, top + 118, 72, 20), 10, 10);
    }
}

AnnouncementDetailShimmer::AnnouncementDetailShimmer(QWidget *parent) : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Carregando comunicado"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

qreal AnnouncementDetailShimmer::opacityAt(qint64 t)
{
    // Starts at 0.9 without a fade-in, falls to 0.65 at 475 ms and 0.4 at 950 ms, and is back at
    // 0.9 after 1900 ms.
    return pulse(t, kDetailPulseMs, kDetailLow, kDetailHigh);
}

void AnnouncementDetailShimmer::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The pulse restarts at its brightest point on each show.
    m_clock.start();
    if (!m_timer)
        m_timer = startTimer(kShimmerTickMs);
}

void AnnouncementDetailShimmer::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (m_timer)
        killTimer(m_timer);
    m_timer = 0;
}

void AnnouncementDetailShimmer::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_timer)
        update();
}

void AnnouncementDetailShimmer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(opacityAt(m_clock.isValid() ? m_clock.elapsed() : 0));
    p.setPen(Qt::NoPen);
    p.setBrush(ui::color::Hairline.color());
    const qreal pad = ui::space::Px24;
    const qreal w = width() - 2 * pad;
    // The block is as high as AnnouncementDetailView::kPictureHeight, but as a separate literal;
    // change both together to keep the skeleton in line with the real view.
    p.drawRoundedRect(QRectF(pad, pad, w, 200), ui::radius::Px16, ui::radius::Px16);
    bar(p, QRectF(pad, pad + 220, w * 0.7, 24));
    bar(p, QRectF(pad, pad + 256, 110, 12));
    p.fillRect(QRectF(pad, pad + 286, w, 1), ui::color::Outline.color());
    const qreal widths[] = {1.0, 0.9, 1.0, 0.7, 0.85, 0.6};
    qreal y = pad + 306;
    // Six text lines of uneven length; each bar is 12 high and the step is 24, which leaves a gap
    // of 12.
    for (qreal share : widths) {
        bar(p, QRectF(pad, y, w * share, 12));
        y += 24;
    }
}

} // namespace kelvra

#include "moc_announcements_states.cpp"
