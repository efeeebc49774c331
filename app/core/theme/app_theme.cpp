/*
 * Holds the dark theme's values and answers the app's colour lookups. theme() assembles a new
 * Theme from the AppPalette constants, and Theme::text() then picks a style from it by TextRole.
 * The lookups turn a key, slug, olympiad name or hex string into a colour, with the primary purple
 * as the fallback. SystemUI keeps the bar colours in one file-level variable that applyDark()
 * writes and bars() reads; applyDark() also hands Qt a matching palette, which needs the
 * QApplication to exist first.
 */
#include "core/theme/app_theme.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QHash>
#include <QPalette>

namespace kelvra {

namespace {
using P = AppPalette;

// Colour comes before spacing here, the reverse of TextStyle's field order, so a call can name a
// colour and leave the spacing at 0.
constexpr TextStyle style(int size, int weight, QRgb color = P::white, double spacing = 0.0)
{
    return TextStyle{size, weight, spacing, color};
}

// Starts with the same values applyDark() writes, so bars() already gives the dark colours before
// it has run.
SystemUI::Bars g_bars{P::page, P::raised, P::surface, true, true};
} // namespace

// The size is set in pixels, not points, to match TextStyle::size. The cast works because
// QFont::Weight uses the CSS scale, where 400 is normal and 700 bold.
QFont TextStyle::font() const
{
    QFont f(QStringLiteral("Poppins"));
    f.setPixelSize(size);
    f.setWeight(QFont::Weight(weight));
    if (letterSpacing != 0.0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return f;
}

// The role's position in TextRole is the array index, so the enum and the list in theme() must
// keep the same order: bodySmall is 11 and gets the 12 pixel secondary-text style. The reference
// points into this Theme and must not outlive it.
const TextStyle &Theme::text(TextRole role) const
{
    return textStyles[static_cast<int>(role)];
}

// Built on the first call and shared afterwards. The values are matched to ColorScheme's fields by
// position, so a field added in the middle shifts those after it.
const ColorScheme &AppTheme::colorScheme()
{
    static const ColorScheme scheme{P::purple, P::white, P::gold, P::darkPurple, P::lightPurple,
                                    P::error, P::white, P::surface, P::white, P::deepest, P::white,
                                    true};
    return scheme;
}

Theme AppTheme::theme()
{
    const TextStyle label14 = style(14, 500, P::white, 0.5);
    // Filled by position: the empty braces are the components, set one by one below, and the
    // fifteen styles follow in TextRole order.
    Theme t{colorScheme(), P::page, QStringLiteral("Poppins"), {},
            {style(40, 700, P::white, -0.5), style(32, 700), style(28, 700),
             style(24, 600), style(20, 600), style(18, 600),
             style(18, 500), style(16, 500), style(14, 500),
             style(16, 400), style(14, 400), style(12, 400, P::secondaryText),
             label14, style(12, 500, P::white, 0.5), style(10, 500, P::secondaryText, 0.5)}};
    auto &c = t.components;
    c.appBar = {P::surface, 24, style(20, 600)};
    c.card = {P::surface, 2, 8, 12, P::raised};
    c.raisedButton = {P::purple, P::white, 4, 24, 16, 12, label14};
    c.outlinedButton = {P::gold, 1.5, 24, 16, 12, style(14, 500, P::gold, 0.5)};
    c.textButton = {P::gold, 16, 12, style(14, 500, P::gold)};
    // The five closing numbers are the border widths: default 1, enabled 1, focused 2, error 1.5,
    // focused with an error 2.
    c.input = {P::raised, 16, 12, 4, P::secondaryText, P::muted, P::error, P::muted,
               P::outline, P::raised, P::purple, P::error, 1, 1, 2, 1.5, 2};
    c.divider = {P::raised, 16, 1};
    c.bottomNav = {P::surface, P::gold, P::muted, 8};
    c.tooltip = {10, 6, 8, 400, P::raised, P::raised, style(12, 400)};
    c.dialog = {P::surface, P::raised, 16, 16};
    c.snackBar = {P::raised, P::raised, 8};
    c.chip = {P::raised, P::purple, P::raised, 999};
    c.switchStyle = {P::gold, P::muted, P::purple, P::raised};
    c.checkBox = {P::purple, P::gold, P::outline, 4, 2};
    c.radio = {P::purple, P::secondaryText};
    // The overlay is written with its alpha first: 0x29 is 41 of 255, about 16 % opaque.
    c.slider = {P::purple, P::raised, P::gold, 0x29E9C46A};
    c.progress = {P::purple, P::raised};
    return t;
}

namespace {
// The room colours in the order the style pickers show them.
const QList<QPair<QString, QRgb>> &roomColorTable()
{
    static const QList<QPair<QString, QRgb>> table{
        {QStringLiteral("violet"), 0xFF8B45A3}, {QStringLiteral("gold"), 0xFFECC855},
        {QStringLiteral("cyan"), 0xFF4FC3E0},   {QStringLiteral("blue"), 0xFF29B6F6},
        {QStringLiteral("green"), 0xFF4CAF50},  {QStringLiteral("orange"), 0xFFFF6B35},
        {QStringLiteral("red"), 0xFFEF5350},    {QStringLiteral("pink"), 0xFFE0708F}};
    return table;
}
} // namespace

// The match is exact and case-sensitive, so "Gold" is unknown. An unknown key gets the primary
// purple, which is the same colour as "violet".
QColor AppTheme::roomColor(const QString &key)
{
    for (const auto &[k, rgb] : roomColorTable()) {
        if (k == key)
            return QColor::fromRgba(rgb);
    }
    return QColor::fromRgba(P::purple);
}

QStringList AppTheme::roomColorKeys()
{
    QStringList keys;
    for (const auto &entry : roomColorTable())
        keys << entry.first;
    return keys;
}

// Slugs must match exactly, in lower case with the hyphen; others get the primary purple.
QColor AppTheme::enemDisciplineColor(const QString &slug)
{
    static const QHash<QString, QRgb> colors{
        {QStringLiteral("ciencias-humanas"), 0xFFE9A14C},
        {QStringLiteral("ciencias-natureza"), 0xFF4CAF50},
        {QStringLiteral("linguagens"), 0xFF29B6F6},
        {QStringLiteral("matematica"), 0xFFAB68C4}};
    return QColor::fromRgba(colors.value(slug, P::purple));
}

// Upper-casing comes first, since the filter keeps capitals only. Accented letters are dropped,
// not replaced by their plain form: "Olimpíada" becomes "OLIMPADA".
QString AppTheme::olympiadKey(const QString &name)
{
    QString key;
    for (const QChar ch : name.toUpper()) {
        if ((ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9'))
            key.append(ch);
    }
    return key;
}

// Looks for the normalised name among the fixed colours first, so "Santos Dumont" finds
// SANTOSDUMONT. Other names get a palette colour computed from their key, so spellings that
// normalise alike share a colour.
QColor AppTheme::olympiadAccent(const QString &nameOrAcronym)
{
    if (nameOrAcronym.isEmpty())
        return QColor::fromRgba(P::purple);
    // The two person-named olympiads of the catalogue, keyed by their normalised names.
    static const QHash<QString, QRgb> fixed{
        {QStringLiteral("OBMEP"), 0xFFB57BD6}, {QStringLiteral("OBI"), 0xFF4FC3E0},
        {QStringLiteral("OBA"), 0xFF7FA8F5},   {QStringLiteral("MANDACARU"), 0xFFF49A6A},
        {QStringLiteral("SANTOSDUMONT"), 0xFFECC855}, {QStringLiteral("OSWALDOCRUZ"), 0xFFE0708F}};
    static constexpr QRgb palette[] = {0xFFB57BD6, 0xFFECC855, 0xFF4FC3E0, 0xFFD66BFF,
                                       0xFF5FD39A, 0xFFF49A6A, 0xFF7FA8F5, 0xFFE0708F};
    const QString key = olympiadKey(nameOrAcronym);
    if (const auto it = fixed.constFind(key); it != fixed.cend())
        return QColor::fromRgba(*it);
    // qHash is seeded per process; a digest of the key is the same in every run.
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1);
    // Joins the first four digest bytes, highest first. The quint8 casts matter where char is
    // signed: a byte of 0xFF would otherwise become -1 and overwrite the higher bits.
    const quint32 h = (quint8(digest[0]) << 24) | (quint8(digest[1]) << 16) | (quint8(digest[2]) << 8) | quint8(digest[3]);
    // The 8 must equal the palette's length. A value of 13 gives index 5, 0xFFF49A6A; reordering
    // or resizing the palette changes the colours olympiads already have.
    return QColor::fromRgba(palette[h % 8]);
}

// Accepts only the listed accents, in either letter case and with the leading #. "#29b6f6" is
// found, while "29B6F6" falls back to purple.
QColor AppTheme::resolveAccent(const QString &hex)
{
    static const QStringList accents{
        QStringLiteral("#8B45A3"), QStringLiteral("#ECC855"), QStringLiteral("#29B6F6"), QStringLiteral("#4CAF50"),
        QStringLiteral("#EF5350"), QStringLiteral("#FFA726"), QStringLiteral("#D66BFF"), QStringLiteral("#FF6B35"),
        QStringLiteral("#F06292"), QStringLiteral("#26C6DA"), QStringLiteral("#7C83FF"), QStringLiteral("#4DD0A1"),
        QStringLiteral("#A8D84A"), QStringLiteral("#C98B5A"), QStringLiteral("#B0BEC5"), QStringLiteral("#1E88E5")};
    const QString upper = hex.toUpper();
    if (!accents.contains(upper))
        return QColor::fromRgba(P::purple);
    return QColor(upper);
}

// Raises the HSL lightness to 0.7 when it is lower and keeps hue, saturation and alpha. The
// primary purple has a lightness of about 0.45, so it is lifted; white comes back unchanged. Greys
// have hue -1, which fromHslF accepts.
QColor AppTheme::readableOnDark(const QColor &color)
{
    const QColor hsl = color.toHsl();
    if (hsl.lightnessF() >= 0.7)
        return color;
    return QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), 0.7, color.alphaF()).toRgb();
}

// Replaces the alpha instead of scaling it, so a half-transparent colour also ends at 32 %.
QColor AppTheme::toolEdge(const QColor &color)
{
    QColor c = color;
    c.setAlphaF(0.32f);
    return c;
}

QColor AppTheme::toolWash(const QColor &color)
{
    QColor c = color;
    c.setAlphaF(0.14f);
    return c;
}

QList<BoxShadow> AppTheme::shadowMedium()
{
    return {{QColor(0, 0, 0, qRound(0.6 * 255)), {0, 6}, 12, 0}};
}

QList<BoxShadow> AppTheme::glowPurple()
{
    QColor c = QColor::fromRgba(P::purple);
    c.setAlphaF(0.3f);
    return {{c, {0, 4}, 20, 0}};
}

QList<BoxShadow> AppThemeWhite::shadowCard()
{
    return {{QColor(0, 0, 0, qRound(0.06 * 255)), {0, 3}, 12, 0},
            {QColor(0, 0, 0, qRound(0.03 * 255)), {0, 1}, 4, 0}};
}

void SystemUI::applyDark()
{
    g_bars = {P::page, P::raised, P::surface, true, true};
    // The bar colours are stored before this check, so they are set even without an application
    // object; only the palette is skipped.
    if (!qApp)
        return;
    // The desktop has no system bars; the same colours become the application palette,
    // so anything Qt paints itself (scroll bars, selections) matches the dark theme.
    QPalette pal;
    pal.setColor(QPalette::Window, QColor::fromRgba(P::page));
    pal.setColor(QPalette::Base, QColor::fromRgba(P::surface));
    pal.setColor(QPalette::AlternateBase, QColor::fromRgba(P::raised));
    pal.setColor(QPalette::Button, QColor::fromRgba(P::surface));
    pal.setColor(QPalette::WindowText, QColor::fromRgba(P::white));
    pal.setColor(QPalette::Text, QColor::fromRgba(P::white));
    pal.setColor(QPalette::ButtonText, QColor::fromRgba(P::white));
    pal.setColor(QPalette::PlaceholderText, QColor::fromRgba(P::muted));
    pal.setColor(QPalette::Highlight, QColor::fromRgba(P::purple));
    pal.setColor(QPalette::HighlightedText, QColor::fromRgba(P::white));
    pal.setColor(QPalette::ToolTipBase, QColor::fromRgba(P::raised));
    pal.setColor(QPalette::ToolTipText, QColor::fromRgba(P::white));
    pal.setColor(QPalette::Link, QColor::fromRgba(P::gold));
    // Applied after the roles are filled, so widgets see one palette change.
    QApplication::setPalette(pal);
}

SystemUI::Bars SystemUI::bars()
{
    return g_bars;
}

} // namespace kelvra
