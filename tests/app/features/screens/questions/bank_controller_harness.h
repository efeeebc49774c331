#pragma once
// Drives a bank controller through a script: a manual clock and timers, repositories
// that hold every request until the script answers it, and one event log of what went
// out (requests, sounds, haptics, profile reloads, failures) and of state snapshots.
//
// Script words: "start", "+<ms>", "filter <year>", "nofilter", "search <text>" (the rest
// of the line, blanks kept), "clearall", "more", "retry", "refresh", "reply <n> <rows>
// [dup <k>]" (rows with ids 1..k first, then fresh ids), "fail <n>", "select <q> <choice>",
// "confirm <q> [<secs>]", "verdict <n> right|wrong|refused [xp=<x>] [msg=<text>]",
// "state", "answer <q>", "dispose". <n> counts the held requests of its kind from 0.

#include "features/screens/questions/controllers/answer_feedback.h"
#include "features/screens/questions/controllers/bank_timers.h"
#include "features/screens/questions/services/questions_failure.h"
#include "platform/async/async.h"

#include <QCoreApplication>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

namespace kelvra::test {

class ManualBankTimers final : public BankTimers {
public:
    struct Entry {
        qint64 due = 0;
        std::function<void()> fire;
        bool alive = true;
    };
    class Handle final : public BankTimer {
    public:
        explicit Handle(std::shared_ptr<Entry> e) : m_entry(std::move(e)) {}
        ~Handle() override { m_entry->alive = false; }

    private:
        std::shared_ptr<Entry> m_entry;
    };

    qint64 nowMs() const override { return m_now; }
    std::unique_ptr<BankTimer> singleShot(std::chrono::milliseconds delay, std::function<void()> fire) override
    {
        auto e = std::make_shared<Entry>(Entry{m_now + delay.count(), std::move(fire), true});
        m_entries.push_back(e);
        return std::make_unique<Handle>(e);
    }
    // Fires what falls due, in due order, each at its own time.
    void advance(qint64 ms)
    {
        const qint64 target = m_now + ms;
        for (;;) {
            std::shared_ptr<Entry> next;
            for (const auto &e : m_entries) {
                if (e->alive && e->due <= target && (!next || e->due < next->due))
                    next = e;
            }
            if (!next)
                break;
            m_now = next->due;
            next->alive = false;
            next->fire();
        }
        m_now = target;
    }

private:
    qint64 m_now = 0;
    std::vector<std::shared_ptr<Entry>> m_entries;
};

class RecordingFeedback final : public AnswerFeedback {
public:
    explicit RecordingFeedback(QStringList &log) : m_log(log) {}
    void playSound(const QString &effect) override { m_log << QStringLiteral("sound ") + effect; }
    void haptic(AnswerHaptic kind) override
    {
        m_log << (kind == AnswerHaptic::mediumImpact ? QStringLiteral("haptic medium") : QStringLiteral("haptic vibrate"));
    }
    void refreshProfile() override { m_log << QStringLiteral("profile"); }

private:
    QStringList &m_log;
};

// A reply the script gives later.
template<typename T>
struct Held {
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
    AsyncNotifier notifier;

    void resolve(T v)
    {
        value = std::move(v);
        done = true;
        Q_EMIT notifier.finished();
    }
    void reject(std::exception_ptr e)
    {
        error = std::move(e);
        done = true;
        Q_EMIT notifier.finished();
    }
};

template<typename T>
QCoro::Task<T> awaitHeld(std::shared_ptr<Held<T>> held)
{
    if (!held->done)
        (void)co_await waitForSignal(&held->notifier, &AsyncNotifier::finished);
    if (held->error)
        std::rethrow_exception(held->error);
    T value = *held->value;
    co_return value;
}

inline void settle()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace kelvra::test
