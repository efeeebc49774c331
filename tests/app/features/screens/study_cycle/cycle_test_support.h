/*
 * Turns fixture text into JSON, feeds it to a record type's fromJson and judges the result with
 * the type's own operator==. A data-driven test uses the macro at the end, which fetches the row's
 * columns and passes them to the parsing helper; that helper fills in a reason text, which the
 * macro prints when the check fails. The JSON diff is independent of this: it recurses through two
 * values and appends to the caller's list.
 */
#pragma once
// Helpers of the cycle record tests: JSON fixtures from text, a record's parse outcome
// compared whole (the write form printed on a mismatch), and a key-by-key diff of JSON.

#include "core/models/study_cycle_parse_error.h"
#include "platform/json/json.h"

#include <QByteArray>
#include <QStringList>
#include <QTest>
#include <QVariant>
#include <optional>

namespace kelvra::test {

inline Json cycleJson(const QByteArray &text)
{
    return Json::parse(text.toStdString());
}

template<typename T>
QString describeRecord(const T &record)
{
    // Chosen at compile time: for a type without toJson the first branch is not instantiated, so
    // read-only records still compile here.
    if constexpr (requires { record.toJson(); })
        return toJsonText(record.toJson());
    else
        return QStringLiteral("(a record without a write form)");
}

// Parses json as T; expected none means the parse must fail with StudyCycleParseError.
template<typename T>
bool parsesAs(const QByteArray &json, const std::optional<T> &expected, QString *why)
{
    std::optional<T> actual;
    try {
        // Only StudyCycleParseError counts as the expected failure; any other exception, such as
        // one for malformed fixture text, leaves this function.
        actual = T::fromJson(cycleJson(json));
    } catch (const StudyCycleParseError &e) {
        if (!expected)
            return true;
        *why = QStringLiteral("failed: ") + e.message();
        return false;
    }
    if (!expected) {
        *why = QStringLiteral("parsed although it should fail: ") + describeRecord(*actual);
        return false;
    }
    if (*actual == *expected)
        return true;
    *why = QStringLiteral("got ") + describeRecord(*actual) + QStringLiteral("\nwanted ") + describeRecord(*expected);
    return false;
}

// Every path where two JSON values differ: missing or extra keys, other lengths, other values.
inline void jsonDiff(const Json &actual, const Json &expected, const QString &path, QStringList &out)
{
    if (actual.is_object() && expected.is_object()) {
        for (const auto &[key, value] : expected.items()) {
            const QString at = path + QLatin1Char('/') + QString::fromStdString(key);
            if (!actual.contains(key))
                out << at + QStringLiteral(" missing");
            else
                jsonDiff(actual.at(key), value, at, out);
        }
        for (const auto &[key, value] : actual.items())
            if (!expected.contains(key))
                out << path + QLatin1Char('/') + QString::fromStdString(key) + QStringLiteral(" not expected");
        return;
    }
    // Arrays of different lengths skip this branch and are reported once, whole, at the array's
    // own path.
    if (actual.is_array() && expected.is_array() && actual.size() == expected.size()) {
        for (std::size_t i = 0; i < actual.size(); ++i)
            jsonDiff(actual.at(i), expected.at(i), path + QLatin1Char('/') + QString::number(i), out);
        return;
    }
    // Numbers equal in value but stored as different types, such as 1 and 1.0, enter by the type
    // test and are let off by the next one.
    if (actual != expected || actual.type() != expected.type())
        if (!(actual.is_number() && expected.is_number() && actual == expected))
            out << path + QStringLiteral(": ") + toJsonText(actual) + QStringLiteral(" instead of ") + toJsonText(expected);
}

} // namespace kelvra::test

// The expected column must hold exactly std::optional<Type>: for another type QVariant::value
// gives an empty optional, which parsesAs reads as "must fail". QVERIFY2 returns from the
// enclosing function, so use it directly in the test.
#define KELVRA_CHECK_PARSE(Type)                                                                  \
    do {                                                                                          \
        QFETCH(QByteArray, json);                                                                 \
        QFETCH(QVariant, expected);                                                               \
        QString why;                                                                              \
        QVERIFY2(::kelvra::test::parsesAs<Type>(json, expected.value<std::optional<Type>>(), &why), \
                 qPrintable(why));                                                                \
    } while (false)
