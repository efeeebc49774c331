#pragma once
// The exam's device copy under SIGKILL. A child process, the tapper, opens an exam from
// the book stored in a data folder and answers at random on a timer source of its own.
// It tells on standard output each answer the device has promised to keep, one line
//   "ack <order> <seq> <choice or -> <flag 0|1> <struck ids joined by ',' or ->"
// either when its view has painted the answer or, for an answer that came closer than
// 50 ms after the one before it (a burst), once 50 ms have passed on its clock. The
// parent kills it with SIGKILL after a random number of such lines (the kill lands
// wherever the tapper has got to, in a write or not), checks the settings file left
// behind against every answer promised so far, in this run or an earlier one, and starts
// it again on the same folder, where it goes on from the stored book.

#include "features/screens/simulations/controllers/simulation_exam_controller.h"
#include "features/screens/simulations/models/exam_answer_book.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kelvra::test {

inline constexpr char kExamTapperArg[] = "--exam-tapper";

// An exam's questions, orders 1..count with alternatives each, named by the given ids.
[[nodiscard]] QList<SimulationQuestion> examQuestions(int count, int alternatives,
                                                     const std::function<QString(int order)> &questionId,
                                                     const std::function<QString(int order, int index)> &alternativeId);

// The parts of an exam whose network is down the whole time: every upload and hand-in
// fails, so nothing but the device keeps the answers.
[[nodiscard]] SimulationExamParts offlineExamParts(TimerSource *timers);

// The book stored for the room in the settings file of folder, read from the file as it
// is on disk; none when there is none.
[[nodiscard]] std::optional<ExamAnswerBook> storedExamBook(const QString &folder, const QString &roomId);

// The tapper's body, run in a process with a QApplication: answers until it is killed
// (or, unkilled, for a bounded number of answers).
int runExamTapper(const QString &folder, quint32 seed);

struct ExamCrashFigures {
    int kills = 0;
    int acks = 0;            // lines received: answers promised before a kill
    int checks = 0;          // questions compared against the file after a kill
    int lost = 0;            // promised answers missing from the file or not the same
    int leftovers = 0;       // temporary files found beside the settings file after a kill
    qint64 wallMs = 0;
    QString firstFault;
};

// Starts the tapper as program with args followed by the folder and a seed, kills it the
// given number of times, and checks the stored book after each kill.
[[nodiscard]] ExamCrashFigures runExamCrashes(const QString &program, const QStringList &args, const QString &folder,
                                              int kills, quint32 seed);

} // namespace kelvra::test
