#pragma once
// The state of the single ENEM question screen: its question loaded by id through its own
// repository, the chosen letter and one submission with its verdict. Without an id (a link
// whose id is not a number) the question is not found, and nothing is asked.

#include "features/screens/questions/controllers/detail_answer_flow.h"
#include "features/screens/questions/models/enem_answer_result.h"
#include "core/models/enem_question_model.h"
#include "features/screens/questions/repository/enem_repository.h"

#include <QCoroTask>
#include <memory>
#include <optional>

namespace kelvra {

class EnemDetailController : public DetailAnswerFlow {
    Q_OBJECT
public:
    explicit EnemDetailController(std::optional<qint64> id, std::unique_ptr<EnemRepository> repository = {}, QObject *parent = nullptr);
    ~EnemDetailController() override;

    QCoro::Task<> load();
    void select(const QString &letter);
    QCoro::Task<> confirm();

    [[nodiscard]] std::optional<qint64> id() const { return m_id; }
    [[nodiscard]] const std::optional<EnemQuestionModel> &question() const { return m_question; }
    [[nodiscard]] const std::optional<QString> &selected() const { return m_selected; }
    [[nodiscard]] const std::optional<EnemAnswerResult> &result() const { return m_result; }

private:
    std::optional<qint64> m_id;
    std::shared_ptr<EnemRepository> m_repository;
    std::optional<EnemQuestionModel> m_question;
    std::optional<QString> m_selected;
    std::optional<EnemAnswerResult> m_result;
};

} // namespace kelvra
