#pragma once
// "/simulations/waiting-results/<room>": the student has handed in and waits for the
// room's results. The screen owns the watch (WaitingResultsController) and draws its
// values in the phone layout or, from 1024 px, the desktop one. It handles back itself:
// the app bar's arrow, the desktop bar's "Voltar" and the system back all go to
// "/simulations", never popping. When the watch reports the results ready the screen
// replaces itself with the results, marked as coming from here so that the results
// never send the student back. Returning to the foreground asks the watch to look again.

#include "features/screens/simulations/controllers/waiting_results_controller.h"

#include <QWidget>

namespace kelvra {

class CustomAppBar;
class PopScope;
class WaitingResultsLayout;

class SimulationWaitingResultsScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesktopFrom = 1024;

    explicit SimulationWaitingResultsScreen(QString roomId, WaitingResultsParts parts = {}, QWidget *parent = nullptr);
    ~SimulationWaitingResultsScreen() override;

    [[nodiscard]] const QString &roomId() const { return m_roomId; }
    [[nodiscard]] WaitingResultsController *controller() const { return m_controller; }
    [[nodiscard]] WaitingResultsLayout *layoutView() const { return m_layout; }
    [[nodiscard]] CustomAppBar *appBar() const { return m_appBar; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuildLayout();
    void redraw();
    void leaveToSimulations();
    void goToResults();

    QString m_roomId;
    WaitingResultsController *m_controller;
    CustomAppBar *m_appBar = nullptr;
    PopScope *m_popScope = nullptr;
    QWidget *m_bodyHost = nullptr;
    WaitingResultsLayout *m_layout = nullptr;
    bool m_wentAway = false;
};

} // namespace kelvra
