#pragma once
// The progress ring the question views show while there is nothing to draw yet (an empty
// page view, a single-question screen loading), centred in its box.

#include "platform/ui/animation.h"

#include <QWidget>

namespace kelvra {

class QuestionsSpinner : public QWidget {
    Q_OBJECT
public:
    explicit QuestionsSpinner(QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override { return {kSide, kSide}; }

    static constexpr int kSide = 36;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    ui::ValueAnimation m_turn;
};

} // namespace kelvra
