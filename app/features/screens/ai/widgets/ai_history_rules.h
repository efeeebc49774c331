#pragma once
// The history panel's rules, apart from its views: which conversations a title query
// shows, the age groups by local calendar day, the short relative time under a title,
// and where a released drawer drag comes to rest.

#include "core/models/ai_conversation.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace kelvra {

struct AiConversationGroup {
    QString label;
    QList<AiConversation> conversations; // in input order
};

// Conversations whose lower-case title holds the trimmed, lower-case query; all of them
// for an empty query. No accent folding, no matching on message contents.
[[nodiscard]] QList<AiConversation> aiVisibleConversations(const QList<AiConversation> &conversations, const QString &query);

// "Hoje", "Ontem", "Últimos 7 dias", "Anteriormente" by the local calendar day of each
// update against the local day of now (a future update is "Hoje"); empty groups dropped.
[[nodiscard]] QList<AiConversationGroup> aiGroupByAge(const QList<AiConversation> &conversations, const QDateTime &now);

// "agora", "há 5m", "há 3h", "há 2d", "há 1sem", "há 1 mês", "há 4 meses".
[[nodiscard]] QString aiRelativeTime(const QDateTime &time, const QDateTime &now);

// The compact drawer's geometry: the panel is 288 wide and travels 328, from −328 (shut)
// to 0 (out).
inline constexpr int kAiPanelWidth = 288;
inline constexpr double kAiDrawerTravel = 328;
inline constexpr double kAiDrawerFling = 300;

// The panel's left edge for a drag offset: clamp(offset − 328, −328, 0).
[[nodiscard]] double aiDrawerX(double dragOffset);
// Where a released drag settles: a fling faster than 300 px/s by its direction, else open
// past the halfway (−164, strictly). Returns the new open state only when it differs from
// open; none for no drag or no change.
[[nodiscard]] std::optional<bool> aiDrawerSettle(std::optional<double> dragOffset, double velocity, bool open);

} // namespace kelvra
