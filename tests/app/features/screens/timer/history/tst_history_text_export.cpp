// The focus text report and JSON document against golden files, byte for byte, on a fixed
// clock in São Paulo: an empty period without a user, a student with only a username, and
// a month with activities, tags, notes, Pomodoro numbers and sessions out of order. Each
// JSON is parsed back; the share, duration and padding rules are checked as tables.
// KELVRA_UPDATE_GOLDEN=1 rewrites the golden files from the current output.

#include "features/screens/timer/history/export/history_text_export_service.h"
#include "platform/async/clock.h"
#include "platform/json/json.h"
#include "support/multi_test.h"
#include "support/scoped_time_zone.h"
#include "support/test_paths.h"

#include <QFile>
#include <QTest>

using namespace kelvra;

namespace {
// A UTC instant with milliseconds. In São Paulo, three hours behind, it reads 10:45, so a document
// that wrote the local time where UTC is expected would differ from its golden file.
const QDateTime kTextNow(QDate(2026, 12, 18), QTime(13, 45, 30, 250), Qt::UTC);

QString goldenPath(const QString &name)
{
    return test::sourcePath(u"tests/app/features/screens/timer/history/data/") + name;
}

// The checks return from this helper, not from its caller: after a mismatch goldenDocuments()
// still runs its remaining steps, and the failure stays recorded for the row.
void compareGolden(const QString &name, const QString &actual)
{
    const QString path = goldenPath(name);
    // The inner scope closes the written file before it is opened again below. An update run
    // therefore still goes through the comparison, against the bytes it has just written.
    if (qEnvironmentVariableIsSet("KELVRA_UPDATE_GOLDEN")) {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(actual.toUtf8());
    }
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const QByteArray expected = file.readAll();
    // Equality is decided on the raw bytes. The split into lines serves the message, which names
    // the first line that differs, counted from 1.
    if (expected != actual.toUtf8()) {
        const QStringList want = QString::fromUtf8(expected).split(QLatin1Char('\n'));
        const QStringList got = actual.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < std::max(want.size(), got.size()); ++i) {
            const QString a = want.value(i), b = got.value(i);
            // The last two texts go in through one arg(a, b) call. With two separate calls, a
            // percent sign followed by a digit in the first text could be taken for a placeholder
            // by the second.
            if (a != b)
                QFAIL(qPrintable(QStringLiteral("%1 line %2:\n want «%3»\n  got «%4»").arg(name).arg(i + 1).arg(a, b)));
        }
    }
}

// The mode follows from the last argument: a session with a Pomodoro number is a Pomodoro, one
// without is a stopwatch session.
TimerSessionEntry textSession(QString id, const QDateTime &start, int seconds, QString activity, QStringList tags = {},
                              std::optional<QString> notes = std::nullopt, std::optional<int> pomodoro = std::nullopt)
{
    TimerSessionEntry e;
    e.id = std::move(id);
    // Converted with the zone in force at the call, so fixtures have to be built inside a test,
    // after init() has set São Paulo. 22:10 UTC becomes 19:10 there.
    e.startedAt = start.toLocalTime();
    e.durationSeconds = seconds;
    e.mode = pomodoro ? TimerMode::pomodoro : TimerMode::stopwatch;
    e.activityType = std::move(activity);
    e.tags = std::move(tags);
    e.notes = std::move(notes);
    e.pomodoroSessionNumber = pomodoro;
    return e;
}

// The figures are set by hand and do not follow from the sessions: these last 7564 seconds, about
// 126 minutes, while the total says 90. A report that worked out its own totals from the list
// would show different numbers.
ExportData fullMonth()
{
    ExportData data;
    data.selection = ExportSelection(ExportPeriod::thisMonth);
    data.name = QStringLiteral("Ana Clara Souza");
    data.username = QStringLiteral("anaclara");
    data.stats.totalMinutes = 90;
    data.stats.totalSessions = 4;
    data.stats.averageMinutes = 22;
    data.stats.uniqueDays = 3;
    data.stats.longestSessionMinutes = 62;
    data.stats.byActivity = {{QStringLiteral("estudo"), 30}, {QStringLiteral("treino"), 60}};
    data.stats.topTags = {{QStringLiteral("revisao"), 62}, {QStringLiteral("fisica"), 3}};
    // Newest first, as the data service hands them over.
    data.sessions = {
        textSession(QStringLiteral("s-4"), QDateTime(QDate(2026, 12, 17), QTime(22, 10), Qt::UTC), 59, QStringLiteral("estudo"), {},
                    QString()),
        textSession(QStringLiteral("s-3"), QDateTime(QDate(2026, 12, 16), QTime(12, 0), Qt::UTC), 3600, QStringLiteral("treino"), {},
                    std::nullopt, 2),
        textSession(QStringLiteral("s-2"), QDateTime(QDate(2026, 12, 3), QTime(11, 30, 0, 125), Qt::UTC), 3725, QStringLiteral("estudo"),
                    {QStringLiteral("revisao"), QStringLiteral("fisica")}, QStringLiteral("Capítulo 3 — óptica")),
        textSession(QStringLiteral("s-1"), QDateTime(QDate(2026, 12, 1), QTime(9, 0), Qt::UTC), 180, QStringLiteral("leitura"),
                    {QStringLiteral("fisica")}),
    };
    return data;
}
} // namespace

class TestHistoryTextExport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each data row, and cleanup() after it even when the row failed, so
    // no row inherits the zone or the clock of another.
    void init()
    {
        m_zone = std::make_unique<test::ScopedTimeZone>("America/Sao_Paulo");
        Clock::setFixed(kTextNow);
    }
    void cleanup()
    {
        Clock::reset();
        m_zone.reset();
    }

    // The name is the stem of two golden files, .txt and .json. The fixture number selects the
    // branch in goldenDocuments() that fills the data, so a new row needs a branch there too.
    void goldenDocuments_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("fixture");
        QTest::newRow("empty period, no user") << "focus_empty" << 0;
        QTest::newRow("only a username") << "focus_username" << 1;
        QTest::newRow("month with sessions") << "focus_month" << 2;
    }
    void goldenDocuments()
    {
        QFETCH(QString, name);
        QFETCH(int, fixture);
        ExportData data;
        if (fixture == 0) {
            data.selection = ExportSelection(ExportPeriod::today);
        } else if (fixture == 1) {
            // No name is set here, which is why the JSON user object is expected to hold the
            // username and no empty or null name beside it.
            data.selection = ExportSelection(ExportPeriod::custom, ExportDateRange::ofDays(QDate(2026, 12, 1), QDate(2026, 12, 6)));
            data.username = QStringLiteral("estudante_1");
        } else {
            data = fullMonth();
        }
        const HistoryTextExportService service(QStringLiteral("kelvra.com.br"));
        compareGolden(name + QStringLiteral(".txt"), service.buildText(data));
        const QString json = service.buildJson(data);
        compareGolden(name + QStringLiteral(".json"), json);

        const std::optional<Json> back = parseJson(json);
        QVERIFY(back.has_value());
        // Without name and username the key itself must be missing, not present with a null value.
        QCOMPARE(back->contains("user"), fixture != 0);
        if (fixture == 1)
            QCOMPARE(QString::fromStdString((*back)["user"].dump()), QStringLiteral("{\"username\":\"estudante_1\"}"));
        QCOMPARE(back->at("sessions").size(), data.sessions.size());
        // Checked for the empty period too, where the value must still be an object and not null
        // or a list.
        QVERIFY(back->at("byActivity").is_object());
        QCOMPARE(QString::fromStdString(back->at("$meta").at("exportedAt").get<std::string>()),
                 QStringLiteral("2026-12-18T13:45:30.250Z"));
    }

    // The list starts with s-4, the newest. If buildText() put the caller's own list into another
    // order, a different id would come first afterwards.
    void theInputListIsLeftAsItWas()
    {
        const ExportData data = fullMonth();
        const QString firstId = data.sessions.first().id;
        (void)HistoryTextExportService(QStringLiteral("x")).buildText(data);
        QCOMPARE(data.sessions.first().id, firstId);
    }

    // Seconds are dropped, not rounded, and a zero minute part is left out after an hour. 3725 s
    // is one hour and 125 s, which gives 2 minutes with 5 s lost; 7201 s gives just 2h.
    void sessionDurations_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("59 s") << 59 << "0min";
        QTest::newRow("45 min") << 2700 << "45min";
        QTest::newRow("one hour") << 3600 << "1h";
        QTest::newRow("3725 s") << 3725 << "1h 2min";
        QTest::newRow("two hours and a second") << 7201 << "2h";
    }
    void sessionDurations()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QCOMPARE(HistoryTextExportService::sessionDuration(seconds), text);
    }

    // A short label is padded so that the values line up. The second label has 30 characters, more
    // than the column holds, and must stay whole with a single space before the value.
    void labelsAreNeverCut()
    {
        QCOMPARE(HistoryTextExportService::kv(QStringLiteral("Sessões"), QStringLiteral("4")), QStringLiteral("  Sessões              4"));
        const QString longLabel = QStringLiteral("Uma atividade de nome comprido");
        QCOMPARE(HistoryTextExportService::kv(longLabel, QStringLiteral("1h")), QStringLiteral("  ") + longLabel + QStringLiteral(" 1h"));
    }

    // 2 of 3 is 66.67 percent and shows the rule, since rounding to the nearest would give 67. A
    // total of zero has to give 0% and not a division by zero.
    void sharesRoundDown_data()
    {
        QTest::addColumn<int>("part");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("share");
        QTest::newRow("30 of 90") << 30 << 90 << "(33%)";
        QTest::newRow("2 of 3") << 2 << 3 << "(66%)";
        QTest::newRow("no total") << 5 << 0 << "(0%)";
    }
    // The share is checked through the whole report: a single activity is given the part as its
    // minutes, and the total is set separately. On failure the full text is printed.
    void sharesRoundDown()
    {
        QFETCH(int, part);
        QFETCH(int, total);
        QFETCH(QString, share);
        ExportData data;
        data.stats.totalMinutes = total;
        data.stats.byActivity = {{QStringLiteral("estudo"), part}};
        const QString text = HistoryTextExportService(QStringLiteral("x")).buildText(data);
        QVERIFY2(text.contains(share), qPrintable(text));
    }

private:
    // Held by pointer because the zone object has to be created and destroyed around each row, not
    // once with the test object.
    std::unique_ptr<test::ScopedTimeZone> m_zone;
};

KELVRA_TEST_CLASS(TestHistoryTextExport)
#include "tst_history_text_export.moc"
