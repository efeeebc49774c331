#pragma once
// A ring in the theme's accent around the control that keyboard focus moved to (Tab,
// Shift+Tab, a shortcut), so a student moving through a form sees where they are. A click
// takes it away: the pointer shows where it is by itself. Installed once for the whole
// application; the ring follows its control as it moves, scrolls and resizes.

#include <QObject>
#include <QPointer>

class QFocusFrame;
class QWidget;

namespace kelvra::ui {

class FocusRing : public QObject {
    Q_OBJECT
public:
    // Installs the ring on the application once; later calls do nothing.
    static void install();
    // The installed ring, or null.
    [[nodiscard]] static FocusRing *instance();

    // The control the ring is around, or null while it is hidden.
    [[nodiscard]] QWidget *target() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
    void ringAround(QWidget *w);

    QPointer<QFocusFrame> m_frame;
};

} // namespace kelvra::ui
