#pragma once
// The input and the announced state every alternative layout shares: a tap selects, a long
// press or a secondary click strikes; either action may be absent (after confirming). It
// announces its letter, text, selection, verdict and strike to screen readers.

#include "core/widgets/questions/question/alternative_look.h"
#include "core/widgets/questions/shared/questions_themed_view.h"

#include <QTimer>
#include <functional>

namespace kelvra {

class AlternativeItem : public QuestionsThemedView {
    Q_OBJECT
public:
    struct State {
        QString id;
        QString letter;
        QString text;  // what a reader hears of its content
        bool selected = false;
        bool struck = false;
        AlternativeFeedback feedback = AlternativeFeedback::none;
    };
    struct Actions {
        std::function<void()> onTap;     // empty: not tappable
        std::function<void()> onStrike;  // empty: no striking
    };

    AlternativeItem(State state, Actions actions, QWidget *parent = nullptr);

    [[nodiscard]] const State &state() const { return m_state; }
    [[nodiscard]] bool tappable() const { return bool(m_actions.onTap); }
    [[nodiscard]] bool strikable() const { return bool(m_actions.onStrike); }
    [[nodiscard]] bool isPressed() const { return m_pressed; }

    // How the state is put into words: "selecionada", "correta", "errada", "riscada".
    [[nodiscard]] static QString describe(const State &state);

    static constexpr int kLongPressMs = 500;

protected:
    [[nodiscard]] const Actions &actions() const { return m_actions; }
    virtual void pressedChanged() { update(); }

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void setPressed(bool pressed);
    void run(const std::function<void()> &action);

    State m_state;
    Actions m_actions;
    QTimer m_longPress;
    bool m_pressed = false;
    bool m_longPressed = false;
};

} // namespace kelvra
