#pragma once
// What the debug panel's tiles do, apart from drawing: each action reads the services
// afresh and answers the status text to show (none when the action shows nothing).
// The panel itself only lays out tiles and the status line.

#include "features/pages/debug/cycle_debug_profile.h"
#include "core/models/export_period.h"

#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

class QWidget;

namespace kelvra {

class DebugPanelController {
public:
    // The settings store as the panel names it.
    static QString storeName() { return QStringLiteral("Preferências"); }

    // Label → value rows of the info card, in order.
    [[nodiscard]] static QList<QPair<QString, QString>> infoRows();

    // Trimmed route, or the refusal; the caller clears the field only on success.
    struct RouteOutcome {
        QString status;
        bool navigated = false;
    };
    [[nodiscard]] static RouteOutcome navigateTo(const QString &text);

    [[nodiscard]] static QString resetTour();
    [[nodiscard]] static QCoro::Task<QString> clearAllCaches();
    [[nodiscard]] static QString clearSettings();
    // Every key of the settings store, sorted, with its value's full text.
    [[nodiscard]] static QList<QPair<QString, QString>> settingsEntries();
    // The value as the sheet shows it: at most 80 characters, then "...".
    [[nodiscard]] static QString shownValue(const QString &value);
    // "key = value" per entry, values in full, one per line.
    [[nodiscard]] static QString settingsCopyText(const QList<QPair<QString, QString>> &entries);
    [[nodiscard]] static QString copySettings();

    [[nodiscard]] static QCoro::Task<QString> seedCycleDashboard(CycleDebugProfile profile);
    [[nodiscard]] static QCoro::Task<QString> clearCycleCache();

    [[nodiscard]] static QCoro::Task<QString> refreshAuthGuard();
    [[nodiscard]] static QCoro::Task<QString> refreshProfile();
    [[nodiscard]] static QCoro::Task<QString> activateStreak();
    // Only in builds that ship developer tools; never logged or shown.
    [[nodiscard]] static bool offersTokenCopy();
    [[nodiscard]] static QString copyBearerToken();

    [[nodiscard]] static QCoro::Task<QString> fireStreakReminder();
    [[nodiscard]] static QCoro::Task<QString> fireStudyGoalReminder();
    [[nodiscard]] static QCoro::Task<QString> fireMotivationReminder();
    [[nodiscard]] static QCoro::Task<QString> fireWeeklyRecapReminder();
    [[nodiscard]] static QCoro::Task<QString> cancelSmartReminders();

    // Opens the focus image export of the period with sample data on top of context's
    // navigator, without waiting for it to close; nothing for the custom period.
    static void openExportMockPreview(QWidget *context, ExportPeriod period);
};

} // namespace kelvra
