#include "features/screens/questions/widgets/enem/enem_filter_sheet.h"

namespace kelvra {

QCoro::Task<std::optional<EnemFilterState>> showEnemFilterSheet(QWidget *, QList<qint64>, EnemFilterState, QuestionsDisplayNotifier *)
{
    co_return std::nullopt;
}

} // namespace kelvra
