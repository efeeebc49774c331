#pragma once
// The student's weekly focus goal: a ring of the week's focus against the goal, the hours
// done, the minutes a day still needed and "Editar meta", which opens the goal sheet and
// confirms a saved goal with "Meta semanal atualizada". Nothing shows until the cockpit
// has loaded (it asks for it when first shown). The bare form is the hero alone; the full
// form sits in a rounded card under "Meta da semana".

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

namespace kelvra {

class WeeklyGoalController;

class WeeklyGoalCard : public QWidget {
    Q_OBJECT
public:
    explicit WeeklyGoalCard(bool bare, QWidget *parent = nullptr);

    [[nodiscard]] WeeklyGoalController *controller() const { return m_controller; }
    // "3h 20min de 5h" or "Sem meta definida"; empty before the load.
    [[nodiscard]] QString progressLine() const;
    // "Faltam 25min por dia", "Meta batida!" or "Defina uma meta para a semana".
    [[nodiscard]] QString needLine() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    [[nodiscard]] QRectF editBox() const;
    void edit();
    static QCoro::Task<> runEdit(QPointer<WeeklyGoalCard> self, int current);

    bool m_bare;
    WeeklyGoalController *m_controller = nullptr;
    bool m_editing = false;
};

} // namespace kelvra
