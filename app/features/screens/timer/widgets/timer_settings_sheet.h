#pragma once
// The timer's settings: the Pomodoro lengths (focus, short and long break, focus rounds
// before the long break) and the display style (face, count direction, accent colour).
// "Salvar" answers the choice; the page stores it (the controller's Pomodoro settings,
// TimerStyleService for the style). "Cancelar" answers nothing.

#include "core/db/pomodoro_config.h"
#include "features/screens/timer/models/timer_style_config.h"

#include <QCoroTask>
#include <QWidget>
#include <optional>

class QSpinBox;

namespace kelvra {

class TimerPageButton;

struct TimerSettingsChoice {
    PomodoroConfig pomodoro;
    TimerStyleConfig style;
    bool operator==(const TimerSettingsChoice &) const = default;
};

class TimerSettingsSheet : public QWidget {
    Q_OBJECT
public:
    // The bounds of the four lengths, in minutes (rounds for the last).
    static constexpr int kWorkMin = 5, kWorkMax = 120;
    static constexpr int kBreakMin = 1, kBreakMax = 30;
    static constexpr int kLongMin = 5, kLongMax = 60;
    static constexpr int kRoundsMin = 1, kRoundsMax = 12;

    explicit TimerSettingsSheet(TimerSettingsChoice current, QWidget *parent = nullptr);

    static QCoro::Task<std::optional<TimerSettingsChoice>> show(QWidget *context, TimerSettingsChoice current);

    [[nodiscard]] TimerSettingsChoice choice() const;
    [[nodiscard]] QSpinBox *field(int index) const { return m_fields[index]; } // work, short, long, rounds
    void chooseFace(TimerFaceStyle face);
    void chooseDirection(PomodoroCountDirection direction);
    void chooseAccent(TimerAccentPreset accent);
    void save();

private:
    void refreshChips();

    TimerStyleConfig m_style;
    QSpinBox *m_fields[4] = {};
    QList<TimerPageButton *> m_faceChips, m_directionChips, m_accentChips;
};

} // namespace kelvra

Q_DECLARE_METATYPE(kelvra::TimerSettingsChoice)
