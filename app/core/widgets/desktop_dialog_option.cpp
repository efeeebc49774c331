/*
 * Paints a selectable row of a dialog and reports taps from mouse or keyboard through the onTap
 * callback of its configuration. Its colours are computed from the selected, hovered and enabled
 * states, and a change of hover runs an animation from the colours on screen to the new ones.
 * textWidthFor is the shared base of measuring and layout: heightForWidth and resizeEvent both
 * wrap the text to it. Painting then uses the text blocks and the origin that resizeEvent
 * prepared.
 */
#include "core/widgets/desktop_dialog_option.h"

#include "core/widgets/desktop_dialog_palette.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kDesktopDialogOptionPadH = 14;
constexpr int kDesktopDialogOptionPadV = 12;
constexpr qreal kDesktopDialogOptionIconSize = 18;
constexpr int kDesktopDialogOptionIconGap = 12;
constexpr int kDesktopDialogOptionSubtitleGap = 2;
constexpr int kDesktopDialogOptionTrailingGap = 10;
constexpr qreal kCheckSize = 16;
constexpr double kSelectedFill = 0.12;
constexpr double kActiveBorder = 0.6;
constexpr double kDisabledOpacity = 0.45;
constexpr char32_t kCheckIcon = 0xE06C; // check

const ui::TextStyle kDesktopDialogOptionTitleStyle{14, ui::FontWeight::SemiBold};
const ui::TextStyle kDesktopDialogOptionSubtitleStyle{12, ui::FontWeight::Regular, 0, 1.35};

} // namespace

// The trailing view is read from m_config because config has already been moved from; m_config
// must therefore be declared before m_trailing.
DesktopDialogOption::DesktopDialogOption(DesktopDialogOptionConfig config, QWidget *parent)
    : QWidget(parent), m_config(std::move(config)), m_trailing(m_config.trailing)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setCursor(m_config.enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(m_config.enabled ? Qt::StrongFocus : Qt::NoFocus);
    ui::setAccessibleRole(this, QAccessible::ListItem);
    setAccessibleName(m_config.title);
    setAccessibleDescription(m_config.subtitle);
    ui::setAccessibleSelected(this, m_config.selected);
    if (m_trailing) {
        m_trailing->setParent(this);
        if (!m_config.enabled) {
            // The opacity set in paintEvent covers only what this widget paints itself. A child
            // widget needs its own effect to fade by the same amount, and setGraphicsEffect takes
            // ownership of it.
            auto *fade = new QGraphicsOpacityEffect(m_trailing);
            fade->setOpacity(kDisabledOpacity);
            m_trailing->setGraphicsEffect(fade);
        }
    }
    m_titleBlock = ui::TextBlock(m_config.title, kDesktopDialogOptionTitleStyle);
    m_subtitleBlock = ui::TextBlock(m_config.subtitle, kDesktopDialogOptionSubtitleStyle);
    // Gives the blend in paintEvent valid starting colours before the first hover.
    m_fromBorder = targetBorder();
    m_fromBackground = targetBackground();
}

DesktopDialogOption::~DesktopDialogOption() = default;

QColor DesktopDialogOption::targetBackground() const
{
    const DesktopDialogPalette palette = DesktopDialogPalette::of(this);
    // Selection comes before hover, so a selected row keeps its tint under the pointer.
    if (m_config.selected)
        return ui::Rgba{m_config.accent.rgba()}.withAlpha(kSelectedFill).color();
    return m_hovered ? palette.optionHoverBackground : palette.optionBackground;
}

QColor DesktopDialogOption::targetBorder() const
{
    // A disabled row keeps the quiet border under the pointer, unless it is selected.
    if (m_config.selected || (m_hovered && m_config.enabled))
        return ui::Rgba{m_config.accent.rgba()}.withAlpha(kActiveBorder).color();
    return DesktopDialogPalette::of(this).divider;
}

QColor DesktopDialogOption::borderColor() const
{
    // The colour the row is heading for, not the blended one that may be on screen during an
    // animation.
    return targetBorder();
}

QColor DesktopDialogOption::backgroundColor() const
{
    return targetBackground();
}

void DesktopDialogOption::setHovered(bool hovered)
{
    // A repeated call must not restart the animation.
    if (m_hovered == hovered)
        return;
    // The change starts from the colours drawn right now.
    const double t = m_change.value();
    // Both blends have to come before m_hovered changes, because the target colours depend on it.
    // If the pointer leaves when t is 0.4, the way back starts from the colour 40 % of the way to
    // the hover colour instead of jumping.
    m_fromBorder = ui::blend(m_fromBorder, targetBorder(), t);
    m_fromBackground = ui::blend(m_fromBackground, targetBackground(), t);
    m_hovered = hovered;
    m_change.start([this] { update(); }, 0, 1, ui::duration::Hover, {.easing = QEasingCurve::InOutQuad});
}

void DesktopDialogOption::enterEvent(QEnterEvent *)
{
    setHovered(true);
}

void DesktopDialogOption::leaveEvent(QEvent *)
{
    setHovered(false);
}

void DesktopDialogOption::mousePressEvent(QMouseEvent *event)
{
    // Assigned on each press, so a press with another button also disarms the row.
    m_pressed = m_config.enabled && event->button() == Qt::LeftButton;
}

void DesktopDialogOption::mouseReleaseEvent(QMouseEvent *event)
{
    // The exchange comes first and clears the flag even when the release is outside, so a press
    // that was dragged away cannot count later.
    const bool tap = std::exchange(m_pressed, false) && rect().contains(event->position().toPoint());
    if (tap && m_config.enabled && m_config.onTap)
        m_config.onTap();
}

void DesktopDialogOption::keyPressEvent(QKeyEvent *event)
{
    const bool activate = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    if (activate && m_config.enabled && m_config.onTap) {
        m_config.onTap();
        return;
    }
    // Other keys, and activation keys on a row that is disabled or has no callback, go to the base
    // class, which passes them on to the parent.
    QWidget::keyPressEvent(event);
}

/*
    ╭──────────────────────────────────────────────────────────╮
    │ 14 [icon] 12 title                        10 [trailing] 14│  or the check mark
    │              2 subtitle                                   │  when selected
    ╰──────────────────────────────────────────────────────────╯
*/
qreal DesktopDialogOption::textWidthFor(int width) const
{
    // At width 360 a plain row leaves 360 − 14 − 18 − 12 − 14 = 302 for the text. A selected one
    // gives up 10 + 16 more for the check mark and leaves 276, so selecting a row can wrap its
    // text and make it taller. A trailing view takes the check mark's place in this sum.
    qreal right = kDesktopDialogOptionPadH;
    if (m_trailing)
        right += kDesktopDialogOptionTrailingGap + m_trailing->sizeHint().width();
    else if (m_config.selected)
        right += kDesktopDialogOptionTrailingGap + kCheckSize;
    return std::max<qreal>(0, width - kDesktopDialogOptionPadH - kDesktopDialogOptionIconSize - kDesktopDialogOptionIconGap - right);
}

int DesktopDialogOption::heightForWidth(int width) const
{
    const qreal textWidth = textWidthFor(width);
    // Temporary blocks keep this query from disturbing the ones laid out for the current width.
    ui::TextBlock title(m_config.title, kDesktopDialogOptionTitleStyle);
    qreal text = title.layout(textWidth);
    if (!m_config.subtitle.isEmpty()) {
        ui::TextBlock subtitle(m_config.subtitle, kDesktopDialogOptionSubtitleStyle);
        text += kDesktopDialogOptionSubtitleGap + subtitle.layout(textWidth);
    }
    // The row is as tall as its tallest part. Text 30 high beside the 18 px icon gives 30 + 2 × 12
    // = 54.
    const qreal row = std::max<qreal>({text, kDesktopDialogOptionIconSize, m_trailing ? qreal(m_trailing->sizeHint().height()) : 0.0});
    return int(std::ceil(row + 2 * kDesktopDialogOptionPadV));
}

QSize DesktopDialogOption::sizeHint() const
{
    return {360, heightForWidth(360)};
}

void DesktopDialogOption::resizeEvent(QResizeEvent *)
{
    const qreal textWidth = textWidthFor(width());
    const qreal title = m_titleBlock.layout(textWidth);
    // An empty subtitle adds neither height nor gap, which matches the test in paintEvent and
    // centres a lone title.
    const qreal text = title + (m_config.subtitle.isEmpty() ? 0 : kDesktopDialogOptionSubtitleGap + m_subtitleBlock.layout(textWidth));
    // The text starts at 14 + 18 + 12 = 44. In a row 60 high, text of 40 begins 10 from the top.
    m_textOrigin = QPointF(kDesktopDialogOptionPadH + kDesktopDialogOptionIconSize + kDesktopDialogOptionIconGap, (height() - text) / 2);
    if (m_trailing) {
        const QSize hint = m_trailing->sizeHint();
        m_trailing->setGeometry(width() - kDesktopDialogOptionPadH - hint.width(), (height() - hint.height()) / 2, hint.width(), hint.height());
    }
}

void DesktopDialogOption::paintEvent(QPaintEvent *)
{
    const DesktopDialogPalette palette = DesktopDialogPalette::of(this);
    const double t = m_change.value();
    // At t = 0 this is the stored starting colour, at t = 1 the target for the present state.
    const QColor background = ui::blend(m_fromBackground, targetBackground(), t);
    const QColor border = ui::blend(m_fromBorder, targetBorder(), t);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!m_config.enabled)
        p.setOpacity(kDisabledOpacity);
    const QRectF box = QRectF(rect());
    const qreal half = ui::space::Hairline / 2.0;
    p.setPen(QPen(border, ui::space::Hairline));
    p.setBrush(background);
    p.drawRoundedRect(box.adjusted(half, half, -half, -half), ui::radius::Card - half, ui::radius::Card - half);

    // The icon and the check mark are centred on the whole row, not on the title line.
    const qreal cy = box.center().y();
    ui::IconGlyph{m_config.icon, kDesktopDialogOptionIconSize, m_config.accent}.paint(p, QRectF(kDesktopDialogOptionPadH, cy - kDesktopDialogOptionIconSize / 2, kDesktopDialogOptionIconSize, kDesktopDialogOptionIconSize));
    m_titleBlock.paint(p, m_textOrigin, palette.titleText);
    if (!m_config.subtitle.isEmpty())
        m_subtitleBlock.paint(p, m_textOrigin + QPointF(0, m_titleBlock.height() + kDesktopDialogOptionSubtitleGap), palette.mutedText);
    if (showsCheck()) {
        // QRectF::right() is left plus width, with no 1 to add as for QRect. At width 360 the mark
        // starts at 330, which is 10 past the end of the text at 320.
        const QRectF check(box.right() - kDesktopDialogOptionPadH - kCheckSize, cy - kCheckSize / 2, kCheckSize, kCheckSize);
        ui::IconGlyph{kCheckIcon, kCheckSize, m_config.accent}.paint(p, check);
    }
}

} // namespace kelvra

#include "moc_desktop_dialog_option.cpp"
