/*
 * Carries the scrolling column of a page and ties it to the controller: each change signal leads
 * to refresh(). Width changes go through fitToWidth(), which renews the padding and calls
 * arrange() when the wide or narrow state flips. A refusal is shown in a slot made on first need,
 * next to a copy of the answers it was about, and hidden once the answers differ from that copy.
 */
#include "features/user/onboarding/steps/step_page.h"

#include "features/user/onboarding/onboarding_controller.h"
#include "features/user/onboarding/widgets/onboarding_note.h"
#include "features/user/onboarding/widgets/step_padding.h"
#include "platform/ui/thin_scroll_bar.h"
#include "platform/ui/tokens.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kelvra {

StepPage::StepPage(OnboardingController *controller, QWidget *parent)
    : QScrollArea(parent), m_controller(controller), m_content(new QWidget), m_column(new QVBoxLayout(m_content))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    ui::useThinScrollBar(verticalScrollBar(), ui::color::Outline.color());
    viewport()->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);
    m_column->setSpacing(0);
    setWidget(m_content);
}

// Runs from the subclass constructor because refresh() and arrange() are virtual and cannot reach
// the subclass from this class's own constructor. The column must be filled by then: the stretch
// goes last and pushes the widgets to the top.
void StepPage::start()
{
    m_column->addStretch(1);
    connect(m_controller, &OnboardingController::changed, this, &StepPage::refresh);
    fitToWidth();
    refresh();
}

namespace {
constexpr char32_t kRefusalIcon = 0xE077; // circle-alert
constexpr int kRefusalGap = ui::space::Px16;
} // namespace

void StepPage::showRefusal(const OnboardingRefusal &refusal)
{
    if (!m_refusalSlot) {
        // Under the header, which every page puts first.
        m_refusalSlot = new QWidget;
        auto *box = new QVBoxLayout(m_refusalSlot);
        box->setContentsMargins(0, kRefusalGap, 0, 0);
        m_column->insertWidget(1, m_refusalSlot);
        connect(m_controller, &OnboardingController::changed, this, &StepPage::followRefusal);
    }
    QLayout *box = m_refusalSlot->layout();
    // Takes out the note of an earlier refusal; a layout item does not delete its widget, so both
    // are deleted.
    while (QLayoutItem *item = box->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    box->addWidget(new OnboardingNote(kRefusalIcon, refusal.message, ui::color::Danger));
    m_refusalText = refusal.message;
    m_refusedAnswers = m_controller->getFinalData();
    m_refusalSlot->show();
    // The first control of the page that takes the keyboard.
    for (QWidget *w : m_content->findChildren<QWidget *>()) {
        // Visibility is asked relative to the content, so a control still counts when the page
        // itself is not on screen yet.
        if (w->isVisibleTo(m_content) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            focusForFix(w);
            break;
        }
    }
    // The reason in view too, above the control.
    m_column->activate();
    // Comes after the scroll to the control, so the reason wins if both do not fit.
    ensureWidgetVisible(m_refusalSlot, 0, ui::space::Px16);
}

void StepPage::followRefusal()
{
    if (m_refusalText.isEmpty() || m_controller->getFinalData() == m_refusedAnswers)
        return;
    m_refusalText.clear();
    m_refusalSlot->hide();
}

void StepPage::focusForFix(QWidget *w)
{
    ensureWidgetVisible(w);
    w->setFocus(Qt::OtherFocusReason);
}

void StepPage::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    fitToWidth();
}

void StepPage::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    fitToWidth(); // the padding follows the window, known only once shown
}

void StepPage::fitToWidth()
{
    const QMargins padding = stepPadding(this);
    m_column->setContentsMargins(padding);
    // With a viewport of 700 and 32 of padding on each side, 636 is left and the page is wide;
    // with 48 on each side, 604 is left and it is narrow.
    const bool wide = viewport()->width() - padding.left() - padding.right() >= kWidePage;
    // m_arranged forces the first arrange() even for a narrow page, where wide already equals the
    // initial m_wide.
    if (m_arranged && wide == m_wide)
        return;
    m_arranged = true;
    m_wide = wide;
    arrange(wide);
}

} // namespace kelvra

#include "moc_step_page.cpp"
