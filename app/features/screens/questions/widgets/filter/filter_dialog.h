#pragma once
// The olympiad tab's full filter editor. It edits a working copy of the tab's filter (the
// caller's value is never touched) and answers with the edited filter when the student
// applies, with nothing on any other way of closing. From a 700 px window it is a centred
// dialog with two columns, below that a bottom sheet with one; both sit in a bank scope of
// the given notifier. The option lists are those held at opening: a later reload in the
// controller does not reach an open editor.

#include "features/screens/questions/models/olympiad_option.h"
#include "features/screens/questions/models/question_filter_state.h"
#include "features/screens/questions/models/subject_option.h"

#include <QCoroTask>
#include <QList>
#include <optional>

class QWidget;

namespace kelvra {

class QuestionsDisplayNotifier;

// context: any widget of the window to open over; displayNotifier must outlive the editor.
QCoro::Task<std::optional<QuestionFilterState>> showFilterDialog(QWidget *context, QuestionFilterState filter,
                                                                 QuestionsDisplayNotifier *displayNotifier,
                                                                 QList<OlympiadOption> olympiadOptions,
                                                                 QList<SubjectOption> subjectOptions);

} // namespace kelvra
