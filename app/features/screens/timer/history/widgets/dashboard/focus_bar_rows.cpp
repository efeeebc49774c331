/*
 * Lays out ranked rows and paints each one as a line of text over a growing bar. FocusBarList
 * moves every data record into a FocusBarRow of its own, which sets its height, accessible text
 * and mouse behaviour from it once. The first show starts the growth, whose steps ask for
 * repaints, and painting reads the current value through fillWidth. A row has no setter for its
 * data, so new figures need a new list.
 */
#include "features/screens/timer/history/widgets/dashboard/focus_bar_rows.h"

#include "core/utils/responsive.h"
#include "platform/ui/fonts.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace kelvra {

namespace {
constexpr qreal kFbrLineHeight = 20;
constexpr qreal kFbrTrackGap = 6;
constexpr qreal kFbrTrack = 6;
constexpr qreal kFbrTrackRadius = 3;
constexpr qreal kFbrIcon = 15;
constexpr qreal kFbrIconGap = 6;
constexpr qreal kFbrValueGap = 10;
constexpr qreal kFbrCaptionGap = 6;
constexpr int kFbrRowGap = 12;
const ui::TextStyle kFbrLabel{13, ui::FontWeight::SemiBold};
const ui::TextStyle kFbrCaption{11, ui::FontWeight::Regular};
const ui::TextStyle kFbrValue{13, ui::FontWeight::Bold};
} // namespace

FocusBarRow::FocusBarRow(FocusBarRowData data, QWidget *parent) : QWidget(parent), m_data(std::move(data))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // 20 for the text line, 6 for the gap and 6 for the track make a row of 32 px.
    setFixedHeight(int(kFbrLineHeight + kFbrTrackGap + kFbrTrack));
    setAccessibleName(m_data.label);
    setAccessibleDescription(m_data.value + QStringLiteral(" · ") + m_data.caption);
    // Without an action, mouse events pass through the row to the widget beneath it.
    if (m_data.onTap)
        setCursor(Qt::PointingHandCursor);
    else
        setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize FocusBarRow::sizeHint() const
{
    return {200, int(kFbrLineHeight + kFbrTrackGap + kFbrTrack)};
}

void FocusBarRow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events come again whenever a hidden page returns; the flag keeps the bar from growing
    // anew each time.
    if (m_started)
        return;
    m_started = true;
    m_grow.start([this] { update(); }, 0, 1, kGrowth, {QEasingCurve::OutCubic});
}

QRectF FocusBarRow::trackRect() const
{
    return QRectF(0, kFbrLineHeight + kFbrTrackGap, width(), kFbrTrack);
}

double FocusBarRow::fillWidth() const
{
    // In a 300 px row, a fraction of 0.5 halfway through the growth gives 300 × 0.5 × 0.5 = 75 px.
    // The clamp keeps the fill inside the track.
    return trackRect().width() * std::clamp(m_data.fraction, 0.0, 1.0) * m_grow.value();
}

//  [icon] Label ……………………… caption   value
//  ▕████████████░░░░░░░░░░░░░░░░░░░░░░░░░▏  track and fill
void FocusBarRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont labelFont = ui::font(kFbrLabel), captionFont = ui::font(kFbrCaption), valueFont = ui::font(kFbrValue);
    // The line is laid out from the right, and the label gets what is left. With a width of 300, a
    // value of 40 and a caption of 60, the value starts at 260 and the caption at 190; after an
    // icon the label starts at 21 and has 190 − 6 − 21 = 163 px.
    const qreal valueW = QFontMetricsF(valueFont).horizontalAdvance(m_data.value);
    const qreal captionW = QFontMetricsF(captionFont).horizontalAdvance(m_data.caption);
    qreal x = 0;
    if (m_data.icon) {
        ui::IconGlyph::of(*m_data.icon, kFbrIcon, m_data.color).paint(p, QRectF(0, (kFbrLineHeight - kFbrIcon) / 2, kFbrIcon, kFbrIcon));
        x = kFbrIcon + kFbrIconGap;
    }
    const qreal valueLeft = width() - valueW;
    const qreal captionLeft = valueLeft - kFbrValueGap - captionW;
    p.setFont(valueFont);
    p.setPen(ui::color::TextPrimary.color());
    p.drawText(QRectF(valueLeft, 0, valueW + 1, kFbrLineHeight), Qt::AlignRight | Qt::AlignVCenter, m_data.value);
    p.setFont(captionFont);
    p.setPen(ui::color::TextMuted.color());
    p.drawText(QRectF(captionLeft, 0, captionW + 1, kFbrLineHeight), Qt::AlignLeft | Qt::AlignVCenter, m_data.caption);
    p.setFont(labelFont);
    p.setPen(ui::color::TextPrimary.color());
    const qreal labelW = std::max<qreal>(0, captionLeft - kFbrCaptionGap - x);
    p.drawText(QRectF(x, 0, labelW, kFbrLineHeight), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(labelFont).elidedText(m_data.label, Qt::ElideRight, labelW));
    const QRectF track = trackRect();
    p.setPen(Qt::NoPen);
    p.setBrush(ui::color::Hairline.color());
    p.drawRoundedRect(track, kFbrTrackRadius, kFbrTrackRadius);
    const double fill = fillWidth();
    if (fill > 0) {
        p.setBrush(m_data.color);
        // The radius is at most half the fill, so a fill of 2 px at the start of the growth is
        // drawn with a radius of 1.
        const qreal r = std::min<qreal>(kFbrTrackRadius, fill / 2);
        p.drawRoundedRect(QRectF(track.left(), track.top(), fill, track.height()), r, r);
    }
}

void FocusBarRow::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the row that was pressed even when the pointer has left it, so the
    // rect test lets a drag off the row cancel the tap.
    if (m_data.onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        auto tap = m_data.onTap; // the tap may rebuild the page and delete this row
        tap();
        // Leaves at once, because after the tap this row may no longer exist and no member may be
        // touched.
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

FocusBarList::FocusBarList(std::vector<FocusBarRowData> rows, QWidget *parent) : QWidget(parent)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(int(Responsive(this).space(kFbrRowGap)));
    // The rows are created without a parent; addWidget makes them children of this list, which
    // then deletes them.
    for (FocusBarRowData &r : rows)
        col->addWidget(new FocusBarRow(std::move(r)));
    // The stretch takes spare height, so the rows stay together at the top.
    col->addStretch(1);
}

QList<FocusBarRow *> FocusBarList::rows() const
{
    return findChildren<FocusBarRow *>(Qt::FindDirectChildrenOnly);
}

} // namespace kelvra

#include "moc_focus_bar_rows.cpp"
