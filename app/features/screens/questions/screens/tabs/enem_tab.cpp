#include "features/screens/questions/screens/tabs/enem_tab.h"

#include "features/screens/questions/controllers/enem_controller.h"
#include "features/screens/questions/screens/tabs/bank_card_slot.h"
#include "features/screens/questions/screens/tabs/bank_confirm_flow.h"
#include "features/screens/questions/screens/tabs/bank_empty_state.h"
#include "features/screens/questions/screens/tabs/bank_filter_removal.h"
#include "features/screens/questions/screens/tabs/bank_question_list.h"
#include "features/screens/questions/widgets/attach/question_attach_selectable.h"
#include "features/screens/questions/widgets/attach/question_attachment.h"
#include "features/screens/questions/widgets/desktop/enem_filter_rail.h"
#include "features/screens/questions/widgets/enem/enem_active_filters_bar.h"
#include "features/screens/questions/widgets/enem/enem_question_card.h"
#include "features/screens/questions/widgets/page/enem_page_view_mode.h"
#include "features/screens/questions/screens/tabs/bank_tab_rules.h"
#include "platform/async/async.h"

namespace kelvra {

EnemTab::EnemTab(EnemTabInputs inputs, QWidget *parent)
    : BankTabView(static_cast<const BankTabCommonInputs &>(inputs), parent), m_in(std::move(inputs))
{
    setObjectName(QStringLiteral("EnemTab"));
    connectController();
    start();
}

EnemTab::~EnemTab() = default;

void EnemTab::setInputs(EnemTabInputs inputs)
{
    m_in = std::move(inputs);
    connectController();
    applyCommon(static_cast<const BankTabCommonInputs &>(m_in));
}

void EnemTab::connectController()
{
    if (m_connected == m_in.controller)
        return;
    QObject::disconnect(m_changedConnection);
    m_connected = m_in.controller;
    if (m_connected)
        m_changedConnection = connect(m_connected, &EnemController::changed, this, &EnemTab::sync);
}

BankTabView::ListFacts EnemTab::facts() const
{
    return factsOf(m_in.controller, [](qint64 id) { return QString::number(id); });
}

void EnemTab::searchChanged(const QString &text)
{
    if (m_in.controller)
        m_in.controller->onSearchChanged(text);
}

QWidget *EnemTab::createChips()
{
    const QPointer<EnemTab> self(this);
    auto *bar = new EnemActiveFiltersBar(
        [self] {
            if (self && self->m_in.controller)
                self->m_in.controller->clearFilter();
        },
        [self](const QString &group, const QVariant &value) {
            if (self)
                self->removeFilter(group, value);
        });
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
    return !m_in.controller || m_in.controller->filter().isEmpty();
}

int EnemTab::activeFilterCount() const
{
    return m_in.controller ? m_in.controller->filter().activeCount() : 0;
}

QWidget *EnemTab::createRail()
{
    const QPointer<EnemTab> self(this);
    EnemFilterRail::Intents intents;
    intents.updateFilter = [self](const EnemFilterState &filter) {
        if (self && self->m_in.controller)
            self->m_in.controller->updateFilter(filter);
    };
    intents.clearFilter = [self] {
        if (self && self->m_in.controller)
            self->m_in.controller->clearFilter();
    };
    intents.openFullFilter = [self] {
        if (self && self->m_in.openFilter)
            self->m_in.openFilter();
    };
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
    return QStringLiteral("%1|%2|%3").arg(c->filter().isEmpty() ? 0 : 1).arg(c->isFiltering() ? 1 : 0).arg(c->search());
}

QWidget *EnemTab::createEmptyState()
{
    const EnemController *c = m_in.controller;
    std::function<void()> clear;
    if (c && c->isFiltering()) {
        const QPointer<EnemTab> self(this);
        clear = [self] {
            if (!self)
                return;
            const QPointer<EnemController> ctrl = self->m_in.controller;
            self->clearSearchFieldThen([ctrl] {
                if (ctrl)
                    ctrl->clearFilterAndSearch();
            });
        };
    }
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
    return page ? page->currentPage() : 0;
}

void EnemTab::bindCard(BankCardSlot *slot, int index, int)
{
    EnemController *c = m_in.controller;
    if (!c || index < 0 || index >= c->questions().size()) {
        releaseCard(slot);
        return;
    }
    const qint64 id = c->questions().at(index).id;
    const QString key = QString::number(id);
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
    slot->bind(key, look, c->answerListenable(id),
               [self, id, withNext](QWidget *parent) -> QWidget * {
                   return self ? self->buildCard(id, withNext, parent) : new QWidget(parent);
               },
               adapt);
}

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
    const QPointer<BankCardSlot> slot = qobject_cast<BankCardSlot *>(parent);
    const QPointer<BankSession> session = m_in.session;
    AnswerCompletionSteps *steps = m_in.completionSteps;
    const QString key = QString::number(questionId);
    in.onConfirm = [slot, ctrl, questionId, key, session, steps]() -> QCoro::Task<> {
        return confirmBankCard<EnemController, qint64>(slot, ctrl, questionId, key, session, steps);
    };
    in.onNext = nextAction(withNext);
    // Without a wrapper the card is built in its row, inside the theme scope: its parts take
    // the bank's display settings at once instead of building again when first shown.
    QWidget *card = new EnemQuestionCard(std::move(in), m_in.attach ? nullptr : parent);
    if (m_in.attach)
        card = new QuestionAttachSelectable(attachmentFromEnemQuestion(*question), *m_in.attach, card);
    card->setParent(parent);
    return card;
}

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
    if (const std::optional<EnemFilterState> next = withoutValue(m_in.controller->filter(), group, value))
        m_in.controller->updateFilter(*next);
}

int EnemTab::cardCap(BankTabLayout layout) const
{
    return layout == BankTabLayout::desktopList || layout == BankTabLayout::workspaceList ? BankTabRules::kCardCap : 0;
}

QString EnemTab::endText() const
{
    return QStringLiteral("Fim das questões do ENEM");
}

void EnemTab::retryLoadMore()
{
    if (m_in.controller)
        fireAndForget(m_in.controller->retryLoadMore(), "ENEM bank retry next page");
}

} // namespace kelvra

#include "moc_enem_tab.cpp"
