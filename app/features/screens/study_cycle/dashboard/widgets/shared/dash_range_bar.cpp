/*
 * Builds the row of range chips and reports the range of the one tapped. A chip paints itself and
 * runs its callback on a left-button release; the bar gives each chip a callback carrying that
 * chip's range. The selected state is set in the constructor and not changed here afterwards, so
 * showing a new choice takes a newly built bar.
 */
#include "features/screens/study_cycle/dashboard/widgets/shared/dash_range_bar.h"

#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

namespace kelvra {

DashRangeChip::DashRangeChip(DashboardRange range, bool selected, bool compact, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_range(range), m_selected(selected), m_compact(compact), m_onTap(std::move(onTap))
{
    setAccessibleName(dashboardRangeShortLabel(range));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize DashRangeChip::sizeHint() const
{
    // Measured in SemiBold, the weight of the selected state, so a chip has the same width whether
    // selected or not. A 40 px label gives 64 × 30 compact and 72 × 36 full.
    const QFontMetrics fm(ui::font({m_compact ? 12.0 : 13.0, ui::FontWeight::SemiBold, 0, 0}));
    const int padX = m_compact ? 12 : 16;
    return {fm.horizontalAdvance(dashboardRangeShortLabel(m_range)) + 2 * padX, m_compact ? 30 : 36};
}

void DashRangeChip::click()
{
    if (m_onTap)
        m_onTap();
}

void DashRangeChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double h = m_hover.value();
    const QColor accent = ui::color::Accent.color();
    QColor fill = m_selected ? ui::withAlpha(accent, 0.22) : ui::color::Hairline.color();
    QColor border = m_selected ? accent : ui::color::Outline.color();
    // The hover blend is zero for the selected chip, which keeps its accent look under the
    // pointer; the others go up to 60 % of the way.
    fill = ui::blend(fill, ui::color::Outline.color(), m_selected ? 0 : 0.6 * h);
    border = ui::blend(border, ui::color::TextMuted.color(), m_selected ? 0 : 0.6 * h);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    p.setFont(ui::font({m_compact ? 12.0 : 13.0, m_selected ? ui::FontWeight::SemiBold : ui::FontWeight::Medium, 0, 0}));
    p.setPen(m_selected ? ui::color::TextPrimary.color() : ui::color::TextBody.color());
    p.drawText(rect(), Qt::AlignCenter, dashboardRangeShortLabel(m_range));
}

void DashRangeChip::enterEvent(QEnterEvent *)
{
    m_hover.animateTo([this] { update(); }, 1, std::chrono::milliseconds(200));
}

void DashRangeChip::leaveEvent(QEvent *)
{
    m_hover.animateTo([this] { update(); }, 0, std::chrono::milliseconds(200));
}

void DashRangeChip::mouseReleaseEvent(QMouseEvent *event)
{
    // Letting go outside the chip does not count, so a press can be cancelled by dragging away.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        click();
}

DashRangeBar::DashRangeBar(DashboardRange selected, std::function<void(DashboardRange)> onChanged, bool compact, QWidget *parent)
    : QWidget(parent), m_compact(compact)
{
    setObjectName(compact ? QStringLiteral("rangeBarCompact") : QStringLiteral("rangeBar"));
    setAccessibleName(QStringLiteral("Período do painel"));
    // Created without a parent; the outer layout or the scroll area takes ownership further down.
    auto *chips = new QWidget;
    auto *row = new QHBoxLayout(chips);
    row->setContentsMargins(compact ? 0 : 16, 0, compact ? 0 : 16, 0);
    row->setSpacing(compact ? 6 : 8);
    for (DashboardRange range : kDashboardRanges) {
        // Both captures are copies, since the callback runs long after the constructor's arguments
        // are gone.
        auto *chip = new DashRangeChip(range, range == selected, compact, [onChanged, range] {
            if (onChanged)
                onChanged(range);
        });
        m_chips << chip;
        row->addWidget(chip);
    }
    // Takes up the spare width, so the chips stay packed to the left.
    row->addStretch(1);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    if (compact) {
        outer->addWidget(chips);
        return;
    }
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the chip row fill a wide viewport; in a narrow one the fixed-size chips keep their
    // width and the row scrolls.
    scroll->setWidgetResizable(true);
    scroll->setWidget(chips);
    scroll->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget(), which switches the widget's background fill on.
    chips->setAutoFillBackground(false);
    // The chips set the height, as a scroll area's own size hint does not follow them closely.
    scroll->setFixedHeight(chips->sizeHint().height());
    outer->addWidget(scroll);
}

} // namespace kelvra

#include "moc_dash_range_bar.cpp"
