/*
 * Shows a fixed-size ring with two centred texts laid over it by a layout. The ring's state is a
 * RingPainter value: setProgress() swaps in a new one when the painter reports a visible
 * difference, and paintEvent() draws the one held.
 */
#include "features/user/presentation/stages/focus_ring.h"

#include "features/user/presentation/stages/stage_label.h"
#include "features/user/presentation/stages/stage_palette.h"
#include "features/user/presentation/stages/stage_text.h"

#include <QPainter>
#include <QVBoxLayout>

namespace kelvra::stage {

namespace {
constexpr ui::TextStyle kRingTimeText{27, ui::FontWeight::Bold};
constexpr int kRingCaptionGap = ui::space::Px2;
} // namespace

FocusRing::FocusRing(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(kSide, kSide);
    auto *centre = new QVBoxLayout(this);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->setSpacing(0);
    // Equal stretches above and below keep the two texts centred vertically.
    centre->addStretch(1);
    auto *time = new StageText(QStringLiteral("25:00"), kRingTimeText, stage_palette::Primary);
    time->setAlignment(Qt::AlignHCenter);
    centre->addWidget(time);
    centre->addSpacing(kRingCaptionGap);
    auto *caption = new StageLabel(QStringLiteral("pomodoro"));
    caption->setAlignment(Qt::AlignHCenter);
    centre->addWidget(caption);
    centre->addStretch(1);
}

void FocusRing::setProgress(double progress)
{
    const RingPainter next(progress);
    // An animation may call this every frame; stopping here avoids both the repaint and the count.
    // Qt may merge several update() calls into one paint, so m_repaints counts requests, not
    // paints.
    if (!next.shouldRepaint(m_painter))
        return;
    m_painter = next;
    ++m_repaints;
    update();
}

void FocusRing::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    m_painter.paint(p, QSizeF(size()));
}

} // namespace kelvra::stage

#include "moc_focus_ring.cpp"
