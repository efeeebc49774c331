#pragma once
// Keeps the bank's display choices in the settings store under nine device-wide keys.
// Texts that name no member and values of another kind read as absent (the default).

#include "core/services/questions/questions_display_settings.h"

namespace kelvra {

class SettingsStore;

class QuestionsSettingsService {
public:
    static constexpr char kThemeMode[] = "questions_theme_mode";
    static constexpr char kFontSize[] = "questions_font_size";
    static constexpr char kViewMode[] = "questions_view_mode";
    static constexpr char kDesktopSingleColumn[] = "questions_desktop_single_col";
    static constexpr char kExamSingleColumn[] = "questions_exam_single_col";
    static constexpr char kDesktopFilterRail[] = "questions_desktop_filter_rail";
    static constexpr char kShowOlympiads[] = "questions_show_olympiads";
    static constexpr char kShowEnem[] = "questions_show_enem";
    static constexpr char kCardStyle[] = "questions_card_style";

    // Without a store, the application's settings store.
    explicit QuestionsSettingsService(SettingsStore *store = nullptr) : m_store(store) {}

    [[nodiscard]] QuestionsDisplaySettings load() const;
    // Writes all nine keys; false when the store could not save them.
    bool save(const QuestionsDisplaySettings &settings) const;

private:
    [[nodiscard]] SettingsStore &store() const;
    SettingsStore *m_store;
};

} // namespace kelvra
