/*
 * Holds the whole catalogue and derives the filtered list from it after a load, a new query or a
 * new area. load() emits changed() around its wait, while the two setters work on the list already
 * held and make no request.
 */
#include "features/screens/olympiads/controllers/olympiad_list_controller.h"

#include "core/models/olympiad_list_rules.h"
#include "features/screens/olympiads/services/olympiads_service.h"

#include <QPointer>

namespace kelvra {

OlympiadListController::OlympiadListController(QObject *parent) : QObject(parent)
{
}

QCoro::Task<> OlympiadListController::load(bool forceRefresh)
{
    QPointer<OlympiadListController> self(this);
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();
    std::optional<QList<Olympiad>> answer;
    try {
        answer = co_await OlympiadsService::instance().getList(forceRefresh);
    } catch (...) {
    }
    if (!self)
        co_return;
    if (answer) {
        // The areas are read before the move empties the answer, and the filter runs after it
        // because it reads m_all.
        m_areas = olympiadAreas(*answer);
        m_all = std::move(*answer);
        applyFilters();
    } else {
        // The lists of an earlier load stay beside the error.
        m_error = QString::fromUtf8(kError);
    }
    m_loading = false;
    Q_EMIT changed();
}

void OlympiadListController::setQuery(const QString &text)
{
    m_query = text.toLower();
    applyFilters();
    Q_EMIT filterChanged();
}

void OlympiadListController::selectArea(std::optional<QString> area)
{
    m_area = std::move(area);
    applyFilters();
    Q_EMIT filterChanged();
}

void OlympiadListController::applyFilters()
{
    m_filtered = olympiadFilter(m_all, m_query, m_area);
}

} // namespace kelvra

#include "moc_olympiad_list_controller.cpp"
