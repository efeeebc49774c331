/*
 * Builds sample profile data in which each value is either a constant or computed from an index,
 * so repeated calls give equal results. The functions share no state, return by value and can be
 * called in any order. Records, focus, stats, ranks and goals pass through the models' own
 * fromJson(), while medals and achievements are filled in directly. The olympiad list feeds the
 * medals, and one emblem builder serves both the achievements summary and the catalogue.
 */
#pragma once
// A rich showcase for the board renders and benchmarks: 40 medals, 3 goals, every record,
// both rank spots and the focus ranking, 6 shelf emblems and a catalogue of achievements,
// built from the records themselves (no backend). Dates are fixed; the study day is the
// caller's clock.

#include "features/user/profile/models/showcase_achievements.h"
#include "features/user/profile/models/showcase_counts.h"
#include "features/user/profile/models/showcase_focus.h"
#include "features/user/profile/models/showcase_olympics.h"
#include "features/user/profile/models/showcase_rank.h"
#include "platform/json/json.h"

#include <QList>

namespace kelvra::bench {

// The goals in sampleOlympics() repeat the ids and short names of o1 and o2, so keep them in step.
// The length of this list also sets how many medals share a year there.
inline QList<OlympiadRef> sampleOlympiadRefs()
{
    return {{"o1", "OBMEP", "Olimpíada Brasileira de Matemática das Escolas Públicas", "obmep"},
            {"o2", "OBF", "Olimpíada Brasileira de Física", "obf"},
            {"o3", "OBQ", "Olimpíada Brasileira de Química", "obq"},
            {"o4", "ONHB", "Olimpíada Nacional em História do Brasil", "onhb"},
            {"o5", "OBA", "Olimpíada Brasileira de Astronomia e Astronáutica", "oba"},
            {"o6", "OBI", "Olimpíada Brasileira de Informática", "obi"},
            {"o7", "OBB", "Olimpíada Brasileira de Biologia", "obb"},
            {"o8", "OBG", "Olimpíada Brasileira de Geografia", "obg"}};
}

inline ShowcaseOlympics sampleOlympics(int medalCount = 40)
{
    ShowcaseOlympics o;
    const QList<OlympiadRef> refs = sampleOlympiadRefs();
    QList<OlympicMedal> medals;
    const MedalResult results[] = {MedalResult::ouro, MedalResult::prata, MedalResult::bronze, MedalResult::mencao,
                                   MedalResult::classificado, MedalResult::participacao};
    // Medals walk the eight olympiads and step back a year after each round, so no olympiad
    // repeats within a year. Medal 10 is OBQ, 2025, with result index (70 + 3) % 6 = 1, prata. The
    // default 40 cover 2026 down to 2022. The cast keeps the year an int, since a qsizetype would
    // be a narrowing error inside the braces.
    for (int i = 0; i < medalCount; ++i)
        medals.append({QStringLiteral("m%1").arg(i), refs[i % refs.size()], 2026 - i / int(refs.size()), results[(i * 7 + i / 3) % 6]});
    o.medals = medals;
    // The three goals cover different states: one with an exam ahead and no result, one metric at
    // 64 of 200, and one from 2025 whose result, prata, beats its bronze target.
    Json goals = Json::array();
    goals.push_back(Json{{"id", "g1"}, {"kind", "olympiad"}, {"year", 2026}, {"olympiad", Json{{"id", "o1"}, {"short_name", "OBMEP"}}},
                         {"target_result", "ouro"}, {"next_exam", Json{{"date", "2026-06-02"}}}});
    goals.push_back(Json{{"id", "g2"}, {"kind", "metric"}, {"year", 2026}, {"metric", "focus_hours"}, {"target_value", 200}, {"progress", 64}});
    goals.push_back(Json{{"id", "g3"}, {"kind", "olympiad"}, {"year", 2025}, {"olympiad", Json{{"id", "o2"}, {"short_name", "OBF"}}},
                         {"target_result", "bronze"}, {"result", "prata"}});
    // A goal that fromJson() does not accept is left out without an error, so a mistake in the
    // JSON above shows only as a shorter list.
    QList<ProfileGoal> list;
    for (const Json &g : goals)
        if (auto goal = ProfileGoal::fromJson(g))
            list.append(*goal);
    o.goals = list;
    return o;
}

inline ShowcaseRecords sampleRecords()
{
    // value() takes the parse as successful, so the text must stay valid JSON. The best day falls
    // inside the best week, and its 12345 XP fits within that week's 48210.
    return ShowcaseRecords::fromJson(parseJson(QByteArray(R"({"best_day_xp":{"xp":12345,"day":"2026-02-20T12:00:00"},
        "best_week_xp":{"xp":48210,"week_start":"2026-02-16T12:00:00"},"best_day_questions":{"count":184,"day":"2026-01-09T12:00:00"},
        "longest_streak":47})")).value());
}

inline ShowcaseFocus sampleFocus()
{
    // The figures agree with each other: the longest session, 7500 seconds, lies on the best day
    // of 22500, which lies in the best month of 180000. The total of 612000 seconds, 170 hours, is
    // repeated in sampleStats() and should change together with it.
    return ShowcaseFocus::fromJson(parseJson(QByteArray(R"({"week_pos":4,"week_of":58,"last_week":{"pos":2,"of":61},"wins":3,
        "records":{"podiums":7,"weeks_ranked":19,"total_seconds":612000,"total_sessions":412,
        "best_day":{"seconds":22500,"day":"2026-02-20T12:00:00"},"best_month":{"seconds":180000,"month":"2026-02-01"},
        "longest_session":{"seconds":7500,"at":"2026-02-20T09:00:00"}}})")).value());
}

inline ShowcaseStats sampleStats()
{
    return ShowcaseStats::fromJson(parseJson(QByteArray(R"({"questions":4210,"correct":3104,"simulations":26,"focus_seconds":612000})")).value());
}

inline ShowcaseRank sampleRank()
{
    // The state entry leaves out best_of and best_at, which the national one has, so both the full
    // and the shorter form are exercised.
    return ShowcaseRank::fromJson(parseJson(QByteArray(R"({"national":{"pos":2,"of":18420,"best":1,"best_of":300,"best_at":"2025-11-05T12:00:00"},
        "state":{"code":"SP","pos":3,"of":2210,"best":3}})")).value());
}

// Derives the whole emblem from its index, which must not be negative because it also indexes the
// arrays. Names repeat after ten with a number added: index 12 gives "Mestre do foco 2".
inline Achievement sampleEmblem(int i, EmblemTier tier, bool unlocked = true)
{
    static const char *names[] = {"Primeira questão", "Semana inteira", "Mestre do foco", "Cem acertos seguidos", "Noite de estudos",
                                  "Maratonista", "Olho de águia", "Ciclo completo", "Sem pausa", "Pódio do foco"};
    static const char32_t icons[] = {0xE180, 0xE0D2, 0xE1E0, 0xE226, 0xE1B4, 0xE05F, 0xE086, 0xE146};
    Achievement a;
    a.id = QStringLiteral("a%1").arg(i);
    a.name = QString::fromUtf8(names[i % 10]) + (i >= 10 ? QStringLiteral(" %1").arg(i / 10 + 1) : QString());
    a.tier = tier;
    // Stays within 1 to 90. As 37 and 90 share no factor, values repeat only after 90 emblems;
    // index 12 gives 1 + 444 % 90 = 85.
    a.rarity = 1 + (i * 37) % 90;
    a.isUnlocked = unlocked;
    a.icon = {icons[i % 8]};
    // A colour of its own per achievement, as a real catalogue's looks rarely repeat.
    a.iconColor = QColor::fromHsv((i * 47) % 360, 150 + (i * 13) % 80, 230);
    a.requirementValue = 10;
    // A locked emblem gets 6 to 9 of the required 10, so it is always under way and never
    // complete.
    a.progressValue = unlocked ? 10 : 6 + i % 4;
    return a;
}

inline ShowcaseAchievements sampleAchievements()
{
    ShowcaseAchievements a;
    a.unlocked = 23;
    a.total = 60;
    a.slots = 6;
    // The tiers add up to the unlocked count, 9 + 7 + 4 + 2 + 1 = 23, so change both together.
    a.byTier = {9, 7, 4, 2, 1};
    a.pinned = true;
    const EmblemTier tiers[] = {EmblemTier::mitico, EmblemTier::lendario, EmblemTier::epico, EmblemTier::raro, EmblemTier::comum, EmblemTier::epico};
    for (int i = 0; i < 6; ++i)
        a.showcase << sampleEmblem(i, tiers[i]);
    // Indexes go on from the showcase and into the locked pair below, so no id appears twice
    // across the three lists. The cast yields 1 to 5: index 6 gives 2 and index 10 gives 1.
    for (int i = 6; i < 12; ++i)
        a.recent << sampleEmblem(i, EmblemTier(1 + i % 5));
    a.near << sampleEmblem(12, EmblemTier::raro, false) << sampleEmblem(13, EmblemTier::epico, false);
    return a;
}

// A catalogue of n achievements, three in four unlocked, tiers spread.
inline QList<Achievement> sampleCatalogue(int n)
{
    // Stepping by 3 modulo 5 visits each tier once in every five emblems, in the order 1, 4, 2, 5,
    // 3. Indexes 3, 7, 11 and so on are locked, so 60 emblems hold 45 unlocked. Ids start at a0
    // again and overlap those of sampleAchievements().
    QList<Achievement> out;
    for (int i = 0; i < n; ++i)
        out << sampleEmblem(i, EmblemTier(1 + (i * 3) % 5), i % 4 != 3);
    return out;
}

} // namespace kelvra::bench
