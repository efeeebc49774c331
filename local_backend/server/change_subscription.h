#pragma once
// One entry of a realtime join's "postgres_changes" list, checked against the declared
// tables: which table, which kinds of change, and an optional "column=eq.value" filter.

#include "local_backend/server/api_catalogue.h"

#include <variant>

namespace kelvra::backend {

struct ChangeSubscription {
    qint64 id = 0;                // the server's id for it, sent in the join reply and with each change
    QString event;                // "*", "INSERT", "UPDATE" or "DELETE"
    QString schema;               // always "public"
    const TableSpec *table = nullptr;
    QString filter;               // as the client sent it; empty without one
    QString filterColumn;
    QString filterValue;

    [[nodiscard]] bool wants(const QString &kind) const { return event == QLatin1String("*") || event == kind; }
    // Whether the stored row passes the filter (every row without one).
    [[nodiscard]] bool matches(const Json &storedRow) const;
    // The entry as the join reply lists it.
    [[nodiscard]] Json toJson() const;
};

// The subscription an entry asks for, or the reason it is refused.
[[nodiscard]] std::variant<ChangeSubscription, QString> parseChangeSubscription(const Json &entry, const ApiCatalogue &catalogue);

} // namespace kelvra::backend
