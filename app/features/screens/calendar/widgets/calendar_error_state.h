#pragma once
// The block shown when the calendar's first load failed: an error badge, "Erro ao
// carregar", the message and "Tentar novamente", which runs onRetry.

#include <QWidget>
#include <functional>

namespace kelvra {

class CalendarErrorState : public QWidget {
    Q_OBJECT
public:
    explicit CalendarErrorState(std::function<void()> onRetry, QWidget *parent = nullptr);
};

} // namespace kelvra
