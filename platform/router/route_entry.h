#pragma once
// The router's stack entries and the change records it hands its navigator. Shared by
// Router and Navigator only.

#include "platform/async/async.h"
#include "platform/router/modal_route.h"
#include "platform/router/route.h"
#include "platform/router/route_state.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <memory>
#include <vector>

namespace kelvra::detail {

// The awaitable end of one pushed entry. Completed once; listeners hear it on a later
// event-loop turn, never in the middle of a stack change.
struct PushCompletion {
    QVariant result;
    bool done = false;
    AsyncNotifier notifier;
};

void completePush(const std::shared_ptr<PushCompletion> &completion, const QVariant &result);

struct RouteEntry {
    quint64 id = 0;
    bool modal = false;
    // Opened by push (as opposed to being part of the matched stack of a go).
    bool pushed = false;
    const Route *route = nullptr;
    RouteState state;
    // Where this entry stands on its own: the whole location for the deepest level,
    // the matched part for a parent level below it (what back reveals).
    QString location;
    QPointer<QWidget> widget;
    PageTransitionPtr transition;
    ModalRoute modalRoute; // barrier and placement; its content pointer is not used
    std::shared_ptr<PushCompletion> completion;
};

struct StackChange {
    struct Removed {
        quint64 id;
        QPointer<QWidget> widget;
    };
    std::vector<Removed> removed;
    // Entries kept whose widget was rebuilt: the entry id and its old widget.
    std::vector<Removed> replaced;
    quint64 enterId = 0; // new top that plays its entrance
    quint64 exitId = 0;  // removed top that plays its exit over the revealed entry
};

} // namespace kelvra::detail
