/*
 * Converts display choices to and from names, merges partial changes and normalises tab
 * visibility. One table per enum serves both directions: memberName indexes it by the enumerator's
 * value, and the lookups by name search it through named. The order of each table therefore has to
 * match the values of its enum.
 */
#include "core/services/questions/questions_display_settings.h"

#include <array>

namespace kelvra {

namespace {

// Searches in order and matches case exactly: "light" is found at index 1 of the theme names and
// gives Enum(1), while "Light" or an unknown name gives nullopt and leaves the fallback to the
// caller.
template <class Enum, size_t N>
std::optional<Enum> named(const std::array<const char *, N> &names, const QString &name)
{
    for (size_t i = 0; i < N; ++i) {
        if (name == QLatin1String(names[i]))
            return Enum(i);
    }
    return std::nullopt;
}

constexpr std::array<const char *, 2> kThemeNames{"dark", "light"};
constexpr std::array<const char *, 3> kFontNames{"small", "medium", "large"};
constexpr std::array<const char *, 2> kViewNames{"list", "page"};
constexpr std::array<const char *, 2> kCardNames{"kelvra", "simple"};

} // namespace

// The index is not range-checked, so a new enumerator needs its table entry at the same position,
// or this reads past the end.
QString memberName(QuestionsThemeMode value) { return QLatin1String(kThemeNames[size_t(value)]); }
QString memberName(QuestionsFontSize value) { return QLatin1String(kFontNames[size_t(value)]); }
QString memberName(QuestionsViewMode value) { return QLatin1String(kViewNames[size_t(value)]); }
QString memberName(QuestionsCardStyle value) { return QLatin1String(kCardNames[size_t(value)]); }

std::optional<QuestionsThemeMode> themeModeNamed(const QString &name) { return named<QuestionsThemeMode>(kThemeNames, name); }
std::optional<QuestionsFontSize> fontSizeNamed(const QString &name) { return named<QuestionsFontSize>(kFontNames, name); }
std::optional<QuestionsViewMode> viewModeNamed(const QString &name) { return named<QuestionsViewMode>(kViewNames, name); }
std::optional<QuestionsCardStyle> cardStyleNamed(const QString &name) { return named<QuestionsCardStyle>(kCardNames, name); }

QuestionsDisplaySettings QuestionsDisplaySettings::copyWith(const Changes &c) const
{
    QuestionsDisplaySettings out = *this;
    // A set field wins even when it holds false; only an unset one keeps the current value.
    out.themeMode = c.themeMode.value_or(themeMode);
    out.fontSize = c.fontSize.value_or(fontSize);
    out.mobileViewMode = c.mobileViewMode.value_or(mobileViewMode);
    out.desktopSingleColumn = c.desktopSingleColumn.value_or(desktopSingleColumn);
    out.examSingleColumn = c.examSingleColumn.value_or(examSingleColumn);
    out.desktopFilterRailOpen = c.desktopFilterRailOpen.value_or(desktopFilterRailOpen);
    out.showOlympiads = c.showOlympiads.value_or(showOlympiads);
    out.showEnem = c.showEnem.value_or(showEnem);
    out.cardStyle = c.cardStyle.value_or(cardStyle);
    return out;
}

const QuestionsDisplaySettings &QuestionsDisplaySettings::defaults()
{
    static const QuestionsDisplaySettings value;
    return value;
}

QuestionsTabVisibility normalizedTabs(bool showOlympiads, bool showEnem)
{
    // Only false and false is altered, to true and true. For true and false, the first is true and
    // the second is false || !true, which stays false.
    return {showOlympiads || !showEnem, showEnem || !showOlympiads};
}

} // namespace kelvra
