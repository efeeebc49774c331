/*
 * Holds one question view at a time in a scroll area and switches between views. Under a new key,
 * show() takes a picture of the viewport, puts the new view in the column and starts an animation
 * from 0 to 1, which drives both the picture laid on top and the effect on the new view. When it
 * ends, picture and effect are dropped.
 */
#include "features/screens/questions/widgets/page/page_question_area.h"

#include "platform/ui/bouncing_scroll.h"
#include "platform/ui/fading_picture.h"
#include "platform/ui/transition_effect.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kelvra {

PageQuestionArea::PageQuestionArea(ui::PullToRefresh::Action onRefresh, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    ui::useKitScrollBars(m_scroll);
    m_column = new QWidget;
    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    // Views are inserted before this stretch, so a short one keeps to the top of the viewport.
    column->addStretch(1);
    m_scroll->setWidget(m_column);
    m_column->setAutoFillBackground(false);  // setWidget turns it on
    layout->addWidget(m_scroll);
    m_pull = ui::PullToRefresh::attach(m_scroll, std::move(onRefresh));
    m_leavingView = new ui::FadingPicture(&m_leaving, &m_transition, this);
    m_leavingView->hide();
}

void PageQuestionArea::scrollToTop()
{
    m_scroll->verticalScrollBar()->setValue(0);
}

void PageQuestionArea::show(QWidget *view, const QString &key)
{
    // The first view has nothing to replace, so it appears at once whatever its key.
    const bool animate = m_current && key != m_key;
    if (animate) {
        // Grabbed before the old view is hidden and removed, as the viewport no longer shows it
        // afterwards.
        m_leaving = m_scroll->viewport()->grab();
        m_leavingView->setGeometry(m_scroll->geometry());
        m_leavingView->show();
        m_leavingView->raise();
    }
    auto *column = static_cast<QVBoxLayout *>(m_column->layout());
    if (m_current) {
        // Replaced from inside its own taps: it goes after the event.
        m_current->hide();
        column->removeWidget(m_current);
        m_current->deleteLater();
    }
    m_current = view;
    m_key = key;
    column->insertWidget(0, view);
    view->show();
    if (!animate) {
        m_transition.jumpTo(1);
        return;
    }
    auto *effect = new ui::TransitionEffect(view);
    view->setGraphicsEffect(effect);
    m_transition.start([this] { stepTransition(); }, 0, 1, kSwitch,
                       ui::AnimationOptions{.onFinished = [this] {
                           if (m_current)
                               m_current->setGraphicsEffect(nullptr);
                           m_leaving = QPixmap();
                           m_leavingView->hide();
                       }});
}

void PageQuestionArea::stepTransition()
{
    const qreal t = m_transition.value();
    // A view swapped in under the same key during a transition carries no effect, so there may be
    // none to drive. With one, t = 0.25 puts the view 24 to the right of its place.
    if (m_current)
        if (auto *effect = qobject_cast<ui::TransitionEffect *>(m_current->graphicsEffect()))
            effect->setState(t, QPointF((1 - t) * kSlideFrom, 0), 1, QPointF(0.5, 0.5));
    m_leavingView->update();
}

void PageQuestionArea::paintEvent(QPaintEvent *)
{
}

} // namespace kelvra

#include "moc_page_question_area.cpp"
