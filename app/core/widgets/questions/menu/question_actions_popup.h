#pragma once
// The small menu anchored under the "more" button on wide windows: one row per entry, a
// divider above the rows that ask for it, on the card colour with a border, at least 240
// wide. A tap closes it with the row's index; a tap outside dismisses it.

#include "core/widgets/questions/menu/question_menu_entry.h"
#include "core/widgets/questions/shared/questions_themed_view.h"

#include <QCoroTask>
#include <QList>

namespace kelvra {

// The rows' metrics: the question menus' by default; the bank's app bar menu is a little
// taller with smaller text.
struct QuestionActionsLook {
    qreal icon = 18;
    qreal label = 14;
    int rowHeight = 44;
    int minWidth = 240;
};

class QuestionActionsPopup : public QuestionsThemedView {
    Q_OBJECT
public:
    explicit QuestionActionsPopup(const QList<QuestionMenuEntry> &entries, QWidget *parent = nullptr,
                                  QuestionActionsLook look = {});

    // The rows in order, each closing the popup with its index when tapped.
    [[nodiscard]] QList<QWidget *> rows() const { return m_rows; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<QWidget *> m_rows;
};

// Shows the popup under button and runs the chosen entry's action; nothing when it is
// dismissed or the button has no window.
QCoro::Task<> showQuestionActionsMenu(QWidget *button, QList<QuestionMenuEntry> entries, QuestionActionsLook look = {});

} // namespace kelvra
