/*
 * Turns service answers into the plain lists and error codes the editors use. The two loaders
 * await a service, catch its standard exceptions, then filter and sort the answer; the four writes
 * just forward their arguments and return the service's own task, so nothing is caught here for
 * them.
 */
#include "features/user/profile/widgets/editors/showcase_editor_calls.h"

#include "features/screens/olympiads/services/olympiads_service.h"
#include "core/services/achievements/achievement_service.h"
#include "features/user/profile/services/profile_showcase_service.h"

#include <algorithm>

namespace kelvra {

QCoro::Task<std::optional<QList<OlympiadRef>>> loadPickableOlympiads()
{
    // Declared outside the try block because the filtering after it still needs the answer.
    QList<Olympiad> all;
    try {
        all = co_await OlympiadsService::instance().getList();
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
    QList<OlympiadRef> out;
    for (const Olympiad &o : all)
        if (o.active)
            out.append(OlympiadRef{o.id, o.shortName, o.name, o.slug});
    std::stable_sort(out.begin(), out.end(), [](const OlympiadRef &a, const OlympiadRef &b) { return a.shortName < b.shortName; });
    // Tests the whole catalogue, not the filtered list: an empty catalogue counts as a failed
    // read, while one holding only inactive olympiads gives a valid empty list.
    if (all.isEmpty())
        co_return std::nullopt;
    co_return out;
}

QList<Achievement> emblemPickerOrder(const QList<Achievement> &all)
{
    QList<Achievement> out;
    for (const Achievement &a : all)
        if (a.isUnlocked)
            out.append(a);
    // Tier decides first and rarity only breaks ties: (tier level 3, rarity 5), (1, 1), (3, 2)
    // comes out as (3, 2), (3, 5), (1, 1). Full ties keep their incoming order.
    std::stable_sort(out.begin(), out.end(), [](const Achievement &a, const Achievement &b) {
        if (tierLevel(a.tier) != tierLevel(b.tier))
            return tierLevel(a.tier) > tierLevel(b.tier);
        return a.rarity < b.rarity;
    });
    return out;
}

QCoro::Task<QList<Achievement>> loadPickableEmblems()
{
    std::vector<Achievement> all;
    try {
        all = co_await AchievementService::instance().fetchWithProgress();
    } catch (const std::exception &) {
        // A failed read ends as an empty list, which the caller cannot tell from having no
        // unlocked emblem.
        all.clear();
    }
    co_return emblemPickerOrder(QList<Achievement>(all.begin(), all.end()));
}

QCoro::Task<std::optional<QString>> editorSaveMedal(QString olympiadId, QString resultKey, int year)
{
    return ProfileShowcaseService::instance().saveMedal(std::move(olympiadId), std::move(resultKey), year);
}

QCoro::Task<std::optional<QString>> editorDeleteMedal(QString medalId)
{
    return ProfileShowcaseService::instance().deleteMedal(std::move(medalId));
}

QCoro::Task<std::optional<QString>> editorSaveGoal(Json goal)
{
    return ProfileShowcaseService::instance().saveGoal(std::move(goal));
}

QCoro::Task<std::optional<QString>> editorDeleteGoal(QString goalId)
{
    return ProfileShowcaseService::instance().deleteGoal(std::move(goalId));
}

} // namespace kelvra
