/*
 * Loads and saves the question bank's display choices, one store key per field. Both directions go
 * through store(), which picks the injected store or the application's one, and both use the same
 * key constants, so a new field needs a line in load and in save. Enumerations travel as member
 * names and the rest as booleans.
 */
#include "core/services/questions/questions_settings_service.h"

#include "core/db/app_storage.h"

namespace kelvra {

// Resolved on every call, so the application's settings are first asked for when load or save
// runs, not at construction. An injected store is held by plain pointer and must outlive this
// service.
SettingsStore &QuestionsSettingsService::store() const
{
    return m_store ? *m_store : AppStorage::settings();
}

QuestionsDisplaySettings QuestionsSettingsService::load() const
{
    const SettingsStore &s = store();
    const QuestionsDisplaySettings &d = QuestionsDisplaySettings::defaults();
    auto text = [&s](const char *key) { return s.getString(QLatin1String(key)).value_or(QString()); };
    auto flag = [&s](const char *key, bool fallback) { return s.getBool(QLatin1String(key)).value_or(fallback); };

    // Each field falls back on its own, so one unreadable value does not reset the others.
    QuestionsDisplaySettings out;
    out.themeMode = themeModeNamed(text(kThemeMode)).value_or(d.themeMode);
    out.fontSize = fontSizeNamed(text(kFontSize)).value_or(d.fontSize);
    out.mobileViewMode = viewModeNamed(text(kViewMode)).value_or(d.mobileViewMode);
    out.desktopSingleColumn = flag(kDesktopSingleColumn, d.desktopSingleColumn);
    out.examSingleColumn = flag(kExamSingleColumn, d.examSingleColumn);
    out.desktopFilterRailOpen = flag(kDesktopFilterRail, d.desktopFilterRailOpen);
    // The two tab flags are settled as a pair, after their own defaults are applied: a stored
    // false and false comes out as both shown.
    const QuestionsTabVisibility tabs = normalizedTabs(flag(kShowOlympiads, d.showOlympiads), flag(kShowEnem, d.showEnem));
    out.showOlympiads = tabs.showOlympiads;
    out.showEnem = tabs.showEnem;
    out.cardStyle = cardStyleNamed(text(kCardStyle)).value_or(d.cardStyle);
    return out;
}

bool QuestionsSettingsService::save(const QuestionsDisplaySettings &v) const
{
    // The values are written as given, without normalizedTabs; load applies that rule when it
    // reads them back.
    SettingsStore &s = store();
    s.setString(QLatin1String(kThemeMode), memberName(v.themeMode));
    s.setString(QLatin1String(kFontSize), memberName(v.fontSize));
    s.setString(QLatin1String(kViewMode), memberName(v.mobileViewMode));
    s.setBool(QLatin1String(kDesktopSingleColumn), v.desktopSingleColumn);
    s.setBool(QLatin1String(kExamSingleColumn), v.examSingleColumn);
    s.setBool(QLatin1String(kDesktopFilterRail), v.desktopFilterRailOpen);
    s.setBool(QLatin1String(kShowOlympiads), v.showOlympiads);
    s.setBool(QLatin1String(kShowEnem), v.showEnem);
    s.setString(QLatin1String(kCardStyle), memberName(v.cardStyle));
    return s.flush();
}

} // namespace kelvra
