/*
 * Lets the student pick a number of minutes and adds an extra block of the same topic and intent
 * through the controller. show() presents the dialog and answers true only after an accepted
 * addition. The chips set m_minutes, confirm() sends it, and m_adding locks the controls in
 * between. refresh() paints the amount, chips and buttons from these two fields, so it has to
 * follow each change of either.
 */
#include "features/screens/study_cycle/widgets/need_more_time_dialog.h"

#include "core/widgets/app_message.h"
#include "core/widgets/planning/planning_chip.h"
#include "core/widgets/planning/planning_main_button.h"
#include "core/widgets/planning/planning_presenter.h"
#include "core/widgets/planning/planning_sheet_frame.h"
#include "features/screens/study_cycle/controllers/study_block_controller.h"
#include "features/screens/study_cycle/widgets/cycle_flow_glyphs.h"
#include "features/screens/study_cycle/widgets/cycle_flow_parts.h"
#include "platform/async/async.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelvra {

QCoro::Task<bool> NeedMoreTimeDialog::show(QWidget *context, QColor accent, StudyBlock block, StudyBlockController *controllerObject)
{
    if (!context || !controllerObject)
        co_return false;
    QPointer<StudyBlockController> controller(controllerObject);
    // The builder holds its own copies of the accent and the block, and the controller only
    // weakly: if that is gone when the builder runs, no dialog is made.
    std::function<QWidget *(bool)> builder = [accent, block, controller](bool asDialog) -> QWidget * {
        if (!controller)
            return nullptr;
        return new NeedMoreTimeDialog(accent, block, controller, asDialog);
    };
    PlanningPresentation presentation;
    presentation.label = QStringLiteral("Preciso de mais tempo");
    presentation.dialogMaxWidth = kMaxWidth;
    const QVariant result = co_await presentPlanningSheet(context, std::move(builder), std::move(presentation));
    // Anything but a bool that is true, such as a dismissal without a value, counts as nothing
    // added.
    co_return result.typeId() == QMetaType::Bool && result.toBool();
}

NeedMoreTimeDialog::NeedMoreTimeDialog(QColor accent, StudyBlock block, StudyBlockController *controller, bool asDialog, QWidget *parent)
    : QWidget(parent), m_accent(std::move(accent)), m_block(std::move(block)), m_controller(controller)
{
    setObjectName(QStringLiteral("NeedMoreTimeDialog"));
    setMaximumWidth(kMaxWidth);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::GapLarge);
    column->addWidget(cycleFlowHeader(cycleflow::glyph::ClockPlus, m_accent, QStringLiteral("Preciso de mais tempo"), m_block.path()));
    m_amount = cycleFlowAmount(m_accent);
    column->addWidget(m_amount);

    // One row of equal chips, as wide as the card.
    auto *chips = new QWidget;
    auto *flow = new QHBoxLayout(chips);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->setSpacing(ui::space::GapSmall);
    for (int minutes : kChoices) {
        auto *chip = new PlanningChip(QString::number(minutes) + QStringLiteral("min"));
        // The choice is frozen while a request is running, so the amount on screen stays the one
        // that was sent.
        chip->onPressed = [this, minutes] {
            if (m_adding)
                return;
            m_minutes = minutes;
            refresh();
        };
        // An ignored width hint together with the equal stretch of 1 gives the chips the same
        // width, whatever the length of their text.
        chip->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        m_chips.append(chip);
        flow->addWidget(chip, 1);
    }
    column->addWidget(chips);
    column->addWidget(cycleFlowInfoLine(
        QStringLiteral("Um bloco novo desse conteúdo entra no fim da fila de hoje e não substitui o que você já fez.")));

    m_cancel = new PlanningMainButton(QStringLiteral("Cancelar"), 0);
    m_cancel->setOutlined(true);
    m_cancel->onPressed = [this] { closePlanningSheet(this, false); };
    m_add = new PlanningMainButton(QStringLiteral("Adicionar"), cycleflow::glyph::ClockPlus, QStringLiteral("Adicionando..."));
    m_add->setAccent(m_accent);
    m_add->onPressed = [this] { fireAndForget(confirm(), "extra block"); };
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(ui::space::Gap);
    // Stretches of 1 and 2 share the row, so the add button gets about two thirds of the width.
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_add, 2);
    column->addLayout(buttons);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(cycleFlowCard(content, asDialog));
    // Comes last because refresh() uses the amount label, the chips and both buttons without null
    // checks.
    refresh();
}

QString NeedMoreTimeDialog::amountText() const
{
    return m_amount ? m_amount->text() : QString();
}

// Relies on m_chips being filled in the order of kChoices, so one index serves both. A number of
// minutes that is not offered gives nullptr.
PlanningChip *NeedMoreTimeDialog::chip(int minutes) const
{
    for (int i = 0; i < int(kChoices.size()); ++i)
        if (kChoices[size_t(i)] == minutes)
            return m_chips.value(i);
    return nullptr;
}

void NeedMoreTimeDialog::refresh()
{
    // For 30 minutes this reads "+30 min", which is also what amountText() returns.
    m_amount->setText(QStringLiteral("+") + QString::number(m_minutes) + QStringLiteral(" min"));
    for (int i = 0; i < m_chips.size(); ++i) {
        const bool selected = kChoices[size_t(i)] == m_minutes;
        m_chips[i]->setPaint(cycleFlowChipPaint(m_accent, selected));
        m_chips[i]->setSelected(selected);
        m_chips[i]->setEnabled(!m_adding);
    }
    m_cancel->setEnabled(!m_adding);
    m_add->setBusy(m_adding);
}

QCoro::Task<> NeedMoreTimeDialog::confirm()
{
    // A second press while a request runs ends here, so one confirmation adds one block.
    if (m_adding || !m_controller)
        co_return;
    PlanningLiveness live(this);
    QPointer<StudyBlockController> controller = m_controller;
    m_adding = true;
    refresh();
    // The values are copied into locals before the await, so the call does not depend on the
    // dialog's members if it is destroyed meanwhile.
    const QString topicId = m_block.topicId;
    const BlockIntent intent = m_block.intent;
    const int minutes = m_minutes;
    const bool added = co_await controller->addExtra(intent, minutes, topicId);
    // If the dialog is gone, the outcome is dropped without a message; no member may be used past
    // this point unless it is alive.
    if (!live.alive())
        co_return;
    // m_adding stays true here, so no further press can add another block while the dialog closes.
    if (added) {
        closePlanningSheet(this, true);
        co_return;
    }
    // After a refusal the dialog stays open with the same minutes chosen, ready for another try.
    m_adding = false;
    refresh();
    // The controller may have gone during the await; then, or when it has no error text, the
    // general message is shown.
    const std::optional<QString> error = controller ? controller->lastError() : std::nullopt;
    AppMessage::error(this, error.value_or(QStringLiteral("Não foi possível adicionar o bloco.")));
}

} // namespace kelvra

#include "moc_need_more_time_dialog.cpp"
