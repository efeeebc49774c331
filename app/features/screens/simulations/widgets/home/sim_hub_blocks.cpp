/*
 * Builds the invite cards and the weekly section from the controller's present state, and
 * remembers the last weekly section so that an unchanged one can be placed again. The widgets are
 * created without a parent: the context passed in serves only to navigate from, and the caller has
 * to place them in a layout. Their callbacks hold the controller and the context through QPointer,
 * so a tap after either is gone does nothing.
 */
#include "features/screens/simulations/widgets/home/sim_hub_blocks.h"

#include "core/router/home_routes.h"
#include "features/screens/simulations/controllers/simulations_home_controller.h"
#include "features/screens/simulations/widgets/home/sim_home_actions.h"
#include "features/screens/simulations/widgets/home/sim_invite_card.h"
#include "features/screens/simulations/widgets/home/sim_weekly_section.h"
#include "platform/async/async.h"

#include <QPointer>

namespace kelvra {

QString simInviteJoinLocation(const QString &code)
{
    return QStringLiteral("/simulations/join/") + simRouteSegment(code);
}

QList<QWidget *> simHubInviteCards(const Responsive &r, SimulationsHomeController *controller, QWidget *context)
{
    QList<QWidget *> cards;
    if (!controller)
        return cards;
    const QPointer<SimulationsHomeController> ctrl(controller);
    const QPointer<QWidget> view(context);
    for (const RoomInvite &invite : controller->invites()) {
        // The limit is tested before a card is made, so with five invites the fourth pass leaves
        // the loop and no unplaced widget is created.
        if (cards.size() >= kSimHubMaxInvites)
            break;
        const QString location = simInviteJoinLocation(invite.code);
        cards << new SimInviteCard(
            r, invite,
            [view, location] {
                if (view)
                    pushFrom(view, location);
            },
            [ctrl, invite] {
                if (ctrl)
                    ctrl->dismissInvite(invite);
            });
    }
    return cards;
}

QWidget *simHubWeeklySection(const Responsive &r, SimulationsHomeController *controller, QWidget *context)
{
    // The null result also covers weekly data that has arrived with an empty list, so callers must
    // test it before adding it to a layout.
    if (!controller || !controller->weekly() || controller->weekly()->challenges.isEmpty())
        return nullptr;
    const QPointer<SimulationsHomeController> ctrl(controller);
    const QPointer<QWidget> view(context);
    return new SimWeeklySection(r, *controller->weekly(), controller->startingWeeklyTrack(), [ctrl, view](WeeklyChallenge challenge) {
        if (ctrl && view)
            fireAndForget(SimHomeActions::startWeekly(view, ctrl, std::move(challenge)), "weekly start");
    });
}

QWidget *SimHubWeeklySlot::section(const Responsive &r, SimulationsHomeController *controller, QWidget *context)
{
    const std::optional<WeeklyChallenges> weekly = controller ? controller->weekly() : std::nullopt;
    const std::optional<QString> track = controller ? controller->startingWeeklyTrack() : std::nullopt;
    // Both the data and the track being started must match: when a start begins, the track goes
    // from none to a value and the section is rebuilt to show it. The QPointer also turns null if
    // the section was destroyed elsewhere, which forces a new one.
    if (m_section && weekly == m_weekly && track == m_startingTrack)
        return m_section;
    m_weekly = weekly;
    m_startingTrack = track;
    m_section = simHubWeeklySection(r, controller, context);
    return m_section;
}

void SimHubWeeklySlot::forget()
{
    // deleteLater lets an event handler still running inside the section finish first. Clearing
    // the pointer at once makes current() return null and is enough to force a rebuild, so the
    // remembered track can stay.
    if (m_section)
        m_section->deleteLater();
    m_section = nullptr;
    m_weekly.reset();
}

} // namespace kelvra
