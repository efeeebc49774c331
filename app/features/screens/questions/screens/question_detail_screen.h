#pragma once
// One olympiad question opened by its link ("/questions/<id>"): the app bar ("Banco de
// Questões" until the question is there, then its olympiad), a spinner while loading,
// "Questão não encontrada" for a bad id or a question that cannot be had, else the card
// with its own confirm button and verdict above the banner back to the bank. It keeps
// the default bank display (no scope of its own); the answer-completed hook runs once
// after an accepted answer. No sound, no haptics.

#include "features/screens/questions/controllers/question_detail_controller.h"

#include <QPointer>
#include <QWidget>
#include <memory>

namespace kelvra {

class AnswerCompletionSteps;
class CustomAppBar;

class QuestionDetailScreen : public QWidget {
    Q_OBJECT
public:
    // Loading starts at once. A null repository means the application's; null steps, the
    // application's hook.
    explicit QuestionDetailScreen(QString id, std::unique_ptr<QuestionsRepository> repository = {},
                                  AnswerCompletionSteps *steps = nullptr, QWidget *parent = nullptr);
    ~QuestionDetailScreen() override;

    [[nodiscard]] const QuestionDetailController &controller() const { return *m_ctrl; }
    [[nodiscard]] QString title() const;
    [[nodiscard]] CustomAppBar *appBar() const { return m_bar; }
    [[nodiscard]] QWidget *body() const { return m_body; }
    // The card shown now, once the question is there.
    [[nodiscard]] QWidget *card() const { return m_card; }

    // Back when the router can go back, else to the bank.
    void goToFeed();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();
    void rebuildBar();

    std::unique_ptr<QuestionDetailController> m_ctrl;
    AnswerCompletionSteps *m_steps;
    CustomAppBar *m_bar = nullptr;
    QWidget *m_body = nullptr;
    QPointer<QWidget> m_card;  // inside m_body while the question is shown
    QString m_barTitle;
};

} // namespace kelvra
