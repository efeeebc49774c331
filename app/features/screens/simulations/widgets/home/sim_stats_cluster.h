#pragma once
// The student's key numbers beside the hub's hero: the average score in its band's
// colour, the weekly streak (flame orange from one week) and the medal counts. The
// desktop form (SimStatsCluster) is two stat blocks over the medal shelf; the phone form
// (SimStatsRow) is one line. Without statistics both show loading placeholders. A
// student without a finished simulation reads "–" for the average, in grey.

#include <QColor>
#include <QString>
#include <QWidget>
#include <memory>

namespace kelvra {

struct IndividualStats;
class Responsive;

namespace simstats {
inline constexpr QRgb StreakOn = 0xFFFF9600;
[[nodiscard]] bool hasData(const IndividualStats *stats);
// The band of the average, grey without data.
[[nodiscard]] QColor scoreColor(const IndividualStats &stats);
[[nodiscard]] QColor streakColor(const IndividualStats &stats);
// "72%", or "–" without data.
[[nodiscard]] QString averageText(const IndividualStats &stats);
} // namespace simstats

// `_MiniMedal`: a medal picture at a height, then its count; dimmed to 30 % and greyed
// below 1.
class SimMiniMedal : public QWidget {
    Q_OBJECT
public:
    SimMiniMedal(const Responsive &r, QString asset, qint64 count, int height, QWidget *parent = nullptr);

    [[nodiscard]] qint64 count() const { return m_count; }
    [[nodiscard]] qreal pictureOpacity() const { return m_count < 1 ? 0.3 : 1.0; }
    [[nodiscard]] QColor countColor() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_asset;
    qint64 m_count;
    int m_height;
    QFont m_font;
};

class SimStatsCluster : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBlockHeight = 92;
    static constexpr int kShelfHeight = 64;

    SimStatsCluster(const Responsive &r, std::shared_ptr<const IndividualStats> stats, QWidget *parent = nullptr);
    [[nodiscard]] bool showsPlaceholders() const { return m_placeholders; }

private:
    bool m_placeholders = false;
};

class SimStatsRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 44;

    SimStatsRow(const Responsive &r, std::shared_ptr<const IndividualStats> stats, QWidget *parent = nullptr);
    [[nodiscard]] bool showsPlaceholder() const { return m_placeholder; }

private:
    bool m_placeholder = false;
};

} // namespace kelvra
