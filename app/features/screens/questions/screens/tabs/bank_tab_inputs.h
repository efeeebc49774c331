#pragma once
// What the bank screen hands each of its two tab views. The screen owns every object
// pointed at here (controllers, display settings, the search fields, the scroll handles,
// the card keys, the session) and outlives the tabs; a tab never deletes any of them.
// The screen builds the inputs anew whenever its own state changes and gives them to the
// tab with `setInputs`, so a tab redraws only what changed.

#include "core/services/questions/questions_display_settings.h"
#include "features/screens/questions/widgets/attach/question_attach_mode.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QLineEdit;
class QWidget;

namespace kelvra {

class AnswerCompletionSteps;
class BankSession;
class EnemController;
class QuestionsController;
class QuestionsDisplayNotifier;

namespace ui {
class ListScrollHandle;
}

// The identity of one olympiad question card, kept by the screen for the card's id for as
// long as the screen lives. The tab fills it in when it shows the card in a row of its list
// and clears `card` when that row is recycled, so the screen can tell whether the card is
// built and which list row to scroll to.
struct QuestionCardKey {
    QPointer<QWidget> card;
    int row = -1;
};

// The parts both tabs take.
struct BankTabCommonInputs {
    QuestionsDisplayNotifier *display = nullptr;
    bool desktop = false;  // the screen is at least 700 px wide
    QuestionsViewMode viewMode = QuestionsViewMode::list;  // the screen's effective mode for phones
    QLineEdit *searchField = nullptr;  // the text, the cursor and the keyboard focus of the tab's search
    ui::ListScrollHandle *scroll = nullptr;
    bool searchBarVisible = false;
    std::function<void()> openFilter;
    std::function<QCoro::Task<>()> refresh;  // pull to refresh
    std::optional<QuestionAttachMode> attach;  // only while picking questions for the tutor chat
    BankSession *session = nullptr;
    AnswerCompletionSteps *completionSteps = nullptr;  // the answer-completed hook's; null: the application's
};

struct OlympiadTabInputs : BankTabCommonInputs {
    QuestionsController *controller = nullptr;
    std::function<QuestionCardKey *(const QString &questionId)> keyFor;
};

struct EnemTabInputs : BankTabCommonInputs {
    EnemController *controller = nullptr;
};

} // namespace kelvra
