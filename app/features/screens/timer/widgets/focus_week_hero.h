#pragma once
// The weekly goal card's body: this week's focus time against the weekly goal (with the
// running timer's unsaved seconds), a progress track, the seven days from Sunday as small
// bars and the bonus line (paid, due at the goal, or why there is none). With an edit
// action (the phone's form) it shows its own «Definir meta» / «Editar meta» control.

#include "features/screens/timer/models/focus_cockpit.h"

#include <QWidget>
#include <functional>

namespace kelvra {

// «5h20 de 10h», or the focus time alone without a goal.
[[nodiscard]] QString focusWeekHeadline(const FocusWeek &week, int extraSeconds);
// «53% da meta» / «Meta batida!» / «Sem meta definida».
[[nodiscard]] QString focusWeekProgressText(const FocusWeek &week, int extraSeconds);
// The bonus line under the days.
[[nodiscard]] QString focusWeekBonusText(const FocusWeek &week);

class FocusWeekHero : public QWidget {
    Q_OBJECT
public:
    FocusWeekHero(const FocusWeek &week, int extraSeconds = 0, std::function<void()> editGoal = {}, QWidget *parent = nullptr);
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    [[nodiscard]] int editRow() const;

    FocusWeek m_week;
    int m_extra;
    QWidget *m_edit = nullptr;
};

} // namespace kelvra
