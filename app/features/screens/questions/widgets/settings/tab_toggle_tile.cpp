/*
 * Shows one tab's visibility as a tappable row with a switch, and swaps the switch for a lock
 * while this tab is the only visible one. A tap on the row or the switch only reports the wanted
 * value through the callback; the tile's own state changes when setVisibility is called. Two
 * animations drive the painting, one for the shown look and one for the fade while locked. The
 * switch and the lock are child widgets placed by hand on resize, with one of them visible at a
 * time.
 */
#include "features/screens/questions/widgets/settings/tab_toggle_tile.h"

#include "core/services/questions/questions_display_notifier.h"
#include "features/screens/questions/widgets/settings/mini_toggle.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/fonts.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"
#include "platform/ui/tooltip.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

namespace kelvra {

namespace {
constexpr QRgb kTilePurple = 0xFF8B45A3;
constexpr auto kTileChange = std::chrono::milliseconds(180);
constexpr qreal kTabTileIcon = 20;
constexpr qreal kTabTileTitle = 16;
constexpr qreal kTabTileSubtitle = 12;
constexpr qreal kTileLockIcon = 15;
constexpr qreal kTileShownOutline = 0.55;
constexpr qreal kTileShownLine = 1.5;
constexpr qreal kTileLockedOpacity = 0.45;
constexpr int kTabTileHeight = 66;
constexpr int kTilePad = ui::space::Px16;
constexpr char32_t kTileLockGlyph = 0xE10B; // lock

// The lock that stands in for a locked tile's switch; its tooltip says why, and a tap
// dismisses it.
class TileLock : public QWidget {
public:
    explicit TileLock(QWidget *parent) : QWidget(parent)
    {
        // The widget is larger than its glyph, which gives the pointer more room to reach the
        // tooltip.
        setFixedSize(int(kTileLockIcon) + ui::space::Px8, int(kTileLockIcon) + ui::space::Px8);
        setAccessibleName(QString::fromUtf8(TabToggleTile::kLockTooltip));
        ui::setAccessibleRole(this, QAccessible::Graphic);
        setCursor(Qt::ForbiddenCursor);
        ui::Tooltip::attach(this, QString::fromUtf8(TabToggleTile::kLockTooltip));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The colour is looked up at paint time, so a repaint is enough to pick up another theme.
        ui::IconGlyph{kTileLockGlyph, kTileLockIcon, QuestionsThemeScope::of(this).textTertiary()}.paint(p, QRectF(rect()));
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (ui::Tooltip *tip = ui::Tooltip::of(this))
            tip->hide();
        // Accepting the press keeps it from travelling on to the tile, which is the parent widget.
        event->accept();
    }
};
} // namespace

// Both animations start at their end values, so a new tile appears in its final look without
// easing in. The opacity start spells out the isLocked condition from the arguments.
TabToggleTile::TabToggleTile(char32_t icon, QString title, QString subtitle, bool visible, bool otherVisible,
                             std::function<void(bool)> onChange, QWidget *parent)
    : ui::Pressable(parent), m_icon(icon), m_title(std::move(title)), m_subtitle(std::move(subtitle)), m_visible(visible),
      m_otherVisible(otherVisible), m_onChange(std::move(onChange)), m_shown(visible ? 1 : 0),
      m_opacity(visible && !otherVisible ? kTileLockedOpacity : 1)
{
    ui::setAccessibleRole(this, QAccessible::CheckBox);
    setAccessibleName(m_title);
    setAccessibleDescription(m_subtitle);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kTabTileHeight);
    // The switch hands over its new value as it is, while a press on the row below negates
    // m_visible. Both test isLocked at the time of the tap, so the last visible tab cannot be
    // turned off from either.
    m_toggle = new MiniToggle(visible, [this](bool value) {
        if (!isLocked() && m_onChange)
            m_onChange(value);
    }, this);
    m_lock = new TileLock(this);
    onPressed = [this] {
        if (!isLocked() && m_onChange)
            m_onChange(!m_visible);
    };
    applyLock();
}

void TabToggleTile::setVisibility(bool visible, bool otherVisible)
{
    // Read before either flag changes, because isLocked is computed from both and the comparison
    // further down needs the old answer.
    const bool wasLocked = isLocked();
    if (visible != m_visible) {
        m_visible = visible;
        m_toggle->setValue(visible);
        m_shown.animateTo([this] { update(); }, visible ? 1 : 0, kTileChange);
    }
    m_otherVisible = otherVisible;
    // The lock can change although this tab's own visibility did not. Going from (true, true) to
    // (true, false) leaves the switch value alone but fades the tile from 1 to 0.45 and brings in
    // the lock.
    if (wasLocked != isLocked()) {
        m_opacity.animateTo([this] { update(); }, isLocked() ? kTileLockedOpacity : 1, kTileChange,
                            {.easing = QEasingCurve(QEasingCurve::Linear)});
        applyLock();
    }
}

void TabToggleTile::applyLock()
{
    const bool locked = isLocked();
    ui::setAccessibleChecked(this, m_visible);
    setCursor(locked ? Qt::ForbiddenCursor : Qt::PointingHandCursor);
    m_toggle->setVisible(!locked);
    m_lock->setVisible(locked);
    // While locked, the reason takes the subtitle's place for assistive tools; unlocking puts the
    // subtitle back.
    setAccessibleDescription(locked ? QString::fromUtf8(kLockTooltip) : m_subtitle);
    update();
}

QSize TabToggleTile::sizeHint() const
{
    return {300, kTabTileHeight};
}

void TabToggleTile::resizeEvent(QResizeEvent *event)
{
    ui::Pressable::resizeEvent(event);
    // Both children are placed whichever is visible, so swapping them later needs no new layout.
    m_toggle->move(width() - kTilePad - m_toggle->width(), (height() - m_toggle->height()) / 2);
    // The lock widget is Px8 wider than its icon, so it is pushed Px4 to the right to make up for
    // the empty margin on that side.
    m_lock->move(width() - kTilePad - m_lock->width() + ui::space::Px4, (height() - m_lock->height()) / 2);
}

void TabToggleTile::paintEvent(QPaintEvent *)
{
    const QuestionsDisplayNotifier &n = QuestionsThemeScope::of(this);
    const double t = m_shown.value();
    const QColor purple(kTilePurple);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // This fades only what the tile paints itself. The lock is a child with its own painter and
    // stays at full strength.
    p.setOpacity(m_opacity.value());
    // The outline grows from 1 to 1.5 px, passing 1.25 at t = 0.5. Insetting the rectangle by half
    // the current width keeps the whole stroke inside the widget.
    const qreal line = 1 + (kTileShownLine - 1) * t;
    p.setPen(QPen(ui::blend(n.borderDefault(), ui::withAlpha(purple, kTileShownOutline), t), line));
    p.setBrush(n.surfaceLight());
    p.drawRoundedRect(QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2), ui::radius::Card, ui::radius::Card);
    const qreal mid = height() / 2.0;
    ui::IconGlyph{m_icon, kTabTileIcon, ui::blend(n.textTertiary(), n.primaryAccent(), t)}.paint(
        p, QRectF(kTilePad, mid - kTabTileIcon / 2, kTabTileIcon, kTabTileIcon));
    const qreal x = kTilePad + kTabTileIcon + ui::space::Px14;
    // The switch's width is kept free even while the lock is showing, so the text does not shift
    // or elide differently when the tile locks.
    const qreal w = width() - x - kTilePad - m_toggle->width() - ui::space::Px8;
    // The weight is not blended like the colours; it switches once, halfway through the change.
    const QFont tf = ui::font(ui::TextStyle{kTabTileTitle, t >= 0.5 ? ui::FontWeight::SemiBold : ui::FontWeight::Medium});
    const QFont sf = ui::font(ui::TextStyle{kTabTileSubtitle});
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
}

} // namespace kelvra

#include "moc_tab_toggle_tile.cpp"
