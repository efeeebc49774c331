/*
 * Draws one friend as a tick box beside two lines of text. Nothing here flips the tick on a tap:
 * the owner sets onTap, keeps the selection itself and reports it back through setTicked(). A
 * fixed friend overrides that, both at construction and in setTicked().
 */
#include "features/screens/simulations/widgets/lobby/invite_friend_row.h"

#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QPainter>

namespace kelvra {

namespace {
constexpr char32_t kFriendRowGlyphCheck = 0xE06C;
constexpr int kFriendRowRowHeight = 56;
constexpr qreal kFriendRowTick = 22;
constexpr qreal kFriendRowNameText = 15;
constexpr qreal kFriendRowSubText = 12.5;
constexpr double kFriendRowFixedFade = 0.55;
constexpr double kFriendRowHoverTint = 0.06;
} // namespace

QString inviteFriendSubtitle(const InvitableFriend &f)
{
    // Being in the room wins over being invited, so a friend with both flags reads "Já está na
    // sala".
    if (f.inRoom)
        return QStringLiteral("Já está na sala");
    if (f.invited)
        return QStringLiteral("Já convidado");
    return QLatin1Char('@') + f.username;
}

InviteFriendRow::InviteFriendRow(InvitableFriend f, QWidget *parent) : ConfigTappable(ui::duration::Hover, parent), m_friend(std::move(f))
{
    // f has been moved from by now; only m_friend holds the data.
    setAccessibleName(m_friend.name);
    setFixedHeight(kFriendRowRowHeight);
    m_ticked = fixed();
    setTapEnabled(!fixed());
}

void InviteFriendRow::setTicked(bool ticked)
{
    // A fixed row stays ticked even on setTicked(false). An unchanged value returns below without
    // a repaint, which keeps it cheap to call for each row.
    const bool value = fixed() || ticked;
    if (value == m_ticked)
        return;
    m_ticked = value;
    update();
}

QSize InviteFriendRow::sizeHint() const
{
    return {320, kFriendRowRowHeight};
}

//   [✓]  Bia Souza
//        @bia
void InviteFriendRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (hoverProgress() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(ui::color::Accent.withAlpha(kFriendRowHoverTint * hoverProgress()).color());
        p.drawRoundedRect(QRectF(rect()), ui::radius::Control, ui::radius::Control);
    }
    const QRectF tick(ui::space::Px8, (height() - kFriendRowTick) / 2, kFriendRowTick, kFriendRowTick);
    const QColor accent = fixed() ? ui::withAlpha(ui::color::Accent.color(), kFriendRowFixedFade) : ui::color::Accent.color();
    p.setPen(QPen(m_ticked ? accent : ui::color::TextMuted.color(), 2));
    p.setBrush(m_ticked ? accent : QColor(Qt::transparent));
    // The pen is 2 wide and centred on the path, so an inset of 1 keeps the whole stroke within
    // the 22-pixel square.
    p.drawRoundedRect(tick.adjusted(1, 1, -1, -1), ui::radius::Px4, ui::radius::Px4);
    if (m_ticked)
        ui::IconGlyph{kFriendRowGlyphCheck, kFriendRowTick - 6, ui::color::TextPrimary}.paint(p, tick);
    const qreal x = tick.right() + ui::space::Gap + ui::space::Px2;
    p.setFont(ui::font(ui::TextStyle{kFriendRowNameText, ui::FontWeight::SemiBold}));
    p.setPen(ui::color::TextPrimary.color());
    // The two lines meet just below the middle: at a height of 56 the name sits on the bottom of 0
    // to 30 and the subtitle hangs from the top of 30 to 56.
    p.drawText(QRectF(x, 0, width() - x, height() / 2.0 + 2), Qt::AlignLeft | Qt::AlignBottom, m_friend.name);
    p.setFont(ui::font(ui::TextStyle{kFriendRowSubText, ui::FontWeight::Regular}));
    p.setPen(ui::color::TextMuted.color());
    p.drawText(QRectF(x, height() / 2.0 + 2, width() - x, height() / 2.0 - 2), Qt::AlignLeft | Qt::AlignTop,
               inviteFriendSubtitle(m_friend));
}

} // namespace kelvra

#include "moc_invite_friend_row.cpp"
