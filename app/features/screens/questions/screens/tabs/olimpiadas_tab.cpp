/*
 * Fills in what the shared bank tab leaves open for olympiad questions: the filter widgets, the
 * notice, the empty state, the page view and the list's cards. The widgets take their data from
 * the controller in m_in, and what the user does in them goes back to that controller. For a card,
 * bindCard() gives the slot a builder, buildCard() finds the question again by id, and
 * releaseCard() undoes the binding before the slot moves to another question. Deferred callbacks
 * reach the tab and the controller through QPointer, because either can be gone by the time they
 * run.
 */
#include "features/screens/questions/screens/tabs/olimpiadas_tab.h"

#include "features/screens/questions/controllers/questions_controller.h"
#include "core/widgets/questions/card/bank_card_slot.h"
#include "features/screens/questions/screens/tabs/bank_confirm_flow.h"
#include "features/screens/questions/screens/tabs/bank_empty_state.h"
#include "features/screens/questions/screens/tabs/bank_filter_removal.h"
#include "features/screens/questions/screens/tabs/bank_focused_not_found.h"
#include "features/screens/questions/screens/tabs/bank_question_list.h"
#include "features/screens/questions/widgets/attach/question_attach_selectable.h"
#include "core/widgets/questions/attach/question_attachment.h"
#include "core/widgets/questions/card/question_card.h"
#include "features/screens/questions/widgets/desktop/olympiad_filter_rail.h"
#include "features/screens/questions/widgets/filter/active_filters_bar.h"
#include "features/screens/questions/widgets/page/question_page_view_mode.h"
#include "features/screens/questions/screens/tabs/bank_tab_rules.h"
#include "platform/async/async.h"

namespace kelvra {

OlimpiadasTab::OlimpiadasTab(OlympiadTabInputs inputs, QWidget *parent) : BankTabOf(std::move(inputs), "OlimpiadasTab", "olympiad bank retry next page", parent)
{
    // A virtual call made while the base is still being constructed would not reach the overrides
    // below. In this body they are in place, and m_chips and m_rail are initialised.
    start();
}

OlimpiadasTab::~OlimpiadasTab() = default;

BankTabView::ListFacts OlimpiadasTab::facts() const
{
    // Question ids are already strings in this bank, so the id conversion hands them back
    // unchanged.
    return factsOf(m_in.controller, [](const QString &id) { return id; });
}

QWidget *OlimpiadasTab::createChips()
{
    auto *bar = new ActiveFiltersBar(clearFilterAction(), removeFilterAction());
    // m_chips is a QPointer and turns null by itself when the bar is destroyed, so syncChips() can
    // run before the bar exists and after it is gone. m_rail works the same way for syncRail().
    m_chips = bar;
    return bar;
}

void OlimpiadasTab::syncChips()
{
    if (m_chips && m_in.controller) {
        const QuestionsController &c = *m_in.controller;
        // The filter holds olympiads and subjects as ids only, so the controller's option lists go
        // along with it.
        m_chips->setFilter(c.params().filter, c.olympiads(), c.subjects());
    }
}

bool OlimpiadasTab::filterEmpty() const
{
    // A missing controller counts as an empty filter, in step with the 0 that activeFilterCount()
    // gives then.
    return !m_in.controller || m_in.controller->params().filter.isEmpty();
}

int OlimpiadasTab::activeFilterCount() const
{
    return m_in.controller ? m_in.controller->params().filter.activeCount() : 0;
}

QWidget *OlimpiadasTab::createRail()
{
    OlympiadFilterRail::Intents intents;
    intents.updateFilter = updateFilterAction<QuestionFilterState>();
    intents.clearFilter = clearFilterAction();
    intents.openFullFilter = openFilterAction();
    auto *rail = new OlympiadFilterRail(m_in.display, std::move(intents));
    m_rail = rail;
    return rail;
}

void OlimpiadasTab::syncRail()
{
    if (m_rail && m_in.controller) {
        const QuestionsController &c = *m_in.controller;
        m_rail->setState(c.params().filter, c.olympiads(), c.availableYears());
    }
}

bool OlimpiadasTab::wantsNotice() const
{
    const QuestionsController *c = m_in.controller;
    // All four conditions are needed. Without the loading check, a linked question that the
    // running load may still bring would be reported as not found.
    return c && c->params().focusedQuestionId && c->focusedQuestionIndex() < 0 && !c->isLoading();
}

QWidget *OlimpiadasTab::createNotice()
{
    const QPointer<QuestionsController> ctrl = m_in.controller;
    return new BankFocusedNotFound([ctrl] {
        // Dropping the focus makes wantsNotice() false, so closing the notice needs no flag of its
        // own.
        if (ctrl)
            ctrl->setFocusedQuestion(std::nullopt);
    });
}

QString OlimpiadasTab::emptyStateKey() const
{
    const QuestionsController *c = m_in.controller;
    if (!c)
        return {};
    // Covers the controller facts that createEmptyState() builds from; a set filter with the
    // search "abc", while filtering, gives "1|1|abc". The search goes in last because each arg()
    // call scans the whole string again: a search containing "%2" would otherwise be taken for a
    // placeholder.
    return QStringLiteral("%1|%2|%3")
        .arg(c->params().filter.isEmpty() ? 0 : 1)
        .arg(c->isFiltering() ? 1 : 0)
        .arg(c->params().search.value_or(QString()));
}

QWidget *OlimpiadasTab::createEmptyState()
{
    const QuestionsController *c = m_in.controller;
    std::function<void()> clear;
    // When the controller is not filtering there is nothing to clear, and the empty state receives
    // an empty std::function.
    if (c && c->isFiltering())
        clear = clearAllAction();
    return new BankEmptyState(c && !c->params().filter.isEmpty(), c ? c->params().search.value_or(QString()) : QString(),
                              std::move(clear));
}

QWidget *OlimpiadasTab::createPageView(std::optional<int> keepPage)
{
    QuestionsController *c = m_in.controller;
    // An empty list makes this -1, which is why the clamp below raises its upper bound to 0.
    const int last = c ? int(c->questions().size()) - 1 : 0;
    QuestionPageViewMode::Inputs in;
    fillPageInputs(in);
    in.controller = c;
    // A page to keep wins over the focused question. With 12 questions a kept page of 15 becomes
    // 11, and a focused index of -1 becomes 0. std::clamp needs its lower bound to be no greater
    // than its upper one, hence the max().
    in.initialIndex = std::clamp(keepPage ? *keepPage : (c ? c->focusedQuestionIndex() : 0), 0, std::max(0, last));
    const QPointer<QuestionsController> ctrl = c;
    in.onPageChanged = [ctrl](int index) {
        // The focused question follows the page being read.
        if (ctrl && index >= 0 && index < ctrl->questions().size())
            ctrl->setFocusedQuestion(ctrl->questions().at(index).id);
    };
    return new QuestionPageViewMode(std::move(in));
}

int OlimpiadasTab::currentPage(QWidget *pageView) const
{
    auto *page = qobject_cast<QuestionPageViewMode *>(pageView);
    // qobject_cast gives null for a null pointer as well as for a widget of another class, and
    // both count as page 0.
    return page ? page->currentPage() : 0;
}

// Ties a slot to the question at index. A missing controller or an index outside the loaded list
// releases the slot, so it does not keep an earlier question. Otherwise the slot gets a look
// string, a builder and an in-place adapter, and the question's key learns its slot and row.
void OlimpiadasTab::bindCard(BankCardSlot *slot, int index, int row)
{
    QuestionsController *c = m_in.controller;
    if (!c || index < 0 || index >= c->questions().size()) {
        releaseCard(slot);
        return;
    }
    const QuestionModel &question = c->questions().at(index);
    const QString id = question.id;
    // The previous question of a recycled slot no longer has its card built.
    if (slot->isBound() && slot->question() != id)
        releaseCard(slot);
    // With 10 loaded questions, cards 0 to 8 of the phone list get the action and card 9 does not,
    // until another page is appended.
    const bool withNext = currentLayout() == BankTabLayout::phoneList && index + 1 < c->questions().size();
    const QPointer<OlimpiadasTab> self(this);
    const QString look = BankTabRules::cardLook(withNext, m_in.attach, QStringLiteral("olympiad"), id);
    // The previous last card gains its next action when a page is appended: in place.
    const auto adapt = [this, look, id, withNext](QWidget *view, const QString &from) {
        // The view can be the bare card or the attach wrapper around it, so the card is searched
        // for inside it. Returning false reports that the view could not be adapted.
        auto *card = BankCardSlot::cardIn<QuestionCard>(view);
        if (!card || !BankTabRules::onlyNextDiffers(from, look))
            return false;
        card->setOnNext(nextAction(id, withNext));
        return true;
    };
    // Capturing question by value copies the whole object, so the builder does not depend on a
    // reference into the controller's list. The tab is held weakly, and a builder that outlives it
    // returns an empty widget.
    slot->bind(id, look, c->answerListenable(id),
               [self, question, withNext](QWidget *parent) -> QWidget * {
                   return self ? self->buildCard(question.id, withNext, parent) : new QWidget(parent);
               },
               adapt);
    if (m_in.keyFor) {
        if (QuestionCardKey *key = m_in.keyFor(id)) {
            // goNext() reads key->card to learn whether the question has a card to scroll to.
            key->card = slot;
            key->row = row;
        }
    }
}

void OlimpiadasTab::releaseCard(BankCardSlot *slot)
{
    // The key is cleared only while it still points at this slot. If the question has meanwhile
    // been bound to another slot, that newer entry must survive. The key is looked up before
    // unbind(), while the slot still names its question.
    if (slot->isBound() && m_in.keyFor) {
        if (QuestionCardKey *key = m_in.keyFor(slot->question()); key && key->card == slot)
            key->card = nullptr;
    }
    slot->unbind();
}

// Looks the question up by id instead of by index, since the list may have changed after
// bindCard() ran. An id that is no longer loaded gives an empty widget. The answer state is read
// here too, so a card built late starts with the current selection and result.
QWidget *OlimpiadasTab::buildCard(const QString &questionId, bool withNext, QWidget *parent)
{
    QuestionsController *c = m_in.controller;
    const QuestionModel *question = nullptr;
    for (const QuestionModel &q : c->questions()) {
        if (q.id == questionId) {
            question = &q;
            break;
        }
    }
    if (!question)
        return new QWidget(parent);
    const QuestionAnswerState state = c->getAnswerState(questionId);
    QuestionCard::Inputs in;
    in.question = *question;
    in.selectedAlternativeId = state.selectedAlternativeId;
    in.isConfirmed = state.isConfirmed;
    in.isLoading = state.isLoading;
    in.result = state.result;
    const QPointer<QuestionsController> ctrl = c;
    in.onSelectAlternative = [ctrl, questionId](const QString &alternativeId) {
        if (ctrl)
            ctrl->selectAlternative(alternativeId, questionId);
    };
    // Confirming is a task that can suspend. The slot, controller and session are therefore passed
    // as QPointers, which turn null if their object is destroyed in the meantime.
    const QPointer<BankCardSlot> slot = qobject_cast<BankCardSlot *>(parent);
    const QPointer<BankSession> session = m_in.session;
    AnswerCompletionSteps *steps = m_in.completionSteps;
    in.onConfirm = [slot, ctrl, questionId, session, steps]() -> QCoro::Task<> {
        return confirmBankCard<QuestionsController, QString>(slot, ctrl, questionId, questionId, session, steps);
    };
    in.onNext = nextAction(questionId, withNext);
    // Without a wrapper the card is built in its row, inside the theme scope: its parts take
    // the bank's display settings at once instead of building again when first shown.
    QWidget *card = new QuestionCard(std::move(in), m_in.attach ? nullptr : parent);
    if (m_in.attach)
        card = new QuestionAttachSelectable(attachmentFromQuestion(*question), *m_in.attach, card);
    // This matters for the wrapper, which has not been given the slot as parent. A bare card
    // already has this parent, and the call changes nothing.
    card->setParent(parent);
    return card;
}

std::function<void()> OlimpiadasTab::nextAction(const QString &questionId, bool withNext)
{
    if (!withNext)
        return {};
    const QPointer<OlimpiadasTab> self(this);
    // Keeps the id and not the index, because positions can shift while the card exists; goNext()
    // finds the index when the button is pressed.
    return [self, questionId] {
        if (self)
            self->goNext(questionId);
    };
}

// With five questions and index 1, confirmed answers at 2 and 3 give 4; if 4 is confirmed as well,
// the result falls back to 2. Index 4 gives nothing. A negative index also gives nothing, which
// goNext() relies on.
std::optional<int> OlimpiadasTab::nextTarget(int index) const
{
    const QuestionsController *c = m_in.controller;
    if (!c || index < 0 || index + 1 >= c->questions().size())
        return std::nullopt;
    const QList<QuestionModel> &questions = c->questions();
    for (int j = index + 1; j < questions.size(); ++j) {
        if (!c->getAnswerState(questions.at(j).id).isConfirmed)
            return j;
    }
    return index + 1;
}

void OlimpiadasTab::goNext(const QString &questionId)
{
    const QuestionsController *c = m_in.controller;
    BankQuestionList *list = questionList();
    if (!c || !list)
        return;
    // Stays -1 when the question is no longer loaded; nextTarget() then returns nothing and the
    // press has no effect.
    int index = -1;
    for (int i = 0; i < c->questions().size(); ++i) {
        if (c->questions().at(i).id == questionId) {
            index = i;
            break;
        }
    }
    // Worked out when pressed, so answers given since the card was built count.
    const std::optional<int> target = nextTarget(index);
    if (!target)
        return;
    QuestionCardKey *key = m_in.keyFor ? m_in.keyFor(c->questions().at(*target).id) : nullptr;
    // With a key the answer comes from what bindCard() and releaseCard() recorded; without one the
    // list is asked for the slot directly.
    const bool built = key ? key->card != nullptr : list->slotOf(*target) != nullptr;
    // A target without a card gives nothing to aim at, so the list moves down by a fixed distance
    // instead.
    if (built)
        list->scrollToQuestion(*target);
    else
        list->scrollDownBy(BankTabRules::kNextScrollPx);
}

// Returns a copy in which only the named set changes: taking "a" out of the olympiads {a, b}
// leaves {b} and the other groups as they were. The QVariant must hold the group's own type, since
// value<T>() gives a default-constructed T when it cannot convert, and that would name a different
// member.
std::optional<QuestionFilterState> OlimpiadasTab::withoutValue(const QuestionFilterState &f, const QString &group,
                                                               const QVariant &value)
{
    if (group == QLatin1String("olympiad"))
        return f.copyWith({.selectedOlympiadIds = withoutMember(f.selectedOlympiadIds, value.toString())});
    if (group == QLatin1String("subject"))
        return f.copyWith({.selectedSubjectIds = withoutMember(f.selectedSubjectIds, value.toString())});
    if (group == QLatin1String("level"))
        return f.copyWith({.selectedLevels = withoutMember(f.selectedLevels, value.value<OlympiadLevel>())});
    if (group == QLatin1String("difficulty"))
        return f.copyWith({.selectedDifficulties = withoutMember(f.selectedDifficulties, value.value<OlympiadDifficulty>())});
    if (group == QLatin1String("year"))
        return f.copyWith({.selectedYears = withoutMember(f.selectedYears, value.value<qint64>())});
    if (group == QLatin1String("question_type"))
        return f.copyWith({.selectedQuestionTypes = withoutMember(f.selectedQuestionTypes, value.value<QuestionType>())});
    if (group == QLatin1String("stage"))
        return f.copyWith({.selectedStages = withoutMember(f.selectedStages, value.value<OlympiadStage>())});
    if (group == QLatin1String("status"))
        return f.copyWith({.selectedStatuses = withoutMember(f.selectedStatuses, value.value<QuestionStatus>())});
    return std::nullopt;
}

void OlimpiadasTab::removeFilter(const QString &group, const QVariant &value)
{
    if (!m_in.controller)
        return;
    // An unknown group yields no filter, so the controller is not called at all.
    if (const std::optional<QuestionFilterState> next = withoutValue(m_in.controller->params().filter, group, value))
        m_in.controller->updateFilter(*next);
}

int OlimpiadasTab::cardCap(BankTabLayout layout) const
{
    return layout == BankTabLayout::desktopList ? BankTabRules::kCardCap : 0;
}

QString OlimpiadasTab::endText() const
{
    return QStringLiteral("Fim das questões disponíveis");
}


} // namespace kelvra

#include "moc_olimpiadas_tab.cpp"
