#pragma once
// One olympiad question and its answering: header (with the menu), statement, figures,
// alternatives, then the confirm button or the verdict with the solution area; the
// discursive part for discursive questions. It keeps no answer state: the owner passes
// the state and the callbacks in and builds a new card when they change. The card style
// and theme come from the nearest bank scope and re-render it at once.
//
//   branded                                          simple
//   ╭─────────────────────────────────────────╮      ──────────────────────────────
//   │▔▔▔▔▔ accent bar, fading ▔▔▔▔▔▔▔▔▔▔▔▔▔▔▔│      ORM · Nível 2 · 2022      ⋮
//   │ [ORM] [Nível 2] [2022]          ✦  ⋮    │      1. statement …
//   │ ─────────────────────────────────────── │      (A) … (E)
//   │ 1. statement …   figures                │      [Confirmar Resposta]
//   │ ─────────────────────────────────────── │      ────────────── bottom border
//   │ (A) … (E)                               │
//   │ [Confirmar Resposta] / banner, solution │      padding 16 (branded 18),
//   ╰─────────────────────────────────────────╯      sections 16 apart

#include "core/models/answer_result.h"
#include "core/models/question_model.h"
#include "core/widgets/questions/card/card_rules.h"
#include "core/widgets/questions/shared/questions_themed_view.h"

#include <QCoroTask>
#include <QPointer>
#include <QSet>
#include <functional>
#include <optional>

namespace kelvra {

class DiscursiveAnswerPanel;
class QuestionAlternatives;
class QuestionResultBanner;

class QuestionCard : public QuestionsThemedView {
    Q_OBJECT
public:
    struct Inputs {
        QuestionModel question;
        std::optional<QString> selectedAlternativeId;
        bool isConfirmed = false;
        bool isLoading = false;
        std::optional<AnswerResult> result;
        std::function<void(const QString &)> onSelectAlternative;
        std::function<QCoro::Task<>()> onConfirm;  // empty: none
        std::function<void()> onNext;              // empty: no "Próxima"
        bool examMode = false;
        bool hideMenu = false;
        QSet<QString> eliminatedIds;
        std::function<void(const QString &)> onToggleEliminate;
        QWidget *trailing = nullptr;  // the card takes it
    };

    explicit QuestionCard(Inputs inputs, QWidget *parent = nullptr);

    [[nodiscard]] const Inputs &inputs() const { return m_inputs; }
    // Another next action (or none), shown in place by the verdict when there is one.
    void setOnNext(std::function<void()> onNext);
    [[nodiscard]] bool isCorrect() const;
    // The letter of the correct alternative, when the result names one the question has.
    [[nodiscard]] std::optional<QString> correctLetter() const;
    [[nodiscard]] bool simpleStyle() const { return m_simple; }
    // The answer panel of a discursive question outside exam mode; kept across restyles.
    [[nodiscard]] DiscursiveAnswerPanel *discursivePanel() const;
    // In exam mode before any confirmation, shows another choice and other struck
    // alternatives in place; the statement, figures and alternatives' texts stay laid out. False (nothing changed) in any other state: the owner builds a new card.
    bool showAnswer(const std::optional<QString> &selected, const QSet<QString> &eliminated);

    static constexpr int kBrandedMarginH = 12;
    static constexpr int kBrandedMarginV = 8;

protected:
    void paintEvent(QPaintEvent *event) override;
    void themeChanged() override;

private:
    void rebuild();
    void buildBody(QWidget *body);
    [[nodiscard]] QWidget *solutionArea(QWidget *parent);
    void handleConfirm();
    [[nodiscard]] QuestionAlternatives *alternativesView(QWidget *parent);
    [[nodiscard]] CardChrome chrome() const;

    Inputs m_inputs;
    bool m_simple = false;
    QPointer<QWidget> m_body;
    QPointer<QuestionResultBanner> m_banner;
    QPointer<DiscursiveAnswerPanel> m_discursive;
    QPointer<QuestionAlternatives> m_alternatives;
};

// "Não entendi, explica" alone, left-aligned, for a result without an official solution.
class QuestionAskAiOnly : public QWidget {
    Q_OBJECT
public:
    explicit QuestionAskAiOnly(std::function<void()> askAi, QWidget *parent = nullptr);
};

} // namespace kelvra
