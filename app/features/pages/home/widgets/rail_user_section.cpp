#include "features/pages/home/widgets/rail_user_section.h"

#include "features/pages/home/widgets/glyph_button.h"
#include "core/user/widgets/user_avatar_widget.h"

#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr char32_t kSettingsGlyph = 0xE154;
constexpr char32_t kSignOutGlyph = 0xE10E;
constexpr int kAvatar = 34;
constexpr qreal kAvatarRing = 1.5;
constexpr int kGap = 10;
const ui::TextStyle kNameStyle{13, ui::FontWeight::SemiBold};
const ui::TextStyle kUsernameStyle{11, ui::FontWeight::Regular};
} // namespace

RailUserSection::RailUserSection(std::function<void()> onSettings, std::function<void()> onSignOut, QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    // The ring lies outside the portrait: the whole avatar stays kAvatar across.
    m_avatar = new UserAvatarWidget({.size = qRound(kAvatar - 2 * kAvatarRing), .showRing = true, .ringWidth = kAvatarRing},
                                    this);
    m_settings = new GlyphButton(kSettingsGlyph, QStringLiteral("Configurações"), GlyphButton::railStyle(), this);
    m_settings->setOnTap(std::move(onSettings));
    m_signOut = new GlyphButton(kSignOutGlyph, QStringLiteral("Sair"), GlyphButton::railStyle(), this);
    m_signOut->setOnTap(std::move(onSignOut));
    m_name = ui::TextBlock({}, kNameStyle);
    m_name.setMaxLines(1);
    m_username = ui::TextBlock(QStringLiteral("@"), kUsernameStyle);
    m_username.setMaxLines(1);
}

void RailUserSection::setUser(const QString &userId, const QString &displayName, const QString &username)
{
    m_avatar->setUser(userId, displayName);
    m_name.setText(displayName);
    m_username.setText(QStringLiteral("@") + username);
    relayout();
    update();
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
    const qreal left = kAvatar + kGap;
    const qreal textWidth = std::max<qreal>(0, settingsX - left);
    m_name.layout(textWidth);
    m_username.layout(textWidth);
    const qreal textHeight = m_name.height() + m_username.height();
    m_textRect = QRectF(left, (h - textHeight) / 2, textWidth, textHeight);
}

/*
    (avatar 34) 10 Ana Souza            [⚙][⇥]
                   @ana
*/
void RailUserSection::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    m_name.paint(p, m_textRect.topLeft(), ui::color::TextPrimary);
    m_username.paint(p, m_textRect.topLeft() + QPointF(0, m_name.height()), ui::color::TextBody);
}

} // namespace kelvra
