#pragma once
// The check every cycle flow makes after each wait: the screen that started it is still
// there and shown. A flow whose screen has gone ends at once and shows nothing.

#include <QPointer>
#include <QWidget>

namespace kelvra {

class CycleScreenWatch {
public:
    explicit CycleScreenWatch(QWidget *screen) : m_screen(screen) {}

    [[nodiscard]] bool shown() const { return m_screen && m_screen->isVisible(); }
    // The screen while it exists (a shown one is a context for toasts and sheets).
    [[nodiscard]] QWidget *screen() const { return m_screen.data(); }

private:
    QPointer<QWidget> m_screen;
};

} // namespace kelvra
