#pragma once
// "Resolução oficial": a box whose header folds the official solution in and out; it
// starts as the card says (open after a wrong answer) and then follows only the student's
// taps. The body fades in each time it opens.
//
//   ┌───────────────────────────────────────────────┐ surfaceLight, borderSubtle, radius 12
//   │ 📖 Resolução oficial                       ⌄  │ header 14 × 12, taps anywhere
//   ├───────────────────────────────────────────────┤ divider borderSubtle
//   │ solution text (formulas, figures)             │ padding 14
//   │ [✦ Não entendi, explica]                      │ when the AI is allowed
//   └───────────────────────────────────────────────┘

#include "core/widgets/questions/shared/questions_themed_view.h"
#include "platform/ui/animation.h"

#include <functional>

namespace kelvra {

class QuestionSolutionPanel : public QuestionsThemedView {
    Q_OBJECT
public:
    QuestionSolutionPanel(QString solution, bool initiallyExpanded, std::function<void()> onAskAi = {},
                          QWidget *parent = nullptr);

    [[nodiscard]] bool expanded() const { return m_expanded; }
    void toggle();
    [[nodiscard]] QWidget *header() const { return m_header; }
    [[nodiscard]] QWidget *body() const { return m_body; }

    static constexpr qreal kSolutionSize = 12;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyExpanded(bool animate);

    bool m_expanded;
    QWidget *m_header = nullptr;
    QWidget *m_divider = nullptr;
    QWidget *m_body = nullptr;
    ui::ValueAnimation m_fade{1};
};

} // namespace kelvra
