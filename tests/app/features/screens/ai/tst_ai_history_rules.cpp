// The history panel's rules as tables on a fixed clock: the age groups by local calendar
// day (a clock change included), the relative times at their edges, the title search
// (case and spaces, no accent folding), and where a released drawer drag settles.

#include "features/screens/ai/widgets/ai_history_rules.h"
#include "support/multi_test.h"
#include "support/scoped_time_zone.h"

#include <QTest>
#include <QTimeZone>

using namespace kelvra;

// Tests four functions of the history panel with data tables: each _data slot fills the rows, and
// the slot of the same name runs once for each row and compares one result. Times are passed in as
// arguments, so the grouping and the relative times do not depend on when the tests run. Lists are
// flattened to short texts to keep a row readable. The optional types are declared to Qt's type
// system because the drawer table uses them as columns.
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<bool>)

namespace {

AiConversation conversation(const QString &id, const QString &title, const QDateTime &updatedAt)
{
    AiConversation c;
    c.id = id;
    c.title = title;
    c.createdAt = updatedAt;
    c.updatedAt = updatedAt;
    return c;
}

// Writes groups as label:ids joined by bars, such as Hoje:a,c|Ontem:b, so one comparison covers
// the labels, the order of groups and the order within them. No groups give an empty text.
QString groupsText(const QList<AiConversationGroup> &groups)
{
    QStringList out;
    for (const AiConversationGroup &g : groups) {
        QStringList ids;
        for (const AiConversation &c : g.conversations)
            ids << c.id;
        out << g.label + u':' + ids.join(u',');
    }
    return out.join(u'|');
}

} // namespace

class TestAiHistoryRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void grouping_data();
    void grouping();
    void relativeTime_data();
    void relativeTime();
    void search_data();
    void search();
    void settle_data();
    void settle();
};

// The days are counted by date in São Paulo: 0 back is Hoje, 1 is Ontem, 2 to 7 are the last seven
// days, and more is Anteriormente.
void TestAiHistoryRules::grouping_data()
{
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QList<QDateTime>>("updates"); // ids a, b, c … in this order
    QTest::addColumn<QString>("groups");
    const QTimeZone sp("America/Sao_Paulo");
    const QDateTime on15(QDate(2026, 6, 15), QTime(12, 0), sp);
    // Seen from the 15th, the 8th at 00:00 is 7 days back and still inside, while the 7th at
    // 23:59, one minute earlier, is 8 back and falls out. Entry a stays before c although c is
    // newer.
    QTest::newRow("the 15th, 14th, 13th, 8th and 7th; the input order kept inside a group")
        << "America/Sao_Paulo" << on15
        << QList<QDateTime>{on15.addSecs(-3600), QDateTime(QDate(2026, 6, 14), QTime(0, 1), sp), on15.addSecs(-60),
                            QDateTime(QDate(2026, 6, 13), QTime(9, 0), sp), QDateTime(QDate(2026, 6, 8), QTime(0, 0), sp),
                            QDateTime(QDate(2026, 6, 7), QTime(23, 59), sp)}
        << "Hoje:a,c|Ontem:b|Últimos 7 dias:d,e|Anteriormente:f";
    // Entry b comes first in the result because the groups have a fixed order, whatever the order
    // of the input.
    QTest::newRow("calendar days, not hours: 23:59 yesterday is Ontem one minute after midnight; a future update is Hoje")
        << "America/Sao_Paulo" << QDateTime(QDate(2026, 6, 15), QTime(0, 1), sp)
        << QList<QDateTime>{QDateTime(QDate(2026, 6, 14), QTime(23, 59), sp), QDateTime(QDate(2026, 6, 16), QTime(8, 0), sp)}
        << "Hoje:b|Ontem:a";
    // The days are Brasília's on any machine: one in Berlin, which springs forward on 29
    // March 2026 (a 23-hour day there), groups them the same.
    QTest::newRow("a machine in Berlin across its short day: Brasília's days decide")
        << "Europe/Berlin" << QDateTime(QDate(2026, 3, 30), QTime(0, 30), sp)
        << QList<QDateTime>{QDateTime(QDate(2026, 3, 29), QTime(0, 30), sp), QDateTime(QDate(2026, 3, 23), QTime(0, 10), sp),
                            QDateTime(QDate(2026, 3, 22), QTime(23, 50), sp)}
        << "Ontem:a|Últimos 7 dias:b|Anteriormente:c";
    // Tokyo is 12 hours ahead, so there both updates fall on 15 June, at 11:59 and 12:00. Grouping
    // by the machine's own date would put them together under Hoje.
    QTest::newRow("a machine in Tokyo: 23:59 in Brasília is still that day")
        << "Asia/Tokyo" << QDateTime(QDate(2026, 6, 15), QTime(0, 1), sp)
        << QList<QDateTime>{QDateTime(QDate(2026, 6, 14), QTime(23, 59), sp), QDateTime(QDate(2026, 6, 15), QTime(0, 0), sp)}
        << "Hoje:b|Ontem:a";
    QTest::newRow("nothing: no groups") << "America/Sao_Paulo" << on15 << QList<QDateTime>{} << "";
}

void TestAiHistoryRules::grouping()
{
    QFETCH(QString, zone);
    QFETCH(QDateTime, now);
    QFETCH(QList<QDateTime>, updates);
    QFETCH(QString, groups);
    // Stands in for the machine's zone and must be set before the grouping runs; it lasts until
    // the end of the row.
    const test::ScopedTimeZone tz(zone.toLatin1());
    QList<AiConversation> list;
    for (int i = 0; i < updates.size(); ++i)
        list << conversation(QString(QChar(u'a' + i)), QStringLiteral("T"), updates[i].toUTC());
    // Both sides are handed over in UTC, so the function has to find the calendar day itself and
    // gets no help from the zone of the test's dates.
    QCOMPARE(groupsText(aiGroupByAge(list, now.toUTC())), groups);
}

// Each unit is rounded down and gives way at its edge: 60 s, 60 min, 24 h, 7 days, 30 days.
void TestAiHistoryRules::relativeTime_data()
{
    QTest::addColumn<qint64>("secondsAgo");
    QTest::addColumn<QString>("text");
    const qint64 m = 60, h = 3600, d = 86400;
    QTest::newRow("59 s") << qint64(59) << "agora";
    QTest::newRow("future") << qint64(-3600) << "agora";
    QTest::newRow("60 s") << m << "há 1m";
    QTest::newRow("59 min") << 59 * m << "há 59m";
    QTest::newRow("60 min") << h << "há 1h";
    QTest::newRow("23 h 59 min") << 23 * h + 59 * m << "há 23h";
    QTest::newRow("24 h") << d << "há 1d";
    QTest::newRow("6 days") << 6 * d << "há 6d";
    QTest::newRow("7 days") << 7 * d << "há 1sem";
    // 29 / 7 gives 4 whole weeks; the next day changes to months.
    QTest::newRow("29 days") << 29 * d << "há 4sem";
    QTest::newRow("30 days") << 30 * d << "há 1 mês";
    QTest::newRow("59 days") << 59 * d << "há 1 mês";
    QTest::newRow("60 days") << 60 * d << "há 2 meses";
    // Months are counted as 30 days: 400 / 30 gives 13. There is no unit for years.
    QTest::newRow("400 days") << 400 * d << "há 13 meses";
}

void TestAiHistoryRules::relativeTime()
{
    QFETCH(qint64, secondsAgo);
    QFETCH(QString, text);
    const QDateTime now(QDate(2026, 6, 15), QTime(12, 0), QTimeZone::utc());
    // A negative age lands after now: -3600 gives 13:00 against a now of 12:00.
    QCOMPARE(aiRelativeTime(now.addSecs(-secondsAgo), now), text);
}

void TestAiHistoryRules::search_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("visible");
    QTest::newRow("empty: all, in order") << "" << "a,b,c";
    QTest::newRow("spaces only: all") << "   " << "a,b,c";
    // The query is trimmed and compared without regard to case, and that includes the accented Í.
    QTest::newRow("capitals and spaces match") << "  QUÍMICA " << "a";
    QTest::newRow("no accent folding") << "quimica" << "";
    // Found in Revisão and Redação, but not in Frações, which has õe.
    QTest::newRow("a substring of several titles") << "ão" << "a,c";
    QTest::newRow("no match on message contents") << "ácido" << "";
}

void TestAiHistoryRules::search()
{
    QFETCH(QString, query);
    QFETCH(QString, visible);
    // All three share one time, so the expected order can only come from the input.
    const QDateTime t = QDateTime::currentDateTimeUtc();
    AiConversation a = conversation("a", QStringLiteral("Revisão de química orgânica"), t);
    a.messages << ChatMessage{};
    // The word appears in this message and in no title, so a match would mean that contents are
    // being searched.
    a.messages.first().content = QStringLiteral("ácido");
    const QList<AiConversation> list{a, conversation("b", QStringLiteral("Frações"), t), conversation("c", QStringLiteral("Redação ENEM"), t)};
    QStringList ids;
    for (const AiConversation &c : aiVisibleConversations(list, query))
        ids << c.id;
    QCOMPARE(ids.join(u','), visible);
}

void TestAiHistoryRules::settle_data()
{
    QTest::addColumn<std::optional<double>>("offset");
    QTest::addColumn<double>("velocity");
    QTest::addColumn<bool>("open");
    // True means open it, false means close it, and empty means that the drawer ends where it
    // began.
    QTest::addColumn<std::optional<bool>>("result");
    using O = std::optional<double>;
    using R = std::optional<bool>;
    // Without a drag there is nothing to settle, however high the velocity.
    QTest::newRow("no drag") << O{} << 900.0 << false << R{};
    QTest::newRow("slow release at exactly −164 stays shut") << O{164} << 0.0 << false << R{};
    // The offset is how far the drawer is out, and it must be more than 164 to end open; 164
    // itself does not count.
    QTest::newRow("slow release just past halfway opens") << O{164.5} << 0.0 << false << R{true};
    QTest::newRow("a fling at 301 px/s opens from any position") << O{5} << 301.0 << false << R{true};
    // A fling needs more than 300. At 300 the position decides: 5 is below halfway, and the drawer
    // was already shut.
    QTest::newRow("a fling at exactly 300 px/s is judged by position") << O{5} << 300.0 << false << R{};
    // By position alone 328 would stay open; the fling to the left overrides it.
    QTest::newRow("a fling to the left closes an open drawer dragged out") << O{328} << -301.0 << true << R{false};
    QTest::newRow("an open drawer dragged to the middle and released shut") << O{120} << 0.0 << true << R{false};
    QTest::newRow("ends where it began: no change") << O{400} << 20.0 << true << R{};
    QTest::newRow("beyond the travel clamps to open") << O{-200} << 0.0 << false << R{};
}

void TestAiHistoryRules::settle()
{
    QFETCH(std::optional<double>, offset);
    QFETCH(double, velocity);
    QFETCH(bool, open);
    QFETCH(std::optional<bool>, result);
    QCOMPARE(aiDrawerSettle(offset, velocity, open), result);
}

KELVRA_TEST_CLASS(TestAiHistoryRules)
#include "tst_ai_history_rules.moc"
