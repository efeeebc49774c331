#pragma once
// The answer book of every running exam kept on the device, so that an exam survives
// leaving its screen, a crash or a restart: a memory map from room id to the very book
// object the exam works on, over one settings entry per room, "sim_book_<room>" =
// {"book": stored book, "expires_at": ms since the epoch}. A book that outlives its exam
// is dropped when it is next loaded. One instance for the process; nothing here fails
// towards the caller.

#include "features/screens/simulations/models/exam_answer_book.h"

#include <QHash>
#include <QString>
#include <chrono>
#include <memory>

namespace kelvra {

class SimulationAnswerQueue {
public:
    static constexpr char kBookPrefix[] = "sim_book_";
    static constexpr char kDraftPrefix[] = "sim_draft_";

    static SimulationAnswerQueue &instance();

    // The memory copy first (whatever its stored expiry); else the stored book while its
    // expiry has not passed. An expired entry, or one without expiry, is cleared; text
    // that cannot be read stays stored and loads as nothing.
    [[nodiscard]] std::shared_ptr<ExamAnswerBook> load(const QString &roomId);
    // The book is held in memory at once, then written with its expiry now + ttl, and the
    // settings store saved: when this returns, the book is in the file.
    void save(const QString &roomId, std::shared_ptr<ExamAnswerBook> book, std::chrono::milliseconds ttl);
    // Memory entry, stored book and the room's draft key.
    void clear(const QString &roomId);
    // The memory layer only (sign-out; the stored books go with the settings store).
    void clearMemory() { m_memory.clear(); }

private:
    SimulationAnswerQueue() = default;
    QHash<QString, std::shared_ptr<ExamAnswerBook>> m_memory;
};

} // namespace kelvra
