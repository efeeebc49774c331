#include "features/screens/reports/report_target.h"

namespace kelvra {

ReportTarget ReportTarget::question(const QString &id, const QString &label, bool isEnem)
{
    ReportTarget t;
    t.kind = QStringLiteral("question");
    t.type = isEnem ? ReportTargetType::enemQuestion : ReportTargetType::question;
    t.label = label;
    t.targetId = id;
    // The router's own paths of the single-question screens, so a report leads back.
    t.route = (isEnem ? QStringLiteral("/enem/") : QStringLiteral("/questions/")) + id;
    return t;
}

} // namespace kelvra
