#pragma once
// The actions menu at the end of a question card's header. From a 700-wide window: the
// community statistics (once there are any) and the AI tutor as icon buttons, then the
// "more" button with the anchored popup; below 700: only the "more" button, opening the
// bottom sheet with every action. It follows the window across the 700 line.

#include "core/widgets/questions/menu/question_actions_sheet.h"
#include "core/widgets/questions/menu/question_menu_entry.h"
#include "core/widgets/questions/menu/question_menu_row.h"

namespace kelvra {

class QuestionMenuButton : public QuestionMenuRow {
    Q_OBJECT
public:
    QuestionMenuButton(const QuestionModel &question, std::optional<QString> selectedAlternativeId, bool isConfirmed,
                       std::optional<AnswerResult> result, QWidget *parent = nullptr);

    // The last of the buttons (the icon buttons, then "more").
    [[nodiscard]] QWidget *moreButton() const { return buttons().isEmpty() ? nullptr : buttons().last(); }
    // The popup's entries in order.
    [[nodiscard]] QList<QuestionMenuEntry> popupEntries();

protected:
    QList<QWidget *> buildButtons(Presentation presentation) override;

private:
    void openMore();

    QuestionMenuInputs m_inputs;
};

} // namespace kelvra
