// The seeded students of the boards: about sixty accounts nobody signs in to, over the
// 27 states (denser in the largest), the six tiers, with streaks, avatars, follows, a few
// minors under a guardian who lets them be ranked, one student hidden from rankings, and
// two private leagues, one with the fixed code the testers' notes give. Their XP comes
// day by day through the ledger, drawn from a fixed seed, and is topped up to the
// server's today at every start at most once a day, so this week's boards always have
// rivals; their achievements unlock through the same counters as anyone's.
//
// Only persistent data files get them: an in-memory backend (the tests') starts empty,
// and a test that wants them calls the control "league_seed".

#include "local_backend/rpc/daily_streak.h"
#include "local_backend/rpc/league_procedures.h"
#include "local_backend/rpc/xp_ledger.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/server_clock.h"
#include "platform/async/clock.h"


namespace kelvra::backend {

namespace {

struct SeedStudent {
    const char *name;
    const char *username;
    const char *state;
    int age;
    qint64 targetXp; // the account's XP on the first day, which places its tier
    int activity;    // 1 to 3: how often and how much the student studies
    int streak;
};

constexpr SeedStudent kSeedStudents[] = {
    {"Ana Silva", "ana_silva", "SP", 17, 249, 2, 12},
    {"João Rodrigues", "joao_rodrigues", "SP", 19, 646, 2, 0},
    {"Beatriz Barbosa", "beatriz_barbosa", "SP", 19, 2278, 1, 12},
    {"Pedro Correia", "pedro_correia", "SP", 15, 12552, 1, 5},
    {"Camila Campos", "camila_campos", "SP", 18, 44904, 2, 2},
    {"Lucas Pereira", "lucas_pereira", "SP", 18, 61738, 3, 21},
    {"Larissa Ribeiro", "larissa_ribeiro", "SP", 17, 307, 2, 7},
    {"Gabriel Moura", "gabriel_moura", "SP", 18, 1860, 2, 34},
    {"Mariana Farias", "mariana_farias", "SP", 16, 4749, 1, 2},
    {"Mateus Souza", "mateus_souza", "SP", 17, 9443, 2, 34},
    {"Júlia Carvalho", "julia_carvalho", "MG", 18, 45908, 1, 2},
    {"Rafael Cavalcanti", "rafael_cavalcanti", "MG", 14, 19613, 1, 34},
    {"Letícia Monteiro", "leticia_monteiro", "MG", 19, 348, 2, 5},
    {"Thiago Santos", "thiago_santos", "MG", 18, 847, 2, 12},
    {"Gabriela Almeida", "gabriela_almeida", "MG", 17, 2498, 2, 34},
    {"Felipe Rocha", "felipe_rocha", "MG", 18, 18024, 3, 12},
    {"Isabela Batista", "isabela_batista", "RJ", 17, 27600, 3, 60},
    {"Gustavo Moreira", "gustavo_moreira", "RJ", 16, 91539, 2, 3},
    {"Luana Costa", "luana_costa", "RJ", 17, 350, 2, 2},
    {"Enzo Gomes", "enzo_gomes", "RJ", 18, 1637, 1, 5},
    {"Fernanda Freitas", "fernanda_freitas", "RJ", 15, 2247, 2, 2},
    {"Davi Pinheiro", "davi_pinheiro", "RJ", 17, 8485, 1, 21},
    {"Yasmin Lima", "yasmin_lima", "BA", 17, 21923, 1, 0},
    {"Arthur Araújo", "arthur_araujo", "BA", 17, 10253, 1, 34},
    {"Lívia Teixeira", "livia_teixeira", "BA", 16, 170, 1, 2},
    {"Bernardo Cardoso", "bernardo_cardoso", "BA", 17, 690, 1, 7},
    {"Rafaela Oliveira", "rafaela_oliveira", "BA", 17, 2849, 3, 7},
    {"Caio Nascimento", "caio_nascimento", "PE", 18, 8792, 1, 60},
    {"Sofia Melo", "sofia_melo", "PE", 17, 31828, 2, 5},
    {"Vinícius Nogueira", "vinicius_nogueira", "PE", 16, 82694, 1, 0},
    {"Bianca Silva", "bianca_silva", "PE", 18, 316, 2, 7},
    {"Leonardo Rodrigues", "leonardo_rodrigues", "PE", 16, 718, 1, 3},
    {"Clara Barbosa", "clara_barbosa", "AC", 17, 5562, 2, 1},
    {"Samuel Correia", "samuel_correia", "AL", 13, 19699, 3, 21},
    {"Débora Campos", "debora_campos", "AP", 19, 21928, 1, 1},
    {"Igor Pereira", "igor_pereira", "AM", 18, 9813, 3, 3},
    {"Tainá Ribeiro", "taina_ribeiro", "CE", 17, 336, 2, 2},
    {"Otávio Moura", "otavio_moura", "DF", 17, 546, 2, 3},
    {"Vitória Farias", "vitoria_farias", "ES", 18, 6602, 2, 7},
    {"Henrique Souza", "henrique_souza", "GO", 16, 13595, 2, 2},
    {"Heloísa Carvalho", "heloisa_carvalho", "MA", 18, 54898, 2, 7},
    {"Miguel Cavalcanti", "miguel_cavalcanti", "MT", 18, 90762, 1, 2},
    {"Manuela Monteiro", "manuela_monteiro", "MS", 18, 272, 1, 2},
    {"Heitor Santos", "heitor_santos", "PA", 16, 1882, 1, 2},
    {"Nicole Almeida", "nicole_almeida", "PB", 19, 4821, 2, 5},
    {"Diego Rocha", "diego_rocha", "PR", 17, 18607, 2, 2},
    {"Raíssa Batista", "raissa_batista", "PI", 18, 55790, 3, 60},
    {"Murilo Moreira", "murilo_moreira", "RN", 15, 15648, 3, 2},
    {"Alícia Costa", "alicia_costa", "RS", 19, 346, 1, 2},
    {"Ícaro Gomes", "icaro_gomes", "RO", 17, 1047, 2, 60},
    {"Giovana Freitas", "giovana_freitas", "RR", 17, 3851, 1, 2},
    {"Kauã Pinheiro", "kaua_pinheiro", "SC", 19, 11559, 2, 5},
    {"Lorena Lima", "lorena_lima", "SE", 18, 30901, 2, 21},
    {"Wesley Araújo", "wesley_araujo", "TO", 17, 79558, 1, 12},
    {"Emanuelly Teixeira", "emanuelly_teixeira", "CE", 17, 67, 2, 3},
    {"Breno Cardoso", "breno_cardoso", "PR", 16, 1156, 2, 0},
    {"Helena Oliveira", "helena_oliveira", "RS", 17, 4254, 1, 12},
    {"Renan Nascimento", "renan_nascimento", "CE", 17, 10245, 2, 60},
    {"Ester Melo", "ester_melo", "PR", 17, 26901, 2, 2},
    {"Luiz Nogueira", "luiz_nogueira", "RS", 17, 14863, 2, 34},};

// The student hidden from rankings by their own switch.
constexpr int kSeedHiddenIndex = 9;
constexpr int kSeedBackfillDays = 56;
// A student whose XP allows it has day-by-day history for up to a year, so a profile's
// activity and records read like a real one's.
constexpr int kSeedHistoryDays = 364;
// The XP before the history lands as one credit on the day the account began, before the
// year a heat map shows, so that one big day does not dim the whole map.
constexpr int kSeedJoinedDaysAgo = 400;
constexpr char kSeedLeagueCode[] = "KELVRA26"; // written in docs/local_backend.md for testers
constexpr const char *kSeedAvatarStyles[] = {"lorelei", "tovik", "openPeeps"};
constexpr const char *kSeedBackgrounds[] = {"b6e3f4", "c0aede", "d1d4f9", "ffd5dc", "ffdfbf"};

QString seedStudentId(int index)
{
    return QStringLiteral("5eed1a9a-0000-4000-8000-%1").arg(index + 1, 12, 10, QLatin1Char('0'));
}

// splitmix64: the same draw on every platform and standard library.
quint64 seedMix(quint64 x)
{
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// The XP a student earns on a Brasília day, and the minute of the day it lands.
struct SeedDraw {
    qint64 xp = 0;
    int minute = 0;
};

SeedDraw seedDrawFor(int index, const QDate &day)
{
    const quint64 h = seedMix(quint64(index) * 1000003ULL + quint64(day.toJulianDay()));
    const SeedStudent &s = kSeedStudents[index];
    SeedDraw d;
    if (int(h % 10) >= 3 + 2 * s.activity) // active on 5, 7 or 9 days in 10
        return d;
    d.xp = 10 + qint64((h >> 8) % quint64(40 * s.activity));
    d.minute = 7 * 60 + int((h >> 24) % (15 * 60)); // between 07:00 and 22:00
    return d;
}

bool seedIsPersistent(Database &db)
{
    for (const Json &row : db.rows(QStringLiteral("PRAGMA database_list")))
        if (readString(row, "name") == QLatin1String("main"))
            return !readString(row, "file").isEmpty();
    return false;
}

void seedLeague(Database &db, const QString &id, const QString &name, const QString &code, const std::vector<int> &members,
                const QDateTime &since)
{
    db.exec(QStringLiteral("INSERT OR IGNORE INTO private_leagues(id, name, code, owner_id, max_members, created_at) "
                           "VALUES (?, ?, ?, ?, 30, ?)"),
            {id, name, code, seedStudentId(members.front()), timestampText(since)});
    for (size_t i = 0; i < members.size(); ++i)
        db.exec(QStringLiteral("INSERT OR IGNORE INTO private_league_members(league_id, user_id, role, joined_at) VALUES (?, ?, ?, ?)"),
                {id, seedStudentId(members[i]), i == 0 ? QStringLiteral("owner") : QStringLiteral("member"),
                 timestampText(since.addSecs(qint64(i) * 60))});
}

// How many days back a student's day-by-day XP starts, and what those days add up to:
// at least the board's backfill, further back (up to a year) while the drawn days stay
// within the student's XP on the first day, so the tiers stay where they were placed.
std::pair<int, qint64> seedHistoryOf(int index, const QDate &today)
{
    qint64 drawn = 0;
    for (QDate d = today.addDays(-kSeedBackfillDays + 1); d <= today; d = d.addDays(1))
        drawn += seedDrawFor(index, d).xp;
    int back = kSeedBackfillDays;
    const qint64 room = kSeedStudents[index].targetXp - 10;
    while (back < kSeedHistoryDays) {
        const qint64 next = seedDrawFor(index, today.addDays(-back)).xp;
        if (drawn + next > room)
            break;
        drawn += next;
        ++back;
    }
    return {back, drawn};
}

// The drawn days from..to of a student's history older than the board's backfill, in one
// statement (a year of them credited one by one would slow the first start of a data file
// by about half a second), and the profile's XP and level after them.
void seedOlderDays(Database &db, int index, const QString &uid, const QDate &from, const QDate &to)
{
    QStringList rows;
    SqlArgs args;
    qint64 sum = 0;
    for (QDate d = from; d <= to; d = d.addDays(1)) {
        const SeedDraw draw = seedDrawFor(index, d);
        if (draw.xp <= 0)
            continue;
        rows << QStringLiteral("(lower(hex(randomblob(16))), ?, ?, 'estudo', ?, ?)");
        const QDateTime at = QDateTime(d, QTime(3, 0), Qt::UTC).addSecs(qint64(draw.minute) * 60);
        args.insert(args.end(), {uid, draw.xp, timestampText(at), d.toString(Qt::ISODate)});
        sum += draw.xp;
    }
    if (rows.isEmpty())
        return;
    db.exec(QStringLiteral("INSERT INTO xp_ledger(id, user_id, amount, source, earned_at, day) VALUES ") + rows.join(QLatin1Char(',')),
            args);
    const qint64 total = db.scalar(QStringLiteral("SELECT xp FROM user_profiles WHERE user_id = ?"), {uid}).toLongLong() + sum;
    db.exec(QStringLiteral("UPDATE user_profiles SET xp = ?, level = ? WHERE user_id = ?"), {total, levelForXp(total), uid});
}

void seedStudents(Database &db, const QDateTime &now)
{
    const QDate today = brasiliaDate(now);
    const QDateTime since = QDateTime(today.addDays(-kSeedBackfillDays), QTime(3, 0), Qt::UTC);
    const int count = int(std::size(kSeedStudents));
    for (int i = 0; i < count; ++i) {
        const SeedStudent &s = kSeedStudents[i];
        const QString uid = seedStudentId(i);
        const auto [back, drawn] = seedHistoryOf(i, today);
        const QDateTime joined = QDateTime(today.addDays(-kSeedJoinedDaysAgo), QTime(3, 0), Qt::UTC);
        const Json avatar{{"style", kSeedAvatarStyles[i % 3]}, {"seed", s.username}, {"backgroundColor", kSeedBackgrounds[i % 5]},
                          {"radius", 50}};
        db.exec(QStringLiteral("INSERT OR IGNORE INTO user_profiles(user_id, name, username, avatar_config, state_code, birth_month, "
                               "birth_year, current_streak, longest_streak, onboarding_completed, show_in_rankings, created_at, "
                               "updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?)"),
                {uid, QString::fromUtf8(s.name), QString::fromLatin1(s.username), toJsonText(avatar), QString::fromLatin1(s.state),
                 s.age < 16 ? 12 : 1 + i % 12, today.year() - s.age - 1, s.streak, s.streak + i % 9, i == kSeedHiddenIndex ? 0 : 1,
                 timestampText(joined), timestampText(joined)});
        db.exec(QStringLiteral("INSERT OR IGNORE INTO user_streaks(user_id, current_streak, longest_streak, last_activity_date, "
                               "updated_at) VALUES (?, ?, ?, ?, ?)"),
                {uid, s.streak, s.streak + i % 9, today.toString(Qt::ISODate), timestampText(now)});
        // Minors are ranked only under a guardian who allows it (profile details too,
        // so the state still follows the age rule).
        if (s.age < 16)
            db.exec(QStringLiteral("INSERT OR IGNORE INTO guardian_links(user_id, guardian_name, controls, since, controls_updated_at) "
                                   "VALUES (?, 'Responsável', ?, ?, ?)"),
                    {uid, toJsonText(Json{{"rankings", true}, {"profile_details", true}, {"ai", true}, {"reminders", true}}),
                     timestampText(since), timestampText(since)});
        for (int k = 1; k <= 4; ++k) {
            const int other = (i + k * 7) % count;
            db.exec(QStringLiteral("INSERT OR IGNORE INTO user_follows(follower_id, following_id, created_at) VALUES (?, ?, ?)"),
                    {uid, seedStudentId(other), timestampText(since)});
        }
        // The XP of the days before the history, as one credit when the account began.
        creditXp(db, uid, std::max<qint64>(s.targetXp - drawn, 10), QStringLiteral("seed"), joined);
        // Then the days before the backfill; the top-up credits the backfill's days.
        seedOlderDays(db, i, uid, today.addDays(-back + 1), today.addDays(-kSeedBackfillDays));
        db.exec(QStringLiteral("INSERT OR IGNORE INTO league_seed_days(user_id, last_day) VALUES (?, ?)"),
                {uid, today.addDays(-kSeedBackfillDays).toString(Qt::ISODate)});
    }
    seedLeague(db, QStringLiteral("5eed1ea9-0000-4000-8000-000000000001"), QStringLiteral("Turma do ENEM 2027"),
               QString::fromLatin1(kSeedLeagueCode), {0, 1, 2, 4, 5, 6, 7, 10, 16, 22}, since);
    seedLeague(db, QStringLiteral("5eed1ea9-0000-4000-8000-000000000002"), QStringLiteral("Olímpicos de Exatas"),
               QStringLiteral("X7Q2M9PA"), {27, 28, 29, 31, 32, 40, 52}, since);
}

// Each student's drawn XP from the day after the last one credited up to today (today's
// only up to now), then the achievement checks of what they reached.
void topUpSeedXp(Database &db, const QDateTime &now, const ProcedureSpec *checks)
{
    const QDate today = brasiliaDate(now);
    const int count = int(std::size(kSeedStudents));
    for (int i = 0; i < count; ++i) {
        const QString uid = seedStudentId(i);
        const auto row = db.one(QStringLiteral("SELECT last_day FROM league_seed_days WHERE user_id = ?"), {uid});
        if (!row)
            continue;
        const QDate last = QDate::fromString(readString(*row, "last_day"), Qt::ISODate);
        for (QDate d = last.addDays(1); d.isValid() && d <= today; d = d.addDays(1)) {
            const SeedDraw draw = seedDrawFor(i, d);
            const QDateTime at = std::min(QDateTime(d, QTime(3, 0), Qt::UTC).addSecs(qint64(draw.minute) * 60), now);
            creditXp(db, uid, draw.xp, QStringLiteral("estudo"), at);
        }
        db.exec(QStringLiteral("UPDATE league_seed_days SET last_day = ? WHERE user_id = ?"), {today.toString(Qt::ISODate), uid});
        if (!checks)
            continue;
        Caller caller;
        caller.role = QStringLiteral("authenticated");
        caller.userId = uid;
        RpcCall call{checks->name,
                     Json{{"p_checks", Json::array({Json{{"trigger_type", "level_reached"}, {"value", 0}},
                                                    Json{{"trigger_type", "streak_days"}, {"value", 0}},
                                                    Json{{"trigger_type", "ranking_nacional_position"}, {"value", 0}},
                                                    Json{{"trigger_type", "ranking_estadual_position"}, {"value", 0}}})}},
                     caller, db, now, QUrl(), QString()};
        (void)checks->handler(call);
    }
}

void runLeagueSeed(Database &db, const QDateTime &now, const ApiCatalogue &catalogue)
{
    if (!db.one(QStringLiteral("SELECT 1 AS x FROM league_seed_days LIMIT 1")))
        seedStudents(db, now);
    topUpSeedXp(db, now, catalogue.procedure(QStringLiteral("trigger_achievement_checks")));
}

} // namespace

void registerLeagueSeed(ApiCatalogue &catalogue)
{
    TableSpec days;
    days.name = QStringLiteral("league_seed_days");
    days.columns = {col::text(QStringLiteral("user_id")).notNull(), col::text(QStringLiteral("last_day")).notNull()};
    days.primaryKey = {QStringLiteral("user_id")};
    days.policy = TablePolicy::closed();
    catalogue.addTable(days);
    // The step's version is the day number, so a start on a new day runs it again.
    const int dayNumber = int(QDate(2024, 1, 1).daysTo(brasiliaDate(Clock::now())));
    catalogue.addSeed({QStringLiteral("league_students"), std::max(1, dayNumber), [&catalogue](Database &db, const QDateTime &now) {
                           if (seedIsPersistent(db))
                               runLeagueSeed(db, now, catalogue);
                       }});
    catalogue.addTestControl(QStringLiteral("league_seed"), [&catalogue](Database &db, const Json &, const QDateTime &now) -> Json {
        runLeagueSeed(db, now, catalogue);
        return Json{{"students", db.scalar(QStringLiteral("SELECT count(*) FROM league_seed_days")).toLongLong()}};
    });
}

} // namespace kelvra::backend
