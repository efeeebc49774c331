/*
 * Builds one of two widget trees, solo or group, and keeps it up to date from successive snapshots
 * passed to setValues(). That call rebuilds the tree when the room changes between solo and group,
 * then creates missing parts and refreshes or replaces the others. The parts are held in
 * QPointers, so deleting a widget clears its member, and a null member means "create it". The
 * previous snapshot in m_last decides whether the parts without a setter must be replaced.
 */
#include "features/screens/simulations/widgets/lobby/wait_desktop_layout.h"

#include "core/utils/responsive.h"
#include "features/screens/simulations/widgets/lobby/lobby_code_display.h"
#include "features/screens/simulations/widgets/lobby/lobby_status_header.h"
#include "features/screens/simulations/widgets/lobby/wait_config_info_card.h"
#include "features/screens/simulations/widgets/lobby/wait_desktop_members_sidebar.h"
#include "features/screens/simulations/widgets/lobby/wait_desktop_room_banner.h"
#include "features/screens/simulations/widgets/lobby/waiting_for_host_banner.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelvra {

namespace {

// Takes ownership of inner. The returned area has no parent until the caller adds it to a layout.
// It scrolls only vertically, with inner resized to the viewport's width.
QScrollArea *waitScrollArea(QWidget *inner)
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(inner);
    // setWidget turns the fill on; the page paints its own background.
    inner->setAutoFillBackground(false);
    return scroll;
}

// False when there is no earlier snapshot, which forces the first creation. The member count is
// compared explicitly because the banner's bar and count are drawn from it, and isHost because the
// banner's badge is fixed at construction.
bool sameFacts(const std::optional<WaitDesktopValues> &last, const WaitDesktopValues &v)
{
    return last && last->room == v.room && last->room.currentMembersCount == v.room.currentMembersCount
        && last->olympiadName == v.olympiadName && last->isHost == v.isHost;
}

} // namespace

// Creates no parts: the tree, and with it m_leftColumn, exists only after the first setValues().
WaitDesktopLayout::WaitDesktopLayout(LobbyPanelActions actions, QWidget *parent) : QWidget(parent), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("WaitDesktopLayout"));
}

WaitDesktopLayout::~WaitDesktopLayout() = default;

void WaitDesktopLayout::build(bool solo)
{
    m_solo = solo;
    // Without a previous snapshot, setValues() treats the new tree as empty and adds its facts and
    // the closing stretch again.
    m_last.reset();
    // The old layout has to go first, since a widget accepts no second one. Deleting it leaves its
    // widgets alive, so the next line removes them; direct children are enough, as each destroys
    // its own descendants, and the QPointers turn null. m_leftColumn is a plain pointer and stays
    // invalid until a branch below sets it.
    delete layout();
    qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
    const Responsive r(this);
    if (solo) {
        auto *inner = new QWidget;
        auto *row = new QHBoxLayout(inner);
        row->setContentsMargins(r.space(ui::space::GapLarge), r.space(ui::space::GapSection), r.space(ui::space::GapLarge),
                                r.space(ui::space::GapSection));
        auto *column = new QVBoxLayout;
        column->setSpacing(r.space(ui::space::GapLarge));
        m_leftColumn = column;
        auto *box = new QWidget;
        box->setMaximumWidth(kSoloMaxWidth);
        box->setLayout(column);
        row->addStretch(1);
        // The 1:100:1 stretch gives the box nearly the whole width while it is narrow. Once it
        // reaches its 560 px maximum, the two side stretches share the rest equally and centre it.
        row->addWidget(box, 100);
        row->addStretch(1);
        auto *outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(waitScrollArea(inner));
        return;
    }
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *inner = new QWidget;
    m_leftColumn = new QVBoxLayout(inner);
    m_leftColumn->setContentsMargins(r.space(ui::space::GapSection), r.space(ui::space::GapSection), r.space(ui::space::GapSection),
                                     r.space(ui::space::GapSection));
    m_leftColumn->setSpacing(r.space(ui::space::GapLarge));
    row->addWidget(waitScrollArea(inner), 1);
    auto *divider = new QWidget;
    divider->setFixedWidth(ui::space::Hairline);
    divider->setAutoFillBackground(true);
    QPalette pal = divider->palette();
    pal.setColor(QPalette::Window, ui::color::Hairline.color());
    divider->setPalette(pal);
    row->addWidget(divider);
    m_sidebar = new WaitDesktopMembersSidebar;
    // The callbacks are attached here because every rebuild creates a new sidebar; setValues()
    // does not pass them.
    m_sidebar->rows()->onKick = m_actions.onKick;
    m_sidebar->rows()->onOpenProfile = m_actions.onOpenProfile;
    row->addWidget(m_sidebar);
}

void WaitDesktopLayout::setValues(const WaitDesktopValues &v)
{
    const bool solo = v.room.isSolo();
    // An empty m_solo differs from both true and false, so the first call builds too.
    if (m_solo != solo)
        build(solo);
    if (solo) {
        LobbyStatusHeaderValues header{v.room.title, true, true, 1, 1, v.room};
        if (!m_header) {
            // The header is created while the column is still empty, so it takes index 0 and the
            // card can go in at index 1 below.
            m_header = new LobbyStatusHeader(header, m_leftColumn->parentWidget());
            m_leftColumn->addWidget(m_header);
        } else {
            m_header->setValues(header);
        }
        if (!sameFacts(m_last, v)) {
            delete m_info.data();
            m_info = new WaitConfigInfoCard(v.room, v.olympiadName);
            m_leftColumn->insertWidget(1, m_info);
            // Adds the stretch once. The first time, header and card make 2, and the stretch makes
            // 3. On a later replacement, header, stretch and new card already make 3, so no second
            // stretch is added.
            if (m_leftColumn->count() == 2)
                m_leftColumn->addStretch(1);
        }
        m_last = v;
        return;
    }
    // Banner and card take their values only in their constructors, so a change replaces both. The
    // fixed indexes 0 and 1 put them back above the code panel.
    if (!sameFacts(m_last, v)) {
        delete m_banner.data();
        delete m_info.data();
        m_banner = new WaitDesktopRoomBanner(v.room, v.isHost);
        m_info = new WaitConfigInfoCard(v.room, v.olympiadName);
        m_leftColumn->insertWidget(0, m_banner);
        m_leftColumn->insertWidget(1, m_info);
    }
    if (!m_code) {
        m_code = new LobbyCodeDisplay(m_leftColumn->parentWidget());
        m_leftColumn->addWidget(m_code);
    }
    // The code panel is kept and refreshed on every call. A member gets an empty onNewCode, so the
    // action for a new code is passed only to the host.
    m_code->setValues({.code = v.room.code,
                       .isHost = v.isHost,
                       .regenerating = v.regenerating,
                       .onNewCode = v.isHost ? m_actions.onNewCode : std::function<void()>(),
                       .onCopyLink = m_actions.onCopyLink,
                       .onShowQr = m_actions.onShowQr,
                       .onShare = m_actions.onShare,
                       .onInviteFollowed = m_actions.onInviteFollowed});
    // Follows a change of host in both directions. Inserting after the code panel, not at the end,
    // keeps the notice above the stretch when it appears in a later update.
    if (!v.isHost && !m_waiting) {
        m_waiting = new WaitingForHostBanner;
        m_leftColumn->insertWidget(m_leftColumn->indexOf(m_code) + 1, m_waiting);
    } else if (v.isHost && m_waiting) {
        delete m_waiting.data();
    }
    // True only for the first update after a build, so the column gets one stretch, placed after
    // all its parts. This must run before m_last is assigned.
    if (!m_last)
        m_leftColumn->addStretch(1);
    m_sidebar->setValues({.members = v.members,
                          .memberLimit = v.room.maxMembers,
                          .hostId = v.room.hostId,
                          .viewerId = v.viewerId,
                          .viewerIsHost = v.isHost,
                          .kicking = v.kicking});
    m_last = v;
}

} // namespace kelvra

#include "moc_wait_desktop_layout.cpp"
