/*
 * Paints one ranking row by hand: a tinted tile, a gradient bar whose length follows an animated
 * value, then position, score and name. setActive only moves the animation's target; each step
 * requests a repaint, and paintEvent reads the current length through fillFactor. The row's height
 * comes from the name's font, so it does not depend on the record.
 */
#include "features/user/presentation/stages/ranking_line.h"

#include "features/user/presentation/stages/stage_palette.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace kelvra::stage {

namespace {
constexpr qreal kLineRadius = 9;
constexpr qreal kLineTileAlpha = 0.03;
constexpr qreal kLineFillFrom = 0.30;
constexpr qreal kLineFillTo = 0.04;
constexpr int kLineInsetX = 11;
constexpr int kLineInsetY = 9;
constexpr int kLinePosWidth = 14;
constexpr int kLinePosGap = 8;
constexpr ui::TextStyle kLinePos{11, ui::FontWeight::Bold};
constexpr ui::TextStyle kLineWho{12, ui::FontWeight::Medium};
constexpr ui::TextStyle kLineScore{11, ui::FontWeight::SemiBold};
} // namespace

RankingLine::RankingLine(RankingRecord record, int index, QWidget *parent)
    : QWidget(parent), m_record(std::move(record)), m_index(index)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
    // The two texts go in through one arg call, so a percent sign followed by a digit in the name
    // is not taken for the score's placeholder.
    setAccessibleName(QStringLiteral("%1º %2 %3").arg(m_record.pos).arg(m_record.quem, m_record.placar));
}

QSize RankingLine::sizeHint() const
{
    const qreal line = QFontMetricsF(ui::font(kLineWho)).height();
    return {stage_palette::DesignWidth, int(std::ceil(line)) + 2 * kLineInsetY};
}

QColor RankingLine::lineColor() const
{
    return isLeader() ? QColor(stage_palette::Gold) : QColor(stage_palette::Brand);
}

// The floor keeps the bar's width above zero in a widget with any width, so the gradient's two
// ends do not coincide. There is no upper limit here.
double RankingLine::fillFactor() const
{
    return std::max(kEmptyFactor, m_fill.value());
}

void RankingLine::setActive(bool active)
{
    // The same in either motion setting: a short glide of the bar.
    m_fill.animateTo([this] { update(); }, active ? m_record.fill : 0, duration(),
                     {.easing = QEasingCurve::OutCubic, .keepsDurationWhenReduced = true});
}

void RankingLine::paintEvent(QPaintEvent *)
{
    using namespace stage_palette;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(rect()), kLineRadius, kLineRadius);
    // The bar is a plain rectangle; this clip gives it the tile's round corners.
    p.setClipPath(tile);
    p.fillRect(rect(), QColor(Tint.withAlpha(kLineTileAlpha)));
    const QRectF fill(0, 0, width() * fillFactor(), height());
    QColor from = lineColor();
    from.setAlphaF(kLineFillFrom);
    QColor to = lineColor();
    to.setAlphaF(kLineFillTo);
    // The gradient spans the bar and not the row, so the bar fades to its faintest at its own end,
    // whatever its length.
    QLinearGradient gradient(fill.topLeft(), fill.topRight());
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    p.fillRect(fill, gradient);

    const QRectF row = QRectF(rect()).adjusted(kLineInsetX, kLineInsetY, -kLineInsetX, -kLineInsetY);
    p.setFont(ui::font(kLinePos));
    p.setPen(isLeader() ? QColor(Gold) : QColor(Caption));
    p.drawText(QRectF(row.left(), row.top(), kLinePosWidth, row.height()), Qt::AlignLeft | Qt::AlignVCenter,
               QString::number(m_record.pos));
    p.setFont(ui::font(kLineScore));
    const qreal scoreW = QFontMetricsF(p.font()).horizontalAdvance(m_record.placar);
    p.setPen(QColor(Secondary));
    p.drawText(QRectF(row.right() - scoreW, row.top(), scoreW, row.height()), Qt::AlignRight | Qt::AlignVCenter,
               m_record.placar);
    const qreal whoLeft = row.left() + kLinePosWidth + kLinePosGap;
    // The score is measured first and the name gets what remains, elided if too long. In a row 300
    // wide with a score 30 wide, the name starts at 11 + 14 + 8 = 33 and has 289 - 30 - 8 - 33 =
    // 218.
    const QRectF who(whoLeft, row.top(), row.right() - scoreW - kLinePosGap - whoLeft, row.height());
    p.setFont(ui::font(kLineWho));
    p.setPen(QColor(Primary));
    p.drawText(who, Qt::AlignLeft | Qt::AlignVCenter, QFontMetricsF(p.font()).elidedText(m_record.quem, Qt::ElideRight, who.width()));
}

} // namespace kelvra::stage

#include "moc_ranking_line.cpp"
