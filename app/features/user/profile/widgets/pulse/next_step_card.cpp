/*
 * Assembles the suggested-step card and turns pointer input into animation and a tap report. The
 * content sits in a face inside a scaling group, while the card itself receives the mouse events
 * and owns the hover and press values. Hover is pulled by the face through colour callbacks but
 * pushed into the call to action; press drives the group's zoom. The call to action's form depends
 * on the window's width, so it is settled on show and resize, and a change of form can alter the
 * text column and with it the card's height.
 */
#include "features/user/profile/widgets/pulse/next_step_card.h"

#include "core/utils/responsive.h"
#include "core/widgets/profile_type.h"
#include "features/user/profile/widgets/profile_text_view.h"
#include "features/user/profile/widgets/pulse/next_step_parts.h"
#include "platform/system/haptics.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/scaled_widget_group.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kStepWidePad = 22;
constexpr int kStepNarrowPad = 18;
constexpr int kStepGlyph = 46;
constexpr qreal kStepGlyphRadius = 14;
constexpr qreal kStepGlyphIcon = 22;
constexpr double kStepGlyphFill = 0.16;
constexpr double kStepGlyphBorder = 0.3;
constexpr double kStepCardBorderRest = 0.34;
constexpr double kStepCardBorderHover = 0.55;
constexpr double kStepMixRest = 0.14;
constexpr double kStepMixHover = 0.2;
constexpr auto kStepDecoration = std::chrono::milliseconds(180);
constexpr auto kStepPress = std::chrono::milliseconds(110);
constexpr double kStepDarkInkAbove = 0.45;
constexpr ui::Rgba kStepDarkInk{0xFF1A1A1A};

// The step's icon in a tinted rounded square.
class NextStepGlyph : public QWidget {
public:
    explicit NextStepGlyph(const ProfileNextStep &step) : m_step(step)
    {
        setFixedSize(kStepGlyph, kStepGlyph);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(ui::withAlpha(m_step.color, kStepGlyphBorder), ui::space::Hairline));
        p.setBrush(ui::withAlpha(m_step.color, kStepGlyphFill));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kStepGlyphRadius, kStepGlyphRadius);
        ui::IconGlyph::of(m_step.icon, kStepGlyphIcon, m_step.color)
            .paint(p, QRectF((width() - kStepGlyphIcon) / 2, (height() - kStepGlyphIcon) / 2, kStepGlyphIcon, kStepGlyphIcon));
    }

private:
    ProfileNextStep m_step;
};

double stepChannel(double c)
{
    // Undoes the sRGB transfer curve, giving linear light from a channel in 0 to 1. The dark end
    // is a straight line, the rest a power curve: 0.5 becomes about 0.214.
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
} // namespace

NextStepCard::NextStepCard(const ProfileNextStep &step, bool wide, std::function<void()> onTap, bool busy, QWidget *parent)
    : QWidget(parent), m_step(step), m_wide(wide), m_onTap(std::move(onTap)), m_busy(busy)
{
    setObjectName(QStringLiteral("NextStepCard"));
    setAccessibleName(step.title);
    setAccessibleDescription(step.body);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);

    // The face calls these back whenever it paints, so a hover step needs to do no more than
    // request an update.
    m_face = new NextStepFace([this] { return borderColor(); }, [this] { return fillStart(); });
    const int pad = wide ? kStepWidePad : kStepNarrowPad;
    auto *row = new QHBoxLayout(m_face);
    row->setContentsMargins(pad, pad, pad, pad);
    row->setSpacing(0);
    row->addWidget(new NextStepGlyph(step), 0, Qt::AlignVCenter);
    row->addSpacing(wide ? 18 : 14);
    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(0);
    texts->addWidget(profileTextView(step.label, ProfileType::eyebrow(step.color), 1));
    texts->addSpacing(ui::space::Px5);
    texts->addWidget(profileTextView(step.title, ProfileType::title(wide ? 19 : 17), 2));
    texts->addSpacing(ui::space::Px3);
    texts->addWidget(profileTextView(step.body, ProfileType::body(13.5), 2));
    row->addLayout(texts, 1);
    row->addSpacing(ui::space::Px12);
    m_cta = new NextStepCta(step);
    // The window's width is not consulted yet, so a card that is not busy starts as a pill;
    // followWindow() corrects that on resize or show.
    m_cta->setKind(ctaKindFor(busy, kPillWindowWidth));
    row->addWidget(m_cta, 0, Qt::AlignVCenter);

    m_group = new ui::ScaledWidgetGroup(m_face, 1, {}, this);
    m_group->setDesignWidthFollowsBox(true);
    // Takes the group and everything in it out of mouse handling, so presses over the texts or the
    // call to action reach the card's own handlers.
    m_group->setAttribute(Qt::WA_TransparentForMouseEvents);
}

NextStepCard::~NextStepCard() = default;

double NextStepCard::luminance(const QColor &color)
{
    return 0.2126 * stepChannel(color.redF()) + 0.7152 * stepChannel(color.greenF()) + 0.0722 * stepChannel(color.blueF());
}

QColor NextStepCard::ctaInk(const QColor &stepColor)
{
    // Pure green has a luminance of 0.7152 and gets the dark ink; pure red, at 0.2126, gets the
    // light one.
    return luminance(stepColor) > kStepDarkInkAbove ? kStepDarkInk.color() : ui::color::TextPrimary.color();
}

NextStepCtaKind NextStepCard::ctaKindFor(bool busy, double windowWidth)
{
    // Busy wins over width. Otherwise the limit is inclusive: 480 gives a pill, 479 a chevron.
    if (busy)
        return NextStepCtaKind::spinner;
    return windowWidth >= kPillWindowWidth ? NextStepCtaKind::pill : NextStepCtaKind::chevron;
}

NextStepCtaKind NextStepCard::ctaKind() const
{
    return m_cta->kind();
}

QColor NextStepCard::borderColor() const
{
    // Linear between the two alphas: a hover value of 0.5 gives 0.34 + 0.21 * 0.5 = 0.445.
    return ui::withAlpha(m_step.color, kStepCardBorderRest + (kStepCardBorderHover - kStepCardBorderRest) * m_hover.value());
}

QColor NextStepCard::fillStart() const
{
    const double mix = kStepMixRest + (kStepMixHover - kStepMixRest) * m_hover.value();
    return ui::blend(ui::color::Surface.color(), m_step.color, mix);
}

int NextStepCard::heightForWidth(int width) const
{
    // The group's own rule, so the face is laid out exactly as tall as the card.
    return m_group->heightForWidth(width);
}

QSize NextStepCard::sizeHint() const
{
    const QSize hint = m_face->sizeHint();
    return {hint.width(), heightForWidth(hint.width())};
}

QSize NextStepCard::minimumSizeHint() const
{
    // Lets a layout squeeze the card below its content's natural size.
    return {0, 0};
}

void NextStepCard::followWindow()
{
    const NextStepCtaKind kind = ctaKindFor(m_busy, Responsive(this).width());
    // Stops here when the form is unchanged. Each resize comes through this method, so without the
    // check it would ask for a new layout every time.
    if (kind == m_cta->kind())
        return;
    m_cta->setKind(kind);
    // The text column's width changed with the call to action: so may the card's height.
    m_face->layout()->activate();
    updateGeometry();
}

void NextStepCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Has to precede the height check below, since a new form changes the height that the same
    // width needs.
    followWindow();
    m_group->setGeometry(rect());
    // Asks the parent layout again just when the given height does not fit the width; once the two
    // agree, the requests stop.
    if (heightForWidth(width()) != height())
        updateGeometry();
}

void NextStepCard::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The window may have changed width without the card being resized, so the form is checked
    // again here.
    followWindow();
}

void NextStepCard::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    m_hover.animateTo(
        [this] {
            // The call to action keeps its own copy of the hover value, so it must be handed each
            // step; the face reads the value when it repaints.
            m_cta->setHover(m_hover.value());
            m_face->update();
        },
        hovered ? 1 : 0, kStepDecoration, {.easing = QEasingCurve::OutCubic});
}

void NextStepCard::setPressed(bool pressed)
{
    if (pressed == m_pressed)
        return;
    m_pressed = pressed;
    // The zoom applies to the group inside the card. The card's own rectangle, which decides
    // whether a release is a tap, keeps its size.
    m_press.animateTo([this] { m_group->setZoom(m_press.value()); }, pressed ? kPressedScale : 1.0, kStepPress,
                      {.easing = QEasingCurve::Linear});
}

void NextStepCard::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    setHovered(true);
}

void NextStepCard::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setHovered(false);
    // Also cancels the tap: a release that follows finds m_pressed false and goes to the base
    // class.
    setPressed(false);
}

void NextStepCard::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setPressed(true);
    event->accept();
}

void NextStepCard::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Cleared before act(), so the card is already springing back when the callback runs, and also
    // when the release lands outside and no tap follows.
    setPressed(false);
    if (rect().contains(event->position().toPoint()))
        act();
    event->accept();
}

void NextStepCard::act()
{
    // A busy card still animates hover and press; what it drops is the haptic click and the
    // callback.
    if (m_busy)
        return;
    system::Haptics::current().selectionClick();
    if (m_onTap)
        m_onTap();
}

} // namespace kelvra

#include "moc_next_step_card.cpp"
