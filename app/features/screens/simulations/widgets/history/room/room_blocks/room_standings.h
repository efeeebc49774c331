#pragma once
// The full standings of the "Sala" tab: one row per participant in the leaderboard's
// order (score first, time breaks ties), each with its medal or "#N", avatar, name over
// a bar of its correct share, and its score over its time (or correct/total), in the
// score's band colour. Another student's row with a username opens that profile.

#include "features/screens/simulations/models/room_stats.h"
#include "platform/ui/pressable.h"

#include <QWidget>
#include <optional>

namespace kelvra {

class RoomStandingTile : public ui::Pressable {
    Q_OBJECT
public:
    static constexpr char32_t kHintGlyph = 0xE04D; // arrow-up-right

    RoomStandingTile(const LeaderboardEntry &entry, int position, QWidget *parent = nullptr);

    // The profile a tap opens: another student's trimmed username as one path segment;
    // none for the student's own row and for a missing or blank username.
    [[nodiscard]] static std::optional<QString> profileLocation(const LeaderboardEntry &entry);
    // Green from 80, gold from 60, orange from 40, else red.
    [[nodiscard]] static QColor bandColor(qint64 scorePct);
    // Under the score: the time spent, else "7/10".
    [[nodiscard]] static QString detailText(const LeaderboardEntry &entry);
    [[nodiscard]] static double barFraction(const LeaderboardEntry &entry);

    [[nodiscard]] bool opensProfile() const { return m_location.has_value(); }
    [[nodiscard]] bool showsHint() const;
    [[nodiscard]] int position() const { return m_position; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void hoveredChanged() override;

private:
    LeaderboardEntry m_entry;
    int m_position;
    std::optional<QString> m_location;
    QWidget *m_hint = nullptr;
};

class RoomStandings : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t kHeaderGlyph = 0xE36F; // medal

    explicit RoomStandings(const QList<LeaderboardEntry> &board, QWidget *parent = nullptr);
    [[nodiscard]] QList<RoomStandingTile *> tiles() const;
};

} // namespace kelvra
