#pragma once
// The callbacks through which every league view acts (the page builds them once over its
// controller), and those the manage-league sheet is handed. The first four manage
// handlers complete when their work is done and let a LeagueException through.

#include "features/pages/liga/liga_controller.h"

#include <QCoroTask>
#include <functional>

namespace kelvra {

struct LigaActions {
    std::function<void(LigaPeriod)> onPeriod;
    std::function<void(LigaScope)> onScope;
    std::function<void()> onPickState;
    std::function<void(QString)> onSelectLeague;
    std::function<void()> onLoadMore;
    std::function<void()> onRefresh;
    std::function<void(RankingEntry)> onOpenProfile;
    std::function<void()> onOpenLadder;
    std::function<void()> onCreateLeague;
    std::function<void()> onJoinLeague;
    std::function<void(PrivateLeague)> onManageLeague;
    std::function<void(PrivateLeague)> onCopyCode;
    std::function<void(PrivateLeague)> onShareCode;
    std::function<void(RankingEntry)> onMemberMenu;
    std::function<void()> onOpenPractice;
    std::function<void()> onOpenSettings;
    std::function<void()> onOpenFollowing;
};

struct LeagueManageHandlers {
    std::function<QCoro::Task<>(QString)> onRename;
    std::function<QCoro::Task<>()> onRotateCode;
    std::function<QCoro::Task<>()> onDelete;
    std::function<QCoro::Task<>()> onLeave;
    std::function<void(PrivateLeague)> onCopyCode;
    std::function<void(PrivateLeague)> onShareCode;
};

} // namespace kelvra
