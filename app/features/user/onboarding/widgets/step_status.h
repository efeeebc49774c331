#pragma once
// A page's status block (loading, empty, failed): a spinner while busy, else the icon;
// the message; and, when a retry is offered, "Tentar de novo".

#include "platform/ui/animation.h"

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

namespace kelvra {

class StepStatus : public QWidget {
    Q_OBJECT
public:
    // retry: none offers no button.
    StepStatus(char32_t icon, const QString &message, std::function<void()> retry = {}, bool busy = false,
               QWidget *parent = nullptr);

    [[nodiscard]] bool isBusy() const { return m_busy; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char32_t m_icon;
    bool m_busy;
    ui::ValueAnimation m_turn; // the spinner's angle, 0 to 1 turn, looping
};

} // namespace kelvra
