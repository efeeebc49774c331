#pragma once
// A solo ENEM exam of ten questions on the local backend, with the device clock fixed
// and the server's clock kept equal to it: the room is created and started, the clocks
// moved to its start, and the questions fetched. The controller's save and hand-in steps
// go through the real simulation service and log what they send, one line each:
//   "<ms> save <order>/<seq>/<secs> ..."   "<ms> finish <items or -> timedOut=<0|1>"
// where <ms> is the virtual time of the test's timer source.

#include "features/screens/simulations/controllers/simulation_exam_controller.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "platform/async/clock.h"
#include "support/backend_controls.h"
#include "support/local_session.h"
#include "support/manual_timers.h"

#include <QStringList>

namespace kelvra::test {

class ExamRoomFixture {
public:
    explicit ExamRoomFixture(LocalSession &session) : m_session(session) {}

    // False when any step fails. The device clock must be fixed.
    bool openSoloRoom(qint64 durationSeconds)
    {
        if (!syncServerClock())
            return false;
        auto &s = SimulationService::instance();
        const auto config = SimulationRoomConfig(SimulationType::enem, true).copyWith({.questionCount = 10, .durationSeconds = durationSeconds});
        auto created = runTask(s.createRoom(config));
        if (!created.finished() || created.failed() || !created.value().isSuccess())
            return false;
        roomId = created.value().data->roomId;
        auto started = runTask(s.startRoom(roomId));
        if (!started.finished() || started.failed() || !started.value().isSuccess())
            return false;
        // To the start on both clocks.
        Clock::advance(std::chrono::milliseconds(Clock::now().msecsTo(*started.value().data)));
        if (!syncServerClock())
            return false;
        return fetchQuestions();
    }

    bool fetchQuestions()
    {
        auto questions = runTask(SimulationService::instance().getRoomQuestions(roomId));
        if (!questions.finished() || questions.failed() || !questions.value().isSuccess())
            return false;
        exam = *questions.value().data;
        return true;
    }

    bool syncServerClock()
    {
        return m_session.setServerClock(Clock::now().toString(Qt::ISODateWithMs));
    }

    SimulationExamSetup setup(std::shared_ptr<ExamAnswerBook> book) const
    {
        SimulationExamSetup s;
        s.book = std::move(book);
        s.durationSeconds = exam.durationSeconds;
        s.startedAt = exam.startedAt;
        s.questions = exam.questions;
        s.roomId = roomId;
        s.title = exam.title.value_or(QStringLiteral("Simulado"));
        return s;
    }

    SimulationExamParts parts()
    {
        SimulationExamParts p;
        p.timers = &timers;
        p.followAppState = false;
        ExamRoomFixture *self = this;
        p.save = [self](QString room, QList<ExamAnswerChange> batch) { return loggedSave(self, std::move(room), std::move(batch)); };
        p.finish = [self](QString room, QList<ExamAnswerChange> batch, bool timedOut) {
            return loggedFinish(self, std::move(room), std::move(batch), timedOut);
        };
        return p;
    }

    // The id of the alternative at letter (A for the first) of the question of that order.
    QString alternative(qint64 order, QChar letter) const
    {
        return exam.questions.at(order - 1).alternatives.at(letter.unicode() - u'A').id;
    }
    QString questionId(qint64 order) const { return exam.questions.at(order - 1).id; }

    static QString items(const QList<ExamAnswerChange> &batch)
    {
        QStringList out;
        for (const ExamAnswerChange &c : batch)
            out << QStringLiteral("%1/%2/%3").arg(c.order).arg(c.seq).arg(c.secs);
        return out.isEmpty() ? QStringLiteral("-") : out.join(u' ');
    }
    void note(const QString &line) { log << QStringLiteral("%1 %2").arg(timers.nowMs()).arg(line); }

    QString roomId;
    RoomQuestionsData exam;
    ManualTimers timers{true};
    QStringList log;

private:
    static QCoro::Task<SimulationResult<SaveAnswersData>> loggedSave(ExamRoomFixture *self, QString room, QList<ExamAnswerChange> batch)
    {
        self->note(QStringLiteral("save ") + items(batch));
        (void)self->syncServerClock();
        co_return co_await SimulationService::instance().saveSimulationAnswers(batch, room);
    }
    static QCoro::Task<SimulationResult<SubmitResultData>> loggedFinish(ExamRoomFixture *self, QString room,
                                                                        QList<ExamAnswerChange> batch, bool timedOut)
    {
        self->note(QStringLiteral("finish %1 timedOut=%2").arg(items(batch)).arg(timedOut ? 1 : 0));
        (void)self->syncServerClock();
        co_return co_await SimulationService::instance().finishSimulation(batch, room, timedOut);
    }

    LocalSession &m_session;
};

} // namespace kelvra::test
