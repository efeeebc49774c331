/*
 * Builds the description of what is being reported. Each factory fills in the kind, type, label
 * and route that belong together, and reportTargetTypeWire() turns the type into the text used for
 * it on the wire. An AI reply gets no id, so its text travels in the context instead.
 */
#include "core/widgets/report/report_target.h"

namespace kelvra {

QString reportTargetTypeWire(ReportTargetType type)
{
    switch (type) {
    case ReportTargetType::profile: return QStringLiteral("profile");
    case ReportTargetType::question: return QStringLiteral("question");
    case ReportTargetType::enemQuestion: return QStringLiteral("enem_question");
    case ReportTargetType::aiMessage: return QStringLiteral("ai_message");
    }
    // Reached only for a value outside the enum; having no default lets the compiler warn when a
    // new type is not handled.
    return {};
}

ReportTarget ReportTarget::aiMessage(const QString &reply, const std::optional<QString> &prompt)
{
    ReportTarget t;
    t.kind = QStringLiteral("ai");
    t.type = ReportTargetType::aiMessage;
    t.label = QStringLiteral("Resposta da Kelvra AI");
    t.route = QStringLiteral("/ai-chat");
    t.context.insert(QStringLiteral("excerpt"), reply);
    // The trimmed text is used just for the test; the prompt is stored as it was written.
    if (prompt && !prompt->trimmed().isEmpty())
        t.context.insert(QStringLiteral("prompt"), *prompt);
    return t;
}

ReportTarget ReportTarget::profile(const QString &username)
{
    ReportTarget t;
    t.kind = QStringLiteral("profile");
    t.type = ReportTargetType::profile;
    t.label = QLatin1Char('@') + username;
    t.targetId = username;
    t.route = QStringLiteral("/profile/") + username;
    return t;
}

ReportTarget ReportTarget::question(const QString &id, const QString &label, bool isEnem)
{
    ReportTarget t;
    t.kind = QStringLiteral("question");
    t.type = isEnem ? ReportTargetType::enemQuestion : ReportTargetType::question;
    t.label = label;
    t.targetId = id;
    // The router's own paths of the single-question screens, so a report leads back.
    t.route = (isEnem ? QStringLiteral("/enem/") : QStringLiteral("/questions/")) + id;
    // With id 42 this gives "/enem/42" or "/questions/42".
    return t;
}

} // namespace kelvra
