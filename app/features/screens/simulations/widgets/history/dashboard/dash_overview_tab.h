#pragma once
// "Visão geral", the first tab of the performance dashboard: the student's whole
// simulation career from the individual statistics of the history controller. A career
// hero whose headline grows with the number of simulations, four headline metrics, the
// habit panel (weekly streak, medals and the spreadsheet export), the score evolution with
// a reading of its trend, the average per olympiad and the latest simulations, each
// opening its own analysis. From 1024 a centred column ending in a 4 : 5 row of the
// per-olympiad and recent panels; narrower one list. A total of 0 simulations shows the
// empty page whatever the lists hold.

#include "features/screens/simulations/controllers/simulation_history_controller.h"
#include "features/screens/simulations/widgets/history/dashboard/dash_tab.h"

#include <QList>
#include <QPointer>

namespace kelvra {

namespace dash {

class OutlineButton;

// The headline of the career hero for n simulations.
[[nodiscard]] QString careerHeadline(qint64 n);
[[nodiscard]] QString careerSubtitle(const IndividualSummary &summary);
// The reading of the score history's trend (scores oldest first).
[[nodiscard]] Takeaway trendTakeaway(const QList<qint64> &scores);
// The per-olympiad entries, most simulations first, equal counts in delivered order.
[[nodiscard]] QList<OlympiadStat> byCount(const QList<OlympiadStat> &list);
// The olympiad palette read by position (wrapping after eight).
[[nodiscard]] QColor olympiadPaletteAt(int position);
// "OBMEP · 7/10 · solo · hoje".
[[nodiscard]] QString recentMeta(const RecentSimulation &entry);
// "/simulations/history/<room>" for a tile with a room id.
[[nodiscard]] std::optional<QString> recentLocation(const RecentSimulation &entry);
[[nodiscard]] QString streakTitle(const WeekStreak &streak);
[[nodiscard]] QString streakText(const WeekStreak &streak);

class HabitPanel : public QWidget {
    Q_OBJECT
public:
    static inline const QString kMedalTip =
        QStringLiteral("Medalha da prova: ouro com 20 pontos acima do esperado, prata com 5, bronze no esperado.");
    static inline const QString kSaved = QStringLiteral("Planilha salva com todas as questões.");
    static inline const QString kNothing = QStringLiteral("Ainda não tem questão respondida para exportar.");

    explicit HabitPanel(const IndividualStats &stats, QWidget *parent = nullptr);
    [[nodiscard]] bool exporting() const { return m_exporting; }
    [[nodiscard]] OutlineButton *exportButton() const { return m_button; }
    // The button's action; nothing while an export runs.
    QCoro::Task<> runExport();

private:
    void setExporting(bool exporting);

    bool m_exporting = false;
    QPointer<OutlineButton> m_button;
};

class RecentTile : public QWidget {
    Q_OBJECT
public:
    explicit RecentTile(const RecentSimulation &entry, QWidget *parent = nullptr);
    [[nodiscard]] bool tappable() const { return m_location.has_value(); }
    [[nodiscard]] bool hovered() const { return m_hovered; }
    [[nodiscard]] QWidget *trailing() const { return m_trailing; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setHovered(bool hovered);

    std::optional<QString> m_location;
    QColor m_color;
    bool m_hovered = false;
    QPointer<QWidget> m_trailing;
};

} // namespace dash

class DashOverviewTab : public DashTab {
    Q_OBJECT
public:
    static inline const QString kEmptyTitle = QStringLiteral("Nenhum simulado finalizado");
    static inline const QString kEmptyText = QStringLiteral("Faça seu primeiro simulado e esta tela começa a contar sua história.");

    explicit DashOverviewTab(SimulationHistoryController *controller, QWidget *parent = nullptr);
    // The loaded layout's blocks in order, unwrapped; the wide row's two cells.
    [[nodiscard]] const QList<QPointer<QWidget>> &blocks() const { return m_blocks; }
    [[nodiscard]] QWidget *wideRow() const { return m_row; }

protected:
    [[nodiscard]] Shows wanted() const override;
    [[nodiscard]] QWidget *buildError() override;
    [[nodiscard]] QWidget *buildEmpty() override;
    [[nodiscard]] QWidget *buildLoaded(bool desktop) override;
    void firstLoad() override;
    [[nodiscard]] QCoro::Task<> forcedLoad() override;

private:
    QPointer<SimulationHistoryController> m_ctrl;
    QList<QPointer<QWidget>> m_blocks;
    QPointer<QWidget> m_row;
};

} // namespace kelvra
