#pragma once
// A scripted GuardianPanelService for the controller's and the panel's tests: each call is
// recorded and answered when the test releases it, so races (a late detail, a save during
// a save) are played in the order they matter.

#include "core/user/guardian/guardian_panel_exception.h"
#include "features/user/guardian/services/guardian_panel_service.h"
#include "platform/async/async.h"

#include <QTest>
#include <deque>

namespace kelvra::test {

inline GuardianTeenSummary summaryOf(const QString &id)
{
    return GuardianTeenSummary::fromJson(Json{{"teen_id", id}, {"username", id}, {"since", "2026-06-01T10:00:00Z"}});
}

inline GuardianTeenDetail detailOf(const QString &id, bool rankings = false)
{
    return GuardianTeenDetail::fromJson(Json{{"teen", {{"teen_id", id}, {"username", id}}},
                                             {"link", {{"since", "2026-06-01T10:00:00Z"}}},
                                             {"controls", {{"allow_rankings", rankings}}}});
}

// One recorded call, answered when released (at once unless the script holds it).
struct ScriptedStep {
    QString call;
    QString argument;
    bool released = false;
    std::optional<QString> failCode; // a GuardianPanelException of this code
    bool failOther = false;          // anything else
    AsyncNotifier notifier;
};

class ScriptedPanelService : public GuardianPanelService {
public:
    GuardianMe me;
    QHash<QString, GuardianTeenDetail> details;
    GuardianControls savedControls;
    bool birthDateEndsLink = false;
    QStringList held;                   // calls that wait for release
    QHash<QString, QString> failWith;   // call → code, once
    QStringList failOtherwise;          // calls that fail with a decoding error, once
    std::deque<std::shared_ptr<ScriptedStep>> steps;

    QStringList callNames() const
    {
        QStringList out;
        for (const auto &s : steps)
            out << s->call + QLatin1Char(':') + s->argument;
        return out;
    }
    // Releases the oldest held call of that name.
    void release(const QString &call)
    {
        for (const auto &s : steps) {
            if (s->call == call && !s->released) {
                s->released = true;
                Q_EMIT s->notifier.finished();
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no held call ") + call));
    }

    QCoro::Task<GuardianMe> fetchMe() override
    {
        co_await step(QStringLiteral("fetchMe"), {});
        GuardianMe copy = me;
        co_return copy;
    }
    QCoro::Task<GuardianTeenDetail> fetchTeen(QString teenId) override
    {
        co_await step(QStringLiteral("fetchTeen"), teenId);
        GuardianTeenDetail copy = details.value(teenId);
        co_return copy;
    }
    QCoro::Task<GuardianControls> updateControls(QString teenId, Json changes) override
    {
        co_await step(QStringLiteral("updateControls"), teenId + QLatin1Char(' ') + QString::fromStdString(changes.dump()));
        GuardianControls copy = savedControls;
        co_return copy;
    }
    QCoro::Task<bool> setTeenBirthDate(QString teenId, int month, int year) override
    {
        co_await step(QStringLiteral("setTeenBirthDate"), QStringLiteral("%1 %2/%3").arg(teenId).arg(month).arg(year));
        co_return birthDateEndsLink;
    }
    QCoro::Task<> endLink(QString teenId) override { co_await step(QStringLiteral("endLink"), teenId); }
    QCoro::Task<> updateName(QString name) override { co_await step(QStringLiteral("updateName"), name); }
    QCoro::Task<> deleteAccount() override { co_await step(QStringLiteral("deleteAccount"), {}); }

private:
    QCoro::Task<> step(QString call, QString argument)
    {
        auto s = std::make_shared<ScriptedStep>();
        s->call = call;
        s->argument = argument;
        s->released = !held.contains(call);
        if (failWith.contains(call))
            s->failCode = failWith.take(call);
        if (failOtherwise.removeOne(call))
            s->failOther = true;
        steps.push_back(s);
        if (!s->released)
            (void)co_await waitForSignal(&s->notifier, &AsyncNotifier::finished);
        if (s->failCode)
            throw GuardianPanelException(*s->failCode, GuardianPanelService::messageFor(*s->failCode));
        if (s->failOther)
            throw GuardianDecodeError("scripted shape failure");
    }
};


} // namespace kelvra::test
