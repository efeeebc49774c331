#pragma once
// What a report may say, as the backend's "get_report_catalog" serves it: kinds ("question",
// "ai", "profile"), each with its reasons (subkinds) and optional tags. Elements that are
// not objects are skipped; a required text that is missing or not a text makes the whole
// catalog unreadable (fromJson throws).

#include "platform/json/json.h"

#include <QList>
#include <QString>
#include <optional>

namespace kelvra {

struct ReportTag {
    QString code;
    QString label;
};

struct ReportSubkind {
    QString code;
    QString label;
    QString hint;
    // The report needs a description of at least 10 characters.
    bool needsText = false;
    // The reason concerns someone's safety.
    bool urgent = false;
};

struct ReportKind {
    QString code;
    QString label;
    QString hint;
    QList<ReportSubkind> subkinds;
    QList<ReportTag> tags;
};

struct ReportCatalog {
    QList<ReportKind> kinds;

    [[nodiscard]] static ReportCatalog fromJson(const Json &json);
    // The first kind with that code.
    [[nodiscard]] std::optional<ReportKind> kind(const QString &code) const;
};

} // namespace kelvra
