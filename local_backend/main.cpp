// kelvra-backend: the local backend as a program of its own.

#include "kelvra/signing_secret.h"
#include "local_backend/local_backend.h"
#include "local_backend/server/database.h"
#include "local_backend/server/postgres_engine.h"
#include "local_backend/services/ai_model_options.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    kelvra::backend::usePostgresEngine();
    QCoreApplication::setApplicationName(QStringLiteral("kelvra-backend"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Kelvra's local backend: the hosted backend's auth (/auth/v1), tables and procedures\n"
        "(/rest/v1), realtime (/realtime/v1: changes, broadcast, presence; protocol 1.0.0\n"
        "or 2.0.0) and the maker's services (/edge, /downloads, figures), served on\n"
        "127.0.0.1 with its data in one SQLite file (--data) or a PostgreSQL database\n"
        "(--database, or the environment's KELVRA_DATABASE_URL). Kelvra starts pointed at it with\n"
        "  kelvra --backend-url <address> --backend-key <key>\n"
        "\n"
        "At start it prints two lines: the address it listens on and its publishable key.\n"
        "Every /auth/v1 and /rest/v1 request carries that key in the \"apikey\" header:\n"
        "  curl -H \"apikey: <key>\" http://127.0.0.1:<port>/rest/v1/olympiads?select=slug"));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on (0: a free port)."), QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption dataOption(QStringLiteral("data"), QStringLiteral("SQLite file (\":memory:\" allowed)."), QStringLiteral("FILE"),
                                        QStringLiteral(":memory:"));
    const QCommandLineOption databaseOption(QStringLiteral("database"),
                                            QStringLiteral("PostgreSQL database, as postgresql://user@host:port/name (default: KELVRA_DATABASE_URL)."),
                                            QStringLiteral("ADDRESS"));
    const QCommandLineOption controlsOption(QStringLiteral("test-controls"), QStringLiteral("Enable the /__test/ control routes."));
    const QCommandLineOption iterationsOption(QStringLiteral("password-iterations"), QStringLiteral("PBKDF2 rounds for new password hashes."),
                                              QStringLiteral("N"));
    const QCommandLineOption mailOption(QStringLiteral("mail-folder"),
                                        QStringLiteral("Folder each outgoing mail is written to as a text file (default: \"mail\" beside --data)."),
                                        QStringLiteral("DIR"));
    parser.addOptions({portOption, dataOption, databaseOption, controlsOption, iterationsOption, mailOption});
    kelvra::backend::AiModelOptions aiModel(parser);
    parser.process(app);

    kelvra::backend::LocalBackendOptions options;
    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535) {
        std::fprintf(stderr, "kelvra-backend: --port must be a number from 0 to 65535\n");
        return 1;
    }
    options.port = quint16(port);
    options.dataFile = parser.value(dataOption);
    const QString database = parser.isSet(databaseOption) ? parser.value(databaseOption) : qEnvironmentVariable("KELVRA_DATABASE_URL");
    if (!database.isEmpty()) {
        if (parser.isSet(dataOption)) {
            std::fprintf(stderr, "kelvra-backend: --data and a PostgreSQL database (--database, KELVRA_DATABASE_URL) exclude each other\n");
            return 1;
        }
        if (!kelvra::backend::Database::isServerAddress(database)) {
            std::fprintf(stderr, "kelvra-backend: --database must be a postgresql:// address\n");
            return 1;
        }
        options.dataFile = database;
    }
    options.testControls = parser.isSet(controlsOption);
    // No mail leaves this backend: recovery, confirmation and guardian codes are files a
    // person opens, as under the embedded backend. A backend kept in memory writes them
    // only where it is told to.
    if (parser.isSet(mailOption))
        options.mailFolder = QDir(parser.value(mailOption)).absolutePath();
    else if (options.dataFile != QLatin1String(":memory:") && !kelvra::backend::Database::isServerAddress(options.dataFile))
        options.mailFolder = QFileInfo(options.dataFile).absoluteDir().filePath(QStringLiteral("mail"));
    // The application of this build signs the maker's API requests with this secret, as it
    // does for the embedded backend: pointed here at run time, its signed calls verify.
    options.signingSecret = QByteArray(kelvra::build::kSigningSecret);
    if (parser.isSet(iterationsOption)) {
        const int n = parser.value(iterationsOption).toInt(&ok);
        if (!ok || n < 1) {
            std::fprintf(stderr, "kelvra-backend: --password-iterations must be a positive number\n");
            return 1;
        }
        options.passwordIterations = n;
    }

    if (const QString why = aiModel.applyTo(parser, options); !why.isEmpty()) {
        std::fprintf(stderr, "kelvra-backend: %s\n", qUtf8Printable(why));
        return 1;
    }

    kelvra::backend::LocalBackend backend(options);
    if (!backend.start()) {
        std::fprintf(stderr, "kelvra-backend: %s\n", qUtf8Printable(backend.errorString()));
        return 1;
    }
    // The publishable key is the anonymous role's key, meant to be handed to clients (the
    // hosted project shows it on its dashboard): it grants nothing a signed-out visitor
    // could not do, so printing it lets curl and scripts call this backend.
    std::printf("listening on %s\n", qUtf8Printable(backend.baseUrl().toString()));
    std::printf("publishable key: %s\n", qUtf8Printable(backend.publishableKey()));
    if (options.mailFolder.isEmpty())
        std::printf("mail: kept in memory only (--mail-folder <dir> writes each one as a file)\n");
    else
        std::printf("mail folder: %s\n", qUtf8Printable(QDir::toNativeSeparators(options.mailFolder)));
    std::printf("%s\n", qUtf8Printable(kelvra::backend::AiModelOptions::startLine(options)));
    std::fflush(stdout);
    return QCoreApplication::exec();
}
