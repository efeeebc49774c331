#pragma once
// One ENEM question and its answering: the exam facts and the menu, the numbered
// statement, the figures the statement does not already show, the alternatives A to E,
// then the confirm button or the verdict. It keeps no answer state: the owner hands in
// the state and the callbacks and builds a new card when they change. The card style and
// theme come from the nearest bank scope.
//
//   branded                                          simple
//   ╭─────────────────────────────────────────╮      ──────────────────────────────
//   │▔▔▔▔ area colour bar, fading ▔▔▔▔▔▔▔▔▔▔▔│      ENEM · 2021 · C. Natureza  ⋮
//   │ [ENEM] [2021] [C. Natureza] [Médio]  ⋮  │      45. context …
//   │ ─────────────────────────────────────── │      figures
//   │ 45. context …                           │      (A) … (E)
//   │ introduction …            figures       │      [Confirmar Resposta]
//   │ ─────────────────────────────────────── │
//   │ Alternativas  (A) … (E)                 │
//   │ [Confirmar Resposta] / verdict          │
//   ╰─────────────────────────────────────────╯

#include "features/screens/questions/controllers/enem_answer_state.h"
#include "core/models/enem_question_model.h"
#include "core/widgets/questions/card/card_rules.h"
#include "core/widgets/questions/shared/questions_themed_view.h"

#include <QCoroTask>
#include <QPointer>
#include <functional>

namespace kelvra {

class QuestionResultBanner;
class EnemQuestionCard : public QuestionsThemedView {
    Q_OBJECT
public:
    struct Inputs {
        EnemQuestionModel question;
        EnemAnswerState answerState;
        std::function<void(const QString &)> onSelectLetter;
        std::function<QCoro::Task<>()> onConfirm;
        std::function<void()> onNext;  // empty: no "Próxima"
        bool hideFooter = false;       // neither confirm button nor verdict
    };

    explicit EnemQuestionCard(Inputs inputs, QWidget *parent = nullptr);

    [[nodiscard]] const Inputs &inputs() const { return m_inputs; }
    // Another next action (or none), shown in place by the verdict when there is one.
    void setOnNext(std::function<void()> onNext);
    [[nodiscard]] bool simpleStyle() const { return m_simple; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void themeChanged() override;

private:
    void rebuild();
    void buildBody(QWidget *body);
    void handleConfirm();
    [[nodiscard]] CardChrome chrome() const;

    Inputs m_inputs;
    bool m_simple = false;
    QPointer<QWidget> m_body;
    QPointer<QuestionResultBanner> m_banner;
};

// The header chips of the branded card: the ENEM badge, the year, the area, the foreign
// language and the difficulty band, flowing onto more lines when needed.
class EnemQuestionHeader : public QuestionsThemedView {
    Q_OBJECT
public:
    explicit EnemQuestionHeader(const EnemQuestionModel &question, QWidget *parent = nullptr);

    // The chips' labels in order, the badge first.
    [[nodiscard]] const QStringList &labels() const { return m_labels; }

private:
    QStringList m_labels;
};

// Figures two per row, each half the width less 4, kept between 120 and 400; one figure
// across the full width.
class EnemFilesGrid : public QWidget {
    Q_OBJECT
public:
    explicit EnemFilesGrid(const QStringList &urls, QWidget *parent = nullptr);

    [[nodiscard]] const QStringList &urls() const { return m_urls; }
    // The width of each figure at a grid width.
    [[nodiscard]] qreal figureWidthAt(qreal width) const;
    [[nodiscard]] QList<QWidget *> figures() const { return m_figures; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    [[nodiscard]] QList<QRect> place(int width, int *height) const;

    QStringList m_urls;
    QList<QWidget *> m_figures;
};

} // namespace kelvra
