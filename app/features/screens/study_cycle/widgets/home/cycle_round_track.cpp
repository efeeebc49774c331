/*
 * Shows the blocks of a round as a row of child widgets, one per block in list order. setBlocks is
 * the single way in, used by the constructor as well: it stores the inputs, matches the number of
 * segments to the blocks, hands each segment its colour, fill and text, and then places them.
 * Resizing repeats only the placing. m_segments and m_blocks have equal lengths whenever setBlocks
 * returns.
 */
#include "features/screens/study_cycle/widgets/home/cycle_round_track.h"

#include "features/screens/study_cycle/widgets/home/cycle_home_palette.h"
#include "features/screens/study_cycle/widgets/home/cycle_wheel.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/tooltip.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace kelvra {

namespace {

// First count that uses the narrow gap: 40 blocks spend 39 × 3 = 117 px on gaps, 41 blocks only 40
// × 1.5 = 60.
constexpr int kTrackDenseFrom = 41;
constexpr qreal kTrackGap = 3;
constexpr qreal kTrackDenseGap = 1.5;
constexpr qreal kTrackTint = 0.22;
constexpr qreal kNowBorder = 1.5;

class TrackSegment : public QWidget {
public:
    explicit TrackSegment(QWidget *parent) : QWidget(parent)
    {
        ui::setAccessibleRole(this, QAccessible::StaticText);
    }

    void set(QColor color, double fill, bool now, const QString &text)
    {
        // Name and tooltip are refreshed ahead of the early return below, since the planned
        // minutes can change while colour, fill and now mark stay the same.
        setAccessibleName(text);
        if (ui::Tooltip *tip = ui::Tooltip::of(this))
            tip->setText(text);
        else
            ui::Tooltip::attach(this, text, ui::TooltipPlacement::Above, cyclehome::TrackTooltipDelay);
        // A round's update changes a segment or two: the others keep their pixels.
        if (color == m_color && fill == m_fill && now == m_now)
            return;
        m_color = color;
        m_fill = fill;
        m_now = now;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        const qreal r = box.height() / 2;
        p.setPen(Qt::NoPen);
        p.setBrush(ui::blend(cyclehome::BarTrack, m_color, kTrackTint));
        p.drawRoundedRect(box, r, r);
        if (m_fill > 0) {
            // Clipping to the rounded shape rounds the fill's left end and leaves a straight edge
            // where it stops: a 100 px segment at 0.25 is filled over its first 25 px.
            QPainterPath clip;
            clip.addRoundedRect(box, r, r);
            p.setClipPath(clip);
            p.setBrush(m_color);
            p.drawRect(QRectF(box.left(), box.top(), box.width() * m_fill, box.height()));
            p.setClipping(false);
        }
        if (m_now) {
            // Inset and radius shrink by the same 0.75, so the ring stays parallel to the rounded
            // outline; at a height of 10 the radius goes from 5 to 4.25.
            const qreal half = kNowBorder / 2;
            p.setPen(QPen(QColor(cyclehome::Gold), kNowBorder));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(box.adjusted(half, half, -half, -half), r - half, r - half);
        }
    }

private:
    QColor m_color;
    double m_fill = 0;
    bool m_now = false;
};

} // namespace

CycleRoundTrack::CycleRoundTrack(QList<StudyBlock> blocks, QHash<QString, ui::Rgba> colors, std::optional<QString> nowBlockId,
                                 qreal height, QWidget *parent)
    : QWidget(parent), m_height(height)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Needs m_height, which the initialiser list has already set.
    setBlocks(std::move(blocks), std::move(colors), std::move(nowBlockId));
}

QString CycleRoundTrack::segmentText(const StudyBlock &b)
{
    const QString title = b.topicImplicit ? b.subjectName : b.topicName;
    if (b.status == BlockStatus::done)
        return title + QStringLiteral(" · feito");
    return title + QStringLiteral(" · ") + QString::number(b.plannedMinutes()) + QStringLiteral(" min");
}

qreal CycleRoundTrack::gap() const
{
    return m_blocks.size() >= kTrackDenseFrom ? kTrackDenseGap : kTrackGap;
}

void CycleRoundTrack::setBlocks(QList<StudyBlock> blocks, QHash<QString, ui::Rgba> colors, std::optional<QString> nowBlockId)
{
    m_blocks = std::move(blocks);
    m_colors = std::move(colors);
    m_nowBlockId = std::move(nowBlockId);
    // Only the difference in count is deleted or created: going from 5 blocks to 3 removes the
    // last two segments, and the first three take new values.
    while (m_segments.size() > m_blocks.size())
        delete m_segments.takeLast();
    while (m_segments.size() < m_blocks.size()) {
        auto *segment = new TrackSegment(this);
        // Qt does not show a child by itself when it is added to a parent already on screen.
        segment->show();
        m_segments.append(segment);
    }
    for (int i = 0; i < m_blocks.size(); ++i) {
        const StudyBlock &b = m_blocks.at(i);
        // A done block counts as full whatever its progress says. Other values are held to 0..1
        // because the fill multiplies the segment's width.
        const double fill = b.status == BlockStatus::done ? 1.0 : std::clamp(b.progress(), 0.0, 1.0);
        // The cast holds because m_segments is filled only above, with TrackSegment objects.
        static_cast<TrackSegment *>(m_segments.at(i))->set(cycleWheelColor(b, m_colors), fill, m_nowBlockId && b.id == *m_nowBlockId,
                                                           segmentText(b));
    }
    setFixedHeight(m_blocks.isEmpty() ? 0 : int(std::ceil(m_height)));
    setVisible(!m_blocks.isEmpty());
    updateGeometry();
    // Called directly because a new number of blocks at an unchanged size brings no resize event.
    placeSegments();
}

QSize CycleRoundTrack::sizeHint() const
{
    // Asks for segments about as wide as they are high: 10 blocks at height 8 give 10 × (8 + 3) =
    // 110.
    return m_blocks.isEmpty() ? QSize(0, 0) : QSize(int(m_blocks.size() * (m_height + gap())), int(std::ceil(m_height)));
}

void CycleRoundTrack::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeSegments();
}

void CycleRoundTrack::placeSegments()
{
    const int n = int(m_segments.size());
    if (n == 0)
        return;
    const qreal g = gap();
    // n segments have n - 1 gaps between them: 10 in a width of 327 get (327 - 27) / 10 = 30 each.
    // If the gaps alone exceed the width, the result is held at 0.
    const qreal w = std::max<qreal>(0, (width() - g * (n - 1)) / n);
    for (int i = 0; i < n; ++i) {
        const qreal x = i * (w + g);
        // Rounding outwards can add a pixel, and the intersection takes it off again: x = 10.9
        // with w = 20.2 aligns to 10..32, then is cut to 21 px. Each segment so gets the same
        // whole width, ceil(w).
        m_segments.at(i)->setGeometry(QRectF(x, 0, w, height()).toAlignedRect().intersected(QRect(int(std::floor(x)), 0,
                                                                                                  int(std::ceil(w)), height())));
    }
}

} // namespace kelvra

#include "moc_cycle_round_track.cpp"
