/*
 * Draws the participants panel and updates it in place. LobbyMembersList::setValues passes one
 * LobbyMembersValues to the badge and to LobbyMemberRows, which matches it against the tiles it
 * already has: a tile with an equal member and flags is carried over, and a new one is built
 * otherwise. The column is then emptied and refilled in member order, with placeholders and the
 * closing line built anew. Clicks travel the other way, from a tile's callbacks to onKick and
 * onOpenProfile, which are read at the moment of the click and so may be set after the tiles
 * exist.
 */
#include "features/screens/simulations/widgets/lobby/lobby_members_list.h"

#include "features/screens/simulations/widgets/config/config_text.h"
#include "features/screens/simulations/widgets/lobby/lobby_look.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr qreal kListBadgeText = 12;
constexpr qreal kListHead = 15;
constexpr qreal kListSlotText = 13;
constexpr int kListSlotCircle = 38;
constexpr qreal kListSlotGlyph = 16;
constexpr double kListBadgeFill = 0.18;
constexpr double kListBadgeBorder = 0.5;
} // namespace

LobbyCountBadge::LobbyCountBadge(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("LobbyCountBadge"));
}

void LobbyCountBadge::setCount(qint64 count, qint64 limit)
{
    m_text = QStringLiteral("%1 / %2").arg(count).arg(limit);
    // 3 of 8 is not full, while 8 of 8 and 9 of 8 are. A limit of 0 counts as full even with no
    // members.
    m_full = count >= limit;
    setAccessibleName(m_text);
    updateGeometry();
    update();
}

QSize LobbyCountBadge::sizeHint() const
{
    // Must be the same font that paintEvent sets, or the measured width would not fit the drawn
    // text.
    const QFontMetrics fm(ui::font(ui::TextStyle{kListBadgeText, ui::FontWeight::Bold}));
    return {fm.horizontalAdvance(m_text) + 2 * ui::space::PaddingControl, fm.height() + ui::space::GapSmall};
}

void LobbyCountBadge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = (m_full ? lobby::kGreen : lobby::kViolet).color();
    p.setBrush(ui::withAlpha(c, kListBadgeFill));
    p.setPen(QPen(ui::withAlpha(c, kListBadgeBorder), ui::space::Hairline));
    // The outline is centred on the path, so the half-pixel inset leaves room for its outer half,
    // which the widget's edge would cut off. Half the box height as radius makes the ends full
    // semicircles.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    p.setFont(ui::font(ui::TextStyle{kListBadgeText, ui::FontWeight::Bold}));
    p.setPen(m_full ? c : ui::color::AccentLight.color());
    p.drawText(rect(), Qt::AlignCenter, m_text);
}

LobbyEmptySlot::LobbyEmptySlot(QWidget *parent) : QWidget(parent)
{
    setAccessibleName(QString::fromUtf8(kText));
}

QSize LobbyEmptySlot::sizeHint() const
{
    return {ui::space::Px48 * 5, kListSlotCircle + 2 * ui::space::GapSmall};
}

void LobbyEmptySlot::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Centres the circle vertically: in a row 50 high it starts at (50 - 38) / 2 = 6.
    const QRectF circle(ui::space::Gap, (height() - kListSlotCircle) / 2.0, kListSlotCircle, kListSlotCircle);
    p.setPen(QPen(ui::color::Outline.color(), ui::space::Hairline, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(circle);
    p.setFont(ui::iconFont(kListSlotGlyph));
    p.setPen(ui::color::Outline.color());
    p.drawText(circle, Qt::AlignCenter, lobby::glyphText(lobby::kGlyphUser));
    QFont text = ui::font(ui::TextStyle{kListSlotText});
    text.setItalic(true);
    p.setFont(text);
    p.setPen(lobby::kGrey.color());
    p.drawText(QRectF(circle.right() + ui::space::Gap, 0, width() - circle.right() - ui::space::Gap, height()),
               Qt::AlignVCenter | Qt::AlignLeft, QString::fromUtf8(kText));
}

LobbyMemberRows::LobbyMemberRows(QWidget *parent) : QWidget(parent), m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(ui::space::GapSmall);
}

// Matches by equality, not by position, so a change of order alone moves the existing tiles
// without rebuilding them. It must run after the callbacks' owner is ready for clicks, since new
// tiles are wired here.
void LobbyMemberRows::setValues(const LobbyMembersValues &v)
{
    QList<QPointer<LobbyMemberTile>> kept;
    // A working copy in which claimed tiles are set to null. What is still set after the loop
    // belongs to members who left or changed.
    QList<QPointer<LobbyMemberTile>> old = m_tiles;
    for (const RoomMember &member : v.members) {
        const LobbyTileFlags flags = lobbyTileFlags(member, v.hostId, v.viewerId, v.viewerIsHost, v.kicking);
        LobbyMemberTile *reuse = nullptr;
        for (auto &tile : old) {
            // The QPointer test skips tiles deleted elsewhere. The display name is compared on top
            // of operator==, so a difference in either one leads to a new tile.
            if (tile && tile->member().userId == member.userId && tile->member() == member
                && tile->member().displayName() == member.displayName() && tile->flags() == flags) {
                reuse = tile;
                // Claimed, so a second equal entry in the member list gets a tile of its own and
                // the cleanup below leaves this one alone.
                tile = nullptr;
                break;
            }
        }
        if (!reuse) {
            std::function<void()> kick;
            if (flags.kickable) {
                // Copied because member refers into v, which need not live until the click.
                const QString userId = member.userId;
                QPointer<LobbyMemberRows> self(this);
                kick = [self, userId] {
                    if (self && self->onKick)
                        self->onKick(userId);
                };
            }
            reuse = new LobbyMemberTile(member, flags, std::move(kick), this);
            QPointer<LobbyMemberRows> self(this);
            reuse->onOpenProfile = [self](const QString &username) {
                if (self && self->onOpenProfile)
                    self->onOpenProfile(username);
            };
        }
        kept << reuse;
    }
    // Deleted at once, not on a later turn of the event loop, so outdated rows are gone before the
    // column is refilled.
    for (auto &tile : old)
        if (tile)
            delete tile.data();
    qDeleteAll(m_placeholders);
    m_placeholders.clear();
    delete m_beyond;
    m_beyond = nullptr;
    // takeAt hands over the layout item, and deleting that item leaves its widget alive. The kept
    // tiles therefore survive and can be added again in their new order.
    while (m_column->count() > 0)
        delete m_column->takeAt(0);
    m_tiles = kept;
    for (const auto &tile : std::as_const(m_tiles))
        m_column->addWidget(tile);
    const lobby::FreeSlots free = lobby::freeSlots(v.memberLimit, v.members.size());
    for (int i = 0; i < free.placeholders; ++i) {
        auto *slot = new LobbyEmptySlot(this);
        m_placeholders << slot;
        m_column->addWidget(slot);
    }
    if (free.beyond > 0) {
        m_beyond = configLabel(lobby::beyondLine(free.beyond), kListSlotText, lobby::kGrey, ui::FontWeight::Regular, this);
        m_beyond->setAlignment(Qt::AlignCenter);
        m_column->addWidget(m_beyond);
    }
    updateGeometry();
}

QList<LobbyMemberTile *> LobbyMemberRows::tiles() const
{
    QList<LobbyMemberTile *> out;
    for (const auto &tile : m_tiles)
        if (tile)
            out << tile.data();
    return out;
}

QString LobbyMemberRows::beyondText() const
{
    return m_beyond ? m_beyond->text() : QString();
}

// The head is returned without a parent, so the caller must place it in a layout or delete it. The
// badge becomes a child of the head and goes with it.
QWidget *lobbyMembersHead(LobbyCountBadge *badge)
{
    auto *head = new QWidget;
    auto *row = new QHBoxLayout(head);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::space::GapSmall);
    row->addWidget(lobby::glyphLabel(lobby::kGlyphUsers, kListHead + 2, ui::color::AccentLight.color()));
    auto *title = configLabel(QStringLiteral("Participantes"), kListHead, ui::color::TextPrimary, ui::FontWeight::Bold);
    title->setWordWrap(false);
    // The title takes the spare width, which pushes the badge to the right end.
    row->addWidget(title, 1);
    row->addWidget(badge);
    return head;
}

// Badge and rows start without a parent; the layouts below adopt them, the badge by way of the
// head.
LobbyMembersList::LobbyMembersList(QWidget *parent)
    : QWidget(parent), m_badge(new LobbyCountBadge), m_rows(new LobbyMemberRows)
{
    setObjectName(QStringLiteral("LobbyMembersList"));
    setAccessibleName(QStringLiteral("Participantes"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(ui::space::PaddingCard, ui::space::PaddingCard, ui::space::PaddingCard, ui::space::PaddingCard);
    column->setSpacing(ui::space::Gap);
    column->addWidget(lobbyMembersHead(m_badge));
    column->addWidget(m_rows);
}

void LobbyMembersList::setValues(const LobbyMembersValues &values)
{
    m_badge->setCount(values.members.size(), values.memberLimit);
    m_rows->setValues(values);
}

void LobbyMembersList::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(ui::color::PageBackground.color().lighter(115));
    p.setPen(QPen(ui::color::Hairline.color(), ui::space::Hairline));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Dialog, ui::radius::Dialog);
}

} // namespace kelvra

#include "moc_lobby_members_list.cpp"
