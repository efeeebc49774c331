/*
 * Draws a row of small bars, each widening from grey to gold as its item counts as filled.
 * m_filled holds the clamped count and m_lit one animated value from 0 to 1 per bar; the
 * constructor sets these directly, setFilled animates them, and paintEvent derives both width and
 * colour from them.
 */
#include "core/widgets/athlete_card/athlete_strength_dots.h"

#include "core/widgets/athlete_card/athlete_card_look.h"

#include <QPainter>
#include <algorithm>

namespace kelvra {

namespace {
constexpr qreal kStrengthDotLong = 10;
constexpr qreal kStrengthDotShort = 6;
constexpr qreal kStrengthDotHeight = 6;
constexpr qreal kStrengthDotGap = 3;
constexpr qreal kStrengthDotRadius = 3;
constexpr int kStrengthDotBaseMs = 250;
constexpr int kStrengthDotStepMs = 40;
} // namespace

AthleteStrengthDots::AthleteStrengthDots(int filled, QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_filled = std::clamp(filled, 0, kDots);
    for (int i = 0; i < kDots; ++i)
        m_lit[size_t(i)].jumpTo(i < m_filled ? 1 : 0);
    setAccessibleName(QStringLiteral("%1 de 6 itens do cartão preenchidos").arg(m_filled));
    setFixedSize(sizeHint());
}

QSize AthleteStrengthDots::sizeHint() const
{
    // The width with all bars long, so the fixed size fits every state; six bars need 6 * 10 + 5 *
    // 3 = 75.
    return QSize(int(kDots * kStrengthDotLong + (kDots - 1) * kStrengthDotGap), int(kStrengthDotHeight));
}

void AthleteStrengthDots::setFilled(int filled)
{
    filled = std::clamp(filled, 0, kDots);
    if (filled == m_filled)
        return;
    m_filled = filled;
    setAccessibleName(QStringLiteral("%1 de 6 itens do cartão preenchidos").arg(m_filled));
    // Later bars take longer, 250 ms for the first and 40 ms more for each next one, so the change
    // runs along the row.
    for (int i = 0; i < kDots; ++i)
        m_lit[size_t(i)].animateTo([this] { update(); }, i < m_filled ? 1 : 0,
                                   std::chrono::milliseconds(kStrengthDotBaseMs + kStrengthDotStepMs * i));
}

void AthleteStrengthDots::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Right-aligned: the bars grow towards the left edge of the row.
    qreal total = (kDots - 1) * kStrengthDotGap;
    for (const auto &lit : m_lit)
        total += ui::lerp(kStrengthDotShort, kStrengthDotLong, lit.value());
    // With four of six bars long, the total is 4 * 10 + 2 * 6 + 15 = 67, so in a width of 75
    // drawing starts at x = 8.
    qreal x = width() - total;
    for (const auto &lit : m_lit) {
        const double t = lit.value();
        const qreal w = ui::lerp(kStrengthDotShort, kStrengthDotLong, t);
        p.setBrush(ui::blend(athlete_card_look::DotOff, athlete_card_look::Gold, t));
        p.drawRoundedRect(QRectF(x, (height() - kStrengthDotHeight) / 2, w, kStrengthDotHeight), kStrengthDotRadius, kStrengthDotRadius);
        x += w + kStrengthDotGap;
    }
}

} // namespace kelvra

#include "moc_athlete_strength_dots.cpp"
