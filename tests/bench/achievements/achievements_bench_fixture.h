#pragma once
// A student on an in-process local backend with the packed fonts, and a catalogue of any
// size stored fresh for that student, so the screens open on it without a request.

#include "core/app/app_paths.h"
#include "core/app/app_fonts.h"
#include "core/services/achievements/achievement_service.h"
#include "platform/ui/motion.h"
#include "support/local_session.h"
#include "support/test_paths.h"

#include <QTest>
#include <cstdio>

namespace kelvra::bench {

inline const char *const kBenchCategories[] = {"focus", "rest", "pomodoro", "tag", "streak", "level",
                                               "questions", "precision", "simulation", "ranking", "cycle"};
inline const char *const kBenchIcons[] = {"timer", "spa", "local_pizza", "label", "whatshot", "trending_up",
                                          "quiz", "gps_fixed", "assignment", "leaderboard", "target", "crown"};
inline const char *const kBenchColors[] = {"#8B45A3", "#29B6F6", "#EF5350", "#4CAF50", "#FF6B35", "#ECC855",
                                           "#AB68C4", "#26A69A", "#FFA726", "#D66BFF", "#4DD0A1"};

// n achievements over every category and tier; every fourth unlocked, the others with
// some progress (time triggers among them), a few secret and titled.
inline std::vector<Achievement> syntheticCatalogue(int n)
{
    std::vector<Achievement> out;
    for (int i = 0; i < n; ++i) {
        const bool unlocked = i % 4 == 0;
        const bool timed = i % 7 == 3;
        Json row{{"id", QStringLiteral("b%1").arg(i)},
                 {"code", QStringLiteral("b%1").arg(i)},
                 {"name", QStringLiteral("Conquista número %1").arg(i + 1)},
                 {"description", i % 9 == 5 ? "" : "Continue estudando para chegar lá."},
                 {"category", kBenchCategories[i % 11]},
                 {"icon", kBenchIcons[i % 12]},
                 {"icon_color_hex", kBenchColors[i % 11]},
                 {"xp_reward", 25 * (1 + i % 5)},
                 {"requirement_value", timed ? 36000 : 10 + i},
                 {"trigger_type", timed ? "focus_total_seconds" : "total_questions"},
                 {"sort_order", i},
                 {"tier", 1 + i % 5},
                 {"rarity", (i * 7) % 100 + 0.5},
                 {"is_unlocked", unlocked},
                 {"xp_granted", unlocked ? 25 * (1 + i % 5) : 0},
                 {"progress_value", unlocked ? 0 : (timed ? 5400 + i * 60 : i % 10)}};
        if (i % 3 == 0)
            row["subtitle"] = "Um passo de cada vez";
        if (i % 10 == 4)
            row["title"] = "Persistente";
        if (unlocked)
            row["unlocked_at"] = QDateTime(QDate(2026, 3, 1).addDays(i), QTime(14, 30), Qt::UTC).toString(Qt::ISODate);
        out.push_back(Achievement::fromJson(row));
    }
    return out;
}

// Starts the world; false with a line on stderr when it cannot.
inline bool startAchievementsWorld(test::LocalSession &session, QString *uid)
{
    (void)registerPackedFonts(test::buildDataPath());
    AppPaths::setDataFolder(test::buildDataPath());
    ui::Motion::setReduced(true);
    if (!session.start()) {
        std::fprintf(stderr, "backend: %s\n", qPrintable(session.error()));
        return false;
    }
    *uid = session.signUp(test::LocalSession::email("bancada"));
    return !uid->isEmpty();
}

inline bool saveShot(QWidget *widget, const QString &path)
{
    QTest::qWait(60);
    const bool ok = widget && widget->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

} // namespace kelvra::bench
