#pragma once
// The olympiad calendar page at "/calendario-olimpico": "Calendário Olímpico" in the
// shared app bar (its feature bar from 1024 px) with the month and refresh buttons, over
// the wide layout from 1080 px of body width or the phone layout below it. The screen
// makes its one controller when the page first needs it and disposes of it with the
// page; a resize across 1080 changes the layout, never the controller, and sends nothing.

#include "features/screens/calendar/screens/calendar_desktop_screen.h"

#include <QPointer>
#include <QWidget>

namespace kelvra {

class CustomAppBar;
class CalendarMobileScreen;
class TimerSource;
class AppBarIconButton;

namespace ui {
class BusyRing;
}

// "Baixar em PDF": asks the scope and exports the calendar; while a PDF is being built a
// small grey ring stands in its place, so a second export cannot start.
class CalendarPdfButton : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t kGlyph = 0xE318;
    explicit CalendarPdfButton(CalendarController *controller, QWidget *parent = nullptr);
    void press();
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] QSize sizeHint() const override;

private:
    void setBusy(bool busy);

    QPointer<CalendarController> m_controller;
    AppBarIconButton *m_button;
    ui::BusyRing *m_ring;
    bool m_busy = false;
};

// "Ver o mês inteiro": the month view, once there are events.
class CalendarMonthGridButton : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t kGlyph = 0xE2BD;
    explicit CalendarMonthGridButton(CalendarController *controller, QWidget *parent = nullptr);
    void press();
    [[nodiscard]] QSize sizeHint() const override;

private:
    QPointer<CalendarController> m_controller;
    AppBarIconButton *m_button;
};

// "Atualizar", or the seconds left ("17s") while the refresh cools down; a press that
// meets the limit warns once ("Calma aí!").
class CalendarRefreshButton : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t kGlyph = 0xE145;
    explicit CalendarRefreshButton(CalendarController *controller, QWidget *parent = nullptr);
    void press();
    // The seconds text while cooling down, else empty.
    [[nodiscard]] QString secondsText() const;
    [[nodiscard]] QWidget *iconButton() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void follow();

    QPointer<CalendarController> m_controller;
    AppBarIconButton *m_button;
    qint64 m_seconds = 0;
};

// The page's frame: background, app bar and the body chosen by its width. The body stays
// empty until the date texts are ready (from our own tables, so the step ends at the
// first turn of the event loop).
class CalendarScaffold : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesktopWidth = 1080;
    static constexpr char32_t kFeatureGlyph = 0xE2B9;

    CalendarScaffold(std::function<CalendarController *()> controller, TimerSource &timers, QWidget *parent = nullptr);
    ~CalendarScaffold() override;

    [[nodiscard]] bool isReady() const { return m_ready; }
    [[nodiscard]] CustomAppBar *appBar() const { return m_appBar; }
    [[nodiscard]] CalendarPdfButton *pdfButton() const { return m_pdf; }
    [[nodiscard]] CalendarMonthGridButton *monthButton() const { return m_month; }
    [[nodiscard]] CalendarRefreshButton *refreshButton() const { return m_refresh; }
    // The layout shown, or null before ready.
    [[nodiscard]] CalendarDesktopScreen *desktop() const { return m_desktop; }
    [[nodiscard]] CalendarMobileScreen *mobile() const { return m_mobile; }
    // The reminder toggle both layouts get.
    void onToggleNotification(const CalendarEvent &event);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void becomeReady();
    void chooseBody();

    std::function<CalendarController *()> m_controllerOf;
    TimerSource &m_timers;
    bool m_ready = false;
    CustomAppBar *m_appBar = nullptr;
    CalendarPdfButton *m_pdf = nullptr;
    CalendarMonthGridButton *m_month = nullptr;
    CalendarRefreshButton *m_refresh = nullptr;
    QWidget *m_bodyHost = nullptr;
    CalendarDesktopScreen *m_desktop = nullptr;
    CalendarMobileScreen *m_mobile = nullptr;
};

class CalendarScreen : public QWidget {
    Q_OBJECT
public:
    // Tests give the timers the controller and the countdowns tick on.
    explicit CalendarScreen(TimerSource *timers = nullptr, QWidget *parent = nullptr);
    ~CalendarScreen() override;

    // Made on the first call.
    [[nodiscard]] CalendarController *controller();
    [[nodiscard]] bool hasController() const { return m_controller != nullptr; }
    [[nodiscard]] CalendarScaffold *scaffold() const { return m_scaffold; }

private:
    TimerSource &m_timers;
    CalendarController *m_controller = nullptr;
    CalendarScaffold *m_scaffold = nullptr;
};

} // namespace kelvra
