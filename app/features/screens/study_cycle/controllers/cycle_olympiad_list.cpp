/*
 * Answers the catalogue from a replaceable source, or from the service while none is set.
 */
#include "features/screens/study_cycle/controllers/cycle_olympiad_list.h"

#include "features/screens/olympiads/services/olympiads_service.h"

namespace kelvra {

namespace {
CycleOlympiadSource &olympiadSource()
{
    static CycleOlympiadSource source;
    return source;
}
} // namespace

void setCycleOlympiadSource(CycleOlympiadSource source)
{
    olympiadSource() = std::move(source);
}

QCoro::Task<QList<Olympiad>> cycleOlympiadList()
{
    // Copied, so replacing the source while this call is suspended cannot destroy the callable.
    if (const CycleOlympiadSource source = olympiadSource())
        co_return co_await source();
    co_return co_await OlympiadsService::instance().getList(false);
}

} // namespace kelvra
