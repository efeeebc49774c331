#pragma once
// Opening an exam: the room's stored copy when it is whole (a damaged one is evicted),
// else the server's questions, which are stored for the next opening; the student's
// answer book merged with the server's answers; the figures handed to the prefetcher;
// and the values the exam controller starts from. Every step after a wait first checks
// that the screen that asked is still there, and stops otherwise.

#include "features/screens/simulations/controllers/simulation_exam_controller.h"
#include "features/screens/simulations/models/room_questions_data.h"
#include "features/screens/simulations/models/simulation_result.h"

#include <QCoroTask>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <functional>

namespace kelvra {

struct ExamLoadOutcome {
    enum class Kind {
        gone,    // the screen closed while the load waited
        exam,    // setup holds the controller's values
        results, // the room is closed: its results
        waiting, // the student has handed in already: the waiting room
        error,   // errorCode tells why
    };
    Kind kind = Kind::gone;
    SimulationExamSetup setup;
    bool fromCache = false;
    QString errorCode;
};

// What a second look at the server after a load from the stored copy asks of the screen.
struct ExamRefreshOutcome {
    enum class Kind { nothing, waiting, merge };
    Kind kind = Kind::nothing;
    QMap<qint64, ExamAnswerState> answers;
};

class ExamLoader {
public:
    using Prefetch = std::function<void(const QStringList &urls)>;

    // owner: the screen; once it is gone, every later step is skipped.
    static QCoro::Task<ExamLoadOutcome> load(QString roomId, QPointer<QObject> owner, Prefetch prefetch);
    // Rewrites the stored copy when the student may still answer.
    static QCoro::Task<ExamRefreshOutcome> refresh(QString roomId, QPointer<QObject> owner);
    // Stores a reply as the room's copy: questions and the facts the exam opens with.
    static void keep(const QString &roomId, const RoomQuestionsData &reply);
};

} // namespace kelvra
