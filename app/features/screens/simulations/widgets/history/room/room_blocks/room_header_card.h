#pragma once
// The first block of the "Sala" tab: the simulation's title and olympiad on an accent
// tile, over a wrapping row of chips (questions, duration, "solo" or participants, and
// the start when known), on a lip card edged in the accent.

#include "features/screens/simulations/models/room_stats.h"

#include <QStringList>
#include <QWidget>

namespace kelvra {

// The header's duration: "1h 30min", "45min" ("0min" under a minute), "2h".
[[nodiscard]] QString roomFmtDuration(qint64 seconds);
// "5 de março às 14:07", in local time, with the kit's Portuguese month names.
[[nodiscard]] QString roomStartText(const QDateTime &start);

class RoomHeaderCard : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t kTitleGlyph = 0xE0CC;     // file-text
    static constexpr char32_t kQuestionsGlyph = 0xE106; // list
    static constexpr char32_t kDurationGlyph = 0xE087;  // clock
    static constexpr char32_t kMembersGlyph = 0xE1A4;   // users
    static constexpr char32_t kStartGlyph = 0xE063;     // calendar

    explicit RoomHeaderCard(const RoomInfo &room, QWidget *parent = nullptr);

    // The chips' texts, in order.
    [[nodiscard]] static QStringList chipTexts(const RoomInfo &room);
};

} // namespace kelvra
