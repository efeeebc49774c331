#pragma once
// What the backend knows about a student's age and guardian: the bracket a birth month
// and year give on a Brasília date, and whether a guardian link is in force. Shared by
// the user core's procedures, the guardian procedures and the guardian link service.

#include "local_backend/rpc/daily_streak.h" // brasiliaDate
#include "local_backend/server/database.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace kelvra::backend {

// Whole years of age on today, counted from the last day of the birth month (the day is
// not known, so nobody is taken for older than they may be).
[[nodiscard]] int ageOn(int birthMonth, int birthYear, const QDate &today);

// "under_14", "14_15", "16_17" or "18_plus"; no birth date reads as "under_14".
[[nodiscard]] QString ageBracketFor(const std::optional<qint64> &month, const std::optional<qint64> &year,
                                    const QDate &today);
// 0 for "under_14" up to 3 for "18_plus".
[[nodiscard]] int bracketRank(const QString &bracket);

struct BirthDate {
    std::optional<qint64> month;
    std::optional<qint64> year;
    [[nodiscard]] bool known() const { return month && year; }
};
[[nodiscard]] BirthDate birthDateOf(Database &db, const QString &uid);
[[nodiscard]] QString bracketOf(Database &db, const QString &uid, const QDateTime &now);

[[nodiscard]] bool hasGuardianLink(Database &db, const QString &uid);

// What other students may see of a student on every public reply (boards, leagues):
// whether the student is ranked at all, whether a guardian (or the locked default of
// an unlinked minor under 16) refuses it, whether the name shows (from 16, else the
// username alone) and whether the state shows (not hidden by the student, 14 and over,
// and no guardian forbidding profile details).
//
// publicFacesCte() is a common table expression "faces(user_id, ranked, refused,
// show_name, show_state)" over every profile, for queries that rank thousands of rows;
// its arguments come from publicFacesArgs for the same day. publicFaceOf answers the
// same rules for one student.
struct PublicFace {
    bool ranked = false;
    bool refused = false; // by a guardian, or the locked default of an unlinked minor
    bool showName = false;
    bool showState = false;
};
[[nodiscard]] QString publicFacesCte(Database &db);
[[nodiscard]] SqlArgs publicFacesArgs(const QDate &today);
[[nodiscard]] PublicFace publicFaceOf(Database &db, const QString &uid, const QDateTime &now);

// The same rules as SQL conditions over one profile row `p` and its guardian link `g`
// (user_profiles p LEFT JOIN guardian_links g ON g.user_id = p.user_id), for queries that
// walk a board in order and rank only the rows they return. The day's numbers are written
// into the text (no arguments), so the text changes once a day.
[[nodiscard]] QString rankedFaceSql(const QDate &today);

} // namespace kelvra::backend
