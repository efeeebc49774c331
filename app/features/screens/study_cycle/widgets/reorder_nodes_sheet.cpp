/*
 * Lets the user drag items into a new order and hands the resulting ids to the caller's save
 * callback. show() builds the widget through the planning presenter and turns the closing value
 * into an optional bool. Each drag goes from the list through move() and moveItem() into m_items,
 * and refresh() then pushes the rows and the button states back out. m_input.items keeps the
 * starting order for comparison, and m_saving locks the controls while save() waits.
 */
#include "features/screens/study_cycle/widgets/reorder_nodes_sheet.h"

#include "core/widgets/app_message.h"
#include "core/widgets/planning/planning_main_button.h"
#include "core/widgets/planning/planning_presenter.h"
#include "core/widgets/planning/planning_reorder_list.h"
#include "core/widgets/planning/planning_sheet_frame.h"
#include "core/widgets/planning/planning_style.h"
#include "platform/async/async.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kReorderGlyphSave = 57452;
} // namespace

QCoro::Task<std::optional<bool>> ReorderNodesSheet::show(QWidget *context, ReorderSheetInput input)
{
    if (!context)
        co_return std::nullopt;
    // The form flag is ignored, so dialog and sheet get the same widget; input is captured by copy
    // because its title is still read below.
    auto build = [input](bool) -> QWidget * { return new ReorderNodesSheet(input); };
    // Arguments of a co_await are named locals (see the coroutine pitfalls in docs/async.md).
    std::function<QWidget *(bool)> builder = std::move(build);
    PlanningPresentation presentation;
    presentation.label = input.title;
    presentation.dialogMaxWidth = kDialogMaxWidth;
    presentation.dialogMaxHeight = kDialogMaxHeight;
    presentation.sheetMaxHeight = kSheetMaxHeight;
    const QVariant result = co_await presentPlanningSheet(context, std::move(builder), std::move(presentation));
    // The buttons and a stored order close with a bool; an answer of another type counts as a
    // dismissal.
    if (result.typeId() != QMetaType::Bool)
        co_return std::nullopt;
    co_return result.toBool();
}

void ReorderNodesSheet::moveItem(QList<ReorderItem> &items, int from, int to)
{
    if (from < 0 || from >= items.size())
        return;
    // Taking the row out shifts the later ones up by one. In A B C D, from 0 to 3 becomes 2 and
    // gives B C A D; from 1 to 2 becomes 1 and changes nothing.
    if (from < to)
        --to;
    to = std::clamp(to, 0, int(items.size()) - 1);
    const ReorderItem item = items.takeAt(from);
    items.insert(to, item);
}

ReorderNodesSheet::ReorderNodesSheet(ReorderSheetInput input, QWidget *parent)
    : QWidget(parent), m_input(std::move(input)), m_items(m_input.items)
{
    setObjectName(QStringLiteral("ReorderNodesSheet"));
    auto *header = new QWidget;
    auto *hc = new QVBoxLayout(header);
    hc->setContentsMargins(0, 0, 0, 0);
    hc->setSpacing(ui::space::GapTight);
    hc->addWidget(planning::label(m_input.title, planning::text::Title, ui::color::TextPrimary.color(), ui::FontWeight::Bold));
    hc->addWidget(planning::label(m_input.subtitle, planning::text::Hint, planning::SecondaryText.color()));
    m_list = new PlanningReorderList;
    m_list->setAccent(m_input.accent);
    m_list->onMove = [this](int from, int to) { move(from, to); };
    auto *footer = new QWidget;
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::space::Gap);
    m_cancel = new PlanningMainButton(QStringLiteral("Cancelar"), 0);
    m_cancel->setOutlined(true);
    m_cancel->onPressed = [this] { closePlanningSheet(this, false); };
    m_save = new PlanningMainButton(QStringLiteral("Salvar ordem"), kReorderGlyphSave);
    m_save->setAccent(m_input.accent);
    m_save->onPressed = [this] { fireAndForget(save(), "reorder save"); };
    row->addWidget(m_cancel, 1);
    row->addWidget(m_save, 1);
    auto *frame = new PlanningSheetFrame(header, m_list, footer, {.grabBar = true, .padding = 20});
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    // Last, since refresh() uses the list and both buttons.
    refresh();
}

void ReorderNodesSheet::move(int from, int to)
{
    moveItem(m_items, from, to);
    refresh();
}

bool ReorderNodesSheet::changed() const
{
    // Compares ids by position against the untouched input, so a row dragged away and back counts
    // as no change.
    for (int i = 0; i < m_items.size() && i < m_input.items.size(); ++i)
        if (m_items[i].id != m_input.items[i].id)
            return true;
    return false;
}

QStringList ReorderNodesSheet::ids() const
{
    QStringList out;
    for (const ReorderItem &item : m_items)
        out << item.id;
    return out;
}

void ReorderNodesSheet::refresh()
{
    QList<PlanningReorderRow> rows;
    for (const ReorderItem &item : std::as_const(m_items))
        rows.append({item.id, item.label, item.detail});
    m_list->setRows(rows);
    m_list->setHandlesEnabled(!m_saving);
    m_cancel->setEnabled(!m_saving);
    m_save->setBusy(m_saving);
}

QCoro::Task<> ReorderNodesSheet::save()
{
    if (m_saving)
        co_return;
    if (!changed()) {
        closePlanningSheet(this, false);
        co_return;
    }
    if (!m_input.onSave)
        co_return;
    // Taken before the wait, because the sheet can be destroyed while the save runs; the members
    // are touched afterwards only if it is alive.
    PlanningLiveness live(this);
    m_saving = true;
    refresh();
    // A local copy keeps the callback alive through the wait even if the sheet and m_input go.
    const auto onSave = m_input.onSave;
    const auto errorText = m_input.errorText;
    QStringList order = ids();
    const bool stored = co_await onSave(std::move(order));
    if (!live.alive())
        co_return;
    // Unlocked before the outcome is looked at, so after a refusal the rows can be dragged and
    // saved again in the order the user left.
    m_saving = false;
    refresh();
    if (stored) {
        closePlanningSheet(this, true);
        co_return;
    }
    const std::optional<QString> error = errorText ? errorText() : std::nullopt;
    AppMessage::error(this, error.value_or(QStringLiteral("Não deu para salvar a ordem.")));
}

int ReorderNodesSheet::heightForWidth(int width) const
{
    // The frame is the only item of the outer layout, so its height is the sheet's.
    return layout()->itemAt(0)->widget()->heightForWidth(width);
}

} // namespace kelvra

#include "moc_reorder_nodes_sheet.cpp"
