#pragma once
// The painted parts of the week pulse board: the days chip (seven dots and the days
// line), the big number with its «XP» on the same baseline, and the record bar with last
// week's tick and the two captions under it.
//
//   days chip:  ● ● ● ○ ○ ○ ○  3 dias estudados
//   record bar: ┌██████████████░░░░░░|░░░░░░┐   track 12, tick 2 wide, 3 over and under
//               ▌ semana passada: 380   🏆 seu recorde: 640

#include "features/user/profile/models/profile_pulse.h"
#include "platform/ui/animation.h"

#include <QColor>
#include <QWidget>

namespace kelvra {

class CountUpText;

class PulseDaysChip : public QWidget {
    Q_OBJECT
public:
    PulseDaysChip(const ProfilePulse &pulse, const QColor &tone, QWidget *parent = nullptr);
    [[nodiscard]] int filledDots() const;
    [[nodiscard]] QString text() const { return m_text; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 m_days;
    QColor m_tone;
    QString m_text;
};

class PulseBigNumber : public QWidget {
    Q_OBJECT
public:
    PulseBigNumber(qint64 weekXp, const QColor &color, qreal fontSize, QWidget *parent = nullptr);
    [[nodiscard]] CountUpText *number() const { return m_number; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    CountUpText *m_number;
    QColor m_color;
    qreal m_fontSize;
};

class PulseRecordBar : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kTrack = 12;
    static constexpr qreal kTickReach = 3;
    static constexpr qreal kTickWidth = 2;

    PulseRecordBar(const ProfilePulse &pulse, const QColor &tone, QWidget *parent = nullptr);

    // Last week's share of the best week, 0..1 (0 without a best week).
    [[nodiscard]] static double lastShare(const ProfilePulse &pulse);
    // The tick's left edge on a track of this width.
    [[nodiscard]] static qreal tickLeft(const ProfilePulse &pulse, qreal trackWidth);
    [[nodiscard]] bool showsTick() const { return m_pulse.prevWeekXp > 0; }
    [[nodiscard]] double fillShown() const { return m_fill.value(); }
    [[nodiscard]] QString lastWeekText() const;
    [[nodiscard]] QString recordText() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    ProfilePulse m_pulse;
    QColor m_tone;
    ui::ValueAnimation m_fill{0};
    bool m_started = false;
};

} // namespace kelvra
