#pragma once
// The bank's current display choices for the views: every setter changes memory and
// notifies first, then saves the whole value, so views change at once even when the save
// fails; an equal value does nothing. The palette follows the bank theme only.

#include "core/theme/app_theme.h"
#include "core/widgets/desktop_dialog_palette.h"
#include "core/services/questions/questions_display_settings.h"
#include "core/services/questions/questions_settings_service.h"

#include <QColor>
#include <QList>
#include <QObject>

namespace kelvra {

class QuestionsDisplayNotifier : public QObject {
    Q_OBJECT
public:
    explicit QuestionsDisplayNotifier(QuestionsSettingsService service = QuestionsSettingsService(),
                                      QObject *parent = nullptr);

    [[nodiscard]] const QuestionsDisplaySettings &settings() const { return m_settings; }

    void load();
    void setThemeMode(QuestionsThemeMode value);
    void setFontSize(QuestionsFontSize value);
    void setMobileViewMode(QuestionsViewMode value);
    void setDesktopSingleColumn(bool value);
    void setExamSingleColumn(bool value);
    void setDesktopFilterRailOpen(bool value);
    void setCardStyle(QuestionsCardStyle value);
    void toggleDesktopFilterRail();
    // Hiding the last shown tab shows both again.
    void setTabVisibility(bool showOlympiads, bool showEnem);

    [[nodiscard]] qreal scaledFont(qreal size) const;
    [[nodiscard]] bool isSimple() const { return m_settings.cardStyle == QuestionsCardStyle::simple; }

    [[nodiscard]] bool isDark() const { return m_settings.themeMode == QuestionsThemeMode::dark; }
    [[nodiscard]] QColor primaryAccent() const;
    [[nodiscard]] QColor accentWarm() const;
    [[nodiscard]] QColor scaffoldBackground() const;
    [[nodiscard]] QColor cardBackground() const;
    [[nodiscard]] QColor surfaceLight() const;
    [[nodiscard]] QColor surfaceMedium() const;
    [[nodiscard]] QColor borderSubtle() const;
    [[nodiscard]] QColor borderDefault() const;
    [[nodiscard]] QColor textPrimary() const;
    [[nodiscard]] QColor textSecondary() const;
    [[nodiscard]] QColor textTertiary() const;
    [[nodiscard]] QList<BoxShadow> cardShadow() const;
    [[nodiscard]] DesktopDialogPalette dialogPalette() const;

Q_SIGNALS:
    void changed();

private:
    void apply(const QuestionsDisplaySettings &next);
    [[nodiscard]] QColor pick(QRgb dark, QRgb light) const;

    QuestionsSettingsService m_service;
    QuestionsDisplaySettings m_settings;
};

} // namespace kelvra
