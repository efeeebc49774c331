#pragma once
// Shared by the avatar editor's tests: a student signed in on a local backend, the
// configuration their profile row holds, and configurations written with placeholders
// ("$uid" for the student's id, "?" as a seed for any fresh random seed).

#include "app/core/user/user_test_support.h"
#include "core/db/app_storage.h"
#include "platform/json/json.h"

#include <QRegularExpression>
#include <QTest>

namespace kelvra::test {

// The text with "$uid" replaced, parsed.
inline Json configText(const QString &text, const QString &uid)
{
    QString filled = text;
    filled.replace(QStringLiteral("$uid"), uid);
    return parseJson(filled).value_or(Json());
}

// actual matches expected when they print alike, a seed of "?" in expected standing for
// any twelve lower-case hex digits.
inline bool sameConfig(Json actual, const Json &expected)
{
    static const QRegularExpression randomSeed(QStringLiteral("^[0-9a-f]{12}$"));
    if (expected.is_object() && readString(expected, "seed") == QLatin1String("?") && actual.is_object()
        && randomSeed.match(readString(actual, "seed")).hasMatch())
        actual["seed"] = "?";
    return toJsonBytes(actual) == toJsonBytes(expected);
}

// The profile row's configuration, written past the student's own checks (a style the
// editor does not know, a missing seed).
inline bool storeRowConfig(UserWorld &world, const Json &config)
{
    return world.session().setProfileColumns(Json{{"avatar_config", config}});
}

// The configuration the settings store keeps for a user ({"c": …, "t": …}), null when none.
inline Json storedCopy(const QString &uid)
{
    const auto text = AppStorage::settings().getString(QStringLiteral("avatar_cfg_v2_") + uid);
    if (!text)
        return Json();
    return readObject(parseJson(*text).value_or(Json::object()), "c");
}

} // namespace kelvra::test
