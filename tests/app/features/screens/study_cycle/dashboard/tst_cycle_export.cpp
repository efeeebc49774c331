// The cycle dashboard's exports: the text report and the JSON document of a full, an
// empty and a profile-less dashboard against golden files (the JSON parsed back), the
// rules a table can show (week lines, pace figures, the "not exported" list), the story
// card's figures (title without a profile, the last 14 weeks and their labels, the scale of
// empty weeks, the subjects against the first) rendered to 1080 × 1920, and the flow on
// the dashboard screen: exactly three formats, the base names and the busy flag.
// KELVRA_UPDATE_GOLDEN=1 rewrites the golden files from the current output.

#include "core/app/app_paths.h"
#include "core/db/dashboard_range.h"
#include "features/screens/study_cycle/dashboard/widgets/export/cycle_export_flow.h"
#include "features/screens/study_cycle/dashboard/widgets/export/cycle_story_card.h"
#include "features/screens/study_cycle/dashboard/widgets/export/cycle_text_export_service.h"
#include "cycle_export_fixture.h"
#include "platform/async/clock.h"
#include "platform/json/json.h"
#include "platform/ui/fonts.h"
#include "support/multi_test.h"
#include "support/published_backend.h"
#include "support/scoped_time_zone.h"
#include "support/test_paths.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

using namespace kelvra;

namespace {
// Has milliseconds and differs from the fixture's generatedAt (12:00 UTC), so an export's
// timestamp shows which of the two it came from.
const QDateTime kCycleNow(QDate(2026, 12, 18), QTime(13, 45, 30, 250), Qt::UTC);

// QVERIFY2 and QFAIL return only from this helper, so after a mismatch in the text file the caller
// still goes on to compare the JSON file.
void compareCycleGolden(const QString &name, const QString &actual)
{
    const QString path = test::sourcePath(u"tests/app/features/screens/study_cycle/dashboard/data/") + name;
    // The variable only has to be set, whatever its value. The file object lives in this block, so
    // it is flushed and closed before the same path is read again below.
    if (qEnvironmentVariableIsSet("KELVRA_UPDATE_GOLDEN")) {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(actual.toUtf8());
    }
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const QByteArray expected = file.readAll();
    if (expected != actual.toUtf8()) {
        // The split serves the message: QFAIL returns at the first unequal pair, so one line is
        // shown, numbered from 1.
        const QStringList want = QString::fromUtf8(expected).split(QLatin1Char('\n'));
        const QStringList got = actual.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < std::max(want.size(), got.size()); ++i)
            if (want.value(i) != got.value(i))
                QFAIL(qPrintable(QStringLiteral("%1 line %2:\n want «%3»\n  got «%4»").arg(name).arg(i + 1).arg(want.value(i), got.value(i))));
    }
}

// Empty lines are kept, so offsets from a heading count the blank lines as well.
QStringList textLines(const QString &text)
{
    return text.split(QLatin1Char('\n'));
}
} // namespace

// Every test runs under the same fixed moment and time zone, set and undone around it. Most build
// a dashboard from the fixture, adjust it where a case needs it, and compare the service's or the
// card's output with literals worked out from the fixture's numbers.
class TestCycleExport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The data folder is set before any test, and the fonts are loaded from the same build
        // data for the cards drawn later.
        AppPaths::setDataFolder(test::buildDataPath());
        QVERIFY(ui::loadKitFonts(test::buildDataPath(u"fonts")));
    }
    void init()
    {
        // The zone is pinned because expected local times depend on it: 13:45 UTC is 10:45 in São
        // Paulo, whatever the machine's own zone.
        m_zone = std::make_unique<test::ScopedTimeZone>("America/Sao_Paulo");
        Clock::setFixed(kCycleNow);
    }
    void cleanup()
    {
        // QtTest calls this after a failed test too, so neither the fixed clock nor the zone leaks
        // into the next one.
        Clock::reset();
        m_zone.reset();
    }

    void goldenDocuments_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("full");
        QTest::addColumn<bool>("named");
        QTest::newRow("full dashboard") << "cycle_full" << true << true;
        QTest::newRow("empty dashboard") << "cycle_empty" << false << true;
        // Same dashboard as the first row, so its golden files show what the missing student name
        // changes.
        QTest::newRow("no profile") << "cycle_anonymous" << true << false;
    }
    void goldenDocuments()
    {
        QFETCH(QString, name);
        QFETCH(bool, full);
        QFETCH(bool, named);
        // The full dashboard keeps its default of 3 weeks although the range below is w12: the
        // range is passed separately and does not resize the data.
        const StudyCycleDashboard d = full ? test::fullCycleDashboard() : test::emptyCycleDashboard();
        const std::optional<QString> student = named ? std::optional<QString>(QStringLiteral("Ana Clara")) : std::nullopt;
        const DashboardRange range = full ? DashboardRange::w12 : DashboardRange::w4;
        // The site is passed in, so the golden text does not depend on which backend is published.
        const CycleTextExportService service(QStringLiteral("kelvra.com.br"));
        const QString text = service.buildText(d, range, student);
        compareCycleGolden(name + QStringLiteral(".txt"), text);
        const QString json = service.buildJson(d, range, student);
        compareCycleGolden(name + QStringLiteral(".json"), json);
        const std::optional<Json> back = parseJson(json);
        QVERIFY(back.has_value());
        // Without a profile the "user" key is still there, holding null; at() would throw if it
        // were left out.
        QCOMPARE(back->at("user").is_null(), !named);
        QCOMPARE(text.contains(QStringLiteral("Aluno: ")), named);
        QCOMPARE(back->at("weeks").size(), d.weeks.size());
        // This is the fixed clock in local time without an offset: 13:45:30.250 UTC less three
        // hours. The dashboard's own generatedAt would give another time.
        QCOMPARE(QString::fromStdString(back->at("generated_at").get<std::string>()), QStringLiteral("2026-12-18T10:45:30.250"));
    }

    // With the embedded backend published there is no site: the documents print none.
    void theEmbeddedBackendsAddressIsNeverPrinted()
    {
        // Published before the service is built, and kept until the end of the test, because this
        // service gets no site of its own.
        const test::ScopedPublishedBackend published(QStringLiteral("http://127.0.0.1:41949"));
        const CycleTextExportService service;
        const QString text = service.buildText(test::fullCycleDashboard(), DashboardRange::w4, std::nullopt);
        QVERIFY2(!test::containsLoopback(text), qPrintable(text.right(200)));
        // The credit must be the whole last line, so an address appended to it would fail here.
        QVERIFY(text.trimmed().endsWith(QStringLiteral("\nGerado pelo Kelvra")));
        const QString json = service.buildJson(test::fullCycleDashboard(), DashboardRange::w4, std::nullopt);
        QVERIFY2(!test::containsLoopback(json), qPrintable(json.left(200)));
    }

    // An empty QString still makes an optional that holds a value, unlike nullopt. The text leaves
    // out the student line, while the JSON keeps an empty string where a missing profile gives
    // null.
    void anEmptyNameDropsOnlyTheTextLine()
    {
        const CycleTextExportService service(QStringLiteral("x"));
        const StudyCycleDashboard d = test::emptyCycleDashboard();
        QVERIFY(!service.buildText(d, DashboardRange::w4, QString()).contains(QStringLiteral("Aluno")));
        // dump() keeps the quotes, which tells an empty string from null.
        QCOMPARE(QString::fromStdString(parseJson(service.buildJson(d, DashboardRange::w4, QString()))->at("user").dump()),
                 QStringLiteral("\"\""));
    }

    void weekAndPaceLines()
    {
        const QStringList lines = textLines(CycleTextExportService(QStringLiteral("x")).buildText(test::fullCycleDashboard(),
                                                                                               DashboardRange::w4, std::nullopt));
        // 19800 of 21600 seconds is 91.67%, printed as 92%.
        QVERIFY(lines.contains(QStringLiteral("2026-12-14 (em curso)    5h30  meta 6h · 92%  · 4/5 blocos")));
        // The first fixture week has neither time nor target, so there is no percentage to divide
        // out.
        QVERIFY(lines.contains(QStringLiteral("2026-11-30    0min  sem meta  · 2/5 blocos")));
        // Seen topics are the total less the unopened ones: 10 - 4 = 6.
        QVERIFY(lines.contains(QStringLiteral("Conteúdos vistos..: 6/10 (60%)")));
        // 4 unopened topics over 3 weeks is 1.33, cut to one decimal.
        QVERIFY(lines.contains(QStringLiteral("Estreias/semana...: 1.3")));
        // 25200 seconds over 7 active days is 3600, one hour.
        QVERIFY(lines.contains(QStringLiteral("Média por dia ativo.: 1h")));
        QVERIFY(lines.contains(QStringLiteral("Cartografia (Geografia) — há ? dias")));
        // These are the 4200 seconds of the unknown intent "outra", which is printed under the
        // theory label; the real "teoria" entry has 12000.
        QVERIFY(lines.contains(QStringLiteral("Estudar teoria: 1h10")));
        // The deadline with nothing unopened has no pace line.
        const qsizetype second = lines.indexOf(QStringLiteral("── PRAZO: Vestibular ──"));
        // indexOf gives -1 for a missing heading, which has to be ruled out before the offset
        // below is used.
        QVERIFY(second > 0);
        QVERIFY(!lines.at(second + 4).startsWith(QStringLiteral("Estreias")));
        // Section headings are padded to one width of 39 characters. Deadline headings are exempt,
        // as they carry a label of any length: "── PRAZO: Vestibular ──" has 23.
        for (const QString &line : lines)
            if (line.startsWith(QStringLiteral("── ")) && !line.startsWith(QStringLiteral("── PRAZO")))
                QCOMPARE(line.size(), 39);
    }

    void paceWithoutWeeksLeft()
    {
        DashPace pace{"g", "ENEM", "#fff", QDate(2026, 12, 18), 0, 0, 10, 4, 0.6, 0};
        // With 0 weeks left the result is all 4 unopened topics, not a division by zero.
        QCOMPARE(CycleTextExportService::topicsPerWeekNeeded(pace), 4.0);
        QCOMPARE(CycleTextExportService::oneDecimal(4.0), QStringLiteral("4.0"));
        // 2.25 is exact in binary and so a true tie; it must go up, where rounding half to even
        // would give 2.2.
        QCOMPARE(CycleTextExportService::oneDecimal(2.25), QStringLiteral("2.3"));
        StudyCycleDashboard d = test::emptyCycleDashboard();
        d.pace = {pace};
        const Json json = *parseJson(CycleTextExportService(QStringLiteral("x")).buildJson(d, DashboardRange::w4, std::nullopt));
        // Compared as text because a numeric comparison would also accept the integer 4; the
        // document must keep the decimal.
        QCOMPARE(QString::fromStdString(json.at("pace").at(0).at("topics_per_week_needed").dump()), QStringLiteral("4.0"));
    }

    void notExportedFields()
    {
        const QString json = CycleTextExportService(QStringLiteral("x")).buildJson(test::fullCycleDashboard(), DashboardRange::w12,
                                                                                  std::nullopt);
        // The search runs over the raw text, so a key is found at any depth. "week_start" is a
        // legitimate key of each week, hence the last entry matches it only with its value, line
        // break and indent, as it would stand at the top level before a "generated" key.
        for (const char *key : {"color_hex", "icon_name", "group_color_hex", "current_week_seconds", "weeks_count", "weeks_requested",
                                "\"week_start\": \"2026-12-14\",\n  \"generated"})
            QVERIFY2(!json.contains(QLatin1String(key)), key);
        const Json back = *parseJson(json);
        // Both lists come from the same DashTopic type, yet each leaves out the field that says
        // nothing there.
        QVERIFY(!back.at("topics").at("top").at(0).contains("never_studied"));
        QVERIFY(!back.at("topics").at("neglected").at(0).contains("sessions_count"));
        // Study times are written in UTC with a Z, unlike generated_at, which is local and has no
        // offset.
        QCOMPARE(QString::fromStdString(back.at("topics").at("top").at(0).at("last_studied_at").get<std::string>()),
                 QStringLiteral("2026-12-16T14:30:00.000Z"));
    }

    // The labels mark each third bar from the first, and the last bar as well. The 12 week row
    // starts 11 weeks before 14 December, on 28/09; the 26 week row keeps 14 bars and starts 13
    // weeks before, on 14/09, so its last two labels stand side by side.
    void storyCardFigures_data()
    {
        QTest::addColumn<int>("weeks");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("12 weeks") << 12
                                  << QStringList{"28/09", "", "", "19/10", "", "", "09/11", "", "", "30/11", "", "14/12"};
        QTest::newRow("26 weeks: the last 14")
            << 26 << QStringList{"14/09", "", "", "05/10", "", "", "26/10", "", "", "16/11", "", "", "07/12", "14/12"};
    }
    void storyCardFigures()
    {
        QFETCH(int, weeks);
        QFETCH(QStringList, labels);
        // The range stays w12 in both rows, so the "12 sem" expected below comes from the range
        // and not from the number of weeks.
        const CycleStoryCard card(test::fullCycleDashboard(weeks), DashboardRange::w12, QStringLiteral("Ana Clara"),
                                  QStringLiteral("anaclara"));
        QStringList shown;
        for (const CycleStoryCard::WeekBar &w : card.weeks())
            shown << w.label;
        QCOMPARE(shown, labels);
        QVERIFY(card.weeks().last().current);
        // The highest bar is the current week's 5.5 hours, and the axis leaves 18% above it. The 6
        // hour target does not set the scale: it would give 7.08.
        QCOMPARE(card.axisTop(), 1.18 * 5.5);
        QCOMPARE(card.heroValue(), QStringLiteral("7h"));
        QCOMPARE(card.heroCaption(), QStringLiteral("estudados · 70% da meta"));
        QCOMPARE(card.header().title(), QStringLiteral("Ana Clara"));
        QCOMPARE(card.header().handle(), QStringLiteral("anaclara"));
        QCOMPARE(card.header().periodLabel(), QStringLiteral("12 sem"));
        QCOMPARE(card.stats().size(), 3);
        QCOMPARE(card.stats().at(0).value(), QStringLiteral("9"));
        QCOMPARE(card.stats().at(2).label(), QStringLiteral("Sequência"));
        QCOMPARE(int(card.subjects().size()), 3);
        // The fixture's second subject has 3600 seconds against 14400 for the first. The list
        // order is kept, not sorted by time: História with 7200 would give 0.5.
        QCOMPARE(card.subjectShare(card.subjects().at(1)), 0.25);

        const QImage png = renderCard(card, QStringLiteral("cycle_story_%1w").arg(weeks));
        QCOMPARE(png.size(), QSize(1080, 1920));
    }

    void anEmptyCardWithoutAProfile()
    {
        StudyCycleDashboard d = test::emptyCycleDashboard();
        // The empty fixture has no weeks, so four without any time are added to give the card bars
        // to scale.
        for (int i = 0; i < 4; ++i)
            d.weeks.push_back(DashWeek{.weekStart = d.rangeFrom.addDays(7 * i)});
        d.subjects = {{"s1", "Matemática", "Exatas", 0, 0, 1, 0}};
        const CycleStoryCard card(d, DashboardRange::w4, std::nullopt, std::nullopt);
        QCOMPARE(card.header().title(), QStringLiteral("Meu Ciclo de Estudos"));
        QVERIFY(card.header().handle().isEmpty());
        QCOMPARE(card.heroCaption(), QStringLiteral("de estudo no ciclo"));
        // With nothing studied the axis does not shrink to zero: 0.59 is the same 1.18 margin over
        // half an hour.
        QCOMPARE(card.axisTop(), 0.59);
        QCOMPARE(card.gridInterval(), 0.25);
        // The first subject is the divisor and has 0 seconds, so the share must come out as 0 and
        // not as NaN.
        QCOMPARE(card.subjectShare(card.subjects().front()), 0.0);
        QCOMPARE(renderCard(card, QStringLiteral("cycle_story_empty")).size(), QSize(1080, 1920));
    }

    void flowTexts()
    {
        QCOMPARE(CycleExportFlow::formats(), (QList<ExportFormat>{ExportFormat::image, ExportFormat::text, ExportFormat::json}));
        // The image's name has no "kelvra_" prefix, while the text and JSON documents share one
        // that does.
        QCOMPARE(CycleExportFlow::imageBaseName(DashboardRange::w12), QStringLiteral("ciclo_12sem"));
        QCOMPARE(CycleExportFlow::textBaseName(DashboardRange::w12), QStringLiteral("kelvra_ciclo_12sem"));
        QCOMPARE(CycleExportFlow::formatSubtitle(DashboardRange::w52), QStringLiteral("Exportando 1 ano"));
        const ImageExportRequest image = CycleExportFlow::imageRequest(test::fullCycleDashboard(), DashboardRange::w26, std::nullopt,
                                                                       std::nullopt);
        // The request carries a bare pointer to the card; no preview takes it over in this test,
        // so the test deletes it.
        std::unique_ptr<QWidget> card(image.card);
        QCOMPARE(image.fileBaseName, QStringLiteral("ciclo_26sem"));
        QCOMPARE(image.title, QStringLiteral("Seu Ciclo de Estudos"));
        QCOMPARE(image.subtitle, QStringLiteral("6 meses. Seu ciclo em uma imagem."));
        QCOMPARE(image.shareText, QStringLiteral("Meu Ciclo de Estudos no Kelvra 🔥"));
        // The card falls back to its own title when there is no profile; "Seu Ciclo de Estudos"
        // above belongs to the request.
        QCOMPARE(static_cast<CycleStoryCard *>(card.get())->header().title(), QStringLiteral("Meu Ciclo de Estudos"));
        const TextPreviewRequest json = CycleExportFlow::textRequest(test::fullCycleDashboard(), DashboardRange::w12, ExportFormat::json,
                                                                     std::nullopt);
        QCOMPARE(json.fileBaseName, QStringLiteral("kelvra_ciclo_12sem"));
        QCOMPARE(json.subtitle, QStringLiteral("12 semanas"));
        // Checks the key order and the two-space indent too: the schema has to be the first key of
        // the document.
        QVERIFY(json.content.startsWith(QStringLiteral("{\n  \"schema\": \"kelvra.study_cycle.dashboard/1\"")));
    }

private:
    static QImage renderCard(const QWidget &card, const QString &name)
    {
        QImage image(QSize(1080, 1920), QImage::Format_ARGB32_Premultiplied);
        // Painting is done in logical units, so the 1080 pixel width is 400 units of layout and
        // the 1920 pixel height about 711.
        image.setDevicePixelRatio(2.7);
        // A new QImage holds uninitialised memory, so pixels the card leaves unpainted would
        // otherwise be random.
        image.fill(Qt::black);
        const_cast<QWidget &>(card).render(&image);
        const QString dir = qEnvironmentVariable("KELVRA_SNAPSHOT_DIR");
        // Pictures are written only when the variable names a folder, which is created if needed;
        // an ordinary run leaves no files.
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            image.save(QDir(dir).filePath(name + QStringLiteral(".png")));
        }
        return image;
    }

    // Held by pointer so that init can start the zone and cleanup can end it for each test, rather
    // than for the life of the object.
    std::unique_ptr<test::ScopedTimeZone> m_zone;
};

// The moc include after this is required because the Q_OBJECT class is declared in a .cpp file.
KELVRA_TEST_CLASS(TestCycleExport)
#include "tst_cycle_export.moc"
