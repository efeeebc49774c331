/*
 * The history's rules as functions without state: which conversations match a query, how they fall
 * into age groups, how an age is worded, and where the drawer stands and settles. The current time
 * comes in as an argument, so the same input gives the same result.
 */
#include "features/screens/ai/widgets/ai_history_rules.h"

#include "core/utils/study_day.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kelvra {

QList<AiConversation> aiVisibleConversations(const QList<AiConversation> &conversations, const QString &query)
{
    // Case is ignored but accents count: "fisica" does not find "Física". A query of spaces alone
    // gives the full list.
    const QString q = query.trimmed().toLower();
    if (q.isEmpty())
        return conversations;
    QList<AiConversation> out;
    for (const AiConversation &c : conversations)
        if (c.title.toLower().contains(q))
            out << c;
    return out;
}

QList<AiConversationGroup> aiGroupByAge(const QList<AiConversation> &conversations, const QDateTime &now)
{
    // Whole calendar days between the local dates, so a 23- or 25-hour day (a clock
    // change) still counts as one.
    const QDate today = StudyDay::dateOf(now);
    std::array<AiConversationGroup, 4> groups{{{QStringLiteral("Hoje"), {}},
                                               {QStringLiteral("Ontem"), {}},
                                               {QStringLiteral("Últimos 7 dias"), {}},
                                               {QStringLiteral("Anteriormente"), {}}}};
    for (const AiConversation &c : conversations) {
        const qint64 daysAgo = StudyDay::dateOf(c.updatedAt).daysTo(today);
        // With today the 17th, the 10th is 7 days ago and lands in the third group, the 9th in the
        // last. A date in the future gives a negative count and joins the first.
        const int bucket = daysAgo <= 0 ? 0 : daysAgo <= 1 ? 1 : daysAgo <= 7 ? 2 : 3;
        groups[size_t(bucket)].conversations << c;
    }
    // Empty groups are dropped, so the first one returned need not be "Hoje". The input order is
    // kept within a group; nothing is sorted here.
    QList<AiConversationGroup> out;
    for (AiConversationGroup &g : groups)
        if (!g.conversations.isEmpty())
            out << std::move(g);
    return out;
}

QString aiRelativeTime(const QDateTime &time, const QDateTime &now)
{
    // Elapsed time, not calendar days: a conversation grouped under "Ontem" can read "há 2h". A
    // future time gives "agora".
    const qint64 seconds = time.secsTo(now);
    const qint64 minutes = seconds / 60;
    const qint64 hours = minutes / 60;
    const qint64 days = hours / 24;
    const QString ago = QStringLiteral("há ");
    if (minutes < 1)
        return QStringLiteral("agora");
    if (minutes < 60)
        return ago + QString::number(minutes) + u'm';
    if (hours < 24)
        return ago + QString::number(hours) + u'h';
    if (days < 7)
        return ago + QString::number(days) + u'd';
    // Divisions round down: 13 days read "há 1sem", 45 days "há 1 mês" and 75 days "há 2 meses".
    if (days < 30)
        return ago + QString::number(days / 7) + QStringLiteral("sem");
    if (const qint64 months = days / 30; months > 1)
        return ago + QString::number(months) + QStringLiteral(" meses");
    return QStringLiteral("há 1 mês");
}

double aiDrawerX(double dragOffset)
{
    return std::clamp(dragOffset - kAiDrawerTravel, -kAiDrawerTravel, 0.0);
}

std::optional<bool> aiDrawerSettle(std::optional<double> dragOffset, double velocity, bool open)
{
    if (!dragOffset)
        return std::nullopt;
    const double x = aiDrawerX(*dragOffset);
    // Above the fling speed the direction alone decides; otherwise the panel must be more than
    // half out. With a travel of 328, a slow release at offset 100 is x = -228, short of -164, so
    // it shuts.
    const bool target = std::abs(velocity) > kAiDrawerFling ? velocity > 0 : x > -kAiDrawerTravel / 2;
    if (target == open)
        return std::nullopt;
    return target;
}

} // namespace kelvra
