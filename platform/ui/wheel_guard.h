#pragma once
// The mouse wheel scrolls the page, never a value under it: a combo box, spin box or
// slider takes the wheel only while it has focus. Installed once for the whole
// application; without focus the turn goes on to the control's parents (the scroll area
// it lies in), as if the control were not there.

#include <QObject>

class QWidget;

namespace kelvra::ui {

class WheelGuard : public QObject {
    Q_OBJECT
public:
    // Installs the guard on the application once; later calls do nothing.
    static void install();

    // Whether w is a control whose value a wheel turn changes (scroll bars are not: they
    // scroll, which is what the wheel is for).
    [[nodiscard]] static bool guards(const QWidget *w);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};

} // namespace kelvra::ui
