#pragma once
// The podium of the "Sala" tab: the three best of the leaderboard on steps ordered
// second, first, third (a cell stays empty for a room of two), each with its avatar,
// first name, score counting up and a pedestal growing to its height in the medal's
// colour; then one sentence about the student's place. Nothing for fewer than two.

#include "features/screens/simulations/models/room_stats.h"
#include "platform/ui/animation.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

namespace kelvra {

struct RoomPodiumTakeaway {
    bool good = false; // the student won; else the neutral look
    QString text;
    std::optional<QString> detail;
};

// The pedestal: a block growing from the bottom to its height over 900 ms (none under
// reduced motion), tinted with the medal's colour and edged on top, the medal on it.
class RoomPodiumPedestal : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kGrow{900};
    RoomPodiumPedestal(int position, int height, QColor color, QWidget *parent = nullptr);
    [[nodiscard]] int stepHeight() const { return m_height; }
    [[nodiscard]] double shownHeight() const { return m_grown.value(); }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeMedal();
    int m_height;
    QColor m_color;
    QPointer<QWidget> m_medal;
    ui::ValueAnimation m_grown{0};
    bool m_started = false;
};

class RoomPodium : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t kHeaderGlyph = 0xE373; // trophy
    static constexpr char32_t kWinnerGlyph = 0xE1D6; // crown
    static constexpr double kFactors[3] = {0.62, 1.0, 0.42};

    explicit RoomPodium(const QList<LeaderboardEntry> &board, QWidget *parent = nullptr);

    // The leaderboard index shown in each cell, left to right: 1, 0, 2; none for a cell
    // without an entry. Empty for fewer than two entries.
    [[nodiscard]] static QList<std::optional<int>> cells(const QList<LeaderboardEntry> &board);
    [[nodiscard]] static RoomPodiumTakeaway takeaway(const QList<LeaderboardEntry> &board);
    // "Você ficou N pontos atrás." for a student below the leader's score; else none.
    [[nodiscard]] static std::optional<QString> gapToLeader(const QList<LeaderboardEntry> &board);
    // The podium's short name: "Você", else the display name up to its first space.
    [[nodiscard]] static QString shortName(const LeaderboardEntry &entry);
    [[nodiscard]] static QColor medalColor(int position);
};

} // namespace kelvra
