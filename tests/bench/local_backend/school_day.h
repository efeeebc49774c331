#pragma once
// A school's Monday against one or more backends serving one school, as the application
// calls them: every student signs in once (password grant), reads the bank's feed and two
// pages of its list, answers two questions (each answer followed by its achievement
// checks) and saves a timer session; the first students first meet in one live room,
// created, joined, started, answered and handed in. Clients run at a fixed number in flight, each
// on a keep-alive connection of its own, spread over the backends in turn.
//
// prepare() signs the students up before anything is timed; readsAlone() times the bank
// reads with nothing else going on, the baseline for the reads of the sign-in wave.

#include "load_stats.h"

#include "platform/json/json.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <vector>

namespace kelvra::bench {

class LoadConnection;

struct LoadTarget {
    QUrl url;
    QByteArray key;
};

struct SchoolDayOptions {
    int students = 2000;
    int inFlight = 200;
    int roomSize = 40;
    qint64 limitMs = 600000; // the whole run stops here, whatever is left counted as errors
};

class SchoolDay {
public:
    SchoolDay(std::vector<LoadTarget> targets, SchoolDayOptions options);
    ~SchoolDay();

    // Signs every student up (untimed) and picks the room's olympiad; false with a reason.
    bool prepare(QString *why);
    // Each student reads the feed and the list's first page with its sign-up session.
    void readsAlone(LoadStats &stats);
    // The Monday; the bank reads are also sorted into those sent while sign-ins were
    // still out and the others.
    void monday(LoadStats &stats);

    [[nodiscard]] const std::vector<double> &readsDuringSignIns() const { return m_readsDuringSignIns; }
    [[nodiscard]] int unfinished() const { return m_unfinished; }
    [[nodiscard]] int connectionsOpened() const;

private:
    struct Student;
    struct Worker;
    struct Room;
    using Next = std::function<void(const Json &)>;

    // Runs step(worker, student, done) for every student with inFlight at once; returns
    // when all called done or the run's limit passed.
    void forEveryStudent(const std::function<void(Worker &, Student &, std::function<void()>)> &step);
    // One call, timed under kind; a reply that is no success is an error and ends the
    // student's day there (next is not called, done is).
    void call(Worker &w, const char *kind, const QByteArray &method, const QByteArray &path, const QByteArray &bearer,
              const Json &body, Next next, std::function<void()> done, const QByteArray &prefer = {});
    void bankDay(Worker &w, Student &s, std::function<void()> done);
    void answer(Worker &w, Student &s, std::vector<std::pair<QString, QString>> picks, int n, std::function<void()> done);
    void roomDay(Worker &w, Student &s, std::function<void()> done);
    void startRoomWhenAllIn();
    // A member who will not join (wholeRoom: the host, or a start refused, so nobody sits it).
    void roomLost(bool wholeRoom);
    void sitExam(Worker &w, Student &s, std::function<void()> done);
    void roomStarted(const QString &startedAt);

    std::vector<LoadTarget> m_targets;
    SchoolDayOptions m_options;
    std::vector<std::unique_ptr<Student>> m_students;
    std::vector<std::unique_ptr<Worker>> m_workers;
    std::unique_ptr<Room> m_room;
    LoadStats *m_stats = nullptr;
    QString m_olympiadId;
    int m_signInsOut = 0;
    bool m_signInWave = false;
    std::vector<double> m_readsDuringSignIns;
    int m_unfinished = 0;
};

} // namespace kelvra::bench
