/*
 * Implements the composer's plus button and its send/stop button, both driven from outside by
 * setters that store flags, adjust the enabled state, cursor or accessibility data, and start an
 * animation or a repaint. Painting reads those flags and the animated value, so it never decides
 * state itself. A press checks the flags again before it calls the callback given at construction.
 * Each button has its fixed size only after setLayoutFlavour has been called.
 */
#include "features/screens/ai/widgets/chat_input_buttons.h"

#include "features/screens/ai/widgets/ai_chat_icons.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/tooltip.h"

#include <QPainter>

namespace kelvra {

namespace {
constexpr auto kPlusFade = ui::duration::Ms150;
constexpr auto kSendEase = ui::duration::Ms200;
constexpr double kPlusDimmed = 0.35;
constexpr double kPlusDisc = 0.15;
constexpr double kSendIdleDisc = 0.10;
constexpr double kSendIdleGlyph = 0.6;
constexpr qreal kComposerGlyphPx = 20;
constexpr auto kPlusTooltipDelay = std::chrono::milliseconds(500);
} // namespace

ChatPlusButton::ChatPlusButton(std::function<void()> onTap, QWidget *parent) : ui::Pressable(parent), m_onTap(std::move(onTap))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    ui::setAccessibleRole(this, QAccessible::Button);
    setAccessibleName(QStringLiteral("Anexar"));
    onPressed = [this] {
        if (!m_dimmed && m_onTap)
            m_onTap();
    };
}

void ChatPlusButton::setLayoutFlavour(AiLayout layout)
{
    // Stored first, because sizeHint derives the diameter from it.
    m_layout = layout;
    setFixedSize(sizeHint());
    if (isWide(layout)) {
        // The same layout may be set more than once, so a tooltip is attached only if there is
        // none yet. Deleting a null pointer in the other branch is harmless.
        if (!ui::Tooltip::of(this))
            ui::Tooltip::attach(this, QStringLiteral("Anexar"), ui::TooltipPlacement::Above, kPlusTooltipDelay);
    } else {
        delete ui::Tooltip::of(this);
        setToolTip(QString());
    }
}

void ChatPlusButton::setDimmed(bool dimmed)
{
    if (dimmed == m_dimmed)
        return;
    m_dimmed = dimmed;
    setEnabled(!dimmed);
    setCursor(dimmed ? Qt::ArrowCursor : Qt::PointingHandCursor);
    // The opacity applies to the whole painting, so disc and plus fade together.
    m_opacity.animateTo([this] { update(); }, dimmed ? kPlusDimmed : 1, kPlusFade);
}

void ChatPlusButton::setHighlighted(bool highlighted)
{
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    ui::setAccessibleChecked(this, highlighted);
    update();
}

QSize ChatPlusButton::sizeHint() const
{
    const int d = chatButtonDiameter(m_layout);
    return {d, d};
}

void ChatPlusButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(m_opacity.value());
    const QRectF disc = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // An attachment keeps the disc visible even while dimmed, whereas hover shows it only on a
    // button that can be used.
    if (m_highlighted || (isHovered() && !m_dimmed)) {
        p.setPen(Qt::NoPen);
        // Hover alone gets half the strength: 0.075 instead of 0.15.
        p.setBrush(QColor(ui::color::Accent.withAlpha(m_highlighted ? kPlusDisc : kPlusDisc / 2)));
        p.drawEllipse(disc);
    }
    ui::IconGlyph::of(ai_icon::Plus, kComposerGlyphPx, m_highlighted ? ui::color::AccentLight : ui::color::TextBody).paint(p, disc);
}

ChatSendStopButton::ChatSendStopButton(std::function<void()> onSubmit, std::function<void()> onStop, QWidget *parent)
    : ui::Pressable(parent), m_onSubmit(std::move(onSubmit)), m_onStop(std::move(onStop))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    ui::setAccessibleRole(this, QAccessible::Button);
    // Nothing becomes active here, so no animation starts; the call sets the first accessible
    // name, cursor and disabled state.
    setState(false, false);
    onPressed = [this] {
        // Loading wins over text: while a reply is produced a press stops it, even if the field is
        // not empty.
        if (m_loading) {
            if (m_onStop)
                m_onStop();
        } else if (m_hasText && m_onSubmit) {
            m_onSubmit();
        }
    };
}

void ChatSendStopButton::setLayoutFlavour(AiLayout layout)
{
    m_layout = layout;
    setFixedSize(sizeHint());
}

void ChatSendStopButton::setState(bool isLoading, bool hasText)
{
    // Has to be read before the flags change, since isActive is computed from them. Going from
    // text to loading is active both times, so the disc stays as it is and the final update()
    // swaps the glyph.
    const bool wasActive = isActive();
    m_loading = isLoading;
    m_hasText = hasText;
    setAccessibleName(m_loading ? QStringLiteral("Parar resposta") : QStringLiteral("Enviar mensagem"));
    setEnabled(isActive());
    setCursor(isActive() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (wasActive != isActive())
        m_active.animateTo([this] { update(); }, isActive() ? 1 : 0, kSendEase);
    update();
}

QSize ChatSendStopButton::sizeHint() const
{
    const int d = chatButtonDiameter(m_layout);
    return {d, d};
}

void ChatSendStopButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF disc = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double t = m_active.value();
    p.setPen(Qt::NoPen);
    // The faint disc fades out as the gradient fades in: at t = 0.5 its alpha is 0.05 and the
    // gradient is painted at half opacity.
    p.setBrush(QColor(ui::color::Accent.withAlpha(kSendIdleDisc * (1 - t))));
    p.drawEllipse(disc);
    if (t > 0) {
        QLinearGradient fill(disc.topLeft(), disc.bottomRight());
        fill.setColorAt(0, ui::color::Accent);
        fill.setColorAt(1, ui::color::AccentLight);
        p.setOpacity(t);
        p.setBrush(fill);
        p.drawEllipse(disc);
        // Reset so that the glyph is not faded along with the gradient.
        p.setOpacity(1);
    }
    const QColor idle = ui::withAlpha(ui::color::AccentLight, kSendIdleGlyph);
    const QColor glyph = ui::blend(idle, ui::color::TextPrimary, t);
    // The stop glyph is drawn at 16 px, the send glyph at 20.
    ui::IconGlyph::of(m_loading ? ai_icon::Stop : ai_icon::Send, m_loading ? kComposerGlyphPx - 4 : kComposerGlyphPx, glyph)
        .paint(p, disc);
}

} // namespace kelvra

#include "moc_chat_input_buttons.cpp"
