#include "features/pages/home/widgets/rail_user_section.h"

#include "core/widgets/glyph_button.h"
#include "core/user/widgets/user_avatar_widget.h"
#include "core/user/widgets/user_name_widget.h"

#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr char32_t kRailUserSectionSettingsGlyph = 0xE154;
constexpr char32_t kRailUserSectionSignOutGlyph = 0xE10E;
constexpr int kAvatar = 34;
constexpr qreal kRailUserSectionAvatarRing = 1.5;
constexpr QRgb kRailUserSectionAvatarRingColor = 0xFFECC855; // gold
constexpr int kRailUserSectionGap = 10;
const ui::TextStyle kNameStyle{13, ui::FontWeight::SemiBold};
const ui::TextStyle kUsernameStyle{11, ui::FontWeight::Regular};
} // namespace

RailUserSection::RailUserSection(std::function<void()> onSettings, std::function<void()> onSignOut, QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    // The ring lies outside the portrait: the whole avatar stays kAvatar across.
    m_avatar = new UserAvatarWidget({.size = qRound(kAvatar - 2 * kRailUserSectionAvatarRing),
                                     .showRing = true,
                                     .ringColor = QColor::fromRgba(kRailUserSectionAvatarRingColor),
                                     .ringWidth = kRailUserSectionAvatarRing},
                                    this);
    m_settings = new GlyphButton(kRailUserSectionSettingsGlyph, QStringLiteral("Configurações"), GlyphButton::railStyle(), this);
    m_settings->setOnTap(std::move(onSettings));
    m_signOut = new GlyphButton(kRailUserSectionSignOutGlyph, QStringLiteral("Sair"), GlyphButton::railStyle(), this);
    m_signOut->setOnTap(std::move(onSignOut));
    m_name = new UserNameWidget({.textStyle = kNameStyle, .color = ui::color::TextPrimary.color()}, this);
    m_username = ui::TextBlock(QStringLiteral("@"), kUsernameStyle);
    m_username.setMaxLines(1);
}

void RailUserSection::setUser(const QString &userId, const QString &displayName, const QString &username)
{
    m_avatar->setUser(userId, displayName);
    UserNameParams name = m_name->params();
    name.name = displayName;
    m_name->setParams(std::move(name));
    m_username.setText(QStringLiteral("@") + username);
    relayout();
    update();
}

QString RailUserSection::nameShown() const
{
    return m_name->params().name;
}

QSize RailUserSection::sizeHint() const
{
    return {240, kAvatar};
}

void RailUserSection::resizeEvent(QResizeEvent *)
{
    relayout();
}

void RailUserSection::relayout()
{
    const int h = height();
    m_avatar->move(0, (h - kAvatar) / 2);
    const int signOutX = width() - m_signOut->width();
    m_signOut->move(signOutX, (h - m_signOut->height()) / 2);
    const int settingsX = signOutX - m_settings->width();
    m_settings->move(settingsX, (h - m_settings->height()) / 2);
    const qreal left = kAvatar + kRailUserSectionGap;
    const qreal textWidth = std::max<qreal>(0, settingsX - left);
    m_username.layout(textWidth);
    const int nameHeight = m_name->sizeHint().height();
    const qreal textHeight = nameHeight + m_username.height();
    m_textRect = QRectF(left, (h - textHeight) / 2, textWidth, textHeight);
    m_name->setGeometry(QRectF(m_textRect.topLeft(), QSizeF(textWidth, nameHeight)).toRect());
}

/*
    (avatar 34) 10 Ana Souza            [⚙][⇥]
                   @ana
*/
void RailUserSection::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    m_username.paint(p, m_textRect.topLeft() + QPointF(0, m_name->height()), ui::color::TextBody);
}

} // namespace kelvra

#include "moc_rail_user_section.cpp"
