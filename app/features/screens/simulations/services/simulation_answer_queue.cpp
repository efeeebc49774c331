#include "features/screens/simulations/services/simulation_answer_queue.h"

#include "core/app/log_categories.h"
#include "core/db/app_storage.h"
#include "core/supabase/account_data_resets.h"
#include "platform/async/clock.h"

#include <QDebug>
#include <exception>

namespace kelvra {

namespace {
// The next account on this run must not find the previous one's books in memory.
const bool kSimulationAnswersWipeRegistered = AccountDataResets::addLocalWipe(
    LocalWipeStep::simulationAnswers, "SimulationAnswerQueue", []() -> QCoro::Task<> {
        SimulationAnswerQueue::instance().clearMemory();
        co_return;
    });

QString bookKey(const QString &roomId)
{
    return QString::fromLatin1(SimulationAnswerQueue::kBookPrefix) + roomId;
}
} // namespace

SimulationAnswerQueue &SimulationAnswerQueue::instance()
{
    static SimulationAnswerQueue queue;
    return queue;
}

std::shared_ptr<ExamAnswerBook> SimulationAnswerQueue::load(const QString &roomId)
{
    if (auto held = m_memory.value(roomId))
        return held;
    bool expired = false;
    try {
        const auto text = AppStorage::settings().getString(bookKey(roomId));
        if (!text)
            return nullptr;
        const auto json = parseJson(*text);
        if (!json || !json->is_object())
            return nullptr;
        const Json &at = json->value("expires_at", Json());
        if (at.is_number() && Clock::nowMs() <= at.get<qint64>()) {
            const Json &stored = json->value("book", Json());
            if (!stored.is_object())
                return nullptr;
            auto book = std::make_shared<ExamAnswerBook>(ExamAnswerBook::fromJson(stored));
            m_memory.insert(roomId, book);
            return book;
        }
        expired = true;
    } catch (const std::exception &e) {
        qCWarning(lcSimulations) << "⚠️ SimulationAnswerQueue.load" << roomId << e.what();
        return nullptr;
    }
    if (expired)
        clear(roomId);
    return nullptr;
}

void SimulationAnswerQueue::save(const QString &roomId, std::shared_ptr<ExamAnswerBook> book, std::chrono::milliseconds ttl)
{
    if (!book)
        return;
    m_memory.insert(roomId, book);
    try {
        const Json entry{{"book", book->toJson()}, {"expires_at", Clock::nowMs() + ttl.count()}};
        SettingsStore &settings = AppStorage::settings();
        settings.setString(bookKey(roomId), toJsonText(entry));
        if (!settings.flush())
            qDebug() << "⚠️ SimulationAnswerQueue.save" << roomId << "kept in memory; the settings file could not be written";
    } catch (const std::exception &e) {
        qCWarning(lcSimulations) << "⚠️ SimulationAnswerQueue.save" << roomId << e.what();
    }
}

void SimulationAnswerQueue::clear(const QString &roomId)
{
    m_memory.remove(roomId);
    try {
        SettingsStore &settings = AppStorage::settings();
        settings.remove(bookKey(roomId));
        settings.remove(QString::fromLatin1(kDraftPrefix) + roomId);
    } catch (const std::exception &e) {
        qCWarning(lcSimulations) << "⚠️ SimulationAnswerQueue.clear" << roomId << e.what();
    }
}

} // namespace kelvra
