/*
 * Kills a child exam process again and again and compares the answers it has acknowledged with the
 * book found on disk. In the child, a step answers and asks for a repaint, the paint tells what is
 * due, and the next step is queued from there, so the view drives the run. In the parent, complete
 * ack lines go into a map kept across runs, which is checked against the file after each kill.
 * Both sides build their answers through promisedFrom, so told and stored states compare field by
 * field. They must agree on the room id, the folder and the ack format.
 */
#include "support/exam_crash_probe.h"

#include "core/db/app_storage.h"
#include "features/screens/simulations/controllers/simulation_exam_controller.h"
#include "features/screens/simulations/services/simulation_answer_queue.h"
#include "platform/storage/settings_store.h"
#include "support/manual_timers.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace kelvra::test {

namespace {

// The child keeps its book under this room id and the parent looks it up by the same one.
constexpr char kTapperRoom[] = "crash-room";
constexpr int kTapperQuestions = 10;
constexpr int kTapperAlternatives = 5;
// What the exam promises for an answer of a burst: on the device this long after it.
constexpr qint64 kBurstPromiseMs = 50;
// An unkilled tapper stops by itself.
constexpr int kTapperMaxActions = 20000;
// A tapper that tells nothing for this long, or does not end once killed, is a fault.
constexpr int kTapperSilenceLimitMs = 20000;

QString tapperQuestionId(int order)
{
    return QStringLiteral("q%1").arg(order);
}

// Order 3 with index 1 gives "q3b". The view takes a cell's shade from the last letter, and the id
// must hold no space or comma, since those separate the parts of an ack line.
QString tapperAlternativeId(int order, int index)
{
    return QStringLiteral("q%1%2").arg(order).arg(QChar(u'a' + index));
}

// One promised answer as the ack line carries it (seconds are not promised: the tracker
// moves them on its own).
struct PromisedAnswer {
    qint64 order = 0;
    // Ranks the states of one question: the parent keeps the highest one told and expects the file
    // to hold at least that.
    qint64 seq = 0;
    QString choice;
    bool flagged = false;
    QString struck;

    // An empty choice or strike list goes out as "-" to keep the line at six words. Order 3, seq
    // 12, choice q3b, flagged, with q3a and q3d struck, gives "ack 3 12 q3b 1 q3a,q3d".
    [[nodiscard]] QByteArray line() const
    {
        return QStringLiteral("ack %1 %2 %3 %4 %5\n")
            .arg(order)
            .arg(seq)
            .arg(choice.isEmpty() ? QStringLiteral("-") : choice)
            .arg(flagged ? 1 : 0)
            .arg(struck.isEmpty() ? QStringLiteral("-") : struck)
            .toUtf8();
    }
    // Compares content alone; the caller has already paired the two by order and weighs seq
    // separately.
    [[nodiscard]] bool sameAnswer(const PromisedAnswer &o) const
    {
        return choice == o.choice && flagged == o.flagged && struck == o.struck;
    }
};

// The strikes are sorted before joining, so equal sets give equal strings whatever order the
// values come in. Without that, sameAnswer could report a difference where there is none.
PromisedAnswer promisedFrom(qint64 order, const ExamAnswerState &s)
{
    QStringList struck = s.eliminated.values();
    struck.sort();
    return {order, s.seq, s.choice.value_or(QString()), s.flagged, struck.join(u',')};
}

// Reverses line(), turning "-" back into an empty string. Any line without the "ack" word or with
// other than six words gives nothing, and the parent skips it.
std::optional<PromisedAnswer> parseAck(const QByteArray &raw)
{
    const QStringList w = QString::fromUtf8(raw.trimmed()).split(u' ');
    if (w.size() != 6 || w.at(0) != QLatin1String("ack"))
        return std::nullopt;
    PromisedAnswer p;
    p.order = w.at(1).toLongLong();
    p.seq = w.at(2).toLongLong();
    p.choice = w.at(3) == QLatin1String("-") ? QString() : w.at(3);
    p.flagged = w.at(4) == QLatin1String("1");
    p.struck = w.at(5) == QLatin1String("-") ? QString() : w.at(5);
    return p;
}

// Paints one cell per question, coloured by the choice, and says when it has painted.
class TapperView final : public QWidget {
public:
    // The exam is held by reference and must outlive the view.
    TapperView(const SimulationExamController &exam, std::function<void()> painted)
        : m_exam(exam), m_painted(std::move(painted))
    {
        resize(kTapperQuestions * 12, 12);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        for (int order = 1; order <= kTapperQuestions; ++order) {
            const ExamAnswerState s = m_exam.book()->stateOf(order);
            // Choice a gives 40 and choice e gives 40 + 4 * 40 = 200; a blank question gets 240,
            // which none of the five choices reaches.
            const int shade = s.choice ? 40 + int(s.choice->back().unicode() - u'a') * 40 : 240;
            p.fillRect(QRect((order - 1) * 12, 0, 11, 11), QColor(shade, s.flagged ? 200 : 80, 120));
        }
        // Painting is closed before the callback runs, so an answer is told only after its frame
        // has been drawn.
        p.end();
        m_painted();
    }

private:
    const SimulationExamController &m_exam;
    std::function<void()> m_painted;
};

void tellPromised(const std::vector<PromisedAnswer> &answers)
{
    for (const PromisedAnswer &a : answers) {
        const QByteArray line = a.line();
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    }
    // Standard output to a pipe is buffered in the process; without the flush, told lines would
    // die with the child and the parent would never count them.
    std::fflush(stdout);
}

// Counts names made of the settings file name, a dot and exactly six more characters, the pattern
// QSaveFile uses for its temporary file. Hidden files are included.
int leftoverSaveFiles(const QString &folder)
{
    const QString prefix = QString::fromLatin1(AppStorage::kSettingsFileName) + QLatin1Char('.');
    int n = 0;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        n += name.startsWith(prefix) && name.size() == prefix.size() + 6;
    return n;
}

} // namespace

QList<SimulationQuestion> examQuestions(int count, int alternatives, const std::function<QString(int)> &questionId,
                                        const std::function<QString(int, int)> &alternativeId)
{
    QList<SimulationQuestion> questions;
    // Orders start at 1 while alternative indexes start at 0, and both id callbacks receive them
    // that way.
    for (int order = 1; order <= count; ++order) {
        SimulationQuestion q;
        q.id = questionId(order);
        q.order = order;
        for (int i = 0; i < alternatives; ++i)
            q.alternatives.append(SimulationAlternative{alternativeId(order, i), QStringLiteral("alternativa"), std::nullopt, i});
        questions.append(q);
    }
    return questions;
}

// Both network calls fail at once with "network_error". The timer source is only pointed to, so it
// must outlive the exam built from these parts.
SimulationExamParts offlineExamParts(TimerSource *timers)
{
    SimulationExamParts parts;
    parts.timers = timers;
    parts.followAppState = false;
    parts.save = [](QString, QList<ExamAnswerChange>) -> QCoro::Task<SimulationResult<SaveAnswersData>> {
        co_return SimulationResult<SaveAnswersData>::failure(QStringLiteral("network_error"));
    };
    parts.finish = [](QString, QList<ExamAnswerChange>, bool) -> QCoro::Task<SimulationResult<SubmitResultData>> {
        co_return SimulationResult<SubmitResultData>::failure(QStringLiteral("network_error"));
    };
    return parts;
}

// A missing key, text that does not parse and an entry without a "book" object all give nothing,
// so the caller sees a damaged entry just as it sees an absent one.
std::optional<ExamAnswerBook> storedExamBook(const QString &folder, const QString &roomId)
{
    // Read as the next start reads it: a store of its own over the same file.
    const SettingsStore disk(QDir(folder).filePath(QString::fromLatin1(AppStorage::kSettingsFileName)));
    const auto stored = disk.getString(QString::fromLatin1(SimulationAnswerQueue::kBookPrefix) + roomId);
    if (!stored)
        return std::nullopt;
    const auto entry = parseJson(*stored);
    if (!entry || !entry->is_object() || !entry->value("book", Json()).is_object())
        return std::nullopt;
    return ExamAnswerBook::fromJson(entry->at("book"));
}

int runExamTapper(const QString &folder, quint32 seed)
{
    AppStorage::configure(folder);
    ManualTimers timers;
    QRandomGenerator rng(seed);

    SimulationExamSetup setup;
    setup.roomId = QString::fromLatin1(kTapperRoom);
    // Picks up the book an earlier run left, so AppStorage must be pointed at the folder before
    // this. The first run finds none and starts with an empty book.
    setup.book = SimulationAnswerQueue::instance().load(setup.roomId);
    if (!setup.book)
        setup.book = std::make_shared<ExamAnswerBook>();
    setup.questions = examQuestions(kTapperQuestions, kTapperAlternatives, tapperQuestionId, tapperAlternativeId);
    SimulationExamController exam(setup, offlineExamParts(&timers));

    // Answers wait in two lists: the first of a step until the next paint, the rest of its burst
    // until the clock has moved 50 ms past that frame.
    std::vector<PromisedAnswer> atPaint;
    std::vector<PromisedAnswer> afterBurst;
    int actions = 0;
    std::function<void()> step;

    // Of ten draws, one flags, one clears, two strike and six tap. The state is read back after
    // the action, so the promise carries the seq the book holds by then.
    const auto act = [&] {
        const int order = 1 + int(rng.bounded(kTapperQuestions));
        const QString id = tapperQuestionId(order);
        const QString alternative = tapperAlternativeId(order, int(rng.bounded(kTapperAlternatives)));
        switch (rng.bounded(10)) {
        case 0: exam.toggleFlag(id); break;
        case 1: exam.clearChoice(id); break;
        case 2:
        case 3: exam.toggleEliminated(id, alternative); break;
        default: exam.tapAlternative(id, alternative); break;
        }
        ++actions;
        return promisedFrom(order, exam.book()->stateOf(order));
    };

    // After the frame, a burst's answers are due once their 50 ms have passed.
    const auto afterFrame = [&] {
        if (!afterBurst.empty()) {
            timers.advance(kBurstPromiseMs);
            tellPromised(afterBurst);
            afterBurst.clear();
        }
        step();
    };
    TapperView view(exam, [&] {
        // A paint that no step asked for, such as the one from showing the window, has nothing to
        // tell and must not queue another step.
        if (atPaint.empty())
            return;
        tellPromised(atPaint);
        atPaint.clear();
        // The next step changes the exam and calls update(), so it waits for the event loop
        // instead of running inside paintEvent.
        QTimer::singleShot(0, qApp, afterFrame);
    });
    view.show();

    step = [&] {
        if (actions >= kTapperMaxActions) {
            QCoreApplication::quit();
            return;
        }
        // Past the burst window, so the first answer is promised at the frame.
        timers.advance(kBurstPromiseMs + rng.bounded(20));
        atPaint.push_back(act());
        // One step in four has a burst of 1 to 4 further answers. With gaps of 1 to 9 ms the last
        // comes at most 36 ms after the first, inside the 50 ms window.
        const int burst = rng.bounded(4) == 0 ? 1 + int(rng.bounded(4)) : 0;
        for (int i = 0; i < burst; ++i) {
            timers.advance(1 + rng.bounded(9));
            afterBurst.push_back(act());
        }
        // This keeps the run going: the paint it requests leads to afterFrame and from there to
        // the next step.
        view.update();
    };
    QTimer::singleShot(0, qApp, step);
    return QCoreApplication::exec();
}

ExamCrashFigures runExamCrashes(const QString &program, const QStringList &args, const QString &folder, int kills, quint32 seed)
{
    ExamCrashFigures f;
    QElapsedTimer wall;
    wall.start();
    QRandomGenerator rng(seed);
    // Per question, the promised answer with the highest seq over every run so far.
    QHash<qint64, PromisedAnswer> promised;

    // Each pass either ends in a counted kill or breaks out with a fault, so fewer kills than
    // asked for means the probe stopped early.
    for (int run = 0; f.kills < kills; ++run) {
        QProcess tapper;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        tapper.setProcessEnvironment(env);
        tapper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const int killAfter = 1 + int(rng.bounded(8));
        int heard = 0;
        bool killed = false;
        QByteArray pending;
        // Bytes after the last newline stay in pending until the rest arrives, so a line cut off
        // by the kill is not taken as a promise. Complete lines beyond killAfter still count, as
        // the child had told them.
        const auto take = [&] {
            pending += tapper.readAllStandardOutput();
            for (qsizetype nl = pending.indexOf('\n'); nl >= 0; nl = pending.indexOf('\n')) {
                const QByteArray line = pending.left(nl);
                pending.remove(0, nl + 1);
                const auto ack = parseAck(line);
                if (!ack)
                    continue;
                ++heard;
                ++f.acks;
                auto it = promised.find(ack->order);
                if (it == promised.end() || it->seq <= ack->seq)
                    promised.insert(ack->order, *ack);
            }
            if (!killed && heard >= killAfter) {
                killed = true;
                tapper.kill();
            }
        };
        // Serves as context for the connections below. Being declared after the process and the
        // captured variables, it is destroyed first and takes the connections with it.
        QEventLoop loop;
        QTimer silence;
        silence.setSingleShot(true);
        silence.setInterval(kTapperSilenceLimitMs);
        QObject::connect(&silence, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(&tapper, &QProcess::readyReadStandardOutput, &loop, [&] {
            silence.start();
            take();
        });
        QObject::connect(&tapper, &QProcess::finished, &loop, &QEventLoop::quit);
        // A program that cannot start never emits finished, so the loop has to be left here.
        QObject::connect(&tapper, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
            if (e == QProcess::FailedToStart)
                loop.quit();
        });
        // The seed changes with the run; otherwise every restarted child would repeat the same
        // draws.
        tapper.start(program, args + QStringList{folder, QString::number(seed + quint32(run))});
        silence.start();
        loop.exec();
        // Still running here means that the silence timer ended the loop, whether or not a kill
        // had been sent.
        if (tapper.state() != QProcess::NotRunning) {
            f.firstFault = QStringLiteral("run %1: the tapper fell silent").arg(run);
            tapper.kill();
            tapper.waitForFinished();
            break;
        }
        // Reads what was left in the pipe when the child ended; those promises were made before
        // the kill and must be checked too.
        take();
        if (!killed || tapper.exitStatus() != QProcess::CrashExit) {
            f.firstFault = QStringLiteral("run %1: the tapper ended by itself (%2)").arg(run).arg(tapper.errorString());
            break;
        }
        ++f.kills;

        // A temporary file that stays in the folder is counted again after each later kill.
        f.leftovers += leftoverSaveFiles(folder);
        const std::optional<ExamAnswerBook> book = storedExamBook(folder, QString::fromLatin1(kTapperRoom));
        for (auto it = promised.cbegin(); it != promised.cend(); ++it) {
            ++f.checks;
            const PromisedAnswer &want = *it;
            PromisedAnswer have;
            have.order = want.order;
            if (book)
                have = promisedFrom(want.order, book->stateOf(want.order));
            // With seq 12 promised, a stored 14 passes as a later answer, a stored 12 must match
            // in content, and a stored 11 means the promise is lost.
            const bool kept = have.seq > want.seq || (have.seq == want.seq && have.sameAnswer(want));
            // The stored counter must also be past the promised seq, or the next run could give a
            // new answer a number already used, and seq would no longer tell newer from older.
            if (kept && book && book->nextSeq() > want.seq)
                continue;
            // Nothing shown for the question (a strike taken back on a blank one) is kept
            // by a device that has stored nothing yet: the tapper may die before its first save.
            if (!book && want.seq == 0 && have.sameAnswer(want))
                continue;
            ++f.lost;
            if (f.firstFault.isEmpty())
                f.firstFault = QStringLiteral("kill %1: promised %2, stored %3")
                                   .arg(f.kills)
                                   .arg(QString::fromUtf8(want.line().trimmed()), QString::fromUtf8(have.line().trimmed()));
        }
    }
    f.wallMs = wall.elapsed();
    return f;
}

} // namespace kelvra::test
