// The running-timer messages: the seeded 32-bit draw with its known values, which list a
// call draws from, and how the general pool is made up from the clock and today's total.

#include "features/screens/timer/utils/motivational_messages.h"
#include "platform/async/clock.h"
#include "support/multi_test.h"
#include "support/scoped_time_zone.h"
#include "support/test_paths.h"

#include <QFile>
#include <QSet>
#include <QTest>

using namespace kelvra;

namespace {
// This instant is 13:00 on that Wednesday in São Paulo, one hour before kWednesday14h.
constexpr qint64 kSeed = 1784131200; // a run's start in seconds
// In São Paulo (UTC−3 all year now).
const QDateTime kWednesday14h(QDate(2026, 7, 15), QTime(17, 0), Qt::UTC);
// The constants are written in UTC, three hours ahead of the local hour in their names: 05:00 here
// is 02:00 on Sunday.
const QDateTime kSunday02h(QDate(2026, 7, 19), QTime(5, 0), Qt::UTC);
const QDateTime kMonday08h(QDate(2026, 7, 20), QTime(11, 0), Qt::UTC);
} // namespace

class TestMotivationalMessages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The exact numbers matter, not just their range: a change to the arithmetic would give users
    // other texts for the same run, and this slot would fail.
    void drawFunctionsGiveTheirKnownValues();
    void runningMessage_data();
    void runningMessage();
    void poolIsMadeFromClockAndTotal_data();
    void poolIsMadeFromClockAndTotal();
    void iconsAreGlyphsOfTheIconFont();
};

void TestMotivationalMessages::drawFunctionsGiveTheirKnownValues()
{
    QCOMPARE(MotivationalMessages::pick(0, 1, 3), 0);
    QList<int> drawn;
    for (int k = 0; k < 5; ++k)
        drawn << MotivationalMessages::draw(0, k, 5);
    // With seed 0 the five steps visit 1, 4, 3, 2 and 0, each index once. A plain random draw
    // would repeat some.
    QCOMPARE(drawn, (QList<int>{1, 4, 3, 2, 0}));
    // The seed and the step count modulo 2^32, negative values included.
    QCOMPARE(MotivationalMessages::draw(kSeed + (qint64(1) << 32), 7, 40), MotivationalMessages::draw(kSeed, 7, 40));
    QCOMPARE(MotivationalMessages::draw(-1, 3, 10), MotivationalMessages::draw(0xFFFFFFFFLL, 3, 10));
    QCOMPARE(MotivationalMessages::pick(-1, -1, 7), MotivationalMessages::pick(0xFFFFFFFFLL, 0xFFFFFFFFLL, 7));
    // With one text there is a single valid index, so the seed and the step cannot matter.
    QCOMPARE(MotivationalMessages::pick(kSeed, 9, 1), 0);
    QCOMPARE(MotivationalMessages::draw(kSeed, 9, 1), 0);
    // One session goes through the whole pool before any text comes back.
    for (int n : {2, 5, 30, 44}) {
        QSet<int> seen;
        for (int k = 0; k < n; ++k)
            seen.insert(MotivationalMessages::draw(kSeed, k, n));
        // n draws with n different results cover the whole pool. The sizes include primes and even
        // numbers, so a stride that shares a factor with the pool would be caught.
        QCOMPARE(int(seen.size()), n);
        // After n steps the order starts over: step n + 3 gives the same index as step 3.
        QCOMPARE(MotivationalMessages::draw(kSeed, n + 3, n), MotivationalMessages::draw(kSeed, 3, n));
    }
}

void TestMotivationalMessages::runningMessage_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("elapsed");
    QTest::addColumn<bool>("firstOfDay");
    QTest::addColumn<int>("today");
    QTest::addColumn<QString>("text");
    QTest::newRow("first session, 3 minutes: first-minutes list") << kWednesday14h << 3 << true << 3 << "Sua jornada de estudos começa agora!";
    // The milestone is looked at before the list for a first session, which would otherwise claim
    // this minute as it does minute 3.
    QTest::newRow("first session, 5 minutes: step-1 milestone") << kWednesday14h << 5 << true << 5 << "Aquecimento feito, agora é ritmo.";
    QTest::newRow("120 minutes: the last milestone") << kWednesday14h << 120 << false << 300 << "120 minutos, o teto do dia.";
    QTest::newRow("2 minutes, not the first: general pool") << kWednesday14h << 2 << false << 100 << "Mantém o ritmo, vai valer a pena.";
    // The draw advances by five-minute steps, so 20 minutes are step 4, and the text stays the
    // same between two steps.
    QTest::newRow("20 minutes: general pool, step 4") << kWednesday14h << 20 << false << 120 << "Continue assim, você está arrasando!";
    // 500 minutes are past the 480 that make eight hours, so those texts join the pool. The next
    // two rows keep the same clock and total, and only the elapsed time moves the draw to another
    // text.
    QTest::newRow("Sunday night after 8 hours: an 8-hour text")
        << kSunday02h << 50 << false << 500 << "Isso já é maratona. Parabéns pela resistência.";
    QTest::newRow("Sunday night: a night text") << kSunday02h << 115 << false << 500 << "Só não esquece de descansar depois, viu?";
    QTest::newRow("Sunday night: a weekend text") << kSunday02h << 125 << false << 500
                                                  << "Fim de semana e você escolheu estudar. Respeito.";
    QTest::newRow("Monday morning") << kMonday08h << 65 << false << 480 << "Manhã produtiva, dia ganho.";
}

void TestMotivationalMessages::runningMessage()
{
    QFETCH(QDateTime, now);
    QFETCH(int, elapsed);
    QFETCH(bool, firstOfDay);
    QFETCH(int, today);
    QFETCH(QString, text);
    const test::ScopedTimeZone zone("America/Sao_Paulo");
    // The hour and the weekday decide the pool, so the zone and the clock are both held for the
    // rest of the slot. Without them the expected texts would depend on when and where the test
    // runs.
    const ScopedFixedClock clock(now);
    const TimerMotivMsg msg = MotivationalMessages::getRunningMessage(elapsed, firstOfDay, kSeed, today);
    QCOMPARE(msg.text, text);
    QVERIFY(msg.icon != 0);
    // The same arguments at the same instant give the same message, so a screen may ask again at
    // each repaint without the text jumping.
    QCOMPARE(MotivationalMessages::getRunningMessage(elapsed, firstOfDay, kSeed, today), msg);
}

void TestMotivationalMessages::poolIsMadeFromClockAndTotal_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("today");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("last"); // the pool's last text
    QTest::newRow("Wednesday 14:00, 100 minutes: base and afternoon") << kWednesday14h << 100 << 30 << "O sol tá lá fora, seu foco tá aqui.";
    // Eight hours are 480 minutes. One minute less leaves the pool at 30 texts, as with 100
    // minutes.
    QTest::newRow("479 minutes is not yet 8 hours") << kWednesday14h << 479 << 30 << "O sol tá lá fora, seu foco tá aqui.";
    // A weekday night has 31 texts, as the last row shows. The 9 more here come from the
    // eight-hour and the weekend lists.
    QTest::newRow("Sunday 02:00, 500 minutes: 8 hours, night, weekend")
        << kSunday02h << 500 << 40 << "Sábado ou domingo, seu foco não tira folga.";
    QTest::newRow("Monday 08:00, 480 minutes: 8 hours, morning, Monday")
        << kMonday08h << 480 << 38 << "A semana mal começou e você já tá na frente.";
    // 9 hours and 59 minutes after 14:00 is the last minute of the evening. One minute later, in
    // the next row, the night list takes over.
    QTest::newRow("Wednesday 23:59: evening") << kWednesday14h.addSecs(9 * 3600 + 59 * 60) << 0 << 30
                                              << "Terminando o dia com foco, exemplo de disciplina.";
    QTest::newRow("Thursday 00:00: night") << kWednesday14h.addSecs(10 * 3600) << 0 << 31 << "Só não esquece de descansar depois, viu?";
}

void TestMotivationalMessages::poolIsMadeFromClockAndTotal()
{
    QFETCH(QDateTime, now);
    QFETCH(int, today);
    QFETCH(int, size);
    QFETCH(QString, last);
    const test::ScopedTimeZone zone("America/Sao_Paulo");
    // The pool takes its time as an argument and needs no fixed clock, but the conversion to local
    // time has to come after the zone is set.
    const QList<TimerMotivMsg> pool = MotivationalMessages::generalPool(now.toLocalTime(), today);
    QCOMPARE(int(pool.size()), size);
    QCOMPARE(pool.first().text, QStringLiteral("Continue assim, você está arrasando!"));
    // The first text and the one at index 25 are the same in every row, so the base texts lead the
    // pool and the ones for the clock or the total follow. A list put in front would shift them.
    QCOMPARE(pool.at(25).text, QStringLiteral("Ninguém disse que seria fácil, só que valeria a pena."));
    QCOMPARE(pool.last().text, last);
}

void TestMotivationalMessages::iconsAreGlyphsOfTheIconFont()
{
    QFile file(test::sourcePath(u"assets/node_modules/lucide-static/font/codepoints.json"));
    if (!file.open(QIODevice::ReadOnly))
        QSKIP("the icon font's index is not installed");
    const auto index = parseJson(file.readAll());
    QVERIFY(index && index->is_object());
    QSet<char32_t> glyphs;
    // Iterating over a JSON object gives its values, which are the code points. The glyph names
    // are not needed.
    for (const auto &code : *index)
        glyphs.insert(char32_t(code.get<qint64>()));
    const test::ScopedTimeZone zone("America/Sao_Paulo");
    QSet<QString> texts;
    // Every list, through the calls that reach it.
    for (const QDateTime &now : {kWednesday14h, kSunday02h, kMonday08h, kWednesday14h.addSecs(8 * 3600)}) {
        const ScopedFixedClock clock(now);
        // 600 minutes are past eight hours, so the pool for each of the four instants also holds
        // those texts. The fourth instant is 22:00 and brings in the evening.
        QList<TimerMotivMsg> all = MotivationalMessages::generalPool(now.toLocalTime(), 600);
        // Minutes 0 to 125 pass every milestone and go beyond the last one at 120. The
        // first-session call also changes its seed with the minute, to reach more of the lists.
        for (int minute = 0; minute <= 125; ++minute) {
            all << MotivationalMessages::getRunningMessage(minute, true, kSeed + minute, 0);
            for (qint64 seed = 0; seed < 8; ++seed)
                all << MotivationalMessages::getRunningMessage(minute, false, seed, 0);
        }
        for (const TimerMotivMsg &m : all) {
            // The text is the failure message, because the code point alone would not tell which
            // entry has the wrong icon.
            QVERIFY2(glyphs.contains(m.icon), qPrintable(m.text));
            texts.insert(m.text);
        }
    }
    // This guards the loops themselves: if the calls kept returning a few texts, the icon checks
    // would pass while covering little.
    QVERIFY(texts.size() > 60);
}

KELVRA_TEST_CLASS(TestMotivationalMessages)
#include "tst_motivational_messages.moc"
