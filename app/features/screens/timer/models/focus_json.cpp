/*
 * Reads loosely typed JSON by testing a value's type before converting it, because the library's
 * typed getters throw on a mismatch. focusAt and focusMap make lookups work on any value, and the
 * scalar readers turn what they find into a default or none. A block reader can therefore chain
 * them without checks of its own.
 */
#include "features/screens/timer/models/focus_json.h"

#include "core/utils/iso_date_time.h"
#include "core/utils/study_day.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace kelvra {

namespace {
// focusAt hands out references to this value, so it has to outlive every call.
const Json kFocusNull = Json();

// Converting a double outside int's range is undefined in C++, so the limits are tested before the
// cast; NaN comes first because it fails every comparison.
int focusClampToInt(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(std::trunc(v));
}

QString focusValueText(const Json &value)
{
    if (value.is_string())
        return value.get<QString>();
    return QString::fromStdString(value.dump());
}
} // namespace

int focusInt(const Json &value)
{
    if (value.is_number_integer()) {
        // Unsigned values are compared as unsigned, since the largest would turn negative as
        // qint64. 5,000,000,000 becomes 2,147,483,647.
        if (value.is_number_unsigned())
            return value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                                                 : int(value.get<std::uint64_t>());
        const qint64 v = value.get<qint64>();
        return int(std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    if (value.is_number_float())
        return focusClampToInt(value.get<double>());
    if (value.is_null())
        return 0;
    bool ok = false;
    // A text beyond int's range fails to parse and gives 0, whereas a number that large is held at
    // the limit.
    const int parsed = focusValueText(value).toInt(&ok);
    return ok ? parsed : 0;
}

std::optional<QDate> focusDate(const Json &value)
{
    if (!value.is_string())
        return std::nullopt;
    const QString text = value.get<QString>().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // Ten characters are taken as a plain date and not shifted by any zone; an impossible day
    // gives none without trying the date-time parser.
    if (text.size() == 10) {
        const QDate day = QDate::fromString(text, Qt::ISODate);
        return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
    }
    const QDateTime time = parseIsoText(text);
    if (!time.isValid())
        return std::nullopt;
    // A zoned instant names its study day; a text without a zone, the date it reads.
    return StudyDay::dayOf(time);
}

std::optional<QDateTime> focusInstant(const Json &value)
{
    if (!value.is_string())
        return std::nullopt;
    const QString text = value.get<QString>().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const QDateTime time = parseIsoLocal(text);
    return time.isValid() ? std::optional<QDateTime>(time) : std::nullopt;
}

Json focusMap(const Json &value)
{
    return value.is_object() ? value : Json::object();
}

std::vector<Json> focusList(const Json &value)
{
    // Holds copies, so the list stays valid after its source is gone.
    std::vector<Json> maps;
    if (!value.is_array())
        return maps;
    for (const Json &element : value)
        if (element.is_object())
            maps.push_back(element);
    return maps;
}

// The reference points into object or to the shared null, so a kept result needs object to stay
// alive and unchanged.
const Json &focusAt(const Json &object, std::string_view key)
{
    if (!object.is_object())
        return kFocusNull;
    const auto it = object.find(key);
    return it == object.end() ? kFocusNull : *it;
}

bool focusTrue(const Json &value)
{
    return value.is_boolean() && value.get<bool>();
}

std::optional<int> focusOptInt(const Json &object, std::string_view key)
{
    const Json &value = focusAt(object, key);
    if (value.is_null())
        return std::nullopt;
    // A present value of the wrong type gives 0, not none.
    return focusInt(value);
}

int focusMilestoneReached(qint64 seconds)
{
    static constexpr std::array<int, 6> kMilestones{2000, 1000, 500, 250, 100, 50};
    const double hours = double(seconds) / 3600.0;
    // Runs from the largest down, so the first match is the answer: 360,000 seconds give 100, one
    // second less gives 50.
    for (int m : kMilestones)
        if (hours >= m)
            return m;
    return 0;
}

} // namespace kelvra
