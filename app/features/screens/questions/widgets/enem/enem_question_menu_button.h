#pragma once
// The actions menu at the end of the ENEM card's header. From a 700-wide window every
// available action is an icon button in one row (copy, link, community statistics once
// there are any, about, the AI tutor when allowed, report); below 700 one "more" button
// opens the bottom sheet that lists them with subtitles. It follows the window across
// the 700 line.

#include "features/screens/questions/controllers/enem_answer_state.h"
#include "core/models/enem_question_model.h"
#include "core/widgets/questions/menu/question_actions_sheet.h"
#include "core/widgets/questions/menu/question_menu_row.h"

namespace kelvra {

class EnemQuestionMenuButton : public QuestionMenuRow {
    Q_OBJECT
public:
    EnemQuestionMenuButton(EnemQuestionModel question, EnemAnswerState answerState, QWidget *parent = nullptr);

    // The sheet's tiles in order, only those whose condition holds; actions run against
    // context once the sheet has closed.
    [[nodiscard]] static QList<QuestionSheetTile> sheetTiles(const EnemQuestionModel &question,
                                                             const EnemAnswerState &state, QWidget *context);

protected:
    // The icon buttons of the row, or the one "more" button.
    QList<QWidget *> buildButtons(Presentation presentation) override;

private:
    void openSheet();

    EnemQuestionModel m_question;
    EnemAnswerState m_state;
};

} // namespace kelvra
