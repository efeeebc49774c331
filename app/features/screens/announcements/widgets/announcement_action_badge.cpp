#include "features/screens/announcements/widgets/announcement_action_badge.h"

#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QPainter>

namespace kelvra {

namespace {
constexpr char32_t kBadgeLinkGlyph = 0xE102;  // link
constexpr char32_t kBadgeArrowGlyph = 0xE049; // arrow-right
constexpr ui::TextStyle kBadgeStyle{11, ui::FontWeight::SemiBold};
constexpr qreal kBadgeIcon = 12;
constexpr int kBadgeHeight = 22;
constexpr int kBadgePadH = 8;
constexpr ui::Rgba kBadgeGold = ui::color::Gold;
} // namespace

QString announcementActionLabel(AnnouncementActionType type)
{
    return type == AnnouncementActionType::urlLauncher ? QStringLiteral("Abrir link") : QStringLiteral("Ver mais");
}

char32_t announcementActionIcon(AnnouncementActionType type)
{
    return type == AnnouncementActionType::urlLauncher ? kBadgeLinkGlyph : kBadgeArrowGlyph;
}

AnnouncementActionBadge::AnnouncementActionBadge(QWidget *parent) : QWidget(parent), m_label(QString(), kBadgeStyle)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void AnnouncementActionBadge::setType(AnnouncementActionType type)
{
    m_type = type;
    m_label.setText(announcementActionLabel(type));
    setAccessibleName(m_label.text());
    updateGeometry();
    update();
}

QSize AnnouncementActionBadge::sizeHint() const
{
    m_label.layout(4096);
    return {int(std::ceil(m_label.naturalWidth() + kBadgeIcon + ui::space::GapTight + 2 * kBadgePadH)), kBadgeHeight};
}

void AnnouncementActionBadge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(kBadgeGold.withAlpha(0.35).color(), ui::space::Hairline));
    p.setBrush(kBadgeGold.withAlpha(0.12).color());
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    ui::IconGlyph{announcementActionIcon(m_type), kBadgeIcon, kBadgeGold.color()}.paint(
        p, QRectF(kBadgePadH, (height() - kBadgeIcon) / 2, kBadgeIcon, kBadgeIcon));
    m_label.layout(4096);
    m_label.paint(p, QPointF(kBadgePadH + kBadgeIcon + ui::space::GapTight, (height() - m_label.height()) / 2), kBadgeGold.color());
}

} // namespace kelvra

#include "moc_announcement_action_badge.cpp"
