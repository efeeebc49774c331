// Writes question PDFs of the seeded bank into the folder given (default:
// question-pdf-samples), for a person to look at:
//   question_pdf_samples out && pdftoppm -r 70 -png out/olympiad_50.pdf out/olympiad_50
#include "core/app/backend_config.h"
#include "core/services/pdf/services/questions_pdf_service.h"
#include "pdf_bench_fixture.h"
#include "question_pdf_fixture.h"
#include "support/coro_test.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

using namespace kelvra;

// Builds the samples one after another and writes each before starting the next. The first failure
// ends the run with exit code 1, and the files already written stay in the folder.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    bench::prepareApplication();
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("question-pdf-samples");
    QDir().mkpath(out);
    // Lives in main's scope because the figure addresses in the configs point to it while the PDFs
    // are being built.
    backend::LocalBackend backend;
    if (!backend.start()) {
        std::fprintf(stderr, "local backend: %s\n", qPrintable(backend.errorString()));
        return 1;
    }
    // The web address printed is the one the host publishes for the embedded backend.
    app.setProperty(kLocalBackendUrlProperty, backend.baseUrl());
    QList<PdfQuestion> keyed = bench::seededEnem(backend, 12);
    // The remainder spreads three answer states over the 12 questions, four of each: index 0 has
    // no chosen letter, index 1 chose C where A is correct, index 2 chose the correct A.
    for (qsizetype i = 0; i < keyed.size(); ++i) {
        // This empties the separate image list. Figure addresses written inside the statement text
        // remain.
        keyed[i].imageUrls.clear();
        keyed[i].correctLetter = QStringLiteral("A");
        if (i % 3 == 1)
            keyed[i].chosenLetter = QStringLiteral("C");
        else if (i % 3 == 2)
            keyed[i].chosenLetter = QStringLiteral("A");
    }
    // The first member is also the file's stem. The configs are all made here, before the first
    // PDF is built.
    const std::pair<const char *, QuestionsPdfConfig> samples[] = {
        {"olympiad_1", bench::seededConfig(QStringLiteral("Banco de Questões"), PdfSourceContext::olimpiadas,
                                           bench::seededOlympiad(backend, 1))},
        {"olympiad_50", bench::seededConfig(QStringLiteral("Banco de Questões"), PdfSourceContext::olimpiadas,
                                            bench::seededOlympiad(backend, 50))},
        {"enem_50", bench::seededConfig(QStringLiteral("Banco de Questões – ENEM"), PdfSourceContext::enem,
                                        bench::seededEnem(backend, 50))},
        {"list_120", bench::seededConfig(QStringLiteral("Simulado de revisão com um título bem longo para a linha"),
                                         PdfSourceContext::simulado, bench::seededOlympiad(backend, 120))},
        {"answer_key", bench::seededConfig(QStringLiteral("Simulado ENEM · gabarito"), PdfSourceContext::simulado, keyed)},
    };
    for (const auto &[name, config] : samples) {
        // Makes each document start without what the one before it left in the service's cache.
        QuestionsPdfService::clearCacheForTests();
        // The task can come back unfinished, so finished() is tested as well as failed() before
        // the value is read.
        auto built = test::runTask(QuestionsPdfService::generateBytes(config), 120000);
        if (!built.finished() || built.failed()) {
            std::fprintf(stderr, "%s: %s\n", name, qPrintable(built.error()));
            return 1;
        }
        QFile file(QDir(out).filePath(QString::fromLatin1(name) + QStringLiteral(".pdf")));
        // QFile::write returns the number of bytes taken, or -1, so the comparison catches a short
        // write as well as an error.
        if (!file.open(QIODevice::WriteOnly) || file.write(built.value()) != built.value().size())
            return 1;
        // The cast matches %lld on platforms where qsizetype is another type.
        std::printf("%s.pdf: %lld bytes\n", name, static_cast<long long>(built.value().size()));
    }
    return 0;
}
