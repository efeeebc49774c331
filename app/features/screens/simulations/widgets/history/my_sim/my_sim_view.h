#pragma once
// The figures of one finished attempt, as the "Meu desempenho" tab and the room blocks
// read them: a plain value holding the room's statistics, the run's insights (absent
// allowed) and one MySimQuestion per question number, built once at construction. Every
// other value is derived from those three on each read, so nothing can go stale.
//
// Questions are numbered from 1 to N, N the largest of the result's question count and
// the largest number of the room's per-question figures and of the answer key; the
// user's answers and the insights never raise it. Where a list holds a number twice, the
// later entry wins. Built only when the statistics carry the user's own result.

#include "features/screens/simulations/models/room_stats.h"
#include "features/screens/simulations/models/solo_insights.h"
#include "features/screens/simulations/widgets/history/ui/stats_chart_records.h"
#include "features/screens/simulations/widgets/history/ui/stats_result_hero.h"

#include <QList>
#include <QString>
#include <optional>

namespace kelvra {

struct MySimQuestion {
    int number = 0;
    bool answered = false;
    bool correct = false;
    int seconds = 0;
    std::optional<QString> selectedLabel{};
    std::optional<QString> correctLabel{};
    std::optional<int> roomPct{};
    std::optional<int> roomSeconds{};
    std::optional<QString> group{};
    std::optional<int> difficulty{};
    std::optional<int> globalPct{};
    bool communityRated = false;
};

struct MySimSkill {
    QString name;
    int correct = 0;
    int total = 0;
    int pct = 0;
    std::optional<int> historyPct{};
};

// Seconds as "1h 2min", "1m 01s" or "59s" (negative seconds count from 0).
[[nodiscard]] QString formatDuration(qint64 seconds);
// 50 without a difficulty, else 100 − 10 × d within 0 … 100.
[[nodiscard]] int expectedFromDifficulty(std::optional<int> difficulty);

class MySimView {
public:
    static constexpr int kSkillCap = 8;
    static constexpr int kReviewCap = 5;
    static constexpr char32_t kRankGlyph = 0xE36F;   // medal
    static constexpr char32_t kTimeGlyph = 0xE1E0;   // timer
    static constexpr char32_t kPaceGlyph = 0xE1BF;   // gauge
    static constexpr char32_t kTimeoutGlyph = 0xE03A;
    static constexpr char32_t kBlankGlyph = 0xE4B0;

    MySimView(RoomStats stats, std::optional<SoloInsights> insights);

    [[nodiscard]] const RoomStats &stats() const { return m_stats; }
    [[nodiscard]] const std::optional<SoloInsights> &insights() const { return m_insights; }
    [[nodiscard]] const QList<MySimQuestion> &questions() const { return m_questions; }

    // Counts and scores.
    [[nodiscard]] int total() const;
    [[nodiscard]] int correct() const;
    [[nodiscard]] int scorePct() const;
    [[nodiscard]] int rank() const;
    [[nodiscard]] bool isMultiplayer() const { return m_stats.leaderboard.size() > 1; }
    [[nodiscard]] int roomAvgPct() const;
    [[nodiscard]] int answered() const;
    [[nodiscard]] int blank() const;
    [[nodiscard]] int wrong() const;
    [[nodiscard]] std::optional<int> deltaVsRoom() const;
    [[nodiscard]] std::optional<QColor> heroAccent() const;

    // Time.
    [[nodiscard]] QList<MySimQuestion> timedQuestions() const;
    [[nodiscard]] bool hasTiming() const;
    [[nodiscard]] int avgSeconds() const;
    [[nodiscard]] qint64 totalSeconds() const;
    [[nodiscard]] std::optional<int> paceDelta() const;
    [[nodiscard]] std::optional<int> sparePct() const;

    // The hero.
    [[nodiscard]] std::optional<QString> headlineOverride() const;
    [[nodiscard]] QString subtitle() const;
    [[nodiscard]] QList<StatsHeroFact> heroFacts() const;

    // Subjects or tags.
    [[nodiscard]] QList<MySimSkill> skills() const;
    [[nodiscard]] bool hasSkills() const;
    [[nodiscard]] QList<MySimSkill> skillsMeasured() const;
    [[nodiscard]] QList<MySimSkill> skillsSingleTouch() const;
    [[nodiscard]] std::optional<MySimSkill> weakestSkill() const;
    [[nodiscard]] std::optional<MySimSkill> strongestSkill() const;
    [[nodiscard]] QString skillAxisLabel() const;

    // Questions to look at again.
    [[nodiscard]] static int expectedPct(const MySimQuestion &q);
    [[nodiscard]] QList<MySimQuestion> reviewList() const;
    [[nodiscard]] QList<MySimQuestion> clutchQuestions() const;

    // Difficulty.
    [[nodiscard]] QList<DifficultyBucket> difficultyBuckets() const;
    [[nodiscard]] std::optional<double> avgDifficulty() const;
    [[nodiscard]] bool hasExpectation() const;

    // Chart data.
    [[nodiscard]] QList<QuestionPoint> timePoints() const;
    [[nodiscard]] QList<QuestionCell> questionCells() const;
    [[nodiscard]] static QString cellTooltip(const MySimQuestion &q);

    // Trend and record.
    [[nodiscard]] bool hasTrend() const;
    [[nodiscard]] QList<TrendPoint> trendPoints() const;
    [[nodiscard]] std::optional<QString> recordLine() const;
    [[nodiscard]] QString previousAvgLabel() const;

private:
    [[nodiscard]] static QList<MySimQuestion> buildQuestions(const RoomStats &stats, const std::optional<SoloInsights> &insights);
    [[nodiscard]] bool isWinner() const;
    [[nodiscard]] bool isNewRecord() const;

    RoomStats m_stats;
    std::optional<SoloInsights> m_insights;
    QList<MySimQuestion> m_questions;
};

} // namespace kelvra
