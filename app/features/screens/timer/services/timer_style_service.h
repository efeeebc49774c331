#pragma once
// The timer's display style for the whole application. Created on first use, when it
// reads "display_style" from the box "timer_config" (the default style when that is
// missing, not a map or unreadable). changed() fires when the value changes; update()
// stores every value it is given, and a store that fails leaves the new style in use
// for the rest of the run.

#include "features/screens/timer/models/timer_style_config.h"

#include <QObject>

namespace kelvra {

class TimerStyleService : public QObject {
    Q_OBJECT
public:
    static TimerStyleService &instance();

    [[nodiscard]] const TimerStyleConfig &current() const { return m_current; }
    void update(const TimerStyleConfig &config);

    // Reads the stored style again (the account's boxes were wiped or replaced).
    void reload();

Q_SIGNALS:
    void changed();

private:
    TimerStyleService();
    void set(const TimerStyleConfig &config);

    TimerStyleConfig m_current;
};

} // namespace kelvra
