/*
 * Keeps a widget's accessible role and its selected and checked states as dynamic properties on
 * the widget, and serves them to Qt through an accessibility factory. The setters write the
 * properties. When Qt asks for an interface, kitFactory() reads the role and builds a
 * KitAccessible, whose state() reads the other two on each query. A widget without a role property
 * gets nullptr here, and Qt goes on to its other factories.
 */
#include "platform/ui/accessibility.h"

#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

namespace kelvra::ui {

namespace {

constexpr const char *kRole = "_kelvra_accessible_role";
constexpr const char *kSelected = "_kelvra_accessible_selected";
constexpr const char *kChecked = "_kelvra_accessible_checked";

class KitAccessible : public QAccessibleWidget {
public:
    KitAccessible(QWidget *widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        const QVariant selected = widget()->property(kSelected);
        // A property that was never set reads as an invalid QVariant, so such a widget is not
        // reported as selectable at all; one set to false is selectable but not selected.
        if (selected.isValid()) {
            s.selectable = true;
            s.selected = selected.toBool();
        }
        const QVariant checked = widget()->property(kChecked);
        if (checked.isValid()) {
            s.checkable = true;
            s.checked = checked.toBool();
        }
        return s;
    }
};

QAccessibleInterface *kitFactory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    const QVariant role = widget->property(kRole);
    if (!role.isValid())
        return nullptr;
    return new KitAccessible(widget, QAccessible::Role(role.toInt()));
}

void ensureFactory()
{
    // The initializer of a static local runs once, so the factory is installed a single time
    // however many setters are called.
    static const bool installed = [] {
        QAccessible::installFactory(kitFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void notifyState(QWidget *widget, bool selection)
{
    if (!QAccessible::isActive())
        return;
    // The bits set here name the states that changed, not their new values. Clients read those
    // from state(), so the property must be written before this runs.
    QAccessible::State changed;
    if (selection)
        changed.selected = true;
    else
        changed.checked = true;
    QAccessibleStateChangeEvent event(widget, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace

void setAccessibleRole(QWidget *widget, QAccessible::Role role)
{
    ensureFactory();
    const QVariant before = widget->property(kRole);
    widget->setProperty(kRole, int(role));
    // An interface made for the old role may be cached: drop it so the next query sees the new one.
    if (before.isValid() && before.toInt() != int(role)) {
        if (QAccessibleInterface *cached = QAccessible::queryAccessibleInterface(widget))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cached));
    }
}

void setAccessibleSelected(QWidget *widget, bool selected)
{
    ensureFactory();
    const QVariant before = widget->property(kSelected);
    widget->setProperty(kSelected, selected);
    // The first call announces a change even for false, because it makes the widget selectable;
    // repeating a value sends nothing.
    if (!before.isValid() || before.toBool() != selected)
        notifyState(widget, true);
}

void setAccessibleChecked(QWidget *widget, bool checked)
{
    ensureFactory();
    const QVariant before = widget->property(kChecked);
    widget->setProperty(kChecked, checked);
    if (!before.isValid() || before.toBool() != checked)
        notifyState(widget, false);
}

} // namespace kelvra::ui
