/*
 * Judges a username by the format rule, then the reserved words, then a lookup in user_profiles;
 * the first check that fails gives the answer.
 */
#include "local_backend/rpc/username_check.h"

#include "platform/identity/username_rule.h"

#include <QStringList>

namespace kelvra::backend {

QString normalizedUsername(const QString &text)
{
    return text.trimmed().toLower();
}

UsernameJudgement judgeUsername(Database &db, const QString &username, const QString &userId)
{
    if (!identity::isValidUsername(username))
        return UsernameJudgement::invalid;
    static const QStringList reserved{QStringLiteral("admin"), QStringLiteral("kelvra"), QStringLiteral("suporte"),
                                      QStringLiteral("moderador")};
    if (reserved.contains(username))
        return UsernameJudgement::reserved;
    // Only the stored name is lowered here, so the argument must already be lowercase. The user_id
    // test leaves out the student's own row.
    if (db.one(QStringLiteral("SELECT 1 FROM user_profiles WHERE unicode_lower(username) = ? AND user_id <> ?"),
               {username, userId}))
        return UsernameJudgement::taken;
    return UsernameJudgement::free;
}

} // namespace kelvra::backend
