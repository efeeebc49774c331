/*
 * Keeps the bank's display settings in memory and derives font sizes, colours, shadows and a
 * dialog palette from them. A setter copies the current settings, changes its part and hands the
 * copy to apply, which compares, stores, signals and saves. load takes the value from the service
 * and signals without saving. The derived values are computed from m_settings on each call, so a
 * view has to read them again after changed().
 */
#include "core/services/questions/questions_display_notifier.h"

namespace kelvra {

namespace {
constexpr qreal kSmallScale = 0.88;
constexpr qreal kLargeScale = 1.15;
} // namespace

QuestionsDisplayNotifier::QuestionsDisplayNotifier(QuestionsSettingsService service, QObject *parent)
    : QObject(parent), m_service(service)
{
}

// Signals without comparing, so listeners refresh even if the loaded settings equal the current
// ones.
void QuestionsDisplayNotifier::load()
{
    m_settings = m_service.load();
    Q_EMIT changed();
}

void QuestionsDisplayNotifier::apply(const QuestionsDisplaySettings &next)
{
    // Besides sparing a save, this ends the loop that would arise if a view answered changed() by
    // setting the same value again.
    if (next == m_settings)
        return;
    // Stored before the signal because directly connected slots read settings() at once. If such a
    // slot calls another setter, the inner apply finishes first and the save below then writes the
    // newest m_settings, not this call's older value.
    m_settings = next;
    Q_EMIT changed();
    // A failed save keeps the choice in memory; the store retries on its next save.
    (void)m_service.save(m_settings);
}

void QuestionsDisplayNotifier::setThemeMode(QuestionsThemeMode value)
{
    // The edit is made on a copy because apply needs the old value still in m_settings to see
    // whether anything changed.
    QuestionsDisplaySettings next = m_settings;
    next.themeMode = value;
    apply(next);
}

void QuestionsDisplayNotifier::setFontSize(QuestionsFontSize value)
{
    QuestionsDisplaySettings next = m_settings;
    next.fontSize = value;
    apply(next);
}

void QuestionsDisplayNotifier::setMobileViewMode(QuestionsViewMode value)
{
    QuestionsDisplaySettings next = m_settings;
    next.mobileViewMode = value;
    apply(next);
}

void QuestionsDisplayNotifier::setDesktopSingleColumn(bool value)
{
    QuestionsDisplaySettings next = m_settings;
    next.desktopSingleColumn = value;
    apply(next);
}

void QuestionsDisplayNotifier::setExamSingleColumn(bool value)
{
    QuestionsDisplaySettings next = m_settings;
    next.examSingleColumn = value;
    apply(next);
}

void QuestionsDisplayNotifier::setDesktopFilterRailOpen(bool value)
{
    QuestionsDisplaySettings next = m_settings;
    next.desktopFilterRailOpen = value;
    apply(next);
}

void QuestionsDisplayNotifier::setCardStyle(QuestionsCardStyle value)
{
    QuestionsDisplaySettings next = m_settings;
    next.cardStyle = value;
    apply(next);
}


void QuestionsDisplayNotifier::toggleDesktopFilterRail()
{
    setDesktopFilterRailOpen(!m_settings.desktopFilterRailOpen);
}

void QuestionsDisplayNotifier::setTabVisibility(bool showOlympiads, bool showEnem)
{
    // Both flags go through one apply, giving one signal and one save. A request for false and
    // false arrives as true and true, so when both tabs are already shown nothing changes.
    const QuestionsTabVisibility tabs = normalizedTabs(showOlympiads, showEnem);
    QuestionsDisplaySettings next = m_settings;
    next.showOlympiads = tabs.showOlympiads;
    next.showEnem = tabs.showEnem;
    apply(next);
}

qreal QuestionsDisplayNotifier::scaledFont(qreal size) const
{
    // A size of 20 becomes 17.6, 20 or 23. With no default label, compilers can warn about a new
    // enumerator left out here; the return after the switch covers values outside the enumerators.
    switch (m_settings.fontSize) {
    case QuestionsFontSize::small: return size * kSmallScale;
    case QuestionsFontSize::medium: return size;
    case QuestionsFontSize::large: return size * kLargeScale;
    }
    return size;
}

// The colours are written as 0xAARRGGBB, and fromRgba keeps the alpha byte, which the QColor
// constructor taking a QRgb ignores.
QColor QuestionsDisplayNotifier::pick(QRgb dark, QRgb light) const
{
    return QColor::fromRgba(isDark() ? dark : light);
}

QColor QuestionsDisplayNotifier::primaryAccent() const { return pick(0xFFECC855, 0xFF8B45A3); }
QColor QuestionsDisplayNotifier::accentWarm() const { return pick(0xFFECC855, 0xFF8A6200); }
QColor QuestionsDisplayNotifier::scaffoldBackground() const { return pick(0xFF1A1A1A, 0xFFF2F2ED); }
QColor QuestionsDisplayNotifier::cardBackground() const { return pick(0xFF242424, 0xFFFFFFFF); }
QColor QuestionsDisplayNotifier::surfaceLight() const { return pick(0xFF2E2E2E, 0xFFEFEFEA); }
// In the dark theme surfaceLight, surfaceMedium and borderSubtle share one colour, so they can be
// told apart only in the light theme.
QColor QuestionsDisplayNotifier::surfaceMedium() const { return pick(0xFF2E2E2E, 0xFFE5E5E0); }
QColor QuestionsDisplayNotifier::borderSubtle() const { return pick(0xFF2E2E2E, 0xFFEAEAEE); }
QColor QuestionsDisplayNotifier::borderDefault() const { return pick(0xFF3D3D3D, 0xFFD8D8DC); }
QColor QuestionsDisplayNotifier::textPrimary() const { return pick(0xFFFFFFFF, 0xFF1C1C2E); }
QColor QuestionsDisplayNotifier::textSecondary() const { return pick(0xFFB0B0B0, 0xFF52526A); }
QColor QuestionsDisplayNotifier::textTertiary() const { return pick(0xFF808080, 0xFF9898A8); }

QList<BoxShadow> QuestionsDisplayNotifier::cardShadow() const
{
    return isDark() ? AppTheme::shadowMedium() : AppThemeWhite::shadowCard();
}

DesktopDialogPalette QuestionsDisplayNotifier::dialogPalette() const
{
    if (isDark())
        return DesktopDialogPalette{};
    // The light colours are passed by position, so their order must match the palette type; the
    // dark theme uses that type's own defaults.
    return DesktopDialogPalette{cardBackground(), borderDefault(), borderSubtle(),  textPrimary(),
                                textSecondary(),  textTertiary(),  scaffoldBackground(), surfaceMedium()};
}

} // namespace kelvra

#include "moc_questions_display_notifier.cpp"
