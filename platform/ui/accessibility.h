#pragma once
// Self-painted kit widgets announce what they show: the name and description come from
// QWidget::accessibleName/Description, the role and the selected/checked states from
// the setters below (read by an accessibility factory the kit installs on first use).
// They apply to the kit's own widget classes; Qt's standard widgets keep the
// interfaces Qt gives them.

#include <QAccessible>

class QWidget;

namespace kelvra::ui {

void setAccessibleRole(QWidget *widget, QAccessible::Role role);
// Announced states of selectable and checkable kit widgets.
void setAccessibleSelected(QWidget *widget, bool selected);
void setAccessibleChecked(QWidget *widget, bool checked);

} // namespace kelvra::ui
