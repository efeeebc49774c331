// Renders the two notices a start may show over the home tab, at 420 × 844, 1024 × 768,
// 1280 × 800 and 1440 × 900: the full disk's ("Suas alterações não estão sendo guardadas")
// and a wrong backend key's.   render_start_notices [output folder]   (default: /tmp)
// Files: notice-disk-<w>x<h>.png, notice-key-<w>x<h>.png.

#include "core/db/app_storage.h"
#include "core/services/store_write_notice.h"
#include "core/supabase/backend_check.h"
#include "core/widgets/app_message.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "shell_fixture.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvra;

// Opens /hoje once in a single Navigator over a throwaway store, then reuses that window for two
// message kinds at four sizes, eight pictures in all. Each pass clears the previous message,
// resizes, raises the new one, waits and grabs. A failed save does not stop the run, it only turns
// the exit code to 1.
int main(int argc, char **argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so the default must be in
    // the environment before that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    QDir().mkpath(out);
    ui::Motion::setReduced(true);
    // Declared at this scope so that the folder outlives the shutdown at the end; its destructor
    // removes it.
    QTemporaryDir stores;
    AppStorage::configure(stores.path());
    bench::prepareShellWorld();
    Router &router = appRouter();
    auto *page = new Navigator(&router);
    page->show();
    router.go(QStringLiteral("/hoje"));
    bool ok = true;
    StoreWriteNotice::install(page);
    const QUrl address(QStringLiteral("http://127.0.0.1:54321"));
    for (const char *kind : {"disk", "key"}) {
        for (const QSize size : {QSize(420, 844), QSize(1024, 768), QSize(1280, 800), QSize(1440, 900)}) {
            // The last message was given 60 seconds, so without this it could still be up in the
            // next picture.
            AppMessage::dismissAll();
            page->resize(size);
            (void)QTest::qWaitForWindowExposed(page);
            if (QLatin1String(kind) == QLatin1String("disk")) {
                AppMessage::warning(page, QString::fromUtf8(StoreWriteNotice::kText),
                                    {.title = QString::fromUtf8(StoreWriteNotice::kTitle), .duration = std::chrono::seconds(60)});
            } else {
                AppMessage::error(page, BackendCheck::messageFor(BackendCheck::Verdict::wrongKey, address),
                                  {.title = QStringLiteral("Chave do servidor recusada"), .duration = std::chrono::seconds(60)});
            }
            QTest::qWait(500);
            ok &= bench::saveShot(page, QStringLiteral("%1/notice-%2-%3x%4.png").arg(out, QLatin1String(kind)).arg(size.width()).arg(size.height()));
        }
    }
    AppMessage::dismissAll();
    // The page has no parent to delete it, and it goes while the application and the storage are
    // still up.
    delete page;
    AppStorage::shutdown();
    return ok ? 0 : 1;
}
