#pragma once
// One stage of the preparing screen: a circle (gold with a check once done, purple with
// a small spinner while under way, dark while waiting) and the stage's text.

#include "platform/ui/animation.h"

#include <QWidget>

class QLabel;

namespace kelvra {

class PreparingStageRow : public QWidget {
    Q_OBJECT
public:
    enum class State { Todo, Active, Done };

    explicit PreparingStageRow(const QString &text, QWidget *parent = nullptr);

    void setState(State state);
    [[nodiscard]] State state() const { return m_state; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] QRectF circle() const;

    State m_state = State::Todo;
    QLabel *m_label;
    ui::ValueAnimation m_change{1}; // 0 to 1 into the present state
    ui::ValueAnimation m_turn{0};   // the spinner, looping
    State m_from = State::Todo;
};

} // namespace kelvra
