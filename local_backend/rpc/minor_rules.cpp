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

} // namespace kelvra::backend
