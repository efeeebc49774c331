/*
 * Builds the page for choosing a daily training time and keeps it in step with the controller. A
 * tap on a card writes that card's key to the controller; refresh reads the data back to mark the
 * cards and pick the note. The cards are created once, in the constructor, and arrange moves the
 * same widgets between grid cells.
 */
#include "features/user/onboarding/steps/daily_time_step.h"

#include "features/user/onboarding/onboarding_controller.h"
#include "core/models/onboarding_options.h"
#include "features/user/onboarding/steps/plan_card.h"
#include "features/user/onboarding/steps/step_note_slot.h"
#include "features/user/onboarding/steps/step_texts.h"
#include "core/widgets/onboarding_palette.h"
#include "features/user/onboarding/widgets/step_header.h"
#include "platform/ui/tokens.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kPlanHeight = 150;
constexpr int kPlanGap = ui::space::Px10;
constexpr int kPlanNoteGap = 18;
constexpr int kPlanHeaderGap = ui::space::Px24;
constexpr int kPlanColumnsWide = 4;
constexpr int kPlanColumnsNarrow = 2;
// Lucide code points of the two notes.
constexpr char32_t kPlanNoteIcon = 0xE1E0;    // timer
constexpr char32_t kClosingNoteIcon = 0xE343; // party popper
} // namespace

DailyTimeStep::DailyTimeStep(OnboardingController *controller, bool closing, QWidget *parent)
    : StepPage(controller, parent), m_closing(closing), m_grid(new QGridLayout), m_note(new StepNoteSlot)
{
    column()->addWidget(new StepHeader(QStringLiteral("Sua meta"), QStringLiteral("Quanto você vai treinar por dia?"),
                                       QStringLiteral("Comece leve. Constância ganha de maratona, e dá para ajustar quando quiser.")));
    column()->addSpacing(kPlanHeaderGap);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(kPlanGap);
    column()->addLayout(m_grid);
    const QList<OnboardingOption> &options = OnboardingOptions::dailyTime();
    for (int i = 0; i < options.size(); ++i) {
        auto *card = new PlanCard(options[i], i);
        card->setFixedHeight(kPlanHeight);
        const QString key = options[i].key;
        connect(card, &ChoiceSurface::tapped, this, [this, key] { this->controller()->setDailyTime(key); });
        m_cards.append(card);
    }
    column()->addSpacing(kPlanNoteGap);
    column()->addWidget(m_note);
    // Kept last, since arrange and refresh work on the cards, the grid and the note set up above.
    start();
}

void DailyTimeStep::arrange(bool wide)
{
    m_columns = wide ? kPlanColumnsWide : kPlanColumnsNarrow;
    // removeWidget frees the card's cell without deleting the card, so the same widgets can be
    // placed anew.
    for (PlanCard *card : m_cards)
        m_grid->removeWidget(card);
    // Cards fill the grid row by row: card 2 goes to row 1, column 0 with two columns, and to row
    // 0, column 2 with four.
    for (int i = 0; i < m_cards.size(); ++i)
        m_grid->addWidget(m_cards[i], i / m_columns, i % m_columns);
    // Runs over all four possible columns, so that after a change from four to two, columns 2 and
    // 3 lose their stretch and claim no share of the width.
    for (int c = 0; c < kPlanColumnsWide; ++c)
        m_grid->setColumnStretch(c, c < m_columns ? 1 : 0);
}

void DailyTimeStep::refresh()
{
    const OnboardingData &data = controller()->data();
    for (PlanCard *card : m_cards)
        card->setMarked(data.dailyTime == card->key());
    // With no choice made, or a choice that has no plan text, the note is given an empty text.
    const QString text = data.dailyTime && !dailyTimePlanText(data.dailyTime).isEmpty()
                             ? dailyTimeNote(data.dailyTime, data.name, m_closing)
                             : QString();
    m_note->showNote(m_closing ? kClosingNoteIcon : kPlanNoteIcon, text, onboarding_palette::Gold);
}

} // namespace kelvra

#include "moc_daily_time_step.cpp"
