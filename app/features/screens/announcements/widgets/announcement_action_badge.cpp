/*
 * Draws a small pill whose icon and label both follow from the action type. The size hint and the
 * painting add up the same paddings, icon size and gap, so a change to one needs the same change
 * in the other.
 */
#include "features/screens/announcements/widgets/announcement_action_badge.h"

#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QPainter>

namespace kelvra {

namespace {
constexpr char32_t kBadgeLinkGlyph = 0xE102;  // link
constexpr char32_t kBadgeArrowGlyph = 0xE049; // arrow-right
constexpr ui::TextStyle kActionBadgeStyle{11, ui::FontWeight::SemiBold};
constexpr qreal kActionBadgeIcon = 12;
constexpr int kActionBadgeHeight = 22;
constexpr int kActionBadgePadH = 8;
constexpr ui::Rgba kBadgeGold = ui::color::Gold;
} // namespace

// Whatever is not urlLauncher, noAction included, gets "Ver mais"; the icon below splits the types
// the same way, and the two must stay in step.
QString announcementActionLabel(AnnouncementActionType type)
{
    return type == AnnouncementActionType::urlLauncher ? QStringLiteral("Abrir link") : QStringLiteral("Ver mais");
}

char32_t announcementActionIcon(AnnouncementActionType type)
{
    return type == AnnouncementActionType::urlLauncher ? kBadgeLinkGlyph : kBadgeArrowGlyph;
}

AnnouncementActionBadge::AnnouncementActionBadge(QWidget *parent) : QWidget(parent), m_label(QString(), kActionBadgeStyle)
{
    // Clicks fall through to the widget beneath, so the badge does not swallow a tap.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void AnnouncementActionBadge::setType(AnnouncementActionType type)
{
    m_type = type;
    m_label.setText(announcementActionLabel(type));
    setAccessibleName(m_label.text());
    // With a fixed size policy the hint is the size, so a new label must have the layout ask for
    // it again.
    updateGeometry();
    update();
}

QSize AnnouncementActionBadge::sizeHint() const
{
    // The width is far beyond what the label needs, so it stays on one line and its natural width
    // is that of the full text. Rounding up keeps the last letter from being cut.
    m_label.layout(4096);
    return {int(std::ceil(m_label.naturalWidth() + kActionBadgeIcon + ui::space::GapTight + 2 * kActionBadgePadH)), kActionBadgeHeight};
}

void AnnouncementActionBadge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the outline within the widget. At a height of 22 the box is 21
    // high, and the radius of 10.5 makes the ends full half circles.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(kBadgeGold.withAlpha(0.35).color(), ui::space::Hairline));
    p.setBrush(kBadgeGold.withAlpha(0.12).color());
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    ui::IconGlyph{announcementActionIcon(m_type), kActionBadgeIcon, kBadgeGold.color()}.paint(
        p, QRectF(kActionBadgePadH, (height() - kActionBadgeIcon) / 2, kActionBadgeIcon, kActionBadgeIcon));
    m_label.layout(4096);
    m_label.paint(p, QPointF(kActionBadgePadH + kActionBadgeIcon + ui::space::GapTight, (height() - m_label.height()) / 2), kBadgeGold.color());
}

} // namespace kelvra

#include "moc_announcement_action_badge.cpp"
