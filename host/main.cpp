// The Kelvra host program.

#include "host/backend_choice.h"
#include "host/engine_project.h"
#include "host/entry_arguments.h"
#include "host/first_frame_probe.h"
#include "host/host_window.h"
#include "host/link_relay.h"
#include "host/local_backend_start.h"
#include "host/process_setup.h"
#include "host/single_instance.h"
#include "host/startup_preload.h"
#include "host/windows/link_scheme_registration.h"
#include "host/windows/version_resource.h"
#include "core/app/backend_config.h"
#include "kelvra/build_config.h"
#include "kelvra/signing_secret.h"
#include "local_backend/threaded_local_backend.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <cstdio>
#include <memory>
#include <utility>

int main(int argc, char **argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    using namespace kelvra::host;
    // Windows: the library search order before any library loads, the console of whoever
    // started us, COM for the interface thread. Nothing elsewhere.
    ProcessSetup &setup = processSetup();
    setup.secureLibrarySearch();
    setup.attachParentConsole();
    // While the application object connects to the display, a thread loads the application
    // library and reads the font configuration.
    const QString preloadFolder = StartupPreload::executableFolder();
    StartupPreload preload(preloadFolder.isEmpty() ? QString()
                                                   : EngineProject::fromFolder(preloadFolder, QStringLiteral("data")).appLibraryPath);
    QApplication::setApplicationName(QStringLiteral("Kelvra"));
    QApplication::setOrganizationName(QStringLiteral("Kelvra"));
    QApplication::setApplicationVersion(applicationVersion(QStringLiteral(KELVRA_VERSION_NAME), QStringLiteral(KELVRA_VERSION_CODE)));

    // The command line (or the environment) may name the backend and a profile folder;
    // the profile moves every folder asked for later, so it comes first.
    const QStringList arguments = setup.commandLineArguments().value_or(collectEntryArguments(argc, argv));
    const BackendChoice choice = chooseBackend(arguments, [](const char *name) { return qEnvironmentVariable(name); });
    if (!choice.error.isEmpty()) {
        std::fprintf(stderr, "kelvra: %s\n", qUtf8Printable(choice.error));
        return 2;
    }
    if (QString why; !choice.profile.isEmpty() && !enterProfile(choice.profile, &why)) {
        std::fprintf(stderr, "kelvra: %s\n", qUtf8Printable(why));
        return 1;
    }

    // A build without a hosted backend, started without another one, runs on its own: the
    // local backend, on a thread of its own so that its work never holds up the window,
    // with its data kept in the user's application data folder. Its file is opened while
    // the application object connects to the display.
    std::unique_ptr<kelvra::backend::ThreadedLocalBackend> localBackend;
    LocalBackendMaker makeLocalBackend;
    const bool builtForLocal = kelvra::build::kBackendUrlB64[0] == '\0';
    if (builtForLocal && !choice.choosesBackend()) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        if (folder.isEmpty() || !QDir().mkpath(folder)) {
            std::fprintf(stderr, "kelvra: local backend: cannot create the data folder %s\n", qUtf8Printable(folder));
            return 1;
        }
        // The student's data is theirs alone (the stores keep their files the same way).
        (void)QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        kelvra::backend::LocalBackendOptions options;
        options.dataFile = QDir(folder).filePath(QStringLiteral("local_backend.sqlite3"));
        options.signingSecret = QByteArray(kelvra::build::kSigningSecret);
        // Mail never leaves the local backend; each message is also a file a person can open.
        options.mailFolder = QDir(folder).filePath(QStringLiteral("mail"));
        // Sign-ups are confirmed at once unless asked otherwise; then they wait for the mailed link.
        options.autoConfirm = qEnvironmentVariableIntValue("KELVRA_CONFIRM_SIGNUPS") != 1;
        // The tutor asks the model the student names on the settings page, sent with each request.
        options.aiModelFromClient = true;
        makeLocalBackend = [options] {
            auto backend = std::make_unique<kelvra::backend::ThreadedLocalBackend>(options);
            // The seed data goes in after the window opens; failing there ends the program as
            // failing before it does.
            backend->setLateFailureHandler([](const QString &reason) {
                QMetaObject::invokeMethod(qApp, [reason] {
                    std::fprintf(stderr, "kelvra: local backend: %s\n", qUtf8Printable(reason));
                    QCoreApplication::exit(1);
                }, Qt::QueuedConnection);
            });
            return backend;
        };
        localBackend = makeLocalBackend();
        localBackend->begin();
    }

    QApplication app(argc, argv);
    setup.enterComApartment();

    // One Kelvra at a time: a later start (a mail link the system opened with
    // `kelvra <link>`) hands its links to the running one and ends.
    const QStringList links = appLinksIn(arguments);
    SingleInstance instance;
    if (!instance.claim(links)) {
        if (!instance.errorString().isEmpty())
            std::fprintf(stderr, "kelvra: the running instance did not take the links: %s\n", qUtf8Printable(instance.errorString()));
        return 0;
    }
    // Windows: the browser hands the mail links to this program (per user, every start,
    // so a moved program is found again). The Linux desktop entry does this elsewhere.
    if (!registerLinkScheme(QStringLiteral("com.kelvra.prod"), QDir::toNativeSeparators(QCoreApplication::applicationFilePath())))
        std::fprintf(stderr, "kelvra: the link scheme could not be registered\n");
    auto *relay = new LinkRelay(&app);
    app.setProperty(LinkRelay::kProperty, QVariant::fromValue<QObject *>(relay));
    relay->add(links);

    // The local backend listens once the application object exists (its event loop needs
    // it); its file was opened meanwhile. Its seed data goes in once the first frame is on
    // screen (or with the first request, which waits for it). A damaged file asks the
    // student what to do with it before the application opens.
    if (localBackend) {
        QString why;
        localBackend = startLocalBackend(std::move(localBackend), makeLocalBackend, &why);
        if (!localBackend) {
            std::fprintf(stderr, "kelvra: local backend: %s\n", qUtf8Printable(why));
            return 1;
        }
        qApp->setProperty("kelvraLocalBackendUrl", localBackend->baseUrl().toString());
        qApp->setProperty("kelvraLocalBackendKey", localBackend->publishableKey());
        qApp->setProperty("kelvraLocalEdgeUrl", localBackend->edgeUrl().toString());
        qApp->setProperty("kelvraLocalDownloadsUrl", localBackend->downloadsUrl().toString());
        qApp->setProperty("kelvraLocalAiUrl", localBackend->aiUrl().toString());
    }

    if (!choice.profile.isEmpty())
        qApp->setProperty(kelvra::kProfileFolderProperty, choice.profile);
    if (choice.choosesBackend()) {
        qApp->setProperty(kelvra::kRunTimeBackendUrlProperty, choice.url);
        qApp->setProperty(kelvra::kRunTimeBackendKeyProperty, choice.key);
        // A build for the local backend pointed at a kelvra-backend finds the maker's
        // services there, as it does on the embedded one.
        if (builtForLocal) {
            const QUrl base(choice.url);
            qApp->setProperty("kelvraLocalBackendUrl", choice.url);
            for (const auto &[property, path] : {std::pair{"kelvraLocalEdgeUrl", kelvra::backend::kEdgeBasePath},
                                                 std::pair{"kelvraLocalDownloadsUrl", kelvra::backend::kDownloadsBasePath},
                                                 std::pair{"kelvraLocalAiUrl", kelvra::backend::kAiBasePath}})
                qApp->setProperty(property, base.resolved(QUrl(QString::fromLatin1(path))).toString());
        }
    }

    EngineProject project = EngineProject::fromFolder(QCoreApplication::applicationDirPath(), QStringLiteral("data"));
    project.entryArguments = arguments;

    preload.wait();
    HostWindow window(project);
    // The window opens where it was last closed; the file sits in the user's data folder.
    if (const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); !data.isEmpty())
        window.rememberPlacementIn(QDir(data).filePath(QStringLiteral("window.ini")));
    if (localBackend)
        QObject::connect(&window, &HostWindow::firstFrameShown, &app, [&localBackend] { localBackend->finishStartSoon(); });
    if (FirstFrameProbe::requested()) {
        FirstFrameProbe::install(&window, sinceStart);
        // The application's own start-up reports count from the same moment.
        qApp->setProperty("kelvraStartedAtMs", sinceStart.msecsSinceReference());
    }
    if (!window.openWindow(QStringLiteral("Kelvra"), {10, 10}, {1280, 720})) {
        // Stopping the backend lets its seed data finish first, so the reason stays the
        // last line of the output.
        localBackend.reset();
        std::fprintf(stderr, "kelvra: %s\n", qUtf8Printable(window.errorString()));
        return 1;
    }
    window.setEndLoopOnClose(true);
    QObject::connect(&instance, &SingleInstance::linksReceived, &app, [relay, &window](const QStringList &handed) {
        relay->add(handed);
        window.raise();
        window.activateWindow();
    });
    const int code = QApplication::exec();
    setup.leaveComApartment();
    return code;
}
