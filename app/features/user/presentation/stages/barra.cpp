/*
 * Paints a bar standing on the floor of a fixed slot, with its hour below. animateTo moves a
 * height fraction towards the bar's value or zero, and barRect turns the fraction of the moment
 * into the rectangle that paintEvent fills.
 */
#include "features/user/presentation/stages/barra.h"

#include "features/user/presentation/stages/stage_palette.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kelvra::stage {

namespace {
constexpr qreal kBarraRadius = 3;
constexpr qreal kBarraQuietAlpha = 0.28;
constexpr int kBarraLabelGap = ui::space::Px5;
constexpr ui::TextStyle kPeakHourText{8.5, ui::FontWeight::Bold};
constexpr ui::TextStyle kHourText{8.5, ui::FontWeight::Medium};
} // namespace

Barra::Barra(const QString &hora, double valor, bool peak, QWidget *parent)
    : QWidget(parent), m_hora(hora), m_valor(valor), m_peak(peak)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Only the bar inside the slot moves; the widget's own height stays fixed, so its neighbours
    // don't shift while it rises.
    setFixedHeight(sizeHint().height());
    setAccessibleName(hora);
}

void Barra::animateTo(bool raised, std::chrono::milliseconds duration)
{
    // The target is a share of the slot, not pixels. Sinking aims at 0, and drawnFraction keeps
    // the stub visible.
    m_height.animateTo([this] { update(); }, raised ? m_valor : 0, duration,
                       {.easing = QEasingCurve::OutCubic, .keepsDurationWhenReduced = true});
}

double Barra::drawnFraction() const
{
    return std::max(kStub, m_height.value());
}

QRectF Barra::barRect() const
{
    // A fraction of 0.5 gives a bar 28 high with its top at 28; the stub's 0.02 gives 1.12,
    // starting at 54.88.
    const qreal h = drawnFraction() * kSlotHeight;
    return {0, kSlotHeight - h, qreal(width()), h};
}

QSize Barra::sizeHint() const
{
    // Measured in the peak style for both kinds of bar, so they all get the same height and line
    // up.
    const QFontMetricsF metrics(ui::font(kPeakHourText));
    return {ui::space::Px20, kSlotHeight + kBarraLabelGap + int(std::ceil(metrics.height()))};
}

QSize Barra::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void Barra::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_peak ? stage_palette::Focus.color() : ui::withAlpha(stage_palette::Focus, kBarraQuietAlpha));
    const QRectF bar = barRect();
    // The radius can't exceed half the bar's height or width: the 1.12 high stub gets 0.56 instead
    // of 3.
    const qreal r = std::min({kBarraRadius, bar.height() / 2, bar.width() / 2});
    p.drawRoundedRect(bar, r, r);
    p.setFont(ui::font(m_peak ? kPeakHourText : kHourText));
    p.setPen(m_peak ? stage_palette::Focus.color() : stage_palette::Caption.color());
    p.drawText(QRectF(0, kSlotHeight + kBarraLabelGap, width(), height() - kSlotHeight - kBarraLabelGap),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, m_hora);
}

} // namespace kelvra::stage

#include "moc_barra.cpp"
