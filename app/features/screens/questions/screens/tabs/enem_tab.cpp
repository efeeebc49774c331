/*
 * Fills in the shared bank tab for ENEM questions: it turns the controller's state into facts,
 * chips, rail, empty state and cards, and sends user actions back to the controller. Cards are
 * bound by question id, and each binding carries a look string that decides whether an existing
 * card can be adapted or must be built again. Callbacks that may outlive the tab, its controller
 * or a slot hold watched pointers and do nothing once the target is gone.
 */
#include "features/screens/questions/screens/tabs/enem_tab.h"

#include "features/screens/questions/controllers/enem_controller.h"
#include "core/widgets/questions/card/bank_card_slot.h"
#include "features/screens/questions/screens/tabs/bank_confirm_flow.h"
#include "features/screens/questions/screens/tabs/bank_empty_state.h"
#include "features/screens/questions/screens/tabs/bank_filter_removal.h"
#include "features/screens/questions/screens/tabs/bank_question_list.h"
#include "features/screens/questions/widgets/attach/question_attach_selectable.h"
#include "core/widgets/questions/attach/question_attachment.h"
#include "features/screens/questions/widgets/desktop/enem_filter_rail.h"
#include "features/screens/questions/widgets/enem/enem_active_filters_bar.h"
#include "features/screens/questions/widgets/enem/enem_question_card.h"
#include "features/screens/questions/widgets/page/enem_page_view_mode.h"
#include "features/screens/questions/screens/tabs/bank_tab_rules.h"
#include "platform/async/async.h"

namespace kelvra {

EnemTab::EnemTab(EnemTabInputs inputs, QWidget *parent) : BankTabOf(std::move(inputs), "EnemTab", "ENEM bank retry next page", parent)
{
    // Called here and not in a base constructor, because start() reaches createChips(), facts()
    // and other overrides that only exist once this class is being constructed.
    start();
}

EnemTab::~EnemTab() = default;

BankTabView::ListFacts EnemTab::facts() const
{
    return factsOf(m_in.controller, [](qint64 id) { return QString::number(id); });
}

QWidget *EnemTab::createChips()
{
    auto *bar = new EnemActiveFiltersBar(clearFilterAction(), removeFilterAction());
    m_chips = bar;
    return bar;
}

void EnemTab::syncChips()
{
    if (m_chips && m_in.controller)
        m_chips->setFilter(m_in.controller->filter());
}

bool EnemTab::filterEmpty() const
{
    // No controller counts as an empty filter, which keeps the chips hidden.
    return !m_in.controller || m_in.controller->filter().isEmpty();
}

int EnemTab::activeFilterCount() const
{
    return m_in.controller ? m_in.controller->filter().activeCount() : 0;
}

QWidget *EnemTab::createRail()
{
    EnemFilterRail::Intents intents;
    intents.updateFilter = updateFilterAction<EnemFilterState>();
    intents.clearFilter = clearFilterAction();
    intents.openFullFilter = openFilterAction();
    auto *rail = new EnemFilterRail(m_in.display, std::move(intents));
    m_rail = rail;
    return rail;
}

void EnemTab::syncRail()
{
    if (m_rail && m_in.controller)
        m_rail->setState(m_in.controller->filter(), m_in.controller->availableYears());
}

QString EnemTab::emptyStateKey() const
{
    const EnemController *c = m_in.controller;
    if (!c)
        return {};
    // With a filter set, filtering on and "ondas" searched, the key is "1|1|ondas". The search
    // text goes in last, so a "%2" typed by the user is not taken for a place marker.
    return QStringLiteral("%1|%2|%3").arg(c->filter().isEmpty() ? 0 : 1).arg(c->isFiltering() ? 1 : 0).arg(c->search());
}

QWidget *EnemTab::createEmptyState()
{
    const EnemController *c = m_in.controller;
    std::function<void()> clear;
    // Without active filtering there is nothing to clear, and the empty state receives an empty
    // action.
    if (c && c->isFiltering())
        clear = clearAllAction();
    return new BankEmptyState(c && !c->filter().isEmpty(), c ? c->search() : QString(), std::move(clear));
}

QWidget *EnemTab::createPageView(std::optional<int> keepPage)
{
    EnemPageViewMode::Inputs in;
    fillPageInputs(in);
    in.controller = m_in.controller;
    // The one-at-a-time view opens at the first question, whatever was read before.
    in.initialIndex = keepPage.value_or(0);
    return new EnemPageViewMode(std::move(in));
}

int EnemTab::currentPage(QWidget *pageView) const
{
    auto *page = qobject_cast<EnemPageViewMode *>(pageView);
    // A null view or one of another type counts as page 0.
    return page ? page->currentPage() : 0;
}

void EnemTab::bindCard(BankCardSlot *slot, int index, int)
{
    EnemController *c = m_in.controller;
    // An index the controller does not hold, or a missing controller, frees the slot instead of
    // leaving an old card bound.
    if (!c || index < 0 || index >= c->questions().size()) {
        releaseCard(slot);
        return;
    }
    const qint64 id = c->questions().at(index).id;
    const QString key = QString::number(id);
    // With 20 questions the card at index 19 has no next action; once 40 are loaded, the same card
    // gets one.
    const bool withNext = index + 1 < c->questions().size();
    const QPointer<EnemTab> self(this);
    const QString look = BankTabRules::cardLook(withNext, m_in.attach, QStringLiteral("enem"), key);
    // The previous last card gains its next action when a page is appended: in place.
    const auto adapt = [this, look, withNext](QWidget *view, const QString &from) {
        auto *card = BankCardSlot::cardIn<EnemQuestionCard>(view);
        if (!card || !BankTabRules::onlyNextDiffers(from, look))
            return false;
        card->setOnNext(nextAction(withNext));
        return true;
    };
    // The builder keeps the id and not the index, since positions can shift before it runs. It
    // returns a blank widget if the tab has gone, so the slot still receives one.
    slot->bind(key, look, c->answerListenable(id),
               [self, id, withNext](QWidget *parent) -> QWidget * {
                   return self ? self->buildCard(id, withNext, parent) : new QWidget(parent);
               },
               adapt);
}

// Looks the question up again by id, as the list may have changed since the slot was bound; a
// question no longer there gives a blank widget.
QWidget *EnemTab::buildCard(qint64 questionId, bool withNext, QWidget *parent)
{
    EnemController *c = m_in.controller;
    const EnemQuestionModel *question = nullptr;
    for (const EnemQuestionModel &q : c->questions()) {
        if (q.id == questionId) {
            question = &q;
            break;
        }
    }
    if (!question)
        return new QWidget(parent);
    EnemQuestionCard::Inputs in;
    in.question = *question;
    in.answerState = c->getAnswerState(questionId);
    const QPointer<EnemController> ctrl = c;
    in.onSelectLetter = [ctrl, questionId](const QString &letter) {
        if (ctrl)
            ctrl->selectLetter(letter, questionId);
    };
    // The parent is expected to be the slot the card is built for; it is watched because a
    // confirmation can finish after the slot is gone.
    const QPointer<BankCardSlot> slot = qobject_cast<BankCardSlot *>(parent);
    const QPointer<BankSession> session = m_in.session;
    AnswerCompletionSteps *steps = m_in.completionSteps;
    const QString key = QString::number(questionId);
    // This lambda is not a coroutine itself: it hands its captures to confirmBankCard() as
    // arguments and returns that task, so it never reads them after a suspension.
    in.onConfirm = [slot, ctrl, questionId, key, session, steps]() -> QCoro::Task<> {
        return confirmBankCard<EnemController, qint64>(slot, ctrl, questionId, key, session, steps);
    };
    in.onNext = nextAction(withNext);
    // Without a wrapper the card is built in its row, inside the theme scope: its parts take
    // the bank's display settings at once instead of building again when first shown.
    QWidget *card = new EnemQuestionCard(std::move(in), m_in.attach ? nullptr : parent);
    if (m_in.attach)
        card = new QuestionAttachSelectable(attachmentFromEnemQuestion(*question), *m_in.attach, card);
    // Needed for the wrapped card, which was built without a parent; the bare one already has it.
    card->setParent(parent);
    return card;
}

// buildCard() and the in-place adaptation both take the action from here, so a new card and an
// adapted one behave alike.
std::function<void()> EnemTab::nextAction(bool withNext)
{
    if (!withNext)
        return {};
    const QPointer<EnemTab> self(this);
    return [self] {
        if (self)
            self->goNext();
    };
}

void EnemTab::goNext()
{
    // It aims at no card: the list moves on by a fixed distance.
    if (BankQuestionList *list = questionList())
        list->scrollDownBy(BankTabRules::kNextScrollPx);
}

std::optional<EnemFilterState> EnemTab::withoutValue(const EnemFilterState &f, const QString &group, const QVariant &value)
{
    // The variant must hold or convert to the group's own type; otherwise value() yields a default
    // one, 0 for a year, and that is what would be taken out.
    if (group == QLatin1String("year"))
        return f.copyWith({.selectedYears = withoutMember(f.selectedYears, value.value<qint64>())});
    if (group == QLatin1String("discipline"))
        return f.copyWith({.selectedDisciplines = withoutMember(f.selectedDisciplines, value.value<EnemDiscipline>())});
    if (group == QLatin1String("language"))
        return f.copyWith({.clearLanguage = true});
    if (group == QLatin1String("status"))
        return f.copyWith({.selectedStatuses = withoutMember(f.selectedStatuses, value.value<EnemQuestionStatus>())});
    return std::nullopt;
}

void EnemTab::removeFilter(const QString &group, const QVariant &value)
{
    if (!m_in.controller)
        return;
    // An unknown group yields no filter, and the controller is then left alone.
    if (const std::optional<EnemFilterState> next = withoutValue(m_in.controller->filter(), group, value))
        m_in.controller->updateFilter(*next);
}

int EnemTab::cardCap(BankTabLayout layout) const
{
    // Gives 960 for the two single-column desktop layouts and 0 for the others.
    return layout == BankTabLayout::desktopList || layout == BankTabLayout::workspaceList ? BankTabRules::kCardCap : 0;
}

QString EnemTab::endText() const
{
    return QStringLiteral("Fim das questões do ENEM");
}


} // namespace kelvra

#include "moc_enem_tab.cpp"
