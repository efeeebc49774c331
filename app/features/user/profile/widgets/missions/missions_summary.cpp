/*
 * Composes the summary string in a static function and hands it to QLabel on construction, then
 * sets the label's font and colour; the text is computed once, so changed mission data needs a new
 * label.
 */
#include "features/user/profile/widgets/missions/missions_summary.h"

#include "core/widgets/profile_type.h"
#include "platform/ui/tokens.h"

namespace kelvra {

QString MissionsSummary::textFor(const WeeklyMissionsData &missions)
{
    // A count below 1, negatives included, falls through to the last-day wording, so the text
    // never reads "Faltam 0 dias".
    const qint64 days = missions.daysRemaining();
    const QString left = days > 1 ? QStringLiteral("Faltam %1 dias").arg(days)
                                  : (days == 1 ? QStringLiteral("Falta 1 dia") : QStringLiteral("Último dia"));
    return QStringLiteral("%1/%2 · ").arg(missions.completedCount()).arg(missions.missions.size()) + left;
}

MissionsSummary::MissionsSummary(const WeeklyMissionsData &missions, QWidget *parent) : QLabel(textFor(missions), parent)
{
    setObjectName(QStringLiteral("MissionsSummary"));
    setTextFormat(Qt::PlainText);
    setAccessibleName(text());
    const ProfileTextStyle style{12, int(ui::FontWeight::Medium), ui::color::TextMuted.color()};
    setFont(style.font());
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, style.color);
    setPalette(palette);
}

} // namespace kelvra

#include "moc_missions_summary.cpp"
