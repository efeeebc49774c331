#pragma once
// The target of the next stopwatch session: a few common lengths as chips, a field for
// whole minutes (1 to 120, the timer's cap) and "Sem meta". It answers the minutes, 0 for
// no target, or nothing when cancelled.

#include <QCoroTask>
#include <QWidget>
#include <optional>

class QSpinBox;

namespace kelvra {

class TimerTargetSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxMinutes = 120;

    TimerTargetSheet(int currentMinutes, QWidget *parent = nullptr);
    static QCoro::Task<std::optional<int>> show(QWidget *context, int currentMinutes);

    [[nodiscard]] QSpinBox *field() const { return m_minutes; }
    void answer(int minutes);

private:
    QSpinBox *m_minutes = nullptr;
};

} // namespace kelvra
