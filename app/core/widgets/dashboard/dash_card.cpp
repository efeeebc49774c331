/*
 * Lays out and paints a titled card: a header with accent bar, icon, title, optional subtitle and
 * trailing widget, above a body widget. headerHeight is the shared basis: the size hints, relayout
 * and paintEvent all call it, and it also restyles and refits the two texts as it measures. The
 * body either gets its preferred height, so that the card's height follows its width, or fills
 * what the header leaves when fillHeight is set. Hovering drives one value from 0 to 1, from which
 * the border tint, shadow and lift are derived.
 */
#include "core/widgets/dashboard/dash_card.h"

#include "core/widgets/preferred_height.h"
#include "core/utils/responsive.h"
#include "platform/ui/card_lift_effect.h"
#include "platform/ui/icon_glyph.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
using namespace std::chrono_literals;
constexpr qreal kDashCardPadding = 16;      // × s, header on all sides, body left, right and bottom
constexpr qreal kBarWidth = 3;
constexpr qreal kBarHeight = 30;    // × s
constexpr qreal kBarCorner = 3;
constexpr qreal kAfterBar = 11;     // × s
constexpr qreal kDashCardIcon = 17;         // icon()
constexpr qreal kAfterIcon = 9;     // × s
constexpr qreal kTitleText = 14;
constexpr qreal kSubtitleText = 11;
constexpr qreal kCorner = ui::radius::Px16;
constexpr qreal kHoverBorderOpacity = 0.45;
constexpr qreal kHoverShadowOpacity = 0.18;
constexpr qreal kDashCardShadowBlur = 20;
constexpr qreal kDashCardShadowDy = 8;
constexpr qreal kLift = 2;
constexpr auto kHoverDuration = 180ms;
} // namespace

DashCard::DashCard(char32_t icon, const QString &title, const QColor &accent, QWidget *child, DashCardOptions options,
                   QWidget *parent)
    : QWidget(parent), m_icon(icon), m_accent(accent), m_child(child), m_options(std::move(options))
{
    m_title.setText(title);
    m_title.setMaxLines(1);
    m_subtitle.setText(m_options.subtitle);
    m_subtitle.setMaxLines(1);
    // Reparenting makes the card own both widgets and places them in its coordinates; either may
    // be null.
    if (m_child)
        m_child->setParent(this);
    if (m_options.trailing)
        m_options.trailing->setParent(this);
    if (m_options.onTap)
        setCursor(Qt::PointingHandCursor);
    QSizePolicy policy(QSizePolicy::Preferred, m_options.fillHeight ? QSizePolicy::Expanding : QSizePolicy::Preferred);
    // With fillHeight the layout decides the height, so the policy must not tie it to the width.
    policy.setHeightForWidth(!m_options.fillHeight);
    setSizePolicy(policy);
    setAccessibleName(title);
}

qreal DashCard::titleColumnWidth(qreal width) const
{
    const Responsive r(this);
    // At scale 1 this is 32 + 3 + 11 + 17 + 9 = 72, so a card 300 wide leaves 228 for the texts,
    // or 168 beside a trailing widget 60 wide.
    qreal used = 2 * r.space(kDashCardPadding) + kBarWidth + r.space(kAfterBar) + r.icon(kDashCardIcon) + r.space(kAfterIcon);
    if (m_options.trailing)
        used += m_options.trailing->sizeHint().width();
    return std::max<qreal>(0, width - used);
}

int DashCard::headerHeight() const
{
    const Responsive r(this);
    m_title.setStyle({r.text(kTitleText), ui::FontWeight::SemiBold});
    m_subtitle.setStyle({r.text(kSubtitleText)});
    // Before the first layout the width may still be 0, so 200 stands in to give the texts a
    // usable column.
    const qreal column = titleColumnWidth(width() > 0 ? width() : 200);
    qreal texts = m_title.layout(column);
    if (hasSubtitle())
        texts += m_subtitle.layout(column);
    qreal row = std::max(r.space(kBarHeight), texts);
    row = std::max<qreal>(row, r.icon(kDashCardIcon));
    if (m_options.trailing)
        row = std::max<qreal>(row, m_options.trailing->sizeHint().height());
    // The tallest part sets the row. Texts of 17 and 14 make 31, which beats the bar's 30, and
    // with 16 above and below the header is 63 high.
    return int(std::ceil(row + 2 * r.space(kDashCardPadding)));
}

int DashCard::bodyHeightFor(int width) const
{
    if (!m_child)
        return 0;
    const Responsive r(this);
    const int inner = std::max(0, int(width - 2 * r.space(kDashCardPadding)));
    // The body is measured at the width it will really get, 300 - 32 = 268 in a card 300 wide,
    // since wrapped content grows taller as it narrows.
    return preferredHeight(m_child, inner);
}

int DashCard::heightForWidth(int width) const
{
    const Responsive r(this);
    // Only the bottom padding is added, because the header already includes the space above the
    // body: 63 + 120 + 16 = 199.
    return headerHeight() + bodyHeightFor(width) + int(std::ceil(r.space(kDashCardPadding)));
}

QSize DashCard::sizeHint() const
{
    const int w = m_child ? m_child->sizeHint().width() + int(2 * Responsive(this).space(kDashCardPadding)) : 200;
    return {w, heightForWidth(w)};
}

QSize DashCard::minimumSizeHint() const
{
    // A filling body may be squeezed to nothing, so only header and bottom padding are required.
    // Otherwise the minimum is the full content height, which keeps a layout from cutting the body
    // off. The zero width lets the card narrow freely.
    if (m_options.fillHeight)
        return {0, headerHeight() + int(Responsive(this).space(kDashCardPadding))};
    return {0, heightForWidth(width() > 0 ? width() : sizeHint().width())};
}

void DashCard::relayout()
{
    const Responsive r(this);
    const qreal pad = r.space(kDashCardPadding);
    m_title.setStyle({r.text(kTitleText), ui::FontWeight::SemiBold});
    m_subtitle.setStyle({r.text(kSubtitleText)});
    const qreal column = titleColumnWidth(width());
    m_title.layout(column);
    m_subtitle.layout(column);
    const int header = headerHeight();
    if (m_options.trailing) {
        const QSize hint = m_options.trailing->sizeHint();
        // Right-aligned inside the padding and centred in the header: a widget 23 high in a header
        // of 63 sits at y 20.
        m_options.trailing->setGeometry(int(width() - pad - hint.width()), (header - hint.height()) / 2, hint.width(),
                                        hint.height());
    }
    if (m_child) {
        const int inner = std::max(0, int(width() - 2 * pad));
        // A filling body takes the rest, for example 300 - 63 - 16 = 221, and never less than 0.
        // Otherwise it gets the same height that heightForWidth reported for it.
        const int bodyHeight = m_options.fillHeight ? std::max(0, int(height() - header - pad)) : bodyHeightFor(width());
        m_child->setGeometry(int(pad), header, inner, bodyHeight);
    }
}

void DashCard::resizeEvent(QResizeEvent *)
{
    relayout();
}

/*
    ╭───────────────────────────────────────────────────╮
    │ 16s ▌ 11s [icon] 9s Title…              [trailing]│  header: 16s padding all round
    │     ▌              subtitle…                      │
    │ 16s [ body, full width                       ] 16s│  body: no top padding
    ╰──────────────────────────16s──────────────────────╯
*/
void DashCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Responsive r(this);
    const qreal t = m_options.hoverLift ? m_lift.value() : 0;
    // Insetting by half the pen keeps the border's outer half from being clipped at the widget's
    // edge.
    const qreal half = ui::space::Hairline / 2.0;
    const QRectF frame = QRectF(rect()).adjusted(half, half, -half, -half);
    const QColor border = ui::blend(ui::color::Hairline, ui::Rgba{m_accent.rgba()}.withAlpha(kHoverBorderOpacity), t);
    p.setPen(QPen(border, ui::space::Hairline));
    p.setBrush(ui::color::Surface.color());
    p.drawRoundedRect(frame, kCorner, kCorner);

    const qreal pad = r.space(kDashCardPadding);
    // Call this before reading the text heights below: it refits both texts to the current scale
    // and width.
    const int header = headerHeight();
    const qreal cy = header / 2.0;
    qreal x = pad;
    p.setPen(Qt::NoPen);
    p.setBrush(m_accent);
    const qreal barHeight = r.space(kBarHeight);
    p.drawRoundedRect(QRectF(x, cy - barHeight / 2, kBarWidth, barHeight), kBarCorner, kBarCorner);
    x += kBarWidth + r.space(kAfterBar);
    const qreal icon = r.icon(kDashCardIcon);
    ui::IconGlyph{m_icon, icon, m_accent}.paint(p, QRectF(x, cy - icon / 2, icon, icon));
    x += icon + r.space(kAfterIcon);
    const qreal texts = m_title.height() + (hasSubtitle() ? m_subtitle.height() : 0);
    // Title and subtitle are centred as one block: 31 of text in a header of 63 starts at 31.5 -
    // 15.5 = 16.
    qreal y = cy - texts / 2;
    m_title.paint(p, QPointF(x, y), ui::color::TextPrimary);
    if (hasSubtitle())
        m_subtitle.paint(p, QPointF(x, y + m_title.height()), ui::color::TextMuted);
}

void DashCard::setHovered(bool hovered)
{
    // Without hoverLift the animation never starts, so m_lift stays at 0 and no effect is created.
    // An unchanged state must not restart it.
    if (!m_options.hoverLift || hovered == m_hovered)
        return;
    m_hovered = hovered;
    m_lift.animateTo([this] { applyLift(); }, hovered ? 1.0 : 0.0, kHoverDuration, {.easing = QEasingCurve::OutCubic});
}

void DashCard::applyLift()
{
    const qreal t = m_lift.value();
    if (t <= 0) {
        // At rest the card paints directly, without the effect's extra pass.
        if (m_effect) {
            setGraphicsEffect(nullptr); // deletes it
            // The pointer has to be cleared with the effect, or the next hover would use a deleted
            // object instead of creating a new one.
            m_effect = nullptr;
        }
        update();
        return;
    }
    if (!m_effect) {
        m_effect = new ui::CardLiftEffect(this);
        setGraphicsEffect(m_effect);
    }
    // Opacity and lift grow with t while blur and offset stay fixed: at t = 0.5 the opacity is
    // 0.09 and the lift 1 pixel. The shift goes to the effect, not to the widget's geometry, so
    // the area that reacts to the pointer stays put.
    const ui::ShadowSpec shadow{ui::Rgba{m_accent.rgba()}.withAlpha(kHoverShadowOpacity * t), 0, kDashCardShadowDy, kDashCardShadowBlur};
    m_effect->setState(shadow, kCorner, QPointF(0, -kLift * t), 1);
    update();
}

void DashCard::enterEvent(QEnterEvent *event)
{
    setHovered(true);
    QWidget::enterEvent(event);
}

void DashCard::leaveEvent(QEvent *event)
{
    // Qt sends no leave event when the pointer moves onto a child, so the card stays lifted over
    // its body and trailing widget.
    setHovered(false);
    QWidget::leaveEvent(event);
}

void DashCard::mousePressEvent(QMouseEvent *event)
{
    // Without a callback the base class ignores the event and it passes to the parent. A child
    // that accepts its own clicks, such as a button, keeps them from arriving here.
    if (!m_options.onTap || event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
}

void DashCard::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_options.onTap || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // A tap needs both the press and the release inside the card; the flag is cleared before the
    // callback runs.
    const bool tap = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (tap)
        m_options.onTap();
}

} // namespace kelvra

#include "moc_dash_card.cpp"
