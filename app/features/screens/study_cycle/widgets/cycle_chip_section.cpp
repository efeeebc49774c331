/*
 * Builds a title above a wrapping flow of chips, one per choice and in the same order, and returns
 * the box together with the chips. The box is created without a parent, so the caller has to place
 * it in a layout or give it one.
 */
#include "features/screens/study_cycle/widgets/cycle_chip_section.h"

#include "core/widgets/planning/planning_style.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/tokens.h"

#include <QVBoxLayout>

namespace kelvra {

CycleChipSection cycleChipSection(const QString &section, const QString &title, const QList<std::pair<QString, int>> &choices,
                                  std::function<void(int)> onPick)
{
    CycleChipSection out;
    out.box = new QWidget;
    auto *column = new QVBoxLayout(out.box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::GapSmall);
    column->addWidget(planning::label(title, planning::text::Section, ui::color::TextPrimary.color(), ui::FontWeight::Bold));
    auto *chips = new QWidget;
    auto *flow = new ui::FlowLayout(ui::space::GapSmall, chips);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const auto &[label, value] : choices) {
        auto *chip = new PlanningChip(label);
        chip->setAccessibleName(section + QStringLiteral(": ") + label);
        chip->setProperty("choice", value);
        // Each chip copies both the callback and its value, so presses work after choices is gone.
        // onPick must hold a function: calling an empty one throws.
        chip->onPressed = [onPick, value] { onPick(value); };
        flow->addWidget(chip);
        out.chips << chip;
    }
    column->addWidget(chips);
    return out;
}

} // namespace kelvra
