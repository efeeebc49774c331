#pragma once
// The single dark theme: palette, text styles, component settings and the colour
// lookups features share (room colours, ENEM areas, olympiad and user accents).

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

namespace kelvra {

struct AppPalette {
    static constexpr QRgb deepest = 0xFF121212;       // behind everything (colour-scheme background)
    static constexpr QRgb page = 0xFF1A1A1A;          // page background
    static constexpr QRgb surface = 0xFF242424;       // cards, app bar, dialogs
    static constexpr QRgb raised = 0xFF2E2E2E;        // raised fill and hairline border
    static constexpr QRgb outline = 0xFF3D3D3D;       // outlines of inputs and boxes
    static constexpr QRgb muted = 0xFF808080;         // muted text and icons
    static constexpr QRgb secondaryText = 0xFFB0B0B0; // secondary text
    static constexpr QRgb purple = 0xFF8B45A3;        // primary
    static constexpr QRgb lightPurple = 0xFFAB68C4;   // tertiary
    static constexpr QRgb darkPurple = 0xFF3D1E4D;    // text on gold
    static constexpr QRgb gold = 0xFFECC855;          // secondary
    static constexpr QRgb error = 0xFFEF5350;         // errors
    static constexpr QRgb white = 0xFFFFFFFF;
};

struct ColorScheme {
    QRgb primary, onPrimary, secondary, onSecondary, tertiary, error, onError, surface, onSurface,
        background, onBackground;
    bool dark;
};

enum class TextRole {
    displayLarge, displayMedium, displaySmall,
    headlineLarge, headlineMedium, headlineSmall,
    titleLarge, titleMedium, titleSmall,
    bodyLarge, bodyMedium, bodySmall,
    labelLarge, labelMedium, labelSmall,
};

struct TextStyle {
    int size = 14;              // logical pixels
    int weight = 400;           // CSS weight
    double letterSpacing = 0.0; // logical pixels
    QRgb color = AppPalette::white;

    [[nodiscard]] QFont font() const;
};

struct BoxShadow {
    QColor color;
    QPointF offset;
    double blur = 0;
    double spread = 0;
};

// Component settings, in logical pixels.
struct ComponentTheme {
    struct { QRgb background; int iconSize; TextStyle title; } appBar;
    struct { QRgb color; int elevation, margin, radius; QRgb border; } card;
    struct { QRgb background, foreground; int elevation, padH, padV, radius; TextStyle text; } raisedButton;
    struct { QRgb foreground; double outlineWidth; int padH, padV, radius; TextStyle text; } outlinedButton;
    struct { QRgb foreground; int padH, padV; TextStyle text; } textButton;
    struct { QRgb fill; int padding, radius, labelGap; QRgb label, hint, error, affix;
             QRgb borderDefault, borderEnabled, borderFocused, borderError;
             double widthDefault, widthEnabled, widthFocused, widthError, widthFocusedError; } input;
    struct { QRgb color; int space, thickness; } divider;
    struct { QRgb background, selected, unselected; int elevation; } bottomNav;
    struct { int padH, padV, radius, showDelayMs; QRgb box, border; TextStyle text; } tooltip;
    struct { QRgb background, border; int elevation, radius; } dialog;
    struct { QRgb background, border; int radius; } snackBar;
    struct { QRgb background, selected, border; int radius; } chip;
    struct { QRgb thumbOn, thumbOff, trackOn, trackOff; } switchStyle;
    struct { QRgb fill, check, border; int radius, borderWidth; } checkBox;
    struct { QRgb selected, unselected; } radio;
    struct { QRgb active, inactive, thumb, overlay; } slider;
    struct { QRgb color, track; } progress;
};

struct Theme {
    ColorScheme colorScheme;
    QRgb pageBackground;
    QString fontFamily;
    ComponentTheme components;
    [[nodiscard]] const TextStyle &text(TextRole role) const;
    TextStyle textStyles[15];
};

class AppTheme {
public:
    [[nodiscard]] static const ColorScheme &colorScheme();
    // A new theme object on every call; it is cheap and holds no state.
    [[nodiscard]] static Theme theme();

    [[nodiscard]] static QColor roomColor(const QString &key);
    // The keys roomColor knows, in the order the style pickers show them.
    [[nodiscard]] static QStringList roomColorKeys();
    [[nodiscard]] static QColor enemDisciplineColor(const QString &slug);
    [[nodiscard]] static QColor olympiadAccent(const QString &nameOrAcronym);
    [[nodiscard]] static QColor resolveAccent(const QString &hex);
    [[nodiscard]] static QColor readableOnDark(const QColor &color);
    [[nodiscard]] static QColor toolEdge(const QColor &color);
    [[nodiscard]] static QColor toolWash(const QColor &color);
    [[nodiscard]] static QList<BoxShadow> shadowMedium();
    [[nodiscard]] static QList<BoxShadow> glowPurple();

    // Upper-cased, keeping only A–Z and 0–9: "o.b.m.e.p" → "OBMEP".
    [[nodiscard]] static QString olympiadKey(const QString &name);
};

class AppThemeWhite {
public:
    [[nodiscard]] static QList<BoxShadow> shadowCard();
};

// The colours of the system bars and of the application palette; applied once at start.
class SystemUI {
public:
    struct Bars {
        QRgb navigationBar, navigationDivider, statusBar;
        bool lightIcons, darkStatusBrightness;
    };
    static void applyDark();
    [[nodiscard]] static Bars bars();
};

} // namespace kelvra
