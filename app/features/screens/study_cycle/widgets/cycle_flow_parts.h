#pragma once
// Parts shared by the block flow dialogs (more time, manual study): the header with its
// tinted icon square, title and grey path line; the large amount line; the information
// line; the look of their length chips; and the card they stand on (a dialog's card with a
// border, or a sheet's card at the window's bottom edge with its grab bar).

#include "core/widgets/planning/planning_chip.h"

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

namespace kelvra {

class PlanningSheetFrame;

[[nodiscard]] QWidget *cycleFlowHeader(char32_t icon, const QColor &accent, const QString &title, const QString &subtitle);
[[nodiscard]] QLabel *cycleFlowAmount(const QColor &accent);
[[nodiscard]] QWidget *cycleFlowInfoLine(const QString &text);
// Selected: the accent at 20 % as fill, at 50 % as border, the label in the accent; else a
// dark fill, a hairline border and a grey label.
[[nodiscard]] PlanningChipPaint cycleFlowChipPaint(const QColor &accent, bool selected);
[[nodiscard]] PlanningSheetFrame *cycleFlowCard(QWidget *content, bool asDialog);

} // namespace kelvra
