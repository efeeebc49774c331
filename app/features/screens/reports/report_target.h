#pragma once
// What a content report is about: its kind and type, the label shown to the reporter, the
// id reported and the route that leads back to it.

#include <QString>
#include <QVariantMap>

namespace kelvra {

enum class ReportTargetType { question, enemQuestion };

struct ReportTarget {
    QString kind;
    ReportTargetType type = ReportTargetType::question;
    QString label;
    QString targetId;
    QString route;
    QVariantMap context;

    [[nodiscard]] static ReportTarget question(const QString &id, const QString &label, bool isEnem);
};

} // namespace kelvra
