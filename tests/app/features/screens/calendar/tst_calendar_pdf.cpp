// The calendar PDF on a fixed clock (Monday 15 June 2026, 12:00) in Brasília's zone: the
// display data as tables (scope boundaries, ties, years, when labels, tags, the link
// rule, the legend, names and months), then the document written on the worker and read
// back: pages, cover and frame texts, past rows, link annotations, the QR's modules, an
// empty scope and a month heading that never stands alone at a page's foot.

#include "core/utils/study_day.h"
#include "calendar_pdf_fixture.h"
#include "core/app/app_paths.h"
#include "features/screens/calendar/models/calendar_pdf_data.h"
#include "features/screens/calendar/services/calendar_pdf_sections.h"
#include "features/screens/calendar/services/calendar_pdf_service.h"
#include "features/screens/calendar/services/calendar_pdf_style.h"
#include "platform/async/clock.h"
#include "platform/documents/pdf_qr.h"
#include "platform/documents/qr_matrix.h"
#include "support/coro_test.h"
#include "support/multi_test.h"
#include "support/test_paths.h"

#include <QTest>

using namespace kelvra;
using test::pdfEvent;

// Lets the scope be used as a column type in test data. The macro has to stand outside any
// namespace and before the first addColumn or QFETCH with the type.
Q_DECLARE_METATYPE(CalendarPdfScope)

namespace {

// The noon is set by the Brasília wall clock and handed over in UTC, as 15:00Z. Both test classes
// call this before each row because their cleanup resets the clock.
void fixPdfClock()
{
    Clock::setFixed(StudyDay::wallTime(QDate(2026, 6, 15), QTime(12, 0)).toUTC());
}

QStringList titlesOf(const QList<CalendarPdfRow> &rows)
{
    QStringList out;
    for (const CalendarPdfRow &r : rows)
        out << r.title;
    return out;
}

// Packs the record into one text per month, such as "Abril 2026:Abril", so a single comparison
// checks the months, their order and the rows within them.
QStringList monthTitles(const CalendarPdfData &data)
{
    QStringList out;
    for (const CalendarPdfMonth &m : data.months)
        out << m.label + QLatin1Char(':') + titlesOf(m.rows).join(QLatin1Char(','));
    return out;
}

} // namespace

// Tests the record the document is drawn from, without writing a PDF. One zone holds for the whole
// class, while the clock is fixed anew before each row and reset after it.
class TestCalendarPdfData : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // No local scope spans the test functions, so the zone is kept in a member from here until
    // cleanupTestCase().
    void initTestCase() { m_zone = std::make_unique<test::PdfScopedZone>("America/Sao_Paulo"); }
    void init() { fixPdfClock(); }
    void cleanup() { Clock::reset(); }
    void cleanupTestCase() { m_zone.reset(); }

    // Ended yesterday, ends later today, ends tomorrow: upcoming drops only the first,
    // all keeps it as past; the dialog's count agrees with the record.
    void scopeBoundaries_data()
    {
        QTest::addColumn<CalendarPdfScope>("scope");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<QStringList>("past");
        QTest::newRow("all") << CalendarPdfScope::all << QStringList{"Ontem", "Hoje", "Amanhã"} << QStringList{"Ontem"};
        QTest::newRow("upcoming") << CalendarPdfScope::upcoming << QStringList{"Hoje", "Amanhã"} << QStringList{};
    }
    void scopeBoundaries()
    {
        QFETCH(CalendarPdfScope, scope);
        QFETCH(QStringList, kept);
        QFETCH(QStringList, past);
        // The clock stands at 12:00, so the second event has begun and ends eight hours later. The
        // first ended one minute before today started.
        const QList<CalendarEvent> events{
            pdfEvent("prova", "2026-06-14T09:00:00", "2026-06-14T23:59:00", "Ontem"),
            pdfEvent("prova", "2026-06-15T08:00:00", "2026-06-15T20:00:00", "Hoje"),
            pdfEvent("inscricao", "2026-06-16", "2026-06-16", "Amanhã")};
        const CalendarPdfData data = CalendarPdfData::fromEvents(events, scope);
        QStringList titles, pastTitles;
        for (const CalendarPdfMonth &m : data.months)
            for (const CalendarPdfRow &r : m.rows) {
                titles << r.title;
                if (r.isPast)
                    pastTitles << r.title;
            }
        QCOMPARE(titles, kept);
        QCOMPARE(pastTitles, past);
        QCOMPARE(data.totalCount, int(kept.size()));
        QCOMPARE(CalendarPdfService::countFor(events, scope), data.totalCount);
        QCOMPARE(data.upcomingOnly, scope == CalendarPdfScope::upcoming);
        // Of the kept events only the inscription is no exam: 3 - 1 = 2 for all, 2 - 1 = 1 for
        // upcoming.
        QCOMPARE(data.examCount, int(kept.size()) - 1);
        QCOMPARE(data.registrationCount, 1);
        // The inscription starts last, so leaving off the final title gives exactly the exams in
        // order.
        QCOMPARE(titlesOf(data.exams), kept.mid(0, kept.size() - 1));
    }

    // Sorted by start, then by title code unit by code unit; months in order of first
    // appearance with capitalised labels; input left alone.
    void sortAndMonths()
    {
        // Given out of order on purpose, with the latest event first and two that start on the
        // same day.
        const QList<CalendarEvent> events{
            pdfEvent("outro", "2027-01-12", "2027-01-12", "Janeiro"),
            pdfEvent("prova", "2026-03-05", "2026-03-05", "alfa"),
            pdfEvent("prova", "2026-03-05", "2026-03-05", "Zeta"),
            pdfEvent("resultado", "2026-03-01", "2026-03-01", "Primeiro"),
            pdfEvent("gabarito", "2026-04-30", "2026-04-30", "Abril")};
        const CalendarPdfData data = CalendarPdfData::fromEvents(events, CalendarPdfScope::all);
        // Zeta comes before alfa because the code of Z, 0x5A, is smaller than that of a, 0x61; a
        // sort by language or without case would swap them. January follows April since it belongs
        // to the next year.
        QCOMPARE(monthTitles(data), (QStringList{"Março 2026:Primeiro,Zeta,alfa", "Abril 2026:Abril", "Janeiro 2027:Janeiro"}));
        QCOMPARE(titlesOf(data.exams), (QStringList{"Zeta", "alfa"}));
        // The latest event still comes first in the input, so the sort worked on a copy.
        QCOMPARE(events.first().title(), QStringLiteral("Janeiro"));
        QCOMPARE(data.generatedOn, QStringLiteral("15 de junho de 2026"));
    }

    void yearsLabel_data()
    {
        QTest::addColumn<QStringList>("starts");
        QTest::addColumn<QString>("label");
        QTest::newRow("none: this year") << QStringList{} << "2026";
        // With no event to take a year from, the label uses the fixed clock's.
        QTest::newRow("one year") << QStringList{"2027-02-01", "2027-05-01"} << "2027";
        QTest::newRow("two years") << QStringList{"2027-01-10", "2026-08-01"} << "2026/2027";
        // Only the first and last year are named, whatever the order of the events; 2026 in
        // between is left out.
        QTest::newRow("three years name the ends") << QStringList{"2026-08-01", "2025-11-01", "2027-01-10"} << "2025/2027";
    }
    void yearsLabel()
    {
        QFETCH(QStringList, starts);
        QFETCH(QString, label);
        QList<CalendarEvent> events;
        for (const QString &s : starts) {
            const QByteArray day = s.toLatin1();
            events << pdfEvent("outro", day.constData(), day.constData(), "Data");
        }
        QCOMPARE(CalendarPdfData::fromEvents(events, CalendarPdfScope::all).yearsLabel, label);
    }

    // 19 June 2026 is a Friday.
    void whenLabel_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("when");
        QTest::newRow("multi-day") << "2026-03-05" << "2026-03-20" << "5 mar" << "até 20 mar";
        // Across several days the label gives the end day and drops the hour, even for a timed
        // event.
        QTest::newRow("multi-day timed") << "2026-06-19T14:30:00" << "2026-06-20T10:00:00" << "19 jun" << "até 20 jun";
        QTest::newRow("all day") << "2026-06-19" << "2026-06-19" << "19 jun" << "sex";
        QTest::newRow("14:30") << "2026-06-19T14:30:00" << "2026-06-19T17:00:00" << "19 jun" << "sex · 14h30";
        // The hour loses its leading zero and the minutes keep theirs; in the next row the full
        // hour drops the minutes altogether.
        QTest::newRow("09:05") << "2026-06-19T09:05:00" << "2026-06-19T12:00:00" << "19 jun" << "sex · 9h05";
        QTest::newRow("09:00") << "2026-06-19T09:00:00" << "2026-06-19T12:00:00" << "19 jun" << "sex · 9h";
        // A timed event that starts at midnight shows no hour, just like an all-day one.
        QTest::newRow("midnight") << "2026-06-19T00:00:00" << "2026-06-19T12:00:00" << "19 jun" << "sex";
        QTest::newRow("saturday loses its stop") << "2026-06-20" << "2026-06-20" << "20 jun" << "sáb";
    }
    void whenLabel()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, day);
        QFETCH(QString, when);
        const CalendarEvent e = pdfEvent("prova", qPrintable(start), qPrintable(end), "Prova");
        const CalendarPdfRow row = CalendarPdfData::toRow(e, QDateTime(QDate(2026, 6, 15), QTime(0, 0)));
        QCOMPARE(row.dayLabel, day);
        QCOMPARE(row.whenLabel, when);
        QCOMPARE(row.typeLabel, QStringLiteral("Prova"));
        // The colour comes from the table the other calendar views use, so paper and screen agree.
        QCOMPARE(row.colorArgb, calendarEventTypeColor(CalendarEventType::prova).argb);
    }

    void tags_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QStringList>("tags");
        QTest::newRow("nothing") << "prova" << "{}" << QStringList{};
        // Stage 0 is a value with its own label; it is the missing stage in the row above that
        // gives no tag.
        QTest::newRow("stage 0") << "prova" << R"({"stage":0})" << QStringList{"Fase única"};
        QTest::newRow("all facts in order")
            << "prova" << R"({"stage":2,"is_free":true,"is_national":true})" << QStringList{"Fase 2", "Gratuita", "Nacional"};
        // An inscription gets one of two tags: by the school unless insc_aluno is set, by the
        // student if it is. The tag comes last, after Gratuita in the next row.
        QTest::newRow("inscription by the school") << "inscricao" << "{}" << QStringList{"Inscrição pela escola"};
        QTest::newRow("inscription by the student")
            << "inscricao" << R"({"insc_aluno":true,"is_free":true})" << QStringList{"Gratuita", "Inscrição pelo aluno"};
        QTest::newRow("registration tag only for inscriptions") << "resultado" << R"({"insc_aluno":true})" << QStringList{};
    }
    void tags()
    {
        QFETCH(QString, type);
        QFETCH(QString, extra);
        QFETCH(QStringList, tags);
        const CalendarEvent e = pdfEvent(qPrintable(type), "2026-07-01", "2026-07-01", "Evento", "OBF",
                                         Json::parse(extra.toStdString()));
        QCOMPARE(CalendarPdfData::toRow(e, QDateTime(QDate(2026, 6, 15), QTime(0, 0))).tags, tags);
    }

    // Only a link that parses with the scheme http or https is kept, trimmed.
    void urlRule_data()
    {
        QTest::addColumn<QString>("official");
        QTest::addColumn<QString>("url");  // empty: none
        QTest::newRow("https trimmed") << "  https://www.obmep.org.br/calendario \n" << "https://www.obmep.org.br/calendario";
        QTest::newRow("http") << "http://obf.org.br" << "http://obf.org.br";
        QTest::newRow("no scheme") << "www.obmep.org.br" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("blank") << "   " << "";
        // Shows that comparing the beginning of the text would not do: httpx and http-foo both
        // start with http but are other schemes.
        QTest::newRow("httpx scheme") << "httpx://obmep.org.br" << "";
        QTest::newRow("http-prefixed scheme") << "http-foo:obmep" << "";
        QTest::newRow("script") << "javascript:alert(1)" << "";
        QTest::newRow("file") << "file:///etc/passwd" << "";
    }
    void urlRule()
    {
        QFETCH(QString, official);
        QFETCH(QString, url);
        const CalendarEvent e = pdfEvent("prova", "2026-07-01", "2026-07-01", "Evento", "",
                                         Json{{"official_url", official.toStdString()}});
        const CalendarPdfRow row = CalendarPdfData::toRow(e, QDateTime(QDate(2026, 6, 15), QTime(0, 0)));
        QCOMPARE(row.url.value_or(QString()), url);
        // The line above treats a missing link and an empty one alike. This check tells them
        // apart: without a usable link the field has to hold nothing, not empty text.
        QCOMPARE(row.url.has_value(), !url.isEmpty());
    }

    // Types in their declared order whatever the events' order; names distinct, blanks
    // dropped, sorted by their lower-case form.
    void legendAndNames()
    {
        // The first event is a resultado, yet the legend has to open with Inscrição; the three
        // resultado events share one entry, and types without an event get none.
        const QList<CalendarEvent> events{
            pdfEvent("resultado", "2026-07-01", "2026-07-01", "R", "obf"),
            pdfEvent("recurso", "2026-07-02", "2026-07-02", "Re", "OBMEP"),
            pdfEvent("inscricao", "2026-07-03", "2026-07-03", "I", "Canguru"),
            pdfEvent("resultado", "2026-07-04", "2026-07-04", "R2", "OBMEP"),
            pdfEvent("resultado", "2026-07-05", "2026-07-05", "Sem olimpíada")};
        const CalendarPdfData data = CalendarPdfData::fromEvents(events, CalendarPdfScope::all);
        QStringList legend;
        for (const CalendarPdfLegend &l : data.legend)
            legend << l.label + QStringLiteral(": ") + l.description;
        QCOMPARE(legend, (QStringList{"Inscrição: Período para se inscrever", "Resultado: Divulgação dos resultados",
                                      "Recurso: Prazo para pedir revisão"}));
        QCOMPARE(data.legend.first().colorArgb, calendarEventTypeColor(CalendarEventType::inscricao).argb);
        // In lower case obf sorts before obmep, as f comes before m. By plain character codes the
        // small letters would put obf last.
        QCOMPARE(data.olympiadNames, (QStringList{"Canguru", "obf", "OBMEP"}));
        QCOMPARE(data.examCount, 0);
        QVERIFY(data.exams.isEmpty());
    }

    void emptyScope()
    {
        const QList<CalendarEvent> events{pdfEvent("prova", "2026-05-02", "2026-05-02", "Passada", "OBF")};
        const CalendarPdfData data = CalendarPdfData::fromEvents(events, CalendarPdfScope::upcoming);
        QCOMPARE(data.totalCount, 0);
        // Legend and names are made from the kept events, so an olympiad whose only date has
        // passed is not listed either.
        QVERIFY(data.months.isEmpty() && data.exams.isEmpty() && data.legend.isEmpty() && data.olympiadNames.isEmpty());
        QCOMPARE(data.yearsLabel, QStringLiteral("2026"));
    }

    void timeAndColours()
    {
        QCOMPARE(CalendarPdfData::two(5), QStringLiteral("05"));
        QCOMPARE(CalendarPdfData::two(30), QStringLiteral("30"));
        // Takes the stop off an abbreviated weekday, as the labels in whenLabel() need.
        QCOMPARE(CalendarPdfData::clean(QStringLiteral("sáb.")), QStringLiteral("sáb"));
        QCOMPARE(calendar_pdf::plural(1, QStringLiteral("prova"), QStringLiteral("provas")), QStringLiteral("1 prova"));
        // Zero takes the plural form; only 1 takes the singular.
        QCOMPARE(calendar_pdf::plural(0, QStringLiteral("prova"), QStringLiteral("provas")), QStringLiteral("0 provas"));
        // 86 % of the way to white, and 62 % of each channel, opaque.
        QCOMPARE(calendar_pdf::tint(0x802979FF), qRgb(225, 236, 255));
        // Green 0xC8 is 200, and 0.62 × 200 gives 124; blue 83 gives 51.
        QCOMPARE(calendar_pdf::deepen(0xFF00C853), qRgb(0, 124, 51));
    }

private:
    std::unique_ptr<test::PdfScopedZone> m_zone;
};

namespace {

// Today is 15 June 2026: a past exam in May, an open inscription, two exams and a result
// in June (one exam with a usable link, the result with an unusable one), a date in 2027.
QList<CalendarEvent> documentCalendar()
{
    // The document tests rely on these numbers: three exams of which one is past, one date in May,
    // four in June, and a single link with a usable scheme. A changed event means changed
    // expectations there.
    return {pdfEvent("prova", "2026-05-02", "2026-05-02", "Prova passada da OBF", "OBF", Json::object(), "X1"),
            pdfEvent("inscricao", "2026-06-10", "2026-06-25", "Inscrições abertas", "OBMEP", Json{{"is_free", true}}, "I1"),
            pdfEvent("prova", "2026-06-20T14:30:00", "2026-06-20T18:00:00", "Primeira fase", "OBMEP",
                     Json{{"official_url", "https://www.obmep.org.br/provas"}, {"stage", 1}}, "P1"),
            pdfEvent("prova", "2026-06-21", "2026-06-21", "Prova da OBF", "OBF", Json::object(), "P2"),
            pdfEvent("resultado", "2026-06-22", "2026-06-22", "Resultado", "OBF", Json{{"official_url", "obf.org.br"}}, "R1"),
            pdfEvent("outro", "2027-01-12", "2027-01-12", "Cerimônia", "Canguru", Json::object(), "J1")};
}

// Handed to the service in initTestCase(), so the printed addresses, the link targets and the QR's
// content can be compared literally.
const QString kHome = QStringLiteral("https://kelvra.test");
const QString kCalendarPage = QStringLiteral("https://kelvra.test/calendario-olimpico");

// The address has to match in full, so a link to the calendar page is not counted as one to the
// home page, though it begins with the same text.
int countOf(const QList<test::PdfLink> &links, const QString &uri)
{
    return int(std::count_if(links.cbegin(), links.cend(), [&](const test::PdfLink &l) { return l.uri == uri; }));
}

} // namespace

// Builds whole documents through build() and reads them back as text, links and pixels, so the
// checks see what a reader of the file would. The zone and web address are set once for the class,
// the clock before each test.
class TestCalendarPdfDocument : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_zone = std::make_unique<test::PdfScopedZone>("America/Sao_Paulo");
        AppPaths::setDataFolder(test::buildPath(u"bin/data"));
        CalendarPdfService::setWebAddressForTests(PdfWebAddress::fromUrl(QUrl(kHome)));
    }
    void init() { fixPdfClock(); }
    void cleanup() { Clock::reset(); }
    void cleanupTestCase()
    {
        // The override belongs to the service and not to this object, so it would stay in force
        // for test classes run later in the same process.
        CalendarPdfService::setWebAddressForTests(std::nullopt);
        m_zone.reset();
    }

    // The cover, then body pages under the header and footer counted with the cover.
    void wholeCalendar()
    {
        const QByteArray pdf = build(documentCalendar(), CalendarPdfScope::all);
        test::PdfReadBack back(pdf);
        const int pages = back.pageCount();
        // Page 0 is the cover, and the checks below read page 1, so at least one body page has to
        // exist.
        QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
        const QString cover = back.text(0);
        for (const char *expected : {"Gerado em 15 de junho de 2026", "TODAS AS DATAS DAS OLIMPÍADAS, EM UM SÓ LUGAR",
                                     "Calendário", "Olímpico", "2026/2027", "organizados", "olimpíadas",
                                     "datas no total", "OLIMPÍADAS INCLUÍDAS", "Canguru", "OBMEP",
                                     "Datas sempre atualizadas", "kelvra.test/calendario-olimpico", "Aviso importante"})
            QVERIFY2(cover.contains(QString::fromUtf8(expected)), expected);
        // The cover counts as a page but bears no number, which is why the first body page calls
        // itself page 2.
        QVERIFY(!cover.contains(QStringLiteral("Página")));

        const QString first = back.text(1);
        for (const QString &expected :
             {QStringLiteral("Calendário Olímpico 2026/2027"), QStringLiteral("Período para se inscrever"),
              QStringLiteral("Datas em cinza já passaram em 15 de junho de 2026"), QStringLiteral("Provas para ficar de olho"),
              QStringLiteral("3 provas"), QStringLiteral("Mês a mês"), QStringLiteral("Maio 2026"), QStringLiteral("1 data"),
              QStringLiteral("Junho 2026"), QStringLiteral("4 datas"), QStringLiteral("passou"), QStringLiteral("sáb · 14h30"),
              QStringLiteral("Fase 1"), QStringLiteral("Inscrição pela escola"), QStringLiteral("kelvra.test"),
              QStringLiteral("Página 2 de %1").arg(pages)})
            QVERIFY2(first.contains(expected), qPrintable(expected));
        // QString::arg fills both places marked %1 with the same number: the last page has to name
        // itself as the last.
        QVERIFY(back.text(pages - 1).contains(QStringLiteral("Página %1 de %1").arg(pages)));
        QVERIFY(back.text(pages - 1).contains(QStringLiteral("Aviso importante")));

        QCOMPARE(back.document().metaData(QPdfDocument::MetaDataField::Title).toString(),
                 QStringLiteral("Calendário Olímpico 2026/2027"));
        QCOMPARE(back.document().metaData(QPdfDocument::MetaDataField::Creator).toString(), QStringLiteral("Kelvra"));
        // Searched in the raw bytes of the file and not in the page text, so the description has
        // to be stored as plain, uncompressed UTF-8.
        QVERIFY(pdf.contains(QString::fromUtf8("Datas de inscrições, provas e resultados das olimpíadas").toUtf8()));
    }

    // Upcoming: the past exam is gone, nothing is greyed and the introduction names the day.
    void upcomingOnly()
    {
        test::PdfReadBack back(build(documentCalendar(), CalendarPdfScope::upcoming));
        // The pages are joined so that the absence of a text is checked for the whole document,
        // cover included.
        const QString all = back.texts().join(QLatin1Char('\n'));
        QVERIFY(all.contains(QStringLiteral("rolando em 15 de junho de 2026.")));
        QVERIFY(!all.contains(QStringLiteral("passou")));
        QVERIFY(!all.contains(QStringLiteral("Prova passada")));
        // Three exams less the one in May.
        QVERIFY(all.contains(QStringLiteral("2 provas")));
    }

    // Links: the exam with a usable link in both its sections, the QR and its caption on
    // the cover and at the close, the home page in every body footer; nothing else.
    void linksAndQr()
    {
        const QByteArray pdf = build(documentCalendar(), CalendarPdfScope::all);
        test::PdfReadBack back(pdf);
        const QList<test::PdfLink> links = test::pdfLinks(pdf);
        const int bodyPages = back.pageCount() - 1;
        // Once in the list of exams and once under its month.
        QCOMPARE(countOf(links, QStringLiteral("https://www.obmep.org.br/provas")), 2);
        // Two places, the cover and the close, with a link on the code and another on its caption
        // in each.
        QCOMPARE(countOf(links, kCalendarPage), 4);
        QCOMPARE(countOf(links, kHome), bodyPages);
        // The sum leaves no room for another link, so the result whose address has no scheme must
        // have been given none.
        QCOMPARE(int(links.size()), 2 + 4 + bodyPages);

        // The square link over the cover's code: its modules are the address at level L.
        const auto qrLink = std::find_if(links.cbegin(), links.cend(), [](const test::PdfLink &l) {
            // The width of 74 points, give or take 1.5, tells the code's link from the caption's,
            // which has the same target. The first match is taken to be the cover's, so the links
            // have to come in page order.
            return l.uri == kCalendarPage && qAbs(l.rect.width() - 74) < 1.5;
        });
        QVERIFY(qrLink != links.cend());
        QVERIFY2(qAbs(qrLink->rect.height() - 74) < 1.5, qPrintable(QString::number(qrLink->rect.height())));
        // Encoding the same address at the same level gives the pattern to expect; another text or
        // level would change the modules.
        const documents::QrMatrix matrix = documents::QrMatrix::encode(kCalendarPage, documents::QrLevel::Low);
        QVERIFY(!matrix.isEmpty());
        // Pixels per point; six of them give each module enough pixels to be sampled at its
        // middle.
        constexpr qreal scale = 6;
        const QImage page = back.render(0, scale);
        const qreal pageHeight = back.document().pagePointSize(0).height();
        // PDF measures upwards from the foot of the page and the image downwards from its head.
        // The link's larger y, its bottom() in Qt's terms, is therefore the upper edge and is
        // taken from the page height.
        const QRectF box(qrLink->rect.left(), pageHeight - qrLink->rect.bottom(), 74, 74);
        int wrong = 0;
        for (int y = 0; y < matrix.size(); ++y) {
            for (int x = 0; x < matrix.size(); ++x) {
                // The centre of a module stays clear of its smoothed edges, where the colour would
                // be neither light nor dark.
                const QPointF c = documents::PdfQr::moduleRect(box, matrix.size(), x, y).center() * scale;
                // The page renders on a transparent ground: ink is opaque and dark.
                const QRgb pixel = page.pixel(c.toPoint());
                // An unpainted pixel is transparent with zero in its colour channels, which qGray
                // would call dark, so the alpha is tested as well.
                const bool dark = qAlpha(pixel) >= 128 && qGray(pixel) < 128;
                // Adds 1 for each module that differs, so a failure tells how much of the code is
                // wrong and not only that it is.
                wrong += dark != matrix.dark(x, y);
            }
        }
        QCOMPARE(wrong, 0);
    }

    // Nothing to print: the cover alone, all numbers 0, no chips and no frame.
    void emptyScopeOnePage()
    {
        const QList<CalendarEvent> events{pdfEvent("prova", "2026-05-02", "2026-05-02", "Passada", "OBF")};
        const QByteArray pdf = build(events, CalendarPdfScope::upcoming);
        test::PdfReadBack back(pdf);
        QCOMPARE(back.pageCount(), 1);
        const QString cover = back.text(0);
        QVERIFY(!cover.contains(QStringLiteral("OLIMPÍADAS INCLUÍDAS")));
        QVERIFY(!cover.contains(QStringLiteral("Página")));
        QVERIFY(!cover.contains(QStringLiteral("OBF")));
        // The zero has to stand alone, with the start of the text or a blank before it and a blank
        // after, so the zeros within 2026 do not count.
        QCOMPARE(cover.count(QRegularExpression(QStringLiteral("(^|\\s)0\\s"))), 4);
        // Only the code and its caption on the cover: the closing pair goes with the body, and
        // there is none.
        QCOMPARE(countOf(test::pdfLinks(pdf), kCalendarPage), 2);
    }

    // k rows in June push July's heading down the first body page; wherever it would be
    // the last thing on a page, it moves with its first row to the next.
    void monthHeadingKeepsItsFirstRow()
    {
        bool moved = false;
        // The number of rows that fit on a page is not written down here; the loop searches for
        // the count at which the heading would land at the foot and stops there.
        for (int k = 20; k <= 48 && !moved; ++k) {
            QList<CalendarEvent> events;
            // The rows share their start, so they sort by title. Padding to two digits makes that
            // order follow the numbers, and row k - 1 is the last of June.
            for (int i = 0; i < k; ++i)
                events << pdfEvent("outro", "2026-06-20", "2026-06-20", qPrintable(QStringLiteral("Junho %1").arg(i, 2, 10, QLatin1Char('0'))));
            events << pdfEvent("outro", "2026-07-03", "2026-07-03", "Primeira de julho");
            test::PdfReadBack back(build(events, CalendarPdfScope::all));
            int headingPage = -1, rowPage = -1, lastJunePage = -1;
            // Starts behind the cover. Should a text appear on several pages, the last of them is
            // kept.
            for (int p = 1; p < back.pageCount(); ++p) {
                const QString text = back.text(p);
                if (text.contains(QStringLiteral("Julho 2026")))
                    headingPage = p;
                if (text.contains(QStringLiteral("Primeira de julho")))
                    rowPage = p;
                if (text.contains(QStringLiteral("Junho %1").arg(k - 1, 2, 10, QLatin1Char('0'))))
                    lastJunePage = p;
            }
            QVERIFY(headingPage > 0);
            // Must hold for each count tried, not only for the one at which the heading moves.
            QCOMPARE(headingPage, rowPage);
            // True once July opens on a later page than June's last row.
            moved = headingPage > lastJunePage;
        }
        // Without this the test would pass even if no count had ever pushed the heading over a
        // page's end, and so would have shown nothing.
        QVERIFY2(moved, "no count of rows brought the heading to a page's foot");
    }

private:
    // Runs the service's asynchronous task to its end, or until the limit passed beside it. On
    // failure it returns no bytes and leaves the reason in the warning, so look there first when a
    // document test fails.
    QByteArray build(const QList<CalendarEvent> &events, CalendarPdfScope scope)
    {
        auto bytes = test::runTask(CalendarPdfService::generateBytes(events, scope), 20000);
        // Asked in this order because a task that ran out of time has no result to look at.
        if (!bytes.finished() || bytes.failed()) {
            qWarning() << "calendar PDF failed:" << bytes.error();
            return {};
        }
        return bytes.value();
    }

    std::unique_ptr<test::PdfScopedZone> m_zone;
};

KELVRA_TEST_CLASS(TestCalendarPdfData)
KELVRA_TEST_CLASS(TestCalendarPdfDocument)

#include "tst_calendar_pdf.moc"
