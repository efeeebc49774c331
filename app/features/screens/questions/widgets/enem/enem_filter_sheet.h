#pragma once
// The ENEM tab's full filter editor: years, areas, the foreign language, difficulty bands,
// content tags found by a search of their own, and answer statuses, on a working copy of
// the tab's filter. One column in both forms: a 520 px dialog from a 700 px window, a
// bottom sheet below, in a bank scope of the given notifier. Answers with the edited
// filter on apply, with nothing on any other way of closing. The year list is the one
// held at opening.

#include "features/screens/questions/models/enem_filter_state.h"

#include <QCoroTask>
#include <QList>
#include <optional>

class QWidget;

namespace kelvra {

class QuestionsDisplayNotifier;

// availableYears: newest first, as the ENEM controller holds them; displayNotifier must
// outlive the editor.
QCoro::Task<std::optional<EnemFilterState>> showEnemFilterSheet(QWidget *context, QList<qint64> availableYears,
                                                                EnemFilterState filter,
                                                                QuestionsDisplayNotifier *displayNotifier);

} // namespace kelvra
