#pragma once
// The state of the single olympiad question screen: its question loaded by id through
// its own repository (an id that is no UUID asks nothing), the chosen alternative and
// one submission with its verdict.

#include "features/screens/questions/controllers/detail_answer_flow.h"
#include "core/models/answer_result.h"
#include "core/models/question_model.h"
#include "features/screens/questions/repository/questions_repository.h"

#include <QCoroTask>
#include <memory>

namespace kelvra {

class QuestionDetailController : public DetailAnswerFlow {
    Q_OBJECT
public:
    // A null repository means the application's.
    explicit QuestionDetailController(QString id, std::unique_ptr<QuestionsRepository> repository = {},
                                      QObject *parent = nullptr);
    ~QuestionDetailController() override;

    // Once, from the screen's start: an id that is no UUID asks nothing and is not found.
    QCoro::Task<> load();
    void select(const QString &alternativeId);
    QCoro::Task<> confirm();

    [[nodiscard]] const QString &id() const { return m_id; }
    [[nodiscard]] const std::optional<QuestionModel> &question() const { return m_question; }
    [[nodiscard]] const std::optional<QString> &selected() const { return m_selected; }
    [[nodiscard]] const std::optional<AnswerResult> &result() const { return m_result; }

    // Eight, four, four, four and twelve hexadecimal digits, either case.
    [[nodiscard]] static bool isUuid(const QString &text);

private:
    QString m_id;
    std::shared_ptr<QuestionsRepository> m_repository;
    std::optional<QuestionModel> m_question;
    std::optional<QString> m_selected;
    std::optional<AnswerResult> m_result;
};

} // namespace kelvra
