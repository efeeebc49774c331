#include "local_backend/rpc/minor_rules.h"

namespace kelvra::backend {

int ageOn(int birthMonth, int birthYear, const QDate &today)
{
    int age = today.year() - birthYear;
    const int lastDay = QDate(today.year(), birthMonth, 1).daysInMonth();
    if (today.month() < birthMonth || (today.month() == birthMonth && today.day() < lastDay))
        --age;
    return age;
}

QString ageBracketFor(const std::optional<qint64> &month, const std::optional<qint64> &year, const QDate &today)
{
    if (!month || !year || *month < 1 || *month > 12)
        return QStringLiteral("under_14");
    const int age = ageOn(int(*month), int(*year), today);
    if (age >= 18)
        return QStringLiteral("18_plus");
    if (age >= 16)
        return QStringLiteral("16_17");
    if (age >= 14)
        return QStringLiteral("14_15");
    return QStringLiteral("under_14");
}

int bracketRank(const QString &bracket)
{
    if (bracket == QLatin1String("14_15"))
        return 1;
    if (bracket == QLatin1String("16_17"))
        return 2;
    if (bracket == QLatin1String("18_plus"))
        return 3;
    return 0;
}

BirthDate birthDateOf(Database &db, const QString &uid)
{
    const auto row = db.one(QStringLiteral("SELECT birth_month, birth_year FROM user_profiles WHERE user_id = ?"), {uid});
    if (!row)
        return {};
    return {optInt(*row, "birth_month"), optInt(*row, "birth_year")};
}

QString bracketOf(Database &db, const QString &uid, const QDateTime &now)
{
    const BirthDate birth = birthDateOf(db, uid);
    return ageBracketFor(birth.month, birth.year, brasiliaDate(now));
}

bool hasGuardianLink(Database &db, const QString &uid)
{
    return db.one(QStringLiteral("SELECT 1 FROM guardian_links WHERE user_id = ?"), {uid}).has_value();
}

namespace {

// Whole years as ageOn counts them, for a profile row p; NULL without a birth date.
// Arguments: the year, the month, and 1 when today is not yet the month's last day.
constexpr char kPublicFaceAgeSql[] =
    "CASE WHEN p.birth_month BETWEEN 1 AND 12 AND p.birth_year IS NOT NULL THEN "
    "? - p.birth_year - (CASE WHEN p.birth_month > ? OR (p.birth_month = ? AND ? = 1) THEN 1 ELSE 0 END) END";

} // namespace

QString publicFacesCte(Database &db)
{
    const bool settings = db.tableExists(QStringLiteral("profile_settings"))
                          && db.columnsOf(QStringLiteral("profile_settings")).contains(QStringLiteral("show_state"));
    const QString ownState = settings ? QStringLiteral("coalesce((SELECT s.show_state FROM profile_settings s "
                                                       "WHERE s.user_id = p.user_id), 1) <> 0")
                                      : QStringLiteral("1");
    // An unlinked student under 16 (or of unknown age) carries the locked controls:
    // rankings and profile details off.
    return QStringLiteral(
               "faces AS (SELECT user_id, "
               "  (show_in_rankings <> 0 AND NOT refused) AS ranked, refused, "
               "  (coalesce(age, 0) >= 16) AS show_name, "
               "  (own_state AND coalesce(age, 0) >= 14 AND details) AS show_state FROM ("
               "  SELECT p.user_id, p.show_in_rankings, (%1) AS age, (%2) AS own_state, "
               "    CASE WHEN g.user_id IS NOT NULL THEN coalesce(CAST(json_extract(g.controls, '$.rankings') AS INTEGER), 0) = 0 "
               "         ELSE coalesce((%1), 0) < 16 END AS refused, "
               "    CASE WHEN g.user_id IS NOT NULL THEN coalesce(CAST(json_extract(g.controls, '$.profile_details') AS INTEGER), 0) <> 0 "
               "         ELSE coalesce((%1), 0) >= 16 END AS details "
               "  FROM user_profiles p LEFT JOIN guardian_links g ON g.user_id = p.user_id))")
        .arg(QString::fromLatin1(kPublicFaceAgeSql), ownState);
}

SqlArgs publicFacesArgs(const QDate &today)
{
    const int notLastDay = today.day() < today.daysInMonth() ? 1 : 0;
    SqlArgs one{today.year(), today.month(), today.month(), notLastDay};
    SqlArgs args;
    for (int i = 0; i < 3; ++i) // the age appears three times in the expression
        args.insert(args.end(), one.begin(), one.end());
    return args;
}

QString rankedFaceSql(const QDate &today)
{
    // kPublicFaceAgeSql with its four arguments written in: the year, the month twice, and
    // whether today is before the month's last day.
    const QString age = QStringLiteral("CASE WHEN p.birth_month BETWEEN 1 AND 12 AND p.birth_year IS NOT NULL THEN "
                                       "%1 - p.birth_year - (CASE WHEN p.birth_month > %2 OR (p.birth_month = %2 AND %3 = 1) "
                                       "THEN 1 ELSE 0 END) END")
                            .arg(today.year())
                            .arg(today.month())
                            .arg(today.day() < today.daysInMonth() ? 1 : 0);
    // "ranked" of publicFacesCte: the student's own switch, then the guardian's control, or
    // without a link the locked default of a minor under 16 (or of an unknown age).
    return QStringLiteral("(p.show_in_rankings <> 0 AND CASE WHEN g.user_id IS NOT NULL THEN "
                          "coalesce(CAST(json_extract(g.controls, '$.rankings') AS INTEGER), 0) <> 0 ELSE coalesce((%1), 0) >= 16 END)")
        .arg(age);
}

PublicFace publicFaceOf(Database &db, const QString &uid, const QDateTime &now)
{
    SqlArgs args = publicFacesArgs(brasiliaDate(now));
    args.push_back(uid);
    const auto row = db.one(QStringLiteral("WITH %1 SELECT ranked, refused, show_name, show_state FROM faces WHERE user_id = ?")
                                .arg(publicFacesCte(db)),
                            args);
    if (!row)
        return {};
    return {readInt(*row, "ranked") != 0, readInt(*row, "refused") != 0, readInt(*row, "show_name") != 0,
            readInt(*row, "show_state") != 0};
}

} // namespace kelvra::backend
