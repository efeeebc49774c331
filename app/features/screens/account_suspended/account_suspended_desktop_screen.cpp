#include "features/screens/account_suspended/account_suspended_desktop_screen.h"

#include "core/utils/responsive.h"
#include "features/screens/account_suspended/widgets/suspension_cards.h"
#include "features/screens/account_suspended/widgets/suspension_parts.h"
#include "core/widgets/animated_gradient_background.h"
#include "platform/ui/bouncing_scroll.h"
#include "platform/ui/entrance_effect.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelvra {

namespace {

using namespace std::chrono_literals;

constexpr auto kDesktopGradientLoop = 14s;
constexpr std::chrono::milliseconds kDesktopFadeIn{350};
constexpr int kSuspDesktopBadge = 96;
constexpr qreal kDesktopTitle = 32;
constexpr int kDesktopPadding = 40;
constexpr int kDesktopColumnsGap = 40;
constexpr int kLeftShare = 5;
constexpr int kRightShare = 6;

QScrollArea *suspensionColumnScroll()
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    ui::useKitScrollBars(scroll);
    return scroll;
}

} // namespace

AccountSuspendedDesktopScreen::AccountSuspendedDesktopScreen(SuspensionActions actions, QWidget *parent)
    : AccountSuspendedLayout(std::move(actions), parent)
{
    m_left = suspensionColumnScroll();
    m_right = suspensionColumnScroll();
    auto *row = new QWidget;
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(kDesktopColumnsGap);
    rowLayout->addWidget(m_left, kLeftShare);
    rowLayout->addWidget(new NoticeFadingDivider(kSuspensionRed.color()));
    rowLayout->addWidget(m_right, kRightShare);

    auto *page = new QWidget;
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(kDesktopPadding, kDesktopPadding, kDesktopPadding, kDesktopPadding);
    auto *centred = new CenteredBox(row, [] { return double(kMaxRowWidth); });
    centred->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    pageLayout->addWidget(centred, 1);
    ui::EntranceEffect::play(row, ui::EntranceSpec{.duration = kDesktopFadeIn, .fadeFrom = 0});

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(new AnimatedGradientBackground(page, kDesktopGradientLoop));
}

void AccountSuspendedDesktopScreen::rebuild(const SuspensionPageState &state)
{
    auto *left = new QWidget;
    left->setAutoFillBackground(false);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, ui::space::Px8, 0);
    leftLayout->setSpacing(ui::space::GapSection);
    leftLayout->addStretch(1);
    leftLayout->addWidget(new SuspensionBadge(kSuspDesktopBadge), 0, Qt::AlignLeft);
    m_headline = new SuspensionHeadline(state.suspension, Qt::AlignLeft, kDesktopTitle);
    leftLayout->addWidget(m_headline);
    m_countdown = new SuspensionCountdown(true);
    m_countdown->hide();
    leftLayout->addWidget(m_countdown);
    m_footer = new SuspensionFooterLinks(m_actions.signOut, false);
    leftLayout->addWidget(m_footer);
    leftLayout->addStretch(1);
    m_left->setWidget(left);

    auto *right = new QWidget;
    right->setAutoFillBackground(false);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, ui::space::Px8, 0);
    rightLayout->setSpacing(ui::space::GapLarge);
    rightLayout->addStretch(1);
    rightLayout->addWidget(new SuspensionReasonCard(state.suspension));
    m_appealCard = new SuspensionAppealCard(state.suspension, state.appeal, m_actions.openAppeal, true);
    rightLayout->addWidget(m_appealCard);
    rightLayout->addWidget(new SuspensionScopeCard(state.suspension));
    rightLayout->addWidget(new SuspensionDeleteCard(state.suspension.code));
    rightLayout->addStretch(1);
    m_right->setWidget(right);
}

} // namespace kelvra

#include "moc_account_suspended_desktop_screen.cpp"
