#pragma once
// One ENEM question opened by its link ("/enem/<id>"), in the student's saved bank
// display (its own notifier, loaded at creation): the app bar ("Banco ENEM" until the
// question is there, then "ENEM 2021"), a spinner while loading, "Questão não
// encontrada" when it cannot be had, else the card with its own confirm button and
// verdict above the banner back to the ENEM bank. The answer-completed hook runs once
// after an accepted answer. No sound, no haptics.

#include "features/screens/questions/controllers/enem_detail_controller.h"

#include <QPointer>
#include <QWidget>
#include <memory>

namespace kelvra {

class AnswerCompletionSteps;
class CustomAppBar;
class QuestionsDisplayNotifier;
class QuestionsThemeScope;

class EnemDetailScreen : public QWidget {
    Q_OBJECT
public:
    explicit EnemDetailScreen(std::optional<qint64> id, std::unique_ptr<EnemRepository> repository = {},
                              AnswerCompletionSteps *steps = nullptr, QWidget *parent = nullptr);
    ~EnemDetailScreen() override;

    [[nodiscard]] const EnemDetailController &controller() const { return *m_ctrl; }
    [[nodiscard]] QuestionsDisplayNotifier &displayNotifier() const { return *m_notifier; }
    [[nodiscard]] QString title() const;
    [[nodiscard]] CustomAppBar *appBar() const { return m_bar; }
    [[nodiscard]] QWidget *body() const { return m_body; }
    // The card shown now, once the question is there.
    [[nodiscard]] QWidget *card() const { return m_card; }

    void goToFeed();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();
    void rebuildBar(bool force);

    std::unique_ptr<QuestionsDisplayNotifier> m_notifier;
    std::unique_ptr<EnemDetailController> m_ctrl;
    AnswerCompletionSteps *m_steps;
    QuestionsThemeScope *m_scope;
    QWidget *m_content;
    CustomAppBar *m_bar = nullptr;
    QWidget *m_body = nullptr;
    QPointer<QWidget> m_card;
    QString m_barTitle;
};

} // namespace kelvra
