/*
 * Shows the edited profile's avatar, name, handle and level on a short cover band, positioned by
 * hand instead of by a layout. The constructor builds the children with their fixed settings; sync
 * then copies the controller's current values into them and ends in place, which computes the
 * geometry. The controller's change signal and a new name text both lead to sync, while a resize
 * needs just place. The name text is kept here because the caller supplies it.
 */
#include "features/user/profile/edit/edit_preview_compact_bar.h"

#include "core/theme/app_theme.h"
#include "core/user/widgets/user_avatar_widget.h"
#include "core/user/widgets/user_name_widget.h"
#include "core/widgets/profile_type.h"
#include "features/user/profile/controllers/profile_edit_controller.h"
#include "core/widgets/profile_cover/profile_cover_view.h"
#include "features/user/profile/edit/edit_kit.h"
#include "platform/ui/tokens.h"

#include <QLabel>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kCbRadius = 14;
constexpr double kBarFalloff = 0.08;
constexpr int kBarAvatar = 36;
constexpr qreal kCbRing = 2;
constexpr int kCbPadH = ui::space::Px10;
constexpr int kBarAvatarGap = ui::space::Px10;
constexpr int kBarChipGap = ui::space::Px8;
constexpr qreal kBarNameSize = 14.5;
constexpr qreal kNivelText = 11.5;
constexpr int kNivelPadH = ui::space::Px8;
constexpr int kNivelPadV = ui::space::Px3;
constexpr double kNivelFill = 0.62;
constexpr double kNivelBorder = 0.35;

// Both sizeHint and paintEvent build their style here, so the pill is measured with the same font
// it is painted with.
ProfileTextStyle nivelStyle(const QColor &accent)
{
    ProfileTextStyle s = ProfileType::body(kNivelText);
    s.weight = int(ui::FontWeight::Bold);
    s.color = accent;
    s.lineHeight = 1.3;
    return s;
}
} // namespace

NivelChip::NivelChip(int level, QColor accent, QWidget *parent) : QWidget(parent), m_level(level), m_accent(std::move(accent))
{
    setObjectName(QStringLiteral("NivelChip"));
    setAccessibleName(text());
}

// Sync calls this on each controller change, so an unchanged look returns before any relayout or
// repaint. A new level can alter the number of digits and so the width, hence updateGeometry as
// well as update.
void NivelChip::setLook(int level, const QColor &accent)
{
    if (level == m_level && accent == m_accent)
        return;
    m_level = level;
    m_accent = accent;
    setAccessibleName(text());
    updateGeometry();
    update();
}

QString NivelChip::text() const
{
    return QStringLiteral("Nv. %1").arg(m_level);
}

QSize NivelChip::sizeHint() const
{
    const ProfileTextStyle s = nivelStyle(m_accent);
    // Rounding up before the padding is added keeps the last glyph from being cut: an advance of
    // 38.2 becomes 39, plus 8 on each side gives 55.
    return {int(std::ceil(s.advance(text()))) + 2 * kNivelPadH, int(std::ceil(s.lineHeightPixels())) + 2 * kNivelPadV};
}

void NivelChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setBrush(ui::withAlpha(ui::color::PageBackground, kNivelFill));
    p.setPen(QPen(ui::withAlpha(m_accent, kNivelBorder), ui::space::Hairline));
    // A radius of half the height turns the short sides into full semicircles, whatever the
    // height.
    p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    const ProfileTextStyle s = nivelStyle(m_accent);
    p.setFont(s.font());
    p.setPen(s.color);
    p.drawText(rect(), Qt::AlignCenter, text());
}

// The controller must not be null here, since it is read directly; later use goes through the
// QPointer and copes with its destruction. What depends on the profile is left for sync, which
// touches all the children and so has to run after they exist.
EditPreviewCompactBar::EditPreviewCompactBar(ProfileEditController *controller, QString nameText, QWidget *parent)
    : QWidget(parent), m_ctrl(controller), m_nameText(std::move(nameText))
{
    setObjectName(QStringLiteral("EditPreviewCompactBar"));
    const QColor accent = AppTheme::resolveAccent(controller->accentColor().value_or(QString()));
    ProfileCoverView::Settings cover;
    cover.coverKey = controller->coverTheme();
    cover.accent = accent;
    cover.height = kBarHeight;
    cover.falloffCenter = kBarFalloff;
    cover.borderRadius = CoverCorners{kCbRadius, kCbRadius, kCbRadius, kCbRadius};
    m_cover = new ProfileCoverView(cover, this);
    UserAvatarParams avatar;
    avatar.size = kBarAvatar;
    avatar.showRing = true;
    avatar.ringWidth = kCbRing;
    m_avatar = new UserAvatarWidget(avatar, this);
    UserNameParams name;
    name.textStyle = ui::TextStyle{kBarNameSize, ui::FontWeight::Bold, -0.2}; // the profile title style
    m_name = new UserNameWidget(name, this);
    m_handle = editText(QString(), ProfileType::caption(), false);
    m_handle->setParent(this);
    m_level = new NivelChip(controller->level(), accent, this);
    connect(controller, &ProfileEditController::changed, this, &EditPreviewCompactBar::sync);
    sync();
}

void EditPreviewCompactBar::setNameText(const QString &nameText)
{
    if (nameText == m_nameText)
        return;
    m_nameText = nameText;
    sync();
}

QString EditPreviewCompactBar::displayName() const
{
    // The condition groups as (blank and controller alive), so a blank name without a controller
    // stays empty. With the username "ana", "   " gives "@ana" and " Ana " gives "Ana".
    const QString typed = m_nameText.trimmed();
    return typed.isEmpty() && m_ctrl ? QStringLiteral("@") + m_ctrl->username() : typed;
}

void EditPreviewCompactBar::sync()
{
    // Once the controller is destroyed the bar keeps the last values it showed.
    if (!m_ctrl)
        return;
    const QColor accent = AppTheme::resolveAccent(m_ctrl->accentColor().value_or(QString()));
    // The cover, avatar and name are updated by changing a copy of their current settings, so the
    // sizes, radii and text style from the constructor survive.
    ProfileCoverView::Settings cover = m_cover->settings();
    cover.coverKey = m_ctrl->coverTheme();
    cover.accent = accent;
    m_cover->setSettings(cover);
    UserAvatarParams avatar = m_avatar->params();
    avatar.userId = m_ctrl->userId();
    avatar.name = displayName();
    avatar.avatarConfig = m_ctrl->avatarConfig();
    avatar.ringColor = accent;
    m_avatar->setParams(avatar);
    UserNameParams name = m_name->params();
    name.name = displayName();
    name.nameStyle = m_ctrl->nameStyle();
    m_name->setParams(name);
    m_name->setAccessibleName(displayName());
    m_handle->setText(QStringLiteral("@") + m_ctrl->username());
    m_level->setLook(m_ctrl->level(), accent);
    // A new level can change the chip's width and with it the room for the text, so the geometry
    // is recomputed even though the bar's own size is the same.
    place();
}

void EditPreviewCompactBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

// The handle is elided from the full username rather than from the label's present text, so a
// wider bar brings back letters that were cut earlier.
void EditPreviewCompactBar::place()
{
    // A widget narrower than both insets gets an empty bar instead of a negative width. At 360 px
    // wide the bar starts at 16 and is 328 wide.
    const QRect bar(kInsetH, kInsetTop, std::max(0, width() - 2 * kInsetH), kBarHeight);
    m_cover->setGeometry(bar);
    const QSize avatar = m_avatar->sizeHint();
    int x = bar.x() + kCbPadH;
    m_avatar->setGeometry(x, bar.y() + (bar.height() - avatar.height()) / 2, avatar.width(), avatar.height());
    x += avatar.width() + kBarAvatarGap;
    const QSize chip = m_level->sizeHint();
    // QRect::right() is the last pixel inside the rectangle, so 1 is added to reach the edge. For
    // that 360 px case the edge is 344, and a 55 px chip starts at 344 - 10 - 55 = 279.
    const int chipX = bar.right() + 1 - kCbPadH - chip.width();
    m_level->setGeometry(chipX, bar.y() + (bar.height() - chip.height()) / 2, chip.width(), chip.height());
    // The text gets what is left between avatar and chip. With a 40 px avatar hint x is 26 + 40 +
    // 10 = 76, so a chip at 279 leaves 279 - 8 - 76 = 195; too little room gives 0.
    const int textW = std::max(0, chipX - kBarChipGap - x);
    const int nameH = m_name->sizeHint().height();
    const int handleH = m_handle->sizeHint().height();
    // Name and handle are centred as one block, with the handle directly under the name.
    const int top = bar.y() + (bar.height() - nameH - handleH) / 2;
    m_name->setGeometry(x, top, textW, nameH);
    m_handle->setGeometry(x, top + nameH, textW, handleH);
    // The handle's line is cut with an ellipsis like the name's.
    m_handle->setText(m_handle->fontMetrics().elidedText(QStringLiteral("@") + (m_ctrl ? m_ctrl->username() : QString()),
                                                         Qt::ElideRight, textW));
}

} // namespace kelvra

#include "moc_edit_preview_compact_bar.cpp"
