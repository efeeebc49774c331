// The calendar PDF export's pictures and figures over the in-process backend's seeded
// 2026–2027 calendar:   render_calendar_pdf [output folder]   (default: /tmp)
// Files calendar-pdf-<w>x<h>-chooser.png (the sheet at 390 × 844, the dialog at 1024 × 768
// and 1440 × 900), the phone app bar while a PDF builds, calendar-pdf-page-<n>.png (the cover, the first body page, a page of
// months and the last) and calendar.pdf; printed: the build time of the whole calendar, the longest
// pause of the interface thread meanwhile, and CalendarPdfData::fromEvents over 500
// events. The clock is fixed on Thursday 5 March 2026, 10:00.

#include "calendar_views_fixture.h"
#include "core/app/app_paths.h"
#include "core/services/cloudflare_service.h"
#include "core/services/pdf/services/pdf_print_facility.h"
#include "core/widgets/custom_app_bar.h"
#include "core/theme/app_theme.h"
#include "features/screens/calendar/models/calendar_pdf_data.h"
#include "features/screens/calendar/screens/calendar_screen.h"
#include "features/screens/calendar/services/calendar_pdf_service.h"
#include "features/screens/calendar/widgets/calendar_pdf_sheet.h"
#include "platform/system/seam.h"
#include "platform/ui/animation.h"
#include "platform/ui/motion.h"
#include "support/coro_test.h"
#include "support/local_session.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPdfDocument>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>

using namespace kelvra;

namespace {

// Folder for every file written here; main() sets it and creates it before the first save.
QString g_out;
// Turns false at the first failed build or write and stays so; main() makes the exit code from it.
bool g_ok = true;

// A failed write is printed and remembered, but the run goes on to the remaining pictures.
void save(const QImage &image, const QString &name)
{
    const QString path = g_out + QLatin1Char('/') + name;
    const bool ok = image.save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    g_ok &= ok;
}

// Opens a whole calendar screen at the size, presses its PDF button and takes the chooser that
// appears. The button is pressed only after the waits for the scaffold and for the events, so the
// chooser opens over a loaded page.
void renderChooser(QSize size)
{
    auto screen = std::make_unique<CalendarScreen>();
    screen->resize(size);
    screen->show();
    (void)QTest::qWaitForWindowExposed(screen.get());
    (void)QTest::qWaitFor([&] { return screen->scaffold()->isReady(); }, 5000);
    (void)QTest::qWaitFor([&] { return !screen->controller()->isLoading(); }, 10000);
    // The same press leads to a sheet or a dialog depending on the layout, so the wait below
    // accepts either one.
    screen->scaffold()->pdfButton()->press();
    (void)QTest::qWaitFor([&] {
        return screen->findChild<CalendarPdfSheet *>() != nullptr || screen->findChild<CalendarPdfDialog *>() != nullptr;
    }, 5000);
    // The first wait lets the chooser lay out and start its animations, finishAll() brings them to
    // their end, and the second wait lets the final state be painted before the grab.
    QTest::qWait(80);
    ui::AnimationDriver::instance().finishAll();
    QTest::qWait(30);
    save(screen->grab().toImage(), QStringLiteral("calendar-pdf-%1x%2-chooser.png").arg(size.width()).arg(size.height()));
    // Only the sheet layout goes on to the busy bar; with the dialog the function ends here.
    if (auto *sheet = screen->findChild<CalendarPdfSheet *>()) {
        // The tap on the first option: the ring in the button's place while the PDF builds.
        CalendarPdfScopeTile *tile = sheet->tiles().first();
        QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
        (void)QTest::qWaitFor([&] { return screen->scaffold()->pdfButton()->isBusy(); }, 2000);
        // Grabbed while the button is busy. The wait after it lets the build end before the screen
        // is destroyed on return.
        save(screen->scaffold()->appBar()->grab().toImage(),
             QStringLiteral("calendar-pdf-%1x%2-busy-bar.png").arg(size.width()).arg(size.height()));
        (void)QTest::qWaitFor([&] { return !screen->scaffold()->pdfButton()->isBusy(); }, 10000);
    }
}

// Renders one page at scale pixels per point on an opaque sheet: at 1.5, a page of 600 × 800
// points gives 900 × 1200 pixels.
QImage whitePage(QPdfDocument &document, int page, qreal scale)
{
    const QImage rendered = document.render(page, (document.pagePointSize(page) * scale).toSize());
    QImage out(rendered.size(), QImage::Format_RGB32);
    // The rendered page can have transparent pixels where the PDF paints nothing, so it is drawn
    // over white to look like paper.
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, rendered);
    return out;
}

// Builds the PDF of all the given events, times it, writes it out and reads it back to draw sample
// pages. A build that fails or does not finish clears g_ok and leaves before anything is written.
void renderDocument(const QList<CalendarEvent> &events)
{
    // The interface thread's longest pause while the document is built.
    QElapsedTimer beat;
    qint64 longest = 0;
    QTimer ticker;
    ticker.setInterval(1);
    // The ticker can fire only when the thread returns to its event loop, so a long gap between
    // two ticks is a stretch in which the interface was blocked. Ticks at 1, 2 and 45 ms give a
    // longest pause of 43 ms.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = std::max(longest, beat.restart());
    });
    QElapsedTimer total;
    total.start();
    // Started before the ticker, because restart() needs a timer that is already running.
    beat.start();
    ticker.start();
    auto bytes = test::runTask(CalendarPdfService::generateBytes(events, CalendarPdfScope::all), 30000);
    ticker.stop();
    const qint64 ms = total.elapsed();
    // Checked before value() is read, since only a finished build without an error has bytes.
    if (!bytes.finished() || bytes.failed()) {
        std::printf("FAILED build: %s\n", qPrintable(bytes.error()));
        g_ok = false;
        return;
    }
    const QByteArray pdf = bytes.value();
    QFile file(g_out + QStringLiteral("/calendar.pdf"));
    // The file is written only if it opened, and a short write counts as a failure too.
    g_ok &= file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size();
    // The buffer is declared before the document, so it is destroyed after it and outlives the
    // reader. It is not a sequential device, so the load is over when load() returns and the page
    // count can be read at once.
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    std::printf("calendar PDF of %d events: %lld ms, %d pages, %lld bytes; longest interface pause %lld ms\n",
                int(events.size()), ms, document.pageCount(), qint64(pdf.size()), longest);
    // Pages are counted from 0 here and from 1 in the file names. The range check drops what a
    // short document lacks: with three pages, 0, 1 and 2 are drawn and 5 is skipped. An empty
    // document gives -1 as its last page, which is skipped too.
    for (int page : {0, 1, 5, document.pageCount() - 1})
        if (page >= 0 && page < document.pageCount())
            save(whitePage(document, page, 1.5), QStringLiteral("calendar-pdf-page-%1.png").arg(page + 1));
}

// Times only the step from events to PDF data, with no layout or drawing, over made-up events that
// do not depend on the backend.
void benchFromEvents()
{
    QList<CalendarEvent> events;
    const char *types[] = {"inscricao", "prova", "gabarito", "resultado", "recurso", "outro"};
    for (int i = 0; i < 500; ++i) {
        // With 500 events the days run one by one from 1 January 2026 to 15 May 2027, so the data
        // spans two years and no two events share a day.
        const QDate day = QDate(2026, 1, 1).addDays(i % 700);
        const std::string date = day.toString(Qt::ISODate).toStdString();
        // 23 olympiads in turn: event 499 belongs to OL16, is a "prova" and has stage 1.
        const std::string shortName = "OL" + std::to_string(i % 23);
        events << CalendarEvent::fromJson(Json{{"id", "e" + std::to_string(i)},
                                                {"olympiad_id", shortName},
                                                {"olympiads", Json{{"id", shortName}, {"name", shortName}, {"short_name", shortName}, {"slug", shortName}}},
                                                {"year", day.year()},
                                                {"type", types[i % 6]},
                                                {"stage", i % 3},
                                                {"title", "Evento " + std::to_string(i)},
                                                {"start_date", date},
                                                {"end_date", date},
                                                {"all_day", true},
                                                {"official_url", "https://example.org/" + std::to_string(i)}});
    }
    std::vector<double> runs;
    for (int r = 0; r < 30; ++r) {
        QElapsedTimer t;
        t.start();
        const CalendarPdfData data = CalendarPdfData::fromEvents(events, CalendarPdfScope::all);
        runs.push_back(double(t.nsecsElapsed()) / 1e6);
        Q_UNUSED(data);
    }
    std::sort(runs.begin(), runs.end());
    // With 30 sorted runs the median is taken at index 15, the upper of the two middle values, and
    // the worst is the last.
    std::printf("fromEvents over 500 events: median %.2f ms, worst %.2f ms\n", runs[runs.size() / 2], runs.back());
}

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication is built, which picks its platform plugin then; a value given by the
    // caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    QDir().mkpath(g_out);
    ui::Motion::setReduced(true);
    SystemUI::applyDark();
    bench::prepareCalendarViewsWorld();
    AppPaths::setDataFolder(test::buildPath(u"bin/data"));
    // An address that is already configured is kept; the test one only fills an empty setting.
    if (CalendarPdfService::webAddress().isEmpty())
        CalendarPdfService::setWebAddressForTests(PdfWebAddress::fromUrl(QUrl(QStringLiteral("https://kelvra.test"))));
    // The documents go to a capturing facility: no preview window in a render.
    CapturingPdfPrintFacility facility;
    // Declared after the facility it points to, so it is destroyed first and never refers to a
    // dead one.
    const system::ScopedSeam<PdfPrintFacility> seam(facility);
    test::LocalSession session;
    if (!session.start()) {
        std::printf("backend: %s\n", qPrintable(session.error()));
        return 1;
    }
    // Comes after start(), which gives the backend its URL, and before the first screen, whose
    // loading goes through this service.
    CloudflareService::instance().configure(
        {.baseUrl = session.backend().edgeUrl(), .webOrigin = QStringLiteral("https://app.kelvra.test")});
    for (const QSize size : {QSize(390, 844), QSize(1024, 768), QSize(1440, 900)})
        renderChooser(size);
    {
        // This screen is here only to load the seeded events through the real controller. It lives
        // until renderDocument() returns, and the block ends before the backend is stopped.
        auto screen = std::make_unique<CalendarScreen>();
        screen->show();
        (void)QTest::qWaitFor([&] { return screen->scaffold()->isReady(); }, 5000);
        (void)QTest::qWaitFor([&] { return !screen->controller()->isLoading(); }, 10000);
        renderDocument(screen->controller()->allEvents());
    }
    benchFromEvents();
    session.stop();
    return g_ok ? 0 : 1;
}
