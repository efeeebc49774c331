#pragma once
// The verdict under the alternatives: green "Parabéns, você acertou!" or red "Ops! A
// correta era a alternativa C.", the XP pill when the answer earned any, and the
// "Próxima" pill at the right end when the owner offers a next question.
//
//   ┌──────────────────────────────────────────────────┐ tint 10 %, border 40 %, radius 14
//   │ (✓)  Parabéns, você acertou!       ╭──────────╮  │ icon 26, title 15 bold
//   │      ╭────────╮                    │Próxima → │  │ padding 16 × 14
//   │      │ +10 XP │                    ╰──────────╯  │
//   └──────────────────────────────────────────────────┘

#include "core/widgets/questions/shared/questions_themed_view.h"

#include <functional>
#include <optional>

class QHBoxLayout;

namespace kelvra {

class QuestionResultBanner : public QuestionsThemedView {
    Q_OBJECT
public:
    // How the XP of a wrong answer reads: "+2 XP pela tentativa" (olympiad) or "+2 XP" (ENEM).
    enum class XpWording { attempt, plain };

    QuestionResultBanner(bool isCorrect, std::optional<QString> correctLetter, std::optional<qint64> xpEarned,
                         std::function<void()> onNext = {}, QWidget *parent = nullptr);
    QuestionResultBanner(XpWording wording, bool isCorrect, std::optional<QString> correctLetter,
                         std::optional<qint64> xpEarned, std::function<void()> onNext = {}, QWidget *parent = nullptr);

    [[nodiscard]] static QString title(bool isCorrect, const std::optional<QString> &correctLetter);
    // Empty when the answer earned nothing.
    [[nodiscard]] static QString xpText(bool isCorrect, const std::optional<qint64> &xpEarned,
                                        XpWording wording = XpWording::attempt);
    [[nodiscard]] static QColor stateColor(bool isCorrect);

    [[nodiscard]] QWidget *nextButton() const { return m_next; }
    // Offers a next question (the pill at the right end) or takes the offer back, in place.
    void setOnNext(std::function<void()> onNext);

    static constexpr QRgb kGreen = 0xFF4CAF50;
    static constexpr QRgb kRed = 0xFFEF5350;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_isCorrect;
    QHBoxLayout *m_row = nullptr;
    std::function<void()> m_onNext;
    QWidget *m_next = nullptr;
};

} // namespace kelvra
