/*
 * Stacks a heading that stays in place, a divider and a scrolling list of members in one
 * fixed-width column. setValues() hands each snapshot to the badge and to the rows and stores
 * nothing itself. Callbacks for the rows are attached from outside, through rows().
 */
#include "features/screens/simulations/widgets/lobby/wait_desktop_members_sidebar.h"

#include "platform/ui/tokens.h"

#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelvra {

WaitDesktopMembersSidebar::WaitDesktopMembersSidebar(QWidget *parent)
    : QWidget(parent), m_badge(new LobbyCountBadge), m_rows(new LobbyMemberRows)
{
    setObjectName(QStringLiteral("WaitDesktopMembersSidebar"));
    setAccessibleName(QStringLiteral("Participantes"));
    setFixedWidth(kWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *head = lobbyMembersHead(m_badge);
    head->setContentsMargins(ui::space::GapLarge, ui::space::GapLarge, ui::space::GapLarge, ui::space::GapLarge);
    column->addWidget(head);
    auto *divider = new QWidget;
    divider->setFixedHeight(ui::space::Hairline);
    divider->setAutoFillBackground(true);
    QPalette pal = divider->palette();
    pal.setColor(QPalette::Window, ui::color::Hairline.color());
    divider->setPalette(pal);
    column->addWidget(divider);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto *inner = new QWidget;
    inner->setAutoFillBackground(false);
    auto *innerColumn = new QVBoxLayout(inner);
    innerColumn->setContentsMargins(ui::space::Gap, ui::space::Gap, ui::space::Gap, ui::space::Gap);
    // m_rows was created without a parent; this layout gives it to inner, which then owns it.
    innerColumn->addWidget(m_rows);
    // Takes up the spare height, so a short list stays at the top.
    innerColumn->addStretch(1);
    scroll->setWidget(inner);
    // Repeated after setWidget(), which switches the fill on again; the fill would cover the
    // surface colour painted below.
    inner->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
}

void WaitDesktopMembersSidebar::setValues(const LobbyMembersValues &values)
{
    // The count is the length of the list, so three listed members with a limit of eight give 3
    // and 8.
    m_badge->setCount(values.members.size(), values.memberLimit);
    m_rows->setValues(values);
}

// The scroll area and its content have no fill, so this colour is what shows behind the rows.
void WaitDesktopMembersSidebar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), ui::color::Surface.color());
}

} // namespace kelvra

#include "moc_wait_desktop_members_sidebar.cpp"
