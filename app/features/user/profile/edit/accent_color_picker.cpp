/*
 * Offers the fixed accent palette as a row of selectable swatches tied to the profile edit
 * controller. Data runs in a circle: a tap writes the swatch's key to the controller, the
 * controller emits changed, and sync works out the selected index again and hands each swatch its
 * state. A swatch therefore never selects itself, and a change made elsewhere reaches the picker
 * by the same route. The palette is built once and shared, and its order links the indices of
 * accentSwatchIndex to the swatch list.
 */
#include "features/user/profile/edit/accent_color_picker.h"

#include "core/theme/app_theme.h"
#include "core/widgets/profile_type.h"
#include "features/user/profile/controllers/profile_edit_controller.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"
#include "platform/ui/tooltip.h"

#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr char32_t kSwatchCheckGlyph = 0xE06C;
constexpr int kAcSwatchGap = ui::space::Px12;
constexpr int kSwatchLabelGap = ui::space::Px6;
constexpr qreal kSwatchLabelSize = 10;
constexpr qreal kSwatchRing = 2.5;
constexpr qreal kSwatchCheck = 18;
constexpr double kSwatchFadeTo = 0.55;
constexpr std::chrono::milliseconds kSwatchTime{180};

// Weight and colour depend on the selection, so the same text is wider when selected; sizeHint
// allows for that.
ProfileTextStyle swatchLabelStyle(bool selected)
{
    ProfileTextStyle s = ProfileType::body(kSwatchLabelSize);
    s.weight = int(selected ? ui::FontWeight::SemiBold : ui::FontWeight::Regular);
    s.color = selected ? QColor(ui::color::TextPrimary) : QColor(ui::color::TextMuted);
    s.lineHeight = 1.3;
    return s;
}

// A null key becomes an empty optional, not an empty string. The two compare as different in
// accentSwatchIndex, so only a truly absent accent selects the first swatch.
AccentSwatchSpec swatch(const char *label, const char *key)
{
    const std::optional<QString> k = key ? std::optional<QString>(QString::fromLatin1(key)) : std::nullopt;
    return {QString::fromUtf8(label), k, AppTheme::resolveAccent(k.value_or(QString()))};
}
} // namespace

// A function-local static, built on first use and never changed afterwards. The picker creates its
// swatches in this order, so position i here and swatch i there must stay the same entry.
const QList<AccentSwatchSpec> &accentPalette()
{
    static const QList<AccentSwatchSpec> palette{
        swatch("Padrão", nullptr),      swatch("Lilás", "#D66BFF"),    swatch("Dourado", "#ECC855"),
        swatch("Laranja", "#FF6B35"),   swatch("Vermelho", "#EF5350"), swatch("Verde", "#4CAF50"),
        swatch("Azul", "#29B6F6"),      swatch("Âmbar", "#FFA726"),    swatch("Rosa", "#F06292"),
        swatch("Turquesa", "#26C6DA"),  swatch("Índigo", "#7C83FF"),   swatch("Menta", "#4DD0A1"),
        swatch("Lima", "#A8D84A"),      swatch("Bronze", "#C98B5A"),   swatch("Prata", "#B0BEC5"),
        swatch("Oceano", "#1E88E5"),
    };
    return palette;
}

// Compares optional with optional: two empty ones are equal, and an empty one never equals a text.
// "#29B6F6" gives 6, while "#29b6f6" gives -1 because the comparison is case-sensitive.
int accentSwatchIndex(const std::optional<QString> &accent)
{
    const QList<AccentSwatchSpec> &palette = accentPalette();
    for (int i = 0; i < palette.size(); ++i)
        if (palette[i].key == accent)
            return i;
    return -1;
}

// The animation value starts at its end point, 1 or 0, so a swatch created as selected shows its
// ring at once instead of fading it in. The body reads m_spec because the parameter has already
// been moved from.
AccentSwatch::AccentSwatch(AccentSwatchSpec spec, bool selected, QWidget *parent)
    : ui::Pressable(parent), m_spec(std::move(spec)), m_selected(selected), m_selection(selected ? 1 : 0)
{
    setObjectName(QStringLiteral("AccentSwatch"));
    setAccessibleName(m_spec.label);
    ui::setAccessibleRole(this, QAccessible::RadioButton);
    ui::setAccessibleSelected(this, selected);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui::Tooltip::attach(this, m_spec.label);
}

// Sync calls this on each swatch after each change, so the early return matters: a swatch whose
// state stays the same neither restarts its animation nor reports to accessibility again.
void AccentSwatch::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    ui::setAccessibleSelected(this, selected);
    m_selection.animateTo([this] { update(); }, selected ? 1 : 0, kSwatchTime);
}

// Measures with the selected style even when unselected. The heavier label then already has its
// room, and selecting a swatch does not make the row wrap differently. The width never falls below
// the circle, and fractions round up so that no text is cut.
QSize AccentSwatch::sizeHint() const
{
    const ProfileTextStyle label = swatchLabelStyle(true);
    const int w = std::max(kCircle, int(std::ceil(label.advance(m_spec.label))));
    return {w, kCircle + kSwatchLabelGap + int(std::ceil(label.lineHeightPixels()))};
}

void AccentSwatch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = m_selection.value();
    // A long label makes the widget wider than the circle, so the circle is centred over it.
    const QRectF circle((width() - kCircle) / 2.0, 0, kCircle, kCircle);
    QLinearGradient fill(circle.topLeft(), circle.bottomRight());
    fill.setColorAt(0, m_spec.color);
    fill.setColorAt(1, ui::withAlpha(m_spec.color, kSwatchFadeTo));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(circle);
    if (s > 0) {
        // A pen straddles its path, so the ring is drawn 1.25 inside the edge; its outer side then
        // meets the circle's edge and the widget does not clip it.
        const qreal half = kSwatchRing / 2;
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ui::withAlpha(ui::color::TextPrimary, s), kSwatchRing));
        p.drawEllipse(circle.adjusted(half, half, -half, -half));
        // The opacity is set only after the ring, whose colour already carries s as alpha. Set
        // earlier, it would apply twice: at s = 0.5 the ring would show at 0.25.
        p.setOpacity(s);
        ui::IconGlyph{kSwatchCheckGlyph, kSwatchCheck, ui::color::TextPrimary}.paint(
            p, QRectF(circle.center() - QPointF(kSwatchCheck / 2, kSwatchCheck / 2), QSizeF(kSwatchCheck, kSwatchCheck)));
        p.setOpacity(1);
    }
    // The label follows m_selected, not the animated value, so its weight and colour switch at
    // once while the ring and check fade.
    const ProfileTextStyle label = swatchLabelStyle(m_selected);
    p.setFont(label.font());
    p.setPen(label.color);
    p.drawText(QRectF(0, kCircle + kSwatchLabelGap, width(), label.lineHeightPixels()), Qt::AlignHCenter | Qt::AlignVCenter,
               m_spec.label);
}

// The controller must not be null here, since its accent is read and its signal connected straight
// away. An accent outside the palette gives index -1, which matches no swatch, so none starts
// selected.
AccentColorPicker::AccentColorPicker(ProfileEditController *controller, QWidget *parent)
    : QWidget(parent), m_ctrl(controller)
{
    setObjectName(QStringLiteral("AccentColorPicker"));
    auto *flow = new ui::FlowLayout(kAcSwatchGap, kAcSwatchGap, this);
    const int selected = accentSwatchIndex(controller->accentColor());
    const QList<AccentSwatchSpec> &palette = accentPalette();
    for (int i = 0; i < palette.size(); ++i) {
        auto *s = new AccentSwatch(palette[i], i == selected);
        const std::optional<QString> key = palette[i].key;
        // The handler holds a guarded pointer and its own copy of the key, so a tap after the
        // controller has been destroyed does nothing.
        QPointer<ProfileEditController> ctrl = controller;
        s->onPressed = [ctrl, key] {
            if (ctrl)
                ctrl->setAccentColor(key);
        };
        flow->addWidget(s);
        m_swatches << s;
    }
    connect(controller, &ProfileEditController::changed, this, &AccentColorPicker::sync);
}

// With the controller gone the swatches keep their last state. Otherwise at most two of them
// change, the old selection and the new one; the rest return early in setSelected.
void AccentColorPicker::sync()
{
    if (!m_ctrl)
        return;
    const int selected = accentSwatchIndex(m_ctrl->accentColor());
    for (int i = 0; i < m_swatches.size(); ++i)
        m_swatches[i]->setSelected(i == selected);
}

} // namespace kelvra

#include "moc_accent_color_picker.cpp"
