#pragma once
// The bottom sheet of the question menu on narrow windows: a grab handle, "Questão · ORM"
// beside a question icon, a divider and one tile per action, each with a subtitle. A tap
// closes the sheet, then runs the tile's action.

#include "core/models/answer_result.h"
#include "core/models/question_model.h"
#include "core/widgets/questions/shared/questions_themed_view.h"

#include <QCoroTask>
#include <QPointer>
#include <functional>
#include <optional>

namespace kelvra {

struct QuestionSheetTile {
    char32_t icon = 0;
    QString title;
    QString subtitle;
    std::optional<QColor> accent;
    std::function<void()> action;
};

struct QuestionMenuInputs {
    QuestionModel question;
    std::optional<QString> selectedAlternativeId;
    bool isConfirmed = false;
    std::optional<AnswerResult> result;

    // Confirmed, with a result whose community numbers count at least one attempt.
    [[nodiscard]] bool hasCommunityStats() const;
};

class QuestionActionsSheet : public QuestionsThemedView {
    Q_OBJECT
public:
    // Actions run against context (the button that opened the sheet) once it has closed.
    QuestionActionsSheet(const QuestionMenuInputs &inputs, QWidget *context, QWidget *parent = nullptr);
    // A sheet of the caller's title and tiles (the ENEM menu's).
    QuestionActionsSheet(QString title, const QList<QuestionSheetTile> &tiles, QWidget *parent = nullptr);

    [[nodiscard]] const QString &title() const { return m_title; }
    [[nodiscard]] QList<QWidget *> tiles() const { return m_tiles; }

    // "Questão · <olympiad>", or "Ações da Questão" when the name is an empty text.
    [[nodiscard]] static QString sheetTitle(const QuestionModel &question);
    // The tiles in order, only those whose condition holds.
    [[nodiscard]] static QList<QuestionSheetTile> tilesFor(const QuestionMenuInputs &inputs, QWidget *context);

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

    static constexpr qreal kMaxHeight = 0.88;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    QList<QWidget *> m_tiles;
};

QCoro::Task<> showQuestionActionsSheet(QWidget *context, QuestionMenuInputs inputs);
// Opens the sheet of the given title and tiles over context's window, in its bank theme;
// completes when it has closed.
QCoro::Task<> showQuestionActionsSheet(QWidget *context, QString title, QList<QuestionSheetTile> tiles);

} // namespace kelvra
