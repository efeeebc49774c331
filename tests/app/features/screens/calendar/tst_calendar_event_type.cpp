// Event types read from the wire, and the one presentation table every calendar view
// shares.

#include "core/models/calendar_event_type.h"

#include "support/multi_test.h"

#include <QSet>
#include <QTest>

using namespace kelvra;

// Checks the type's functions by themselves, with no clock and no zone: first text to type, then
// each type against the shared table.
class TestCalendarEventType : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readFromTheWire_data();
    void readFromTheWire();
    void everyTypeRoundTripsAndIsTold();
};

void TestCalendarEventType::readFromTheWire_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<CalendarEventType>("type");

    QTest::newRow("inscricao") << QStringLiteral("inscricao") << CalendarEventType::inscricao;
    QTest::newRow("prova") << QStringLiteral("prova") << CalendarEventType::prova;
    QTest::newRow("gabarito") << QStringLiteral("gabarito") << CalendarEventType::gabarito;
    QTest::newRow("resultado") << QStringLiteral("resultado") << CalendarEventType::resultado;
    QTest::newRow("recurso") << QStringLiteral("recurso") << CalendarEventType::recurso;
    QTest::newRow("outro") << QStringLiteral("outro") << CalendarEventType::outro;
    // The match is exact, with no folding of case, accents or blanks, and a text that misses ends
    // as outro instead of failing.
    QTest::newRow("case counts") << QStringLiteral("Prova") << CalendarEventType::outro;
    QTest::newRow("accented label is not a name") << QStringLiteral("inscrição") << CalendarEventType::outro;
    QTest::newRow("padded") << QStringLiteral(" prova") << CalendarEventType::outro;
    QTest::newRow("empty") << QString() << CalendarEventType::outro;
}

void TestCalendarEventType::readFromTheWire()
{
    QFETCH(QString, text);
    QFETCH(CalendarEventType, type);
    QCOMPARE(calendarEventTypeFromString(text), type);
}

void TestCalendarEventType::everyTypeRoundTripsAndIsTold()
{
    // Sets drop duplicates, so a set as large as the number of types proves that no two share a
    // value. A further type in kCalendarEventTypes means raising the three sizes below.
    QSet<QRgb> colours;
    QSet<char32_t> icons;
    QSet<QString> labels;
    for (CalendarEventType type : kCalendarEventTypes) {
        // Name and parser have to agree: a name the parser did not know would come back as outro.
        QCOMPARE(calendarEventTypeFromString(calendarEventTypeName(type)), type);
        // Compared by its ARGB value, so two colours differing only in alpha would count as
        // different.
        colours.insert(calendarEventTypeColor(type).argb);
        icons.insert(calendarEventTypeIcon(type));
        labels.insert(calendarEventTypePluralLabel(type));
    }
    // Every view tells the types apart by colour, icon and label alike.
    QCOMPARE(colours.size(), 6);
    QCOMPARE(icons.size(), 6);
    QCOMPARE(labels.size(), 6);
}

KELVRA_TEST_CLASS(TestCalendarEventType)
#include "tst_calendar_event_type.moc"
