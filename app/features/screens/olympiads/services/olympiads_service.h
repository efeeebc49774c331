#pragma once
// The one source of olympiad lists: the public catalogue from the edge service (kept in
// memory and in the settings store, with stale copies of any age used when the service
// cannot be reached), single olympiads by slug, and the backend's list of olympiads that
// have questions. The catalogue is the same for every user, so sign-out leaves the memory
// copies alone (the settings copies go with the settings store).

#include "core/models/olympiad.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <optional>

namespace kelvra {

class OlympiadsService {
public:
    static constexpr char kListKey[] = "olympiads_list_v2";
    static constexpr char kDetailKeyPrefix[] = "olympiad_detail_v2_";
    static constexpr char kStampPrefix[] = "_ts_";
    static constexpr qint64 kListMaxAgeMs = 6LL * 3600 * 1000;
    static constexpr qint64 kDetailMaxAgeMs = 24LL * 3600 * 1000;

    static OlympiadsService &instance();

    // The catalogue in its light form.
    QCoro::Task<QList<Olympiad>> getList(bool forceRefresh = false);
    // The olympiad with that slug in its full form; none when the catalogue has no such slug.
    QCoro::Task<std::optional<Olympiad>> getBySlug(QString slug, bool forceRefresh = false);
    // Active olympiads with questions, from the backend, by name; failures reach the caller.
    QCoro::Task<QList<Olympiad>> getStudyList();

    // Forgets the memory copies (tests start each case from nothing).
    void resetForTests();

private:
    OlympiadsService() = default;
    QCoro::Task<QList<Olympiad>> fetchList();
    QCoro::Task<std::optional<Olympiad>> fetchBySlug(QString slug);

    std::optional<QList<Olympiad>> m_list;
    QHash<QString, Olympiad> m_details;
};

} // namespace kelvra
