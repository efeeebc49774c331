#pragma once
// What a content report is about: the catalog kind it belongs to, the target's type (with
// its wire value), the label shown under the report form's title, the id reported, the
// route that leads back to it and a context sent along with the report.

#include <QMap>
#include <QString>
#include <optional>

namespace kelvra {

enum class ReportTargetType { profile, question, enemQuestion, aiMessage };

[[nodiscard]] QString reportTargetTypeWire(ReportTargetType type);

struct ReportTarget {
    QString kind;
    ReportTargetType type = ReportTargetType::question;
    QString label;
    std::optional<QString> targetId;
    QString route;
    QMap<QString, QString> context;

    // A Kelvra AI reply: its text and the student's previous question (sent only when it
    // is not blank).
    [[nodiscard]] static ReportTarget aiMessage(const QString &reply, const std::optional<QString> &prompt);
    [[nodiscard]] static ReportTarget profile(const QString &username);
    [[nodiscard]] static ReportTarget question(const QString &id, const QString &label, bool isEnem);
};

} // namespace kelvra
