#pragma once
// The question bank's stage: a real-looking olympiad question the visitor answers once
// by tapping an alternative; the stage then shows the right and the wrong answer and
// explains the solution in one line. The pick lasts while the stage is mounted.

#include <QList>
#include <QWidget>
#include <optional>

namespace kelvra {

class StageFit;

namespace stage {
class Alternativa;
class Veredito;
} // namespace stage

class QuestionStage : public QWidget {
    Q_OBJECT
public:
    static constexpr QChar kCorrect = QLatin1Char('E');

    explicit QuestionStage(QWidget *parent = nullptr);

    [[nodiscard]] std::optional<QChar> pick() const { return m_pick; }
    [[nodiscard]] StageFit *fit() const { return m_fit; }
    [[nodiscard]] const QList<stage::Alternativa *> &alternatives() const { return m_alternatives; }
    [[nodiscard]] stage::Veredito *answerLine() const { return m_answer; }

    // Records the tapped letter as the pick; later taps change nothing.
    void responder(QChar letter);

private:
    std::optional<QChar> m_pick;
    StageFit *m_fit;
    QList<stage::Alternativa *> m_alternatives;
    stage::Veredito *m_answer;
};

} // namespace kelvra
