/*
 * Decides which cards the home shows and keeps a column's widgets in step with that choice. The
 * slot functions only read the view model and return cards in order with their unscaled gaps. A
 * column's present() then rebuilds its layout from such a list, gets every widget from cardFor,
 * which updates, keeps or creates it, and finally drops the cards no longer listed. The two halves
 * depend on each other: cardFor dereferences optional data that only the slot conditions have
 * checked.
 */
#include "features/screens/study_cycle/screens/cycle_home_sections.h"

#include "features/screens/study_cycle/widgets/cycle_groups_section.h"
#include "features/screens/study_cycle/widgets/cycle_home_alerts.h"
#include "features/screens/study_cycle/widgets/cycle_home_cards.h"
#include "features/screens/study_cycle/widgets/cycle_how_it_works.h"
#include "features/screens/study_cycle/widgets/cycle_now_card.h"
#include "features/screens/study_cycle/widgets/cycle_round_hero.h"
#include "features/screens/study_cycle/widgets/cycle_round_strip.h"
#include "features/screens/study_cycle/widgets/cycle_setup_hero.h"
#include "features/screens/study_cycle/widgets/cycle_today_section.h"

#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {

constexpr int kHomeGap = 18;
constexpr int kHomeGapSmall = 12;
constexpr int kHomeGapDesktop = 20;

bool homeHasCheckins(const CycleHomeData &data)
{
    return data.today() && !data.today()->checkins.isEmpty();
}

bool homeHasGroups(const CycleHomeData &data)
{
    return !data.groups().isEmpty();
}

// What a stateless card is made from: the same key keeps the card shown.
QString homeCardKey(CycleHomeCard card, const CycleHomeData &data)
{
    // Only the setup hero and the AI nudge are compared by key. The hero is made again when its
    // step or its building flag changes, the nudge when the state lives at another address. The
    // empty key of the others is not consulted.
    switch (card) {
    case CycleHomeCard::setupHero:
        return QString::number(int(data.setupStep())) + QLatin1Char('/') + QString::number(data.readyButEmpty());
    case CycleHomeCard::aiNudge:
        return QString::number(quintptr(&data.state()));
    default: return {};
    }
}

bool homeCardIsKept(CycleHomeCard card)
{
    // Cards missing here (alerts, now card, check-ins and list items) are built anew on every
    // present, so they take the latest data and actions through their constructors. A card added
    // here also needs its update case in cardFor, or it falls under the key comparison there.
    switch (card) {
    case CycleHomeCard::roundStrip:
    case CycleHomeCard::roundHero:
    case CycleHomeCard::today:
    case CycleHomeCard::groups:
    case CycleHomeCard::firstUseTip:
    case CycleHomeCard::howItWorks:
    case CycleHomeCard::setupHero:
    case CycleHomeCard::aiNudge: return true;
    default: return false;
    }
}

} // namespace

bool cycleHomeInSetup(const CycleHomeData &data)
{
    // A home with only lists counts as set up whatever its step. Otherwise the ready step alone
    // isn't enough: ready but empty still shows the setup hero.
    return !data.onlyLists() && (data.setupStep() != StudyCycleSetupStep::ready || data.readyButEmpty());
}

QList<CycleHomeSlot> phoneSlots(const CycleHomeData &data)
{
    // The alerts slot is present even when there is nothing to report. Its gaps are zero, so an
    // empty one adds no spacing.
    QList<CycleHomeSlot> out{{CycleHomeCard::alerts, 0, 0}};
    if (cycleHomeInSetup(data)) {
        out.append({CycleHomeCard::setupHero, 0, kHomeGap});
        if (!data.listNext().isEmpty())
            out.append({CycleHomeCard::listItems, 0, kHomeGap});
        if (homeHasGroups(data))
            out.append({CycleHomeCard::groups, 0, 0});
        // Setup ends the list here, so the round, today and check-in cards can't appear before the
        // cycle is ready.
        return out;
    }
    // Added without a condition, because the tip itself knows whether it is visible; present()
    // leaves out its gap when it is not.
    out.append({CycleHomeCard::firstUseTip, 0, kHomeGapSmall});
    if (data.hasRound())
        out.append({CycleHomeCard::roundStrip, 0, kHomeGapSmall});
    if (data.now())
        out.append({CycleHomeCard::nowCard, 0, kHomeGap});
    if (homeHasCheckins(data))
        out.append({CycleHomeCard::checkins, 0, kHomeGap});
    if (data.showToday())
        out.append({CycleHomeCard::today, 0, kHomeGap});
    // This only decides whether the card is created. Whether it takes room depends on the flag the
    // card reports afterwards.
    if (CycleAiNudgeCard::shouldConsider(data.state()))
        out.append({CycleHomeCard::aiNudge, 0, kHomeGap});
    if (!data.listNext().isEmpty())
        out.append({CycleHomeCard::listItems, 0, kHomeGap});
    if (data.hasRound())
        out.append({CycleHomeCard::roundHero, 0, kHomeGap});
    if (homeHasGroups(data))
        out.append({CycleHomeCard::groups, 0, 0});
    return out;
}

QList<CycleHomeSlot> desktopSetupSlots(const CycleHomeData &data)
{
    // The gaps here stand before the optional cards instead of after the fixed ones, so the last
    // card leaves no empty space below it.
    QList<CycleHomeSlot> out{{CycleHomeCard::alerts, 0, 0}, {CycleHomeCard::setupHero, 0, 0}};
    if (!data.listNext().isEmpty())
        out.append({CycleHomeCard::listItems, kHomeGapDesktop, 0});
    // The explanation grid fills the place of the groups until the first group exists.
    if (homeHasGroups(data))
        out.append({CycleHomeCard::groups, kHomeGapDesktop, 0});
    else
        out.append({CycleHomeCard::howItWorks, kHomeGapDesktop, 0});
    return out;
}

QList<CycleHomeSlot> desktopLeftSlots(const CycleHomeData &data)
{
    // The phone's single list is split between this function and desktopRightSlots: the strip
    // stays here, while the round hero and the groups go to the right pane.
    QList<CycleHomeSlot> out;
    if (data.hasRound())
        out.append({CycleHomeCard::roundStrip, 0, kHomeGapDesktop});
    out.append({CycleHomeCard::alerts, 0, 0});
    out.append({CycleHomeCard::firstUseTip, 0, kHomeGapSmall});
    if (data.now())
        out.append({CycleHomeCard::nowCard, 0, kHomeGapDesktop});
    if (homeHasCheckins(data))
        out.append({CycleHomeCard::checkins, 0, kHomeGapDesktop});
    if (data.showToday())
        out.append({CycleHomeCard::today, 0, kHomeGapDesktop});
    if (CycleAiNudgeCard::shouldConsider(data.state()))
        out.append({CycleHomeCard::aiNudge, 0, kHomeGapDesktop});
    if (!data.listNext().isEmpty())
        out.append({CycleHomeCard::listItems, 0, 0});
    return out;
}

QList<CycleHomeSlot> desktopRightSlots(const CycleHomeData &data)
{
    QList<CycleHomeSlot> out;
    if (data.hasRound())
        out.append({CycleHomeCard::roundHero, 0, kHomeGapDesktop});
    if (homeHasGroups(data))
        out.append({CycleHomeCard::groups, 0, 0});
    return out;
}

CycleHomeColumn::CycleHomeColumn(bool roomy, QWidget *parent) : QWidget(parent), m_roomy(roomy)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

void CycleHomeColumn::drop(CycleHomeCard card)
{
    // Taking a card that was never made yields null, so drop() can be called without checking
    // first.
    if (QWidget *w = m_cards.take(card).data()) {
        // Deletion waits for the event loop, so the card must be hidden now or it would stay on
        // screen beside its replacement. The delay also keeps a card alive while one of its own
        // handlers is still running.
        w->hide();
        w->deleteLater();
    }
    m_keys.remove(card);
}

// Asks the widget itself, so it is only meaningful after cardFor has made or updated the card.
bool CycleHomeColumn::takesRoom(CycleHomeCard card) const
{
    QWidget *w = m_cards.value(card).data();
    if (!w)
        return false;
    if (auto *tip = qobject_cast<CycleFirstUseTip *>(w))
        return tip->tipVisible();
    // An undecided flag counts as not shown.
    if (auto *nudge = qobject_cast<CycleAiNudgeCard *>(w))
        return nudge->shownFlag().value_or(false);
    if (auto *alerts = qobject_cast<CycleHomeAlerts *>(w))
        return !alerts->isEmpty();
    return true;
}

QWidget *CycleHomeColumn::cardFor(CycleHomeCard card, const CycleHomeData &data, const CycleHomeActions &actions)
{
    const Responsive r(this);
    QWidget *kept = m_cards.value(card).data();
    const QString key = homeCardKey(card, data);
    // The casts below rely on m_cards holding, under each enum value, the type that the second
    // switch creates for it. Change both switches together.
    if (kept && homeCardIsKept(card)) {
        switch (card) {
        case CycleHomeCard::roundStrip: static_cast<CycleRoundStrip *>(kept)->setData(data); return kept;
        case CycleHomeCard::roundHero: {
            // Copies the action out of the table, because the callback outlives this call and the
            // reference to actions.
            const CycleHomeActions::Action open = actions.onOpenDistribution;
            static_cast<CycleRoundHero *>(kept)->setData(data, [open] { runCycleAction(open); });
            return kept;
        }
        case CycleHomeCard::today: static_cast<CycleTodaySection *>(kept)->setData(data, actions); return kept;
        case CycleHomeCard::groups: static_cast<CycleGroupsSection *>(kept)->setGroups(data.groups()); return kept;
        case CycleHomeCard::firstUseTip:
        case CycleHomeCard::howItWorks: return kept;
        // Reached by the setup hero and the AI nudge. With an unchanged key they stay as they are;
        // otherwise control leaves the switch and a new card is built.
        default:
            if (m_keys.value(card) == key)
                return kept;
            break;
        }
    }
    // Removes the former card and its key before the new one takes the same place in both maps.
    drop(card);
    QWidget *made = nullptr;
    switch (card) {
    case CycleHomeCard::alerts: made = new CycleHomeAlerts(r, data, actions); break;
    case CycleHomeCard::setupHero: {
        CycleSetupHeroInput in;
        in.step = data.setupStep();
        in.building = data.readyButEmpty();
        in.onCreateGroup = actions.onCreateGroup;
        const QList<StudyCycleGroup> groups = data.groups();
        // Content needs a group to go into: without one the button creates a group, otherwise it
        // opens the first.
        if (groups.isEmpty()) {
            in.onAddContent = actions.onCreateGroup;
        } else {
            const CycleHomeActions::GroupAction open = actions.onOpenGroup;
            const StudyCycleGroup first = groups.first();
            // Both captures are copies, since the local group list is gone when the button is
            // pressed.
            in.onAddContent = [open, first] { return open(first); };
        }
        in.onSetWindows = actions.onOpenWindows;
        in.onReload = actions.onRefresh;
        in.onHowItWorks = actions.onHowItWorks;
        made = new CycleSetupHero(r, std::move(in));
        break;
    }
    case CycleHomeCard::firstUseTip: made = new CycleFirstUseTip(r, actions.onHowItWorks); break;
    case CycleHomeCard::roundStrip: made = new CycleRoundStrip(r, data, m_roomy); break;
    case CycleHomeCard::nowCard: {
        // Dereferences now() unchecked, as the check-ins case does with today(). The slot
        // functions list those cards only when the values exist, and a new slot list has to keep
        // that condition.
        CycleNowCardInput in{*data.now(), actions, false, false, false, std::nullopt};
        // Without data for today the flag stays false.
        in.restDay = data.today() && data.today()->isRestDay;
        in.windowsOver = data.today() && data.today()->windowsOver;
        in.roomy = m_roomy;
        made = new CycleNowCard(r, std::move(in));
        break;
    }
    case CycleHomeCard::checkins: made = new CycleCheckinsCard(r, data.today()->checkins, actions); break;
    case CycleHomeCard::today: made = new CycleTodaySection(r, data, actions); break;
    case CycleHomeCard::aiNudge: made = new CycleAiNudgeCard(r, data.state()); break;
    case CycleHomeCard::listItems: made = new CycleListSection(r, data.listNext(), actions); break;
    case CycleHomeCard::roundHero: {
        const CycleHomeActions::Action open = actions.onOpenDistribution;
        made = new CycleRoundHero(r, data, [open] { runCycleAction(open); });
        break;
    }
    case CycleHomeCard::groups: made = new CycleGroupsSection(r, data.groups(), actions); break;
    case CycleHomeCard::howItWorks: made = CycleHowItWorks::grid(); break;
    }
    // Makes the column the owner, which matters for the grid above, created without a parent.
    // Reparenting also hides a widget, so present() has to set its visibility afterwards.
    made->setParent(this);
    m_cards.insert(card, made);
    m_keys.insert(card, key);
    return made;
}

void CycleHomeColumn::present(const QList<CycleHomeSlot> &slots, const CycleHomeData &data, const CycleHomeActions &actions)
{
    const Responsive r(this);
    // Deletes only the layout items, that is the spacers and the widgets' wrappers. The cards
    // remain children of the column and are added again below in the new order.
    while (QLayoutItem *item = m_layout->takeAt(0))
        delete item;
    QList<CycleHomeCard> shown;
    for (const CycleHomeSlot &slot : slots) {
        QWidget *w = cardFor(slot.card, data, actions);
        // Asked after cardFor, so the answer reflects the new data. A hidden first-use tip on the
        // phone thus takes its 12 px gap away with it, and the next card moves up.
        const bool room = takesRoom(slot.card);
        if (slot.gapBefore > 0 && room)
            m_layout->addSpacing(int(std::lround(r.space(slot.gapBefore))));
        m_layout->addWidget(w);
        w->setVisible(room || slot.card == CycleHomeCard::alerts);
        if (slot.gapAfter > 0 && room)
            m_layout->addSpacing(int(std::lround(r.space(slot.gapAfter))));
        shown.append(slot.card);
    }
    // keys() returns a separate list, so drop() can remove entries from the map during the loop. A
    // card dropped here loses its widget state and starts afresh when it is listed again.
    for (const CycleHomeCard card : m_cards.keys())
        if (!shown.contains(card))
            drop(card);
    m_order = shown;
}

} // namespace kelvra

#include "moc_cycle_home_sections.cpp"
