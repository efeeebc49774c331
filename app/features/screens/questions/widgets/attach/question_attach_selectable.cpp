/*
 * Draws a question in attach mode: a strip that acts as a checkbox, with the question's own widget
 * below it. QuestionAttachSelectable works out from the mode whether the question is attached or
 * blocked by the limit, and passes both flags to the strip. A press goes from the strip through a
 * deferred call to the mode's onToggle. Neither widget changes its selected state afterwards; a
 * new state is shown by building a new view.
 */
#include "features/screens/questions/widgets/attach/question_attach_selectable.h"

#include "platform/system/haptics.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/fonts.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace kelvra {

namespace {
// QColor built from a QRgb ignores the alpha byte, so these colours come out opaque; the
// translucent tints go through ui::withAlpha instead.
constexpr QRgb kAttachPurple = 0xFF8B45A3;
constexpr QRgb kAttachLightPurple = 0xFFB57BD6;
constexpr QRgb kAttachGrey = 0xFF9E9E9E;
constexpr QRgb kAttachDark = 0xFF1E1E1E;
constexpr QRgb kAttachHover = 0xFF2A2A2A;
constexpr QRgb kAttachDarkBorder = 0xFF333333;
constexpr qreal kAttachTint = 0.16;
constexpr qreal kAttachBorderTint = 0.6;
constexpr int kAttachStripHeight = 44;
constexpr qreal kAttachStripRadius = 12;
constexpr qreal kAttachBox = 18;
constexpr qreal kAttachBoxRadius = 5;
constexpr qreal kAttachCheck = 13;
constexpr qreal kAttachStripIcon = 16;
constexpr qreal kAttachText = 13;
constexpr qreal kAttachFrameRadius = 16;
constexpr qreal kAttachFrameWidth = 2;
constexpr char32_t kAttachCheckGlyph = 0xE06C;  // check
constexpr char32_t kAttachClipGlyph = 0xE12D;   // paperclip
} // namespace

// Being attached wins over the limit: with both flags set, the text still says the question is
// attached.
QString QuestionAttachStrip::textFor(bool selected, bool full)
{
    if (selected)
        return QStringLiteral("Anexada à conversa");
    return full ? QStringLiteral("Você atingiu o limite de anexos") : QStringLiteral("Anexar esta questão");
}

QuestionAttachStrip::QuestionAttachStrip(bool selected, bool full, QWidget *parent)
    : ui::Pressable(parent), m_selected(selected), m_full(full)
{
    ui::setAccessibleRole(this, QAccessible::CheckBox);
    setAccessibleName(text());
    // At the limit the strip is disabled, takes no keyboard focus and keeps the arrow cursor, so
    // neither mouse nor keyboard can attach one more question.
    setEnabled(!full);
    setCursor(full ? Qt::ArrowCursor : Qt::PointingHandCursor);
    setFocusPolicy(full ? Qt::NoFocus : Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize QuestionAttachStrip::sizeHint() const
{
    // The zero width is only a hint; the expanding horizontal policy lets the layout stretch the
    // strip to the full column.
    return {0, kAttachStripHeight};
}

void QuestionAttachStrip::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    ui::Pressable::enterEvent(event);
}

void QuestionAttachStrip::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    ui::Pressable::leaveEvent(event);
}

void QuestionAttachStrip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Set before anything is drawn, so background, checkbox, icon and text all fade together.
    if (m_full)
        p.setOpacity(kFullOpacity);
    // The half-pixel inset puts the thin border on pixel centres and keeps it inside the widget;
    // at height 44 it runs from 0.5 to 43.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor purple(kAttachPurple);
    if (m_selected) {
        p.setPen(QPen(ui::withAlpha(purple, kAttachBorderTint), ui::space::Hairline));
        p.setBrush(ui::withAlpha(purple, kAttachTint));
    } else {
        p.setPen(QPen(QColor(kAttachDarkBorder), ui::space::Hairline));
        // Hover lightens only a strip that can still be pressed to attach; the attached look above
        // does not react to it.
        p.setBrush(QColor(m_hovered && !m_full ? kAttachHover : kAttachDark));
    }
    p.drawRoundedRect(box, kAttachStripRadius, kAttachStripRadius);

    const qreal pad = ui::space::Px14;
    const QRectF check(pad, (height() - kAttachBox) / 2, kAttachBox, kAttachBox);
    if (m_selected) {
        p.setPen(Qt::NoPen);
        p.setBrush(purple);
        p.drawRoundedRect(check, kAttachBoxRadius, kAttachBoxRadius);
        ui::IconGlyph{kAttachCheckGlyph, kAttachCheck, Qt::white}.paint(p, check);
    } else {
        p.setPen(QPen(QColor(kAttachGrey), kAttachFrameWidth * 0.75));
        p.setBrush(Qt::NoBrush);
        // The pen is 2 * 0.75 = 1.5 wide, so an inset of half that, 0.75, keeps the outline within
        // the same 18 by 18 square that the filled box covers.
        p.drawRoundedRect(check.adjusted(0.75, 0.75, -0.75, -0.75), kAttachBoxRadius, kAttachBoxRadius);
    }
    const QColor ink(m_selected ? kAttachLightPurple : kAttachGrey);
    const QRectF icon(width() - pad - kAttachStripIcon, (height() - kAttachStripIcon) / 2, kAttachStripIcon, kAttachStripIcon);
    ui::IconGlyph{kAttachClipGlyph, kAttachStripIcon, ink}.paint(p, icon);
    const QFont f = ui::font(ui::TextStyle{kAttachText, m_selected ? ui::FontWeight::SemiBold : ui::FontWeight::Medium});
    const qreal x = check.right() + ui::space::Px10;
    // The text gets what is left between checkbox and icon. The same width limits the elision, so
    // a long text ends in an ellipsis before it reaches the icon.
    const qreal w = icon.left() - ui::space::Px10 - x;
    p.setFont(f);
    p.setPen(ink);
    p.drawText(QRectF(x, 0, w, height()), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(f).elidedText(text(), Qt::ElideRight, w));
}

// m_selected is computed from the members, not the parameters, which have been moved from by then.
// This relies on m_attachment and m_mode being declared before m_selected.
QuestionAttachSelectable::QuestionAttachSelectable(AiQuestionAttachment attachment, QuestionAttachMode mode, QWidget *child,
                                                   QWidget *parent)
    : QWidget(parent), m_attachment(std::move(attachment)), m_mode(std::move(mode)),
      m_selected(m_mode.isSelected(m_attachment.source, m_attachment.id)), m_child(child)
{
    // An attached question can always be detached; only the others are blocked at the limit.
    const bool full = !m_selected && m_mode.isFull();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::Px8);
    m_strip = new QuestionAttachStrip(m_selected, full, this);
    // The handler captures copies instead of this, so the deferred call still has its data if the
    // view has been deleted by the time the event loop runs it.
    const auto toggle = m_mode.onToggle;
    const AiQuestionAttachment attached = m_attachment;
    m_strip->onPressed = [toggle, attached] {
        // Without a callback the press does nothing and gives no haptic feedback either.
        if (!toggle)
            return;
        system::Haptics::current().selectionClick();
        // The bank screen rebuilds this view in answer: not inside the strip's own handler.
        QTimer::singleShot(0, [toggle, attached] { toggle(attached); });
    };
    column->addWidget(m_strip);
    if (m_child) {
        auto *frame = new QVBoxLayout;
        // Leaves a margin as wide as the frame line on every side of the child, so attaching the
        // question does not shift the layout.
        const int inset = int(kAttachFrameWidth);
        frame->setContentsMargins(inset, inset, inset, inset);
        frame->addWidget(m_child);
        column->addLayout(frame);
    }
}

void QuestionAttachSelectable::paintEvent(QPaintEvent *)
{
    if (!m_selected || !m_child)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(kAttachPurple), kAttachFrameWidth));
    p.setBrush(Qt::NoBrush);
    // The pen is centred on its path, so the path lies 1 px outside the child: with the child at x
    // = 2, the 2 px line covers 0 to 2 and touches the child without overlapping it.
    const qreal half = kAttachFrameWidth / 2;
    const QRectF frame = QRectF(m_child->geometry()).adjusted(-half, -half, half, half);
    p.drawRoundedRect(frame, kAttachFrameRadius, kAttachFrameRadius);
}

} // namespace kelvra

#include "moc_question_attach_selectable.cpp"
