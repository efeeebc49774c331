// kelvra-backend: the local backend as a program of its own.

#include "local_backend/local_backend.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kelvra-backend"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Kelvra's local backend on the loopback interface."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on (0: a free port)."), QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption dataOption(QStringLiteral("data"), QStringLiteral("SQLite file (\":memory:\" allowed)."), QStringLiteral("FILE"),
                                        QStringLiteral(":memory:"));
    const QCommandLineOption controlsOption(QStringLiteral("test-controls"), QStringLiteral("Enable the /__test/ control routes."));
    const QCommandLineOption iterationsOption(QStringLiteral("password-iterations"), QStringLiteral("PBKDF2 rounds for new password hashes."),
                                              QStringLiteral("N"));
    parser.addOptions({portOption, dataOption, controlsOption, iterationsOption});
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
    options.testControls = parser.isSet(controlsOption);
    if (parser.isSet(iterationsOption)) {
        const int n = parser.value(iterationsOption).toInt(&ok);
        if (!ok || n < 1) {
            std::fprintf(stderr, "kelvra-backend: --password-iterations must be a positive number\n");
            return 1;
        }
        options.passwordIterations = n;
    }

    kelvra::backend::LocalBackend backend(options);
    if (!backend.start()) {
        std::fprintf(stderr, "kelvra-backend: %s\n", qUtf8Printable(backend.errorString()));
        return 1;
    }
    std::printf("listening on %s\n", qUtf8Printable(backend.baseUrl().toString()));
    std::fflush(stdout);
    return QCoreApplication::exec();
}
