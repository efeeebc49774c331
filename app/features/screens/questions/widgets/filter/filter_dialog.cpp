#include "features/screens/questions/widgets/filter/filter_dialog.h"

namespace kelvra {

QCoro::Task<std::optional<QuestionFilterState>> showFilterDialog(QWidget *, QuestionFilterState, QuestionsDisplayNotifier *,
                                                                 QList<OlympiadOption>, QList<SubjectOption>)
{
    co_return std::nullopt;
}

} // namespace kelvra
