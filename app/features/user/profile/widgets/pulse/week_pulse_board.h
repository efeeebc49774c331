#pragma once
// «ESTA SEMANA»: the study week's XP as a big counting number beside (wide) or above its
// headline and support sentence, seven dots for the days studied, and, once there is a
// best week, a bar that measures this week against it with a tick for last week. A week
// that reaches the record turns the card gold. It reads only the pulse it is given.
//
//   ┌───────────────────────────────────────────────────────┐
//   │ ESTA SEMANA                    ● ● ● ○ ○ ○ ○ 3 dias…  │
//   │ 420 XP   headline                                     │
//   │          support                                      │
//   │ [██████████████░░░░░░░░|░░░░░░░░]                      │  tick: last week
//   │ ▌ semana passada: 380      🏆 seu recorde: 640         │
//   └───────────────────────────────────────────────────────┘

#include "features/user/profile/models/profile_pulse.h"
#include "features/user/profile/widgets/profile_surface.h"

namespace kelvra {

class CountUpText;
class PulseRecordBar;

class WeekPulseBoard : public ProfileSurface {
    Q_OBJECT
public:
    WeekPulseBoard(const ProfilePulse &pulse, const QColor &accent, bool wide, QWidget *parent = nullptr);

    [[nodiscard]] static bool isRecord(const ProfilePulse &pulse);
    [[nodiscard]] static QColor toneOf(const ProfilePulse &pulse, const QColor &accent);
    [[nodiscard]] bool record() const { return m_record; }
    [[nodiscard]] QColor tone() const { return m_tone; }
    [[nodiscard]] CountUpText *number() const { return m_number; }
    // None when there is no best week.
    [[nodiscard]] PulseRecordBar *recordBar() const { return m_bar; }

private:
    bool m_record;
    QColor m_tone;
    CountUpText *m_number = nullptr;
    PulseRecordBar *m_bar = nullptr;
};

} // namespace kelvra
