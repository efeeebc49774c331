#pragma once
// The question bank's own display choices, apart from the application theme: bank theme,
// font size, list or page view, column layouts, the filter rail, which tabs show, and the
// card style. An immutable value; the stored form is each enumeration's member name.

#include <QString>
#include <optional>

namespace kelvra {

enum class QuestionsThemeMode { dark, light };
enum class QuestionsFontSize { small, medium, large };
enum class QuestionsViewMode { list, page };
enum class QuestionsCardStyle { kelvra, simple };

// Member names as stored; a name that is no member reads as absent.
[[nodiscard]] QString memberName(QuestionsThemeMode value);
[[nodiscard]] QString memberName(QuestionsFontSize value);
[[nodiscard]] QString memberName(QuestionsViewMode value);
[[nodiscard]] QString memberName(QuestionsCardStyle value);
[[nodiscard]] std::optional<QuestionsThemeMode> themeModeNamed(const QString &name);
[[nodiscard]] std::optional<QuestionsFontSize> fontSizeNamed(const QString &name);
[[nodiscard]] std::optional<QuestionsViewMode> viewModeNamed(const QString &name);
[[nodiscard]] std::optional<QuestionsCardStyle> cardStyleNamed(const QString &name);

struct QuestionsDisplaySettings {
    QuestionsThemeMode themeMode = QuestionsThemeMode::dark;
    QuestionsFontSize fontSize = QuestionsFontSize::medium;
    QuestionsViewMode mobileViewMode = QuestionsViewMode::page;
    bool desktopSingleColumn = false;
    bool examSingleColumn = true;
    bool desktopFilterRailOpen = true;
    bool showOlympiads = true;
    bool showEnem = true;
    QuestionsCardStyle cardStyle = QuestionsCardStyle::kelvra;

    // The fields a copy changes; the others are carried over.
    struct Changes {
        std::optional<QuestionsThemeMode> themeMode;
        std::optional<QuestionsFontSize> fontSize;
        std::optional<QuestionsViewMode> mobileViewMode;
        std::optional<bool> desktopSingleColumn;
        std::optional<bool> examSingleColumn;
        std::optional<bool> desktopFilterRailOpen;
        std::optional<bool> showOlympiads;
        std::optional<bool> showEnem;
        std::optional<QuestionsCardStyle> cardStyle;
    };
    [[nodiscard]] QuestionsDisplaySettings copyWith(const Changes &changes) const;

    [[nodiscard]] static const QuestionsDisplaySettings &defaults();

    friend bool operator==(const QuestionsDisplaySettings &, const QuestionsDisplaySettings &) = default;
};

// The two tab flags as the bank may show them: hiding both shows both.
struct QuestionsTabVisibility {
    bool showOlympiads = true;
    bool showEnem = true;
};
[[nodiscard]] QuestionsTabVisibility normalizedTabs(bool showOlympiads, bool showEnem);

} // namespace kelvra
