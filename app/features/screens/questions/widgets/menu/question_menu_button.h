#pragma once
// The actions menu at the end of a question card's header. From a 700-wide window: the
// community statistics (once there are any) and the AI tutor as icon buttons, then the
// "more" button with the anchored popup; below 700: only the "more" button, opening the
// bottom sheet with every action. It follows the window across the 700 line.

#include "features/screens/questions/widgets/menu/question_actions_sheet.h"
#include "features/screens/questions/widgets/menu/question_menu_entry.h"
#include "features/screens/questions/widgets/shared/questions_themed_view.h"

namespace kelvra {

class QuestionMenuButton : public QuestionsThemedView {
    Q_OBJECT
public:
    enum class Presentation { inlineRow, sheetButton };

    QuestionMenuButton(const QuestionModel &question, std::optional<QString> selectedAlternativeId, bool isConfirmed,
                       std::optional<AnswerResult> result, QWidget *parent = nullptr);

    [[nodiscard]] Presentation presentation() const { return m_presentation; }
    // The icon buttons and the "more" button, in order.
    [[nodiscard]] QList<QWidget *> buttons() const { return m_buttons; }
    [[nodiscard]] QWidget *moreButton() const { return m_buttons.isEmpty() ? nullptr : m_buttons.last(); }
    // The popup's entries in order.
    [[nodiscard]] QList<QuestionMenuEntry> popupEntries();

    [[nodiscard]] static Presentation presentationFor(int windowWidth);

    static constexpr int kInlineFrom = 700;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    void openMore();

    QuestionMenuInputs m_inputs;
    Presentation m_presentation = Presentation::sheetButton;
    bool m_built = false;
    QList<QWidget *> m_buttons;
    QPointer<QWidget> m_window;
};

} // namespace kelvra
