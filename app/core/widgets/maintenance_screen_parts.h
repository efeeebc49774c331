#pragma once
// The parts of the service-notice pages (maintenance and suspended account), plain views
// over texts and intents: the countdown card with equal-width figures, the buttons with
// their busy state, the fading divider of the desktop layouts and the area that turns a
// long press on the animation into an intent.

#include "core/widgets/tap_target.h"
#include "platform/ui/text_block.h"

#include <QString>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>

namespace kelvra {

class ScheduledCall;
class TimerSource;

class MaintenanceCountdownCard : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kFigureSize = 40;
    explicit MaintenanceCountdownCard(QWidget *parent = nullptr);
    // "45:00" and "16:00 · horário de Brasília".
    void setTexts(const QString &countdown, const QString &clockLine);
    // The pixel size of the figures (kFigureSize unless set).
    void setFigureSize(qreal px);
    [[nodiscard]] const QString &countdown() const { return m_countdown; }
    [[nodiscard]] QString clockLine() const { return m_clock.text(); }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_countdown;
    qreal m_figureSize = kFigureSize;
    mutable ui::TextBlock m_label; // laid out lazily, also for the size hint
    mutable ui::TextBlock m_clock;
};

// A button: an optional leading icon and a label, filled purple (primary), filled gold
// with dark text (gold), or text-like in gold (text) or grey (quiet). While busy it shows
// a small ring in place of its icon and is disabled.
class MaintenanceButton : public TapTarget {
    Q_OBJECT
public:
    enum class Look { primary, gold, text, quiet };
    MaintenanceButton(QString label, char32_t icon, Look look, QWidget *parent = nullptr);

    void setLabel(const QString &label);
    [[nodiscard]] QString label() const { return m_label.text(); }
    void setBusy(bool busy);
    [[nodiscard]] bool busy() const { return m_busy; }
    void setFullWidth(bool fullWidth);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    mutable ui::TextBlock m_label;
    char32_t m_icon;
    Look m_look;
    bool m_busy = false;
    bool m_fullWidth = false;
    int m_spinTimer = 0;
    int m_spinStep = 0;
};

// The thin vertical line between the desktop columns, fading out at both ends.
class NoticeFadingDivider : public QWidget {
public:
    explicit NoticeFadingDivider(const QColor &colour, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_colour;
};

// Holds the animation; a press held for 600 ms on the screen's timer source is a long press.
class MaintenanceLongPressArea : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kHold{600};
    MaintenanceLongPressArea(QWidget *child, TimerSource &timers, QWidget *parent = nullptr);
    ~MaintenanceLongPressArea() override;
    [[nodiscard]] QWidget *child() const { return m_child; }

    [[nodiscard]] QSize sizeHint() const override;

Q_SIGNALS:
    void longPressed();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_child;
    TimerSource &m_timers;
    std::unique_ptr<ScheduledCall> m_hold;
};

} // namespace kelvra
