/*
 * Shows the exam's questions as cards in a virtual list, where a row may have no widget at a given
 * moment. Source forwards the list's requests to the column, which takes order and answers from
 * the controller and the question contents from the models hash, joined by question id. Taps go
 * back to the controller, and refresh() rebinds the existing rows to its new state. The hash is
 * held as a plain pointer, so it must outlive the column.
 */
#include "features/screens/simulations/widgets/exam/exam_question_column.h"

#include "features/screens/questions/screens/tabs/bank_card_slot.h"
#include "features/screens/questions/widgets/card/question_card.h"
#include "features/screens/simulations/controllers/simulation_exam_controller.h"
#include "features/screens/simulations/screens/exam_screen_rules.h"
#include "platform/ui/tokens.h"
#include "platform/ui/virtual_list.h"

#include <QVBoxLayout>

namespace kelvra {

namespace {
// Before a card is laid out: about a statement and five alternatives.
constexpr int kColumnEstimatedCardHeight = 440;
constexpr int kColumnCardCap = 760;
} // namespace

// Keeps no state of its own: each call reads through the owner, and once the controller is gone
// the row count is 0.
class ExamQuestionColumn::Source final : public ui::VirtualListSource {
public:
    explicit Source(ExamQuestionColumn &owner) : m_owner(owner) {}
    int rowCount() const override { return m_owner.m_controller ? m_owner.m_controller->total() : 0; }
    int estimatedRowHeight(int, int) const override { return kColumnEstimatedCardHeight; }
    QWidget *createRow(int, QWidget *parent) override { return m_owner.createRow(parent); }
    void bindRow(QWidget *widget, int row) override { m_owner.bindRow(widget, row); }
    void unbindRow(QWidget *widget, int) override { m_owner.releaseRow(widget); }

private:
    ExamQuestionColumn &m_owner;
};

ExamQuestionColumn::ExamQuestionColumn(SimulationExamController *controller, const QHash<QString, QuestionModel> *models,
                                       QWidget *parent)
    : QWidget(parent), m_controller(controller), m_models(models), m_source(std::make_unique<Source>(*this)),
      m_list(new ui::VirtualList(this))
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_list);
    m_list->setContentMargins(QMargins(0, ui::space::GapLarge, 0, ui::space::GapSection));
    m_list->setRowSpacing(ui::space::GapLarge);
    // Attached last, when margins, spacing and the members that Source reads are all in place.
    m_list->setSource(m_source.get());
}

ExamQuestionColumn::~ExamQuestionColumn()
{
    // The list is a child widget, deleted by the QWidget base only after m_source has been
    // destroyed. Detaching it here keeps the list from calling a dead source.
    m_list->setSource(nullptr);
}

// Creates an empty slot without looking at the row; bindRow() supplies the card.
QWidget *ExamQuestionColumn::createRow(QWidget *parent)
{
    return new BankCardSlot(parent);
}

void ExamQuestionColumn::bindRow(QWidget *widget, int row)
{
    auto *slot = qobject_cast<BankCardSlot *>(widget);
    if (!slot || !m_controller || row >= m_controller->total())
        return;
    const SimulationQuestion &q = m_controller->questions().at(row);
    const auto model = m_models->constFind(q.id);
    if (model == m_models->constEnd())
        return;
    const std::optional<QString> choice = m_controller->draft(q.id);
    const OrderedSet<QString> struck = m_controller->eliminated(q.id);
    // Everything the card shows of the answer: the same look builds nothing.
    QString look = choice.value_or(QStringLiteral("-")) + u'|';
    QSet<QString> struckIds;
    for (const QString &id : struck) {
        look += id + u',';
        struckIds.insert(id);
    }
    // With b chosen and a, c struck in an active exam the key is "b|a,c,|on"; with nothing chosen
    // or struck it is "-||on". Anything new that should change a card has to enter this key, or
    // the old card stays.
    look += m_controller->isActive() ? QStringLiteral("|on") : QStringLiteral("|off");
    slot->setPlacement(kColumnCardCap, ui::space::Gap);
    // The builder and the tap handlers can run after this method returns, so they capture copies
    // rather than q or the hash entry. The guarded pointer turns a tap into a no-op once the
    // controller is deleted.
    const QPointer<SimulationExamController> controller = m_controller;
    const QString questionId = q.id;
    const QuestionModel question = *model;
    slot->bind(q.id, look, nullptr, [controller, questionId, question, choice, struckIds](QWidget *parent) -> QWidget * {
        QuestionCard::Inputs in;
        in.question = question;
        in.selectedAlternativeId = choice;
        in.examMode = true;
        in.hideMenu = true;
        in.eliminatedIds = struckIds;
        in.onSelectAlternative = [controller, questionId](const QString &alternative) {
            if (controller)
                controller->tapAlternative(questionId, alternative);
        };
        in.onToggleEliminate = [controller, questionId](const QString &alternative) {
            if (controller)
                controller->toggleEliminated(questionId, alternative);
        };
        return new QuestionCard(std::move(in), parent);
    });
}

void ExamQuestionColumn::releaseRow(QWidget *widget)
{
    if (auto *slot = qobject_cast<BankCardSlot *>(widget))
        slot->unbind();
}

// Rows without a widget are skipped, since they read the current state when they are next bound.
void ExamQuestionColumn::refresh()
{
    if (!m_controller)
        return;
    for (int row = 0; row < m_controller->total(); ++row)
        if (QWidget *w = m_list->rowWidget(row))
            bindRow(w, row);
}

// Null when the row has no widget at the moment.
QWidget *ExamQuestionColumn::cardAt(int index) const
{
    auto *slot = qobject_cast<BankCardSlot *>(m_list->rowWidget(index));
    return slot ? slot->view() : nullptr;
}

// Maps question ids to the visible share of their cards, leaving out those with none in view. The
// result is empty while the column is hidden or the viewport has no height.
QHash<QString, double> ExamQuestionColumn::probe() const
{
    QHash<QString, double> shares;
    QWidget *viewport = m_list->viewport();
    if (!m_controller || !viewport || viewport->height() <= 0 || !isVisible())
        return shares;
    // Rows and viewport are both measured in global coordinates, so the scroll offset and widget
    // nesting need no separate handling.
    const double top = viewport->mapToGlobal(QPoint(0, 0)).y();
    const double height = viewport->height();
    for (int row = 0; row < m_controller->total(); ++row) {
        QWidget *w = m_list->rowWidget(row);
        if (!w || w->height() <= 0)
            continue;
        const double y = w->mapToGlobal(QPoint(0, 0)).y();
        const double share = ExamScreenRules::visibleShare(y, w->height(), top, height);
        if (share > 0)
            shares.insert(m_controller->questions().at(row).id, share);
    }
    return shares;
}

} // namespace kelvra

#include "moc_exam_question_column.cpp"
