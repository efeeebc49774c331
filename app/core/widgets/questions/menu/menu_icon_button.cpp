/*
 * Draws a square icon button whose colour is either given at construction or taken from the
 * enclosing theme at paint time. The constructor fixes the size and sets up the role, name and
 * focus; press tracking is left to ui::Pressable, whose state the painting reads.
 */
#include "core/widgets/questions/menu/menu_icon_button.h"

#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QPainter>

namespace kelvra {

namespace {
constexpr qreal kMenuIcon = 18;
constexpr qreal kMenuPressTint = 0.12;
} // namespace

MenuIconButton::MenuIconButton(char32_t icon, std::optional<QColor> color, QString name, QWidget *parent)
    : ui::Pressable(parent), m_icon(icon), m_color(std::move(color))
{
    ui::setAccessibleRole(this, QAccessible::Button);
    setAccessibleName(name);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(kBox, kBox);
}

void MenuIconButton::paintEvent(QPaintEvent *)
{
    const QuestionsDisplayNotifier &n = QuestionsThemeScope::of(this);
    const QColor color = m_color.value_or(n.textTertiary());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (isPressed()) {
        p.setPen(Qt::NoPen);
        p.setBrush(ui::withAlpha(color, kMenuPressTint));
        p.drawEllipse(QRectF(rect()));
    }
    // Centres the glyph: (32 - 18) / 2 leaves 7 on each side. kMenuIcon is a qreal, so an odd
    // difference would give a half pixel instead of being cut.
    const qreal inset = (kBox - kMenuIcon) / 2;
    ui::IconGlyph{m_icon, kMenuIcon, color}.paint(p, QRectF(rect()).adjusted(inset, inset, -inset, -inset));
}

} // namespace kelvra

#include "moc_menu_icon_button.cpp"
