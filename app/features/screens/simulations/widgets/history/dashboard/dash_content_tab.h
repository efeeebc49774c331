#pragma once
// "Conteúdo", the second tab of the performance dashboard: what the simulations of a
// chosen window and source covered and how the student did on it. A filter bar that
// stays in every state (a tap on another chip reloads, the chosen one sends nothing),
// then the body: loading, error, the empty page for the filter, or the panels: the
// summary strip and the focus panel (weakest and strongest topics, with the practice
// button) on top, then the skills and ENEM areas in a first column and the difficulty,
// time and year panels in a second (side by side from 1024, else one list).

#include "features/screens/simulations/controllers/simulation_analytics_controller.h"
#include "features/screens/simulations/widgets/history/dashboard/dash_tab.h"
#include "features/screens/simulations/widgets/shared/practice_now_button.h"
#include "platform/ui/animation.h"

#include <QList>
#include <QPointer>
#include <functional>

namespace kelvra {



namespace dash {

// The empty page's message for a window and source.
[[nodiscard]] QString emptyForFilterMessage(AnalyticsWindow window, AnalyticsSource source);
// "Top 12 de 13 assuntos, por volume" or "12 assuntos, por volume".
[[nodiscard]] QString tagPanelSubtitle(qsizetype shown, qsizetype total);
// The practice source for the period's source: none for "all".
[[nodiscard]] std::optional<QString> practiceSource(const QString &periodSource);

class FilterChip : public QWidget {
    Q_OBJECT
public:
    FilterChip(const QString &label, std::function<void()> onTap, QWidget *parent = nullptr);
    void setSelected(bool selected);
    [[nodiscard]] bool selected() const { return m_selected; }
    [[nodiscard]] const QString &label() const { return m_label; }
    QSize sizeHint() const override;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    std::function<void()> m_onTap;
    bool m_selected = false;
    ui::ValueAnimation m_look{0};
};

class FilterBar : public QWidget {
    Q_OBJECT
public:
    explicit FilterBar(SimulationAnalyticsController *controller, QWidget *parent = nullptr);
    // Marks the controller's current choices.
    void sync();
    [[nodiscard]] const QList<FilterChip *> &windowChips() const { return m_windows; }
    [[nodiscard]] const QList<FilterChip *> &sourceChips() const { return m_sources; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<SimulationAnalyticsController> m_ctrl;
    QList<FilterChip *> m_windows;
    QList<FilterChip *> m_sources;
};

} // namespace dash

class DashContentTab : public DashTab {
    Q_OBJECT
public:
    static inline const QString kEmptyTitle = QStringLiteral("Nada para analisar ainda");

    explicit DashContentTab(SimulationAnalyticsController *controller, QWidget *parent = nullptr);
    [[nodiscard]] dash::FilterBar *filterBar() const { return m_bar; }
    // The loaded layout's panels in order (head, first column, second column), unwrapped.
    [[nodiscard]] const QList<QPointer<QWidget>> &panels() const { return m_panels; }
    [[nodiscard]] QWidget *columns() const { return m_columns; }
    [[nodiscard]] PracticeNowButton *practiceButton() const { return m_practice; }

protected:
    [[nodiscard]] Shows wanted() const override;
    [[nodiscard]] QWidget *buildError() override;
    [[nodiscard]] QWidget *buildEmpty() override;
    [[nodiscard]] QWidget *buildLoaded(bool desktop) override;
    void firstLoad() override;
    [[nodiscard]] QCoro::Task<> forcedLoad() override;

private:
    void onControllerChanged();

    QPointer<SimulationAnalyticsController> m_ctrl;
    QPointer<dash::FilterBar> m_bar;
    QList<QPointer<QWidget>> m_panels;
    QPointer<QWidget> m_columns;
    QPointer<PracticeNowButton> m_practice;
};

} // namespace kelvra
