/*
 * Paints one choice of a radio-like group as a row with an icon, two lines of text and a check
 * badge. A tap only runs the handler given at construction; the selection moves when setSelected
 * is called, so the owner has to update the options itself. A single level between 0 and 1 drives
 * the outline, fill, text colours and badge together, and each animation step asks for a repaint.
 */
#include "features/screens/questions/widgets/settings/view_mode_option.h"

#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/fonts.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>

namespace kelvra {

namespace {
constexpr QRgb kModePurple = 0xFF8B45A3;
constexpr auto kModeChange = std::chrono::milliseconds(180);
constexpr qreal kModeIcon = 18;
constexpr qreal kModeTitle = 13;
constexpr qreal kModeSubtitle = 10;
constexpr qreal kModeCheck = 16;
constexpr qreal kModeCheckMark = 10;
constexpr qreal kModeFill = 0.12;
constexpr qreal kModeLine = 1.5;
constexpr int kModeHeight = 54;
constexpr int kModePad = ui::space::Px14;
constexpr char32_t kModeCheckGlyph = 0xE06C; // check
} // namespace

// The level starts at its end value, so an option that is already chosen shows its badge at once,
// with no animation.
ViewModeOption::ViewModeOption(char32_t icon, QString title, QString subtitle, bool selected, std::function<void()> onTap,
                               QWidget *parent)
    : ui::Pressable(parent), m_icon(icon), m_title(std::move(title)), m_subtitle(std::move(subtitle)), m_selected(selected),
      m_level(selected ? 1 : 0)
{
    ui::setAccessibleRole(this, QAccessible::RadioButton);
    ui::setAccessibleChecked(this, selected);
    setAccessibleName(m_title);
    setAccessibleDescription(m_subtitle);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kModeHeight);
    onPressed = std::move(onTap);
}

void ViewModeOption::setSelected(bool selected)
{
    // Setting the same value again does nothing, so an owner can call this on its whole group
    // without restarting animations.
    if (selected == m_selected)
        return;
    m_selected = selected;
    ui::setAccessibleChecked(this, selected);
    m_level.animateTo([this] { update(); }, selected ? 1 : 0, kModeChange);
}

QSize ViewModeOption::sizeHint() const
{
    return {240, kModeHeight};
}

void ViewModeOption::paintEvent(QPaintEvent *)
{
    const QuestionsDisplayNotifier &n = QuestionsThemeScope::of(this);
    const double t = m_level.value();
    const QColor purple(kModePurple);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal line = 1 + (kModeLine - 1) * t;
    // The stroke width eases from 1 to 1.5 px, and the rectangle is inset by half of it so that
    // the outline is not cut at the widget's edge.
    p.setPen(QPen(ui::blend(n.borderDefault(), purple, t), line));
    // Two mixes: the inner one makes the chosen fill, card background with 12 % purple, and the
    // outer one moves from the plain surface to that fill as t rises.
    p.setBrush(ui::blend(n.surfaceLight(), ui::blend(n.cardBackground(), purple, kModeFill), t));
    p.drawRoundedRect(QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2), ui::radius::Card, ui::radius::Card);
    const qreal mid = height() / 2.0;
    ui::IconGlyph{m_icon, kModeIcon, ui::blend(n.textTertiary(), purple, t)}.paint(
        p, QRectF(kModePad, mid - kModeIcon / 2, kModeIcon, kModeIcon));
    const qreal x = kModePad + kModeIcon + ui::space::Px12;
    // Room for the badge is set aside even when it is not drawn, so the title and subtitle keep
    // their width when the selection changes.
    const qreal w = width() - x - kModePad - kModeCheck - ui::space::Px8;
    // A font weight is picked rather than blended, so it changes in one step at the midpoint.
    const QFont tf = ui::font(ui::TextStyle{kModeTitle, t >= 0.5 ? ui::FontWeight::SemiBold : ui::FontWeight::Regular});
    const QFont sf = ui::font(ui::TextStyle{kModeSubtitle});
    const QFontMetricsF tm(tf);
    const QFontMetricsF sm(sf);
    const qreal top = (height() - tm.height() - sm.height()) / 2;
    p.setFont(tf);
    p.setPen(ui::blend(n.textSecondary(), n.textPrimary(), t));
    p.drawText(QRectF(x, top, w, tm.height()), Qt::AlignLeft | Qt::AlignVCenter, tm.elidedText(m_title, Qt::ElideRight, w));
    p.setFont(sf);
    p.setPen(n.textTertiary());
    p.drawText(QRectF(x, top + tm.height(), w, sm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               sm.elidedText(m_subtitle, Qt::ElideRight, w));
    // Tests the level instead of m_selected, so the badge fades out after the option is deselected
    // instead of vanishing at once.
    if (t > 0) {
        const QRectF check(width() - kModePad - kModeCheck, mid - kModeCheck / 2, kModeCheck, kModeCheck);
        // Set after everything else is painted, so only the badge is affected by the fade.
        p.setOpacity(t);
        p.setPen(Qt::NoPen);
        p.setBrush(purple);
        p.drawEllipse(check);
        // Centres the mark in its disc: (16 - 10) / 2 leaves 3 px on each side.
        const qreal inset = (kModeCheck - kModeCheckMark) / 2;
        ui::IconGlyph{kModeCheckGlyph, kModeCheckMark, Qt::white}.paint(p, check.adjusted(inset, inset, -inset, -inset));
    }
}

} // namespace kelvra

#include "moc_view_mode_option.cpp"
