/*
 * Puts a reply's text on the clipboard with a toast for the outcome, and draws the small copy and
 * report buttons that appear when the pointer is over their row. The row owns one fade value;
 * entering drives it to 1, leaving to 0, and the buttons read it whenever they paint, so they must
 * be repainted as it changes. A successful copy swaps the copy button's look, and leaving the row
 * swaps it back.
 */
#include "features/screens/ai/widgets/chat_bubble_actions.h"

#include "core/widgets/app_message.h"
#include "features/screens/ai/widgets/ai_chat_icons.h"
#include "platform/system/clipboard.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/tokens.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QPointer>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kBubbleActionIconPx = 13;
const ui::TextStyle kBubbleActionText{10, ui::FontWeight::Medium};
constexpr int kBubbleActionPadH = ui::space::Px6;
constexpr int kBubbleActionPadV = ui::space::Px4;
constexpr int kBubbleActionIconGap = ui::space::Px4;
constexpr int kBubbleActionsGap = ui::space::Px10;
constexpr int kBubbleActionsAbove = ui::space::Px6;
} // namespace

bool copyBubbleContent(QWidget *context, const QString &text)
{
    // The context is tracked across the clipboard call; if it is null or deleted by then, the
    // toast is skipped but the result is still returned.
    const QPointer<QWidget> alive(context);
    const bool copied = system::Clipboard::setText(text);
    if (!alive)
        return copied;
    if (copied)
        AppMessage::success(alive, QString::fromUtf8(kAiCopiedToast));
    else
        AppMessage::error(alive, QString::fromUtf8(kAiCopyFailedToast));
    return copied;
}

AiBubbleAction::AiBubbleAction(ui::IconRef icon, QString label, std::function<void()> onTap, AiHoverActions *row)
    : ui::Pressable(row), m_icon(icon), m_label(std::move(label)), m_row(row)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui::setAccessibleRole(this, QAccessible::Button);
    setAccessibleName(m_label);
    onPressed = std::move(onTap);
}

void AiBubbleAction::setLook(ui::IconRef icon, const QString &label)
{
    m_icon = icon;
    m_label = label;
    setAccessibleName(label);
    // The label's width goes into sizeHint, and the size policy is fixed, so the layout has to ask
    // again.
    updateGeometry();
    update();
}

QSize AiBubbleAction::sizeHint() const
{
    const QFontMetricsF fm(ui::font(kBubbleActionText));
    const qreal w = kBubbleActionIconPx + kBubbleActionIconGap + fm.horizontalAdvance(m_label);
    // The taller of icon and text decides: a text height of 11.6 gives 13, while one of 14.2 is
    // kept and rounded up to 15 before the padding.
    const qreal h = std::max(kBubbleActionIconPx, fm.height());
    return {int(std::ceil(w)) + 2 * kBubbleActionPadH, int(std::ceil(h)) + 2 * kBubbleActionPadV};
}

void AiBubbleAction::paintEvent(QPaintEvent *)
{
    const double opacity = m_row ? m_row->opacity() : 1.0;
    if (opacity <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(opacity);
    const QColor grey = isHovered() ? ui::color::TextBody : ui::color::TextMuted;
    const QRectF box = QRectF(rect()).adjusted(kBubbleActionPadH, kBubbleActionPadV, -kBubbleActionPadH, -kBubbleActionPadV);
    // Centred on the box's height: with the centre at y 12 the icon runs from 5.5 to 18.5.
    const QRectF iconBox(box.left(), box.center().y() - kBubbleActionIconPx / 2, kBubbleActionIconPx, kBubbleActionIconPx);
    ui::IconGlyph::of(m_icon, kBubbleActionIconPx, grey).paint(p, iconBox);
    p.setFont(ui::font(kBubbleActionText));
    p.setPen(grey);
    p.drawText(box.adjusted(kBubbleActionIconPx + kBubbleActionIconGap, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, m_label);
}

// The copy button is created before m_fade, which is declared last, so AiBubbleAction's
// constructor may store the row but must not ask for its opacity.
AiHoverActions::AiHoverActions(QString text, std::function<void()> onReport, QWidget *parent)
    : QWidget(parent), m_text(std::move(text)), m_onReport(std::move(onReport)),
      m_copy(new AiBubbleAction(ai_icon::Copy, QStringLiteral("Copiar"), [this] { copy(); }, this))
{
    setObjectName(QStringLiteral("AiHoverActions"));
    setAccessibleName(QStringLiteral("Ações da resposta"));
    setAttribute(Qt::WA_Hover);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, kBubbleActionsAbove, 0, 0);
    row->setSpacing(kBubbleActionsGap);
    row->addWidget(m_copy);
    if (m_onReport) {
        m_report = new AiBubbleAction(ai_icon::Flag, QStringLiteral("Denunciar"), [this] {
            if (m_onReport)
                m_onReport();
        }, this);
        row->addWidget(m_report);
    }
    // Takes the spare width, which keeps the buttons at the left.
    row->addStretch(1);
}

void AiHoverActions::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_hovered = true;
    m_fade.animateTo([this] { repaintActions(); }, 1, kFade, {.easing = QEasingCurve::Linear});
}

void AiHoverActions::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_hovered = false;
    setCopied(false);
    m_fade.animateTo([this] { repaintActions(); }, 0, kFade, {.easing = QEasingCurve::Linear});
}

void AiHoverActions::copy()
{
    const QPointer<AiHoverActions> self(this);
    const bool copied = copyBubbleContent(this, m_text);
    // The row may be gone after the clipboard and toast calls, so self is tested before any member
    // is touched.
    if (self && copied)
        setCopied(true);
}

void AiHoverActions::setCopied(bool copied)
{
    // Every leave calls this, so an unchanged state returns before causing a new layout.
    if (m_copied == copied)
        return;
    m_copied = copied;
    if (copied)
        m_copy->setLook(ai_icon::Check, QStringLiteral("Copiado"));
    else
        m_copy->setLook(ai_icon::Copy, QStringLiteral("Copiar"));
}

void AiHoverActions::repaintActions()
{
    m_copy->update();
    if (m_report)
        m_report->update();
}

} // namespace kelvra

#include "moc_chat_bubble_actions.cpp"
