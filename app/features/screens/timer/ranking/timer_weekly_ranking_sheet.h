#pragma once
// The weekly focus ranking, opened by the timer and the focus history: a desktop dialog
// from 700 px wide (a rail with the goal card, the "Estadual"/"Nacional" options, "Ver
// outro estado" and the summary under "Você", the board to its right), a bottom sheet 87 %
// of the window high below (the goal card, the summary while narrower than 1024, the two
// tabs, the state pill with its picker). Both have the week's label and a throttled
// refresh. The model decides; this view follows it.

#include "features/screens/timer/ranking/weekly_ranking_sheet_model.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class QStackedWidget;

namespace kelvra {

class WeeklyRankingBoardList;
class WeeklyGoalCard;

namespace ui {
class TabSelection;
}

class TimerWeeklyRankingSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr char kNoState[] = "Cadastre seu estado no perfil\npara ver o ranking estadual.";
    static constexpr int kDialogMaxWidth = 980;
    static constexpr int kRailWidth = 330;
    static constexpr int kWideSummaryFrom = 1024;

    // Completes when the sheet or dialog closes.
    static QCoro::Task<> show(QWidget *context);

    TimerWeeklyRankingSheet(bool dialog, QWidget *parent = nullptr);
    ~TimerWeeklyRankingSheet() override;

    [[nodiscard]] bool isDialog() const { return m_dialog; }
    [[nodiscard]] WeeklyRankingSheetModel *model() const { return m_model; }
    [[nodiscard]] QString weekLabel() const;
    // The summary as shown (empty when hidden).
    [[nodiscard]] QString summaryTitle() const;
    [[nodiscard]] QString summaryBody() const;
    [[nodiscard]] bool summaryShown() const;
    [[nodiscard]] bool outsideBadgeShown() const;
    // The list of the current tab.
    [[nodiscard]] WeeklyRankingBoardList *currentList() const;
    // Taps of the header and of the state controls, as the views make them.
    void pressRefresh();
    void selectTab(WeeklyRankingSheetModel::Tab tab);
    // The picker of the presentation; a test answers it through pickerAnswer.
    void openPicker();
    static void setPickerForTests(std::function<std::optional<QString>()> answer);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    void follow();
    void applySummary();
    static QCoro::Task<> runRefresh(QPointer<TimerWeeklyRankingSheet> self);
    static QCoro::Task<> runPicker(QPointer<TimerWeeklyRankingSheet> self);

    bool m_dialog;
    WeeklyRankingSheetModel *m_model = nullptr;
    ui::TabSelection *m_tabs = nullptr;
    QWidget *m_header = nullptr;
    WeeklyGoalCard *m_goal = nullptr;
    QWidget *m_summary = nullptr;
    QWidget *m_tabBar = nullptr;
    QWidget *m_statePill = nullptr;
    QWidget *m_rail = nullptr;
    QStackedWidget *m_pages = nullptr;
    WeeklyRankingBoardList *m_stateList = nullptr;
    WeeklyRankingBoardList *m_nationalList = nullptr;
    bool m_pickerOpen = false;
    bool m_narrow = true; // the bottom sheet's window is narrower than 1024
};

} // namespace kelvra
