#pragma once
// The timer's face: the clock in the chosen display style (a ring around it or a minimal
// face over a thin bar) with its progress (the Pomodoro phase, or the stopwatch's target;
// a free stopwatch sweeps once a minute), the phase or target line, and while a run goes
// on the encouraging line and, for a run linked to a study topic, where its time goes.

#include "features/screens/timer/models/timer_style_config.h"
#include "platform/ui/text_block.h"

#include <QColor>
#include <QWidget>

namespace kelvra {

class TimerController;
struct ActivityItem;

// The accent of a style for an activity: the preset's colour, or the activity's own for
// the automatic preset.
[[nodiscard]] QColor timerAccentColor(TimerAccentPreset preset, const ActivityItem &activity);
// «Foco · sessão 2 de 4», «Meta: 45 min», «Cronômetro livre», with « · em pausa».
[[nodiscard]] QString timerStatusLine(const TimerController &c);

class TimerFace : public QWidget {
    Q_OBJECT
public:
    TimerFace(TimerController &controller, QWidget *parent = nullptr);

    [[nodiscard]] QString clockText() const { return m_clock.text(); }
    [[nodiscard]] QString statusText() const { return m_status.text(); }
    [[nodiscard]] QString motivationText() const { return m_motivation.text(); }
    [[nodiscard]] QString topicHint() const { return m_topicHint.text(); }
    [[nodiscard]] qreal progress() const { return m_progress; }
    // Reads the controller, the style and the activity again.
    void refresh();

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void onElapsed();
    [[nodiscard]] qreal dial(int width) const;
    [[nodiscard]] qreal faceHeight(int width) const;

    TimerController &m_c;
    // Laid out by the size queries too.
    mutable ui::TextBlock m_clock;
    mutable ui::TextBlock m_status;
    mutable ui::TextBlock m_motivation;
    mutable ui::TextBlock m_topicHint;
    QColor m_accent;
    char32_t m_motivationIcon = 0;
    qreal m_progress = 0;
    int m_motivationStep = -1;
};

} // namespace kelvra
