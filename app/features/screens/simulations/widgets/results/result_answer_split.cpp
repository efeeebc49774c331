/*
 * Draws the answer counts as a segmented bar with a legend below that wraps to the widget's width.
 * The constructor derives the split, the bar weights and the legend texts once from the result,
 * and later calls only read them. Height calculation and painting both go through legendSpots, so
 * the space reserved matches the lines drawn as long as they use the same width and font.
 */
#include "features/screens/simulations/widgets/results/result_answer_split.h"

#include "platform/ui/tokens.h"

#include <QPainter>
#include <QPainterPath>

namespace kelvra {

namespace {
constexpr qreal kSplitBar = 10;
constexpr qreal kSplitSegmentGap = 2;
constexpr qreal kSplitLegendTop = 8;
constexpr qreal kSplitLegendLine = 18;
constexpr qreal kSplitDot = 8;
constexpr qreal kSplitDotGap = 6;
constexpr qreal kSplitEntryGap = 14;
constexpr qreal kSplitText = 12;

const ui::Rgba kSplitColours[3] = {ui::color::Success, ui::color::Danger, ui::color::TextMuted};

QFont splitFont()
{
    return ui::font(ui::TextStyle{kSplitText, ui::FontWeight::Medium});
}

// Legend entries left to right, wrapping; the top-left corner of each.
std::array<QPointF, 3> legendSpots(const std::array<QString, 3> &legend, qreal width, qreal *height)
{
    const QFontMetricsF m(splitFont());
    std::array<QPointF, 3> out;
    qreal x = 0;
    qreal y = 0;
    for (int i = 0; i < 3; ++i) {
        const qreal w = kSplitDot + kSplitDotGap + m.horizontalAdvance(legend[size_t(i)]);
        // The x > 0 test keeps an entry that is wider than the whole widget on its current line;
        // wrapping it would only leave an empty line above.
        if (x > 0 && x + w > width) {
            x = 0;
            y += kSplitLegendLine;
        }
        out[size_t(i)] = {x, y};
        x += w + kSplitEntryGap;
    }
    // One line of legend gives 18 and two give 36; a caller that needs only the positions passes
    // null.
    if (height)
        *height = y + kSplitLegendLine;
    return out;
}
} // namespace

ResultAnswerSplit::ResultAnswerSplit(const SimulationResultModel &result, QWidget *parent)
    : QWidget(parent), m_split(result_figures::answerSplit(result))
{
    m_weights = m_split.weights(result.total);
    m_legend = result_figures::splitLegend(m_split);
    setMaximumWidth(kMaxWidth);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(m_legend[0] + QStringLiteral(", ") + m_legend[1] + QStringLiteral(", ") + m_legend[2]);
}

int ResultAnswerSplit::heightForWidth(int width) const
{
    qreal legend = 0;
    legendSpots(m_legend, width, &legend);
    // Rounds up so that a fraction can't cut the legend. With one legend line this is 10 + 8 + 18
    // = 36, with two 54.
    return int(std::ceil(kSplitBar + kSplitLegendTop + legend));
}

QSize ResultAnswerSplit::sizeHint() const
{
    return {kMaxWidth, heightForWidth(kMaxWidth)};
}

std::array<QRectF, 3> ResultAnswerSplit::segments() const
{
    std::array<QRectF, 3> out;
    int sum = 0;
    int shown = 0;
    for (int w : m_weights) {
        sum += w;
        shown += w > 0 ? 1 : 0;
    }
    // With no answers to show, the boxes stay empty and paintEvent skips them; this also keeps the
    // division by sum below from meeting zero.
    if (sum == 0)
        return out;
    const qreal free = std::max<qreal>(0, width() - kSplitSegmentGap * shown);
    qreal x = 0;
    for (size_t i = 0; i < 3; ++i) {
        if (m_weights[i] == 0)
            continue;
        // Divides by the actual sum, not by 1000, because rounding and the minimum weight of 1 can
        // move the total: three equal counts weigh 333 each and sum to 999, and each still gets
        // exactly a third of the free width.
        const qreal w = free * m_weights[i] / sum;
        out[i] = QRectF(x, 0, w, kSplitBar);
        x += w + kSplitSegmentGap;
    }
    return out;
}

void ResultAnswerSplit::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, width(), kSplitBar), kSplitBar / 2, kSplitBar / 2);
    p.save();
    // The clip rounds just the outer ends of the bar; the segments themselves are plain rectangles
    // with straight inner edges.
    p.setClipPath(clip);
    const std::array<QRectF, 3> boxes = segments();
    for (size_t i = 0; i < 3; ++i)
        if (!boxes[i].isEmpty())
            p.fillRect(boxes[i], kSplitColours[i].color());
    // The clip must go before the legend is drawn, since the legend lies wholly below the bar and
    // would otherwise be cut away.
    p.restore();
    p.setFont(splitFont());
    const std::array<QPointF, 3> spots = legendSpots(m_legend, width(), nullptr);
    for (size_t i = 0; i < 3; ++i) {
        const QPointF at = spots[i] + QPointF(0, kSplitBar + kSplitLegendTop);
        p.setPen(Qt::NoPen);
        p.setBrush(kSplitColours[i].color());
        p.drawEllipse(QRectF(at.x(), at.y() + (kSplitLegendLine - kSplitDot) / 2, kSplitDot, kSplitDot));
        p.setPen(ui::color::TextBody.color());
        p.drawText(QRectF(at.x() + kSplitDot + kSplitDotGap, at.y(), width(), kSplitLegendLine), Qt::AlignLeft | Qt::AlignVCenter,
                   m_legend[i]);
    }
}

} // namespace kelvra

#include "moc_result_answer_split.cpp"
