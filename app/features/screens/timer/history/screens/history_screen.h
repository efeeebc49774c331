#pragma once
// The focus history, "Painel do Foco" at "/timer/history". It owns the HistoryController
// (created and started when the page opens, disposed when it closes), the two-tab
// selection and the session list's scroll handle, picks the desktop view from 980 px of
// its own width and the mobile one below, and carries out the actions on sessions, the
// weekly goal and the ranking. The body is built again only when what it shows changed;
// the loading flag alone is the filter bar's.

#include "core/db/timer_session_entry.h"
#include "features/screens/timer/history/controllers/history_controller.h"

#include <QPointer>
#include <QWidget>
#include <optional>

class QScrollArea;

namespace kelvra {

class CustomAppBar;
class HistoryExportFlow;
class TimerRunningPill;

namespace ui {
class ListScrollHandle;
class TabSelection;
} // namespace ui

class HistoryScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideWidth = 980;
    static constexpr int kNearEnd = 500;
    static inline const QString kTitle = QStringLiteral("Painel do Foco");

    explicit HistoryScreen(HistoryControllerDeps deps = {}, QWidget *parent = nullptr);
    ~HistoryScreen() override;

    [[nodiscard]] HistoryController *controller() const { return m_controller; }
    [[nodiscard]] ui::TabSelection *tabs() const { return m_tabs; }
    [[nodiscard]] bool wide() const { return width() >= kWideWidth; }
    [[nodiscard]] QWidget *body() const { return m_body; }
    [[nodiscard]] CustomAppBar *appBar() const { return m_appBar; }
    [[nodiscard]] bool exporting() const { return m_exporting; }
    [[nodiscard]] HistoryExportFlow *exportFlow() const { return m_exportFlow; }

    // The actions the views reach.
    void openSession(const TimerSessionEntry &entry);
    void editSession(const TimerSessionEntry &entry);
    void deleteSession(const TimerSessionEntry &entry);
    void editGoal();
    void openRanking();
    void onExportTap();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct Shown;
    void onChanged();
    void rebuildAppBar();
    void rebuildBody();
    [[nodiscard]] Shown shown() const;
    void onScrollNearEnd(double offset, double maxExtent);
    QCoro::Task<> doEdit(TimerSessionEntry entry);
    QCoro::Task<> doDelete(TimerSessionEntry entry);
    QCoro::Task<> doEditGoal();

    QPointer<HistoryController> m_controller;
    ui::TabSelection *m_tabs = nullptr;
    ui::ListScrollHandle *m_sessionsScroll = nullptr;
    QPointer<QScrollArea> m_desktopScroll;
    QPointer<CustomAppBar> m_appBar;
    TimerRunningPill *m_pill = nullptr;
    QPointer<QWidget> m_body;
    std::optional<bool> m_builtWide;
    std::optional<bool> m_builtBarWide;
    std::unique_ptr<Shown> m_shown;
    bool m_exporting = false;
    HistoryExportFlow *m_exportFlow = nullptr;
};

} // namespace kelvra
