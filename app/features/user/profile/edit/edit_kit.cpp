/*
 * Builds the labels and buttons shared by the profile edit sections and keeps the one process-wide
 * set of pickers they open. Both buttons take font and colour from kitButtonStyle for measuring as
 * well as painting, so the size hint matches the text that is drawn. The press action moves into
 * the base class's onPressed, and the outlined button derives its enabled state from whether that
 * action exists. EditPickers::current() and replace() work on the same static set, so a
 * replacement is seen by whoever asks next.
 */
#include "features/user/profile/edit/edit_kit.h"

#include "features/user/profile/widgets/editors/emblem_picker.h"
#include "features/user/profile/widgets/editors/featured_picker.h"
#include "features/user/profile/widgets/editors/goal_editor.h"
#include "features/user/profile/widgets/editors/medal_editor.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QLabel>
#include <QPainter>

namespace kelvra {

namespace {
constexpr int kKitPadH = ui::space::Px16;
constexpr int kKitPadV = 9;
constexpr int kKitIconGap = ui::space::Px8;
constexpr qreal kKitRadius = ui::radius::Card;
constexpr int kKitTextPadH = ui::space::Px8;
constexpr int kKitTextPadV = ui::space::Px6;
constexpr double kKitDisabledOpacity = 0.38;

ProfileTextStyle kitButtonStyle(const QColor &colour)
{
    ProfileTextStyle s = ProfileType::body(13.5);
    s.weight = int(ui::FontWeight::Medium);
    s.color = colour;
    return s;
}

EditPickers defaultPickers()
{
    // The lambdas contain no co_await; each passes its arguments on and returns the picker's own
    // task.
    EditPickers p;
    p.emblems = [](QWidget *context, QStringList pinned, int slots) {
        return pickShowcaseEmblems(context, std::move(pinned), slots);
    };
    p.featured = [](QWidget *context, QList<OlympiadRef> current) {
        return pickFeaturedOlympiads(context, std::move(current));
    };
    p.newMedal = [](QWidget *context) { return showMedalEditor(context); };
    p.newGoal = [](QWidget *context) { return showGoalEditor(context); };
    return p;
}

EditPickers &installedPickers()
{
    // Built on first use and then kept for the life of the process, so references handed out by
    // current() stay valid across replace().
    static EditPickers pickers = defaultPickers();
    return pickers;
}
} // namespace

QLabel *editText(const QString &text, const ProfileTextStyle &style, bool wrap)
{
    // Created without a parent: the caller owns the label until a layout or parent widget takes
    // it.
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrap);
    label->setFont(style.font());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, style.color);
    label->setPalette(palette);
    return label;
}

QLabel *editEyebrow(const QString &text)
{
    return editText(text, ProfileType::eyebrow(ui::color::TextBody), false);
}

EditOutlinedButton::EditOutlinedButton(Look look, std::function<void()> onPress, QWidget *parent)
    : ui::Pressable(parent), m_look(std::move(look))
{
    setAccessibleName(m_look.label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Read before onPress is moved away below, since a moved-from function no longer tells whether
    // there was an action.
    const bool enabled = bool(onPress);
    setEnabled(enabled);
    if (enabled) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }
    onPressed = std::move(onPress);
}

QSize EditOutlinedButton::sizeHint() const
{
    const ProfileTextStyle s = kitButtonStyle(m_look.labelColor);
    // The gap counts only along with an icon. A label 80.4 wide with a 15 px icon and a gap of 8
    // gives ceil(103.4) = 104, plus 16 on either side = 136.
    const qreal icon = m_look.icon ? m_look.iconSize + kKitIconGap : 0;
    const int h = int(std::ceil(QFontMetricsF(s.font()).height())) + 2 * kKitPadV;
    return {int(std::ceil(s.advance(m_look.label) + icon)) + 2 * kKitPadH, h};
}

void EditOutlinedButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Set before anything is drawn, so fill, border, icon and label all fade together.
    if (!isEnabled())
        p.setOpacity(kKitDisabledOpacity);
    // The half-pixel inset centres the 1 px border on whole pixels, keeping it sharp and inside
    // the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (isHovered() || isPressed())
        p.setBrush(ui::withAlpha(m_look.border, isPressed() ? 0.16 : 0.08));
    else
        p.setBrush(Qt::NoBrush);
    p.setPen(QPen(m_look.border, ui::space::Hairline));
    p.drawRoundedRect(box, kKitRadius, kKitRadius);
    const ProfileTextStyle s = kitButtonStyle(m_look.labelColor);
    const qreal icon = m_look.icon ? m_look.iconSize + kKitIconGap : 0;
    const qreal content = s.advance(m_look.label) + icon;
    // Icon and label are centred as one block: at width 136 with 103.4 of content, the icon starts
    // at 16.3 and the label at 39.3.
    qreal x = (width() - content) / 2;
    if (m_look.icon) {
        ui::IconGlyph{m_look.icon, m_look.iconSize, m_look.iconColor}.paint(
            p, QRectF(x, (height() - m_look.iconSize) / 2, m_look.iconSize, m_look.iconSize));
        x += icon;
    }
    p.setFont(s.font());
    p.setPen(s.color);
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, m_look.label);
}

EditTextButton::EditTextButton(QString label, std::function<void()> onPress, QWidget *parent)
    : ui::Pressable(parent), m_label(std::move(label))
{
    setAccessibleName(m_label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    onPressed = std::move(onPress);
}

QSize EditTextButton::sizeHint() const
{
    const ProfileTextStyle s = kitButtonStyle(ui::color::Gold);
    return {int(std::ceil(s.advance(m_label))) + 2 * kKitTextPadH,
            int(std::ceil(QFontMetricsF(s.font()).height())) + 2 * kKitTextPadV};
}

void EditTextButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (isHovered() || isPressed()) {
        p.setPen(Qt::NoPen);
        p.setBrush(ui::withAlpha(ui::color::Gold, isPressed() ? 0.16 : 0.08));
        p.drawRoundedRect(rect(), ui::radius::Control, ui::radius::Control);
    }
    const ProfileTextStyle s = kitButtonStyle(ui::color::Gold);
    p.setFont(s.font());
    p.setPen(s.color);
    p.drawText(rect(), Qt::AlignCenter, m_label);
}

const EditPickers &EditPickers::current()
{
    return installedPickers();
}

void EditPickers::replace(EditPickers pickers)
{
    // Fresh defaults fill the gaps, not the pickers installed before. Passing only newGoal
    // therefore also puts the other three back to their defaults, even if an earlier call had
    // replaced them.
    EditPickers d = defaultPickers();
    EditPickers &p = installedPickers();
    p.emblems = pickers.emblems ? std::move(pickers.emblems) : std::move(d.emblems);
    p.featured = pickers.featured ? std::move(pickers.featured) : std::move(d.featured);
    p.newMedal = pickers.newMedal ? std::move(pickers.newMedal) : std::move(d.newMedal);
    p.newGoal = pickers.newGoal ? std::move(pickers.newGoal) : std::move(d.newGoal);
}

} // namespace kelvra

#include "moc_edit_kit.cpp"
