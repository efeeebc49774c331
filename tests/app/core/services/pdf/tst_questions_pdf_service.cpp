/*
 * Tests the export of questions to PDF, from the text and figures of a question to the finished
 * document. A local backend, started once for the class, serves the figures, so downloads run over
 * real addresses, including ones that fail. The tests follow the order of the work: figures are
 * downloaded into a map, content is resolved into blocks with that map, and the service lays the
 * blocks out and returns bytes. Finished documents are checked by reading their page texts back.
 * The service and the formula rasterizer keep caches, which are cleared before each test so that
 * one cannot feed another.
 */
#include "core/app/backend_config.h"
#include "core/app/bank_claims.h"
#include "core/models/question_model.h"
#include "core/services/pdf/models/pdf_web_address.h"
#include "core/services/pdf/services/pdf_figure_downloader.h"
#include "core/services/pdf/services/pdf_math_rasterizer_service.h"
#include "core/services/pdf/services/pdf_print_facility.h"
#include "core/services/pdf/services/pdf_text_cleaning.h"
#include "core/services/pdf/services/questions_pdf_content.h"
#include "core/services/pdf/services/questions_pdf_layout.h"
#include "core/services/pdf/services/questions_pdf_service.h"
#include "core/services/pdf/widgets/first_page_header.h"
#include "local_backend/local_backend.h"
#include "local_backend/services/question_bank_seed.h"
#include "platform/async/clock.h"
#include "pdf_metatypes.h"
#include "questions_pdf_support.h"
#include "support/multi_test.h"
#include "support/request_log.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

using namespace kelvra;

namespace {

// Builds the address from the running backend, so it is valid only after initTestCase. The name is
// not checked: a file that does not exist gives an address whose download fails, which several
// tests rely on.
QString served(const backend::LocalBackend &b, const QString &name)
{
    return b.figuresUrl().toString() + QLatin1Char('/') + name;
}

// "formula", "figure" or "text:<the text>" per block.
QStringList kinds(const QList<ResolvedContentBlock> &blocks)
{
    // The order of the checks matters: a block with text is named by it, and only among the others
    // does centering tell a figure on its own line from a formula image.
    QStringList out;
    for (const ResolvedContentBlock &b : blocks) {
        if (b.text)
            out << QStringLiteral("text:") + *b.text;
        else if (b.centered)
            out << QStringLiteral("figure");
        else
            out << QStringLiteral("formula");
    }
    return out;
}

// With KELVRA_SNAPSHOT_DIR set, the document is kept there to be looked at (pdftoppm).
void keepForViewing(const QByteArray &pdf, const QString &name)
{
    // Without the variable nothing is written, and a file that cannot be opened is passed over, so
    // keeping a copy does not change a test's result.
    const QString dir = qEnvironmentVariable("KELVRA_SNAPSHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QFile file(QDir(dir).filePath(name + QStringLiteral(".pdf")));
    if (file.open(QIODevice::WriteOnly))
        file.write(pdf);
}

QByteArray png(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels; filling it makes the encoded bytes the same on each
    // run.
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The five alternatives have the same text in each question, so the length of the statement alone
// decides how much room a question takes. Tests that must tell one question's alternatives from
// another's have to replace the texts.
PdfQuestion textQuestion(int number, const QString &statement)
{
    PdfQuestion q;
    q.number = number;
    q.statement = statement;
    q.sourceLabel = QStringLiteral("OBMEP · 2019");
    for (const char *letter : {"A", "B", "C", "D", "E"})
        q.alternatives.append({QString::fromLatin1(letter), QStringLiteral("Alternativa com um texto de tamanho médio")});
    return q;
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot ending in _data first to get the rows
// for the test of the same name. The names and types in QFETCH must match those in addColumn, or
// the test aborts at run time.
class TestQuestionsPdfService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_fonts = test::pdfTestFonts();
        backend::LocalBackendOptions options;
        options.testControls = true;
        m_backend = std::make_unique<backend::LocalBackend>(options);
        // A failed check in initTestCase makes Qt Test skip the tests of the class, so none of
        // them runs against a backend that did not start.
        QVERIFY2(m_backend->start(), qPrintable(m_backend->errorString()));
    }
    // Called before each test and also before each data row. Both caches live outside this object,
    // so without this a document or formula made by one test could be reused in the next.
    void init()
    {
        QuestionsPdfService::clearCacheForTests();
        PdfMathRasterizerService::instance().clearCache();
    }
    void cleanupTestCase() { m_backend.reset(); }

    // The rows hold {ok} and {missing} in place of addresses, because the backend's address is
    // known only at run time; the test fills them in.
    void statementBlocks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("blocks");
        // The words around a formula are drawn together with it: "Seja $x^2$ um número" gives one
        // formula block, and only the text after the figure becomes a text block.
        QTest::newRow("formula group, served figure, last word")
            << "Seja $x^2$ um número ![fig]({ok}) final" << QStringList{"formula", "figure", "text:final"};
        // A figure that could not be fetched leaves neither an empty block nor its alt text
        // behind.
        QTest::newRow("the figure failed: no trace of it")
            << "Seja $x^2$ um número ![fig]({missing}) final" << QStringList{"formula", "text:final"};
        QTest::newRow("text around a figure, no formula")
            << "antes ![]({ok}) depois" << QStringList{"text:antes", "figure", "text:depois"};
        // The entities are escaped twice and come out as angle brackets around b. Were tags
        // removed after decoding, this b would be taken for a tag and lost from the printed text.
        QTest::newRow("tags go before entities are decoded")
            << "plain &amp;lt;b&amp;gt; text" << QStringList{"text:plain <b> text"};
        QTest::newRow("blank") << "   \n " << QStringList{};
    }

    void statementBlocks()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, blocks);
        text.replace(QStringLiteral("{ok}"), served(*m_backend, QStringLiteral("triangulo.png")));
        text.replace(QStringLiteral("{missing}"), served(*m_backend, QStringLiteral("nao-existe.png")));
        // The addresses are taken from the same text that is resolved below, so the keys of the
        // downloaded map match the ones looked up there.
        auto figures = test::runTask(PdfFigureDownloader::download(RichContentParser::extractImageUrls(text)));
        // This must hold for the rows with {missing} too: a figure that fails is left out of the
        // map, and the task as a whole still succeeds.
        QVERIFY(figures.finished() && !figures.failed());
        auto resolved = test::runTask(QuestionsPdfContent::prepareContentBlocks(text, figures.value(), 14, 676, 507));
        QVERIFY(resolved.finished() && !resolved.failed());
        QCOMPARE(kinds(resolved.value()), blocks);
        for (const ResolvedContentBlock &b : resolved.value()) {
            // Picks out the formula images, the ones not centered. They must carry the 507 passed
            // above as their width limit.
            if (b.imageBytes && !b.centered)
                QCOMPARE(b.maxWidth, std::optional<qreal>(507));
        }
    }

    // Only addresses that came back as images are kept, each fetched once.
    void downloadsKeepImagesOnly()
    {
        // Created before the download, so that the requests made by it are in the log.
        test::RequestLog log(*m_backend);
        const QString ok = served(*m_backend, QStringLiteral("parabola.png"));
        // A 200 answer that is not an image: the status document.
        const QString notImage = m_backend->edgeUrl().toString() + QStringLiteral("/status");
        // One good address given twice, then four that must drop out for different reasons: a
        // missing file, an answer that is not an image, a scheme other than the web's, and plain
        // words that are no address.
        const QStringList urls{ok, ok, served(*m_backend, QStringLiteral("nao-existe.png")), notImage,
                               QStringLiteral("file:///etc/hostname"), QStringLiteral("nota de rodapé")};
        auto result = test::runTask(PdfFigureDownloader::download(QuestionsPdfContent::imageUrls({[&] {
            PdfQuestion q;
            q.imageUrls = urls;
            return q;
        }()})));
        QVERIFY(result.finished() && !result.failed());
        QCOMPARE(result.value().keys(), QStringList{ok});
        // Counted by the end of the path, since the log holds the requests for the other addresses
        // as well.
        const auto figureRequests = std::count_if(log.entries().begin(), log.entries().end(), [](const auto &e) {
            return e.path.endsWith(QLatin1String("/parabola.png"));
        });
        // The address stands twice in the list but is asked for once.
        QCOMPARE(figureRequests, 1);
    }

    void embeddableImages_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("embedded");
        QTest::newRow("a plain figure is kept") << png({300, 200}) << QSize(300, 200);
        // Both sides are halved, 8192 to 4096 and 100 to 50, so the proportions are kept.
        QTest::newRow("an oversized one is scaled to 4096") << png({8192, 100}) << QSize(4096, 50);
        QTest::newRow("not an image") << QByteArray("<html>erro</html>") << QSize();
    }

    void embeddableImages()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, embedded);
        const auto kept = PdfFigureDownloader::embeddable(bytes);
        // The bytes are decoded again to learn the size really embedded. A rejected input gives no
        // bytes and is compared as a default QSize, the value in the last row.
        QCOMPARE(kept ? QImage::fromData(*kept).size() : QSize(), embedded);
    }

    void figuresFollowTheListAndSkipFailures()
    {
        const QString ok = served(*m_backend, QStringLiteral("triangulo.png"));
        PdfQuestion q = textQuestion(1, QStringLiteral("Observe a figura."));
        // The same good figure stands before and after a failing one. The failure must not end the
        // list, and the repeated figure must be printed twice although the map holds it once.
        q.imageUrls = {ok, served(*m_backend, QStringLiteral("nao-existe.png")), ok};
        auto figures = test::runTask(PdfFigureDownloader::download(QuestionsPdfContent::imageUrls({q})));
        auto resolved = test::runTask(QuestionsPdfContent::prepareQuestion(q, figures.value()));
        QVERIFY(resolved.finished() && !resolved.failed());
        QCOMPARE(resolved.value().figures.size(), 2);
        QCOMPARE(resolved.value().figures.at(0), resolved.value().figures.at(1));
        // The failed figure takes nothing else of the question with it.
        QCOMPARE(resolved.value().alternatives.size(), 5);
    }

    // Bank questions printed: numbers between dollars are text a reader can search, and
    // alternatives that are figures are printed as figures.
    void bankQuestionsPrintAsTextWithTheirFigures()
    {
        const backend::QuestionBank bank = backend::QuestionBankSeed::build();
        // Copies a seeded question into the model the app uses. A key that is not in the bank
        // gives a model without alternatives, which the size checks below would report.
        const auto model = [&](const QString &key) {
            QuestionModel m;
            for (const backend::SeedQuestion &s : bank.questions) {
                if (s.seedKey != key)
                    continue;
                m.id = s.id;
                m.statement = s.statement;
                m.year = s.year;
                m.olympiadShortName = QStringLiteral("OBMEP");
                for (const backend::SeedAlternative &a : s.alternatives) {
                    AlternativeModel alternative;
                    alternative.id = a.id;
                    alternative.orderIndex = a.orderIndex;
                    // Text and image are set only when the seed has them, so an alternative made
                    // of a figure alone has no empty text beside it.
                    if (!a.text.isEmpty())
                        alternative.text = a.text;
                    if (!a.imageFile.isEmpty())
                        alternative.imageUrl = served(*m_backend, a.imageFile);
                    m.alternatives << alternative;
                }
            }
            return m;
        };
        const PdfQuestion bus = PdfQuestion::fromQuestionModel(model(QStringLiteral("obmep/modelo-01-tempo-de-viagem")), 1);
        const PdfQuestion shapes = PdfQuestion::fromQuestionModel(model(QStringLiteral("showcase/um-eixo-de-simetria")), 2);
        QCOMPARE(bus.alternatives.size(), 5);
        QCOMPARE(shapes.alternatives.size(), 5);
        // Only the second question's figures are fetched here, to look at its blocks before the
        // whole document is built; generateBytes gets the config alone and not this map.
        auto figures = test::runTask(PdfFigureDownloader::download(QuestionsPdfContent::imageUrls({shapes})));
        QVERIFY(figures.finished() && !figures.failed());
        auto resolved = test::runTask(QuestionsPdfContent::prepareQuestion(shapes, figures.value()));
        QVERIFY(resolved.finished() && !resolved.failed());
        for (const ResolvedPdfAlternative &a : resolved.value().alternatives)
            QCOMPARE(kinds(a.blocks), QStringList{QStringLiteral("figure")});

        QuestionsPdfConfig config;
        config.title = QStringLiteral("Questões da OBMEP");
        config.generatedAt = QDateTime(QDate(2026, 12, 16), QTime(10, 0));
        config.questions = {bus, shapes};
        auto built = test::runTask(QuestionsPdfService::generateBytes(config), 30000);
        QVERIFY2(built.finished() && !built.failed(), qPrintable(built.error()));
        keepForViewing(built.value(), QStringLiteral("bank-questions"));
        // Line breaks and repeated spaces become single spaces, so a sentence is found even where
        // the page wraps it.
        const QString text = test::pdfPageTexts(built.value()).join(QLatin1Char(' ')).simplified();
        // 205 is the length of the trip in minutes: from 7:45 to 11:10 is 3 hours and 25 minutes,
        // 180 + 25. It must be found as text, which a formula drawn as an image would not give.
        for (const QString &expected : {QStringLiteral("Um ônibus saiu às 7h45 e chegou ao destino às 11h10 do mesmo dia."),
                                        QStringLiteral("Quantos minutos durou a viagem?"), QStringLiteral("205")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in: ") + text));
    }

    // The embedded backend's bank is written for Kelvra, and its PDF says so.
    void writtenBankSaysWhereItsQuestionsComeFrom()
    {
        // Stays in force to the end of the test, so both calls to buildInstructions see it.
        const ScopedBankClaims written(true);
        QuestionsPdfConfig config;
        config.questions << textQuestion(1, QStringLiteral("Enunciado."));
        config.source = PdfSourceContext::olimpiadas;
        QVERIFY(FirstPageHeader::buildInstructions(config, PdfWebAddress())
                    .contains(QStringLiteral("As questões são inéditas, escritas para o Kelvra no estilo das Olimpíadas Científicas Brasileiras.")));
        // The same config is used again with only the source changed, so the difference in the
        // sentence comes from the source.
        config.source = PdfSourceContext::enem;
        const QStringList enem = FirstPageHeader::buildInstructions(config, PdfWebAddress());
        QVERIFY(enem.contains(QStringLiteral("As questões são inéditas, escritas para o Kelvra no estilo do Exame Nacional do Ensino Médio (ENEM).")));
        // "provenientes" belongs to the other wording, the one documentReadsBack expects; the two
        // statements of origin must not appear together.
        QVERIFY(!enem.join(QLatin1Char(' ')).contains(QStringLiteral("provenientes")));
    }

    void cleanText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cleaned");
        // Three different signs end up as ASCII here: the long dash becomes two hyphens, while the
        // minus sign becomes one.
        QTest::newRow("signs in ASCII") << "x ≥ 2 — e y ≤ 3 − 1" << "x >= 2 -- e y <= 3 - 1";
        // "< b e c >" has the shape of a tag, so a rule that drops whatever stands between angle
        // brackets would eat part of the sentence.
        QTest::newRow("a lone comparison is text") << "Se a < b e c > d, então" << "Se a < b e c > d, então";
        // The image goes with its alt text, while the link keeps its label and loses its address.
        QTest::newRow("images dropped, links and emphasis kept as text")
            << "Veja ![alt](https://x/y.png)[o site](https://k.br) e **isto** e _aquilo_" << "Veja o site e isto e aquilo";
        // Four line breaks become two: the paragraph break is kept, the extra height is not.
        QTest::newRow("blank lines shortened, trimmed") << "  um\n\n\n\ndois  " << "um\n\ndois";
        QTest::newRow("pi stays, quotes straightened") << "“π” ‘x’" << "\"π\" 'x'";
    }

    void cleanText()
    {
        QFETCH(QString, text);
        QFETCH(QString, cleaned);
        QCOMPARE(cleanPdfText(text), cleaned);
    }

    void documentName_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        // The dash and the spaces on both sides of it leave a single underscore, not one for each
        // character.
        QTest::newRow("accents stay, the en dash goes") << "Banco de Questões – ENEM" << "kelvra_Banco_de_Questões_ENEM";
        QTest::newRow("hyphens and underscores stay") << "  Simulado 2-B_final " << "kelvra_Simulado_2-B_final";
        // When no character of the title can be used, a fixed word stands in for it, so the name
        // does not end at the prefix.
        QTest::newRow("only symbols") << "★ ☆ ✓" << "kelvra_questoes";
    }

    void documentName()
    {
        QFETCH(QString, title);
        QFETCH(QString, name);
        QCOMPARE(QuestionsPdfService::documentName(title), name);
    }

    // The document read back: first-page header by source, the compact header from page 2,
    // the footer count on every page, the answer key at the end.
    void documentReadsBack_data()
    {
        QTest::addColumn<PdfSourceContext>("source");
        QTest::addColumn<QString>("instruction");
        QTest::addColumn<QString>("fonte");
        QTest::newRow("olympiads") << PdfSourceContext::olimpiadas
                                   << "As questões são provenientes de Olimpíadas Científicas Brasileiras."
                                   << "Banco de Questões";
        QTest::newRow("ENEM") << PdfSourceContext::enem
                              << "As questões são provenientes do Exame Nacional do Ensino Médio (ENEM)."
                              << "Banco de Questões";
        // The expected sentence depends on whether this build names a web site, so the row is made
        // from the same source as the document and holds in both cases.
        const PdfWebAddress site = PdfWebAddress::fromBuild();
        QTest::newRow("simulation") << PdfSourceContext::simulado
                                    << (site.isEmpty() ? QStringLiteral("Esta avaliação foi gerada pela plataforma Kelvra.")
                                                       : QString("Esta avaliação foi gerada pela plataforma Kelvra, " + site.domain + "."))
                                    << "Simulado";
    }

    void documentReadsBack()
    {
        QFETCH(PdfSourceContext, source);
        QFETCH(QString, instruction);
        QFETCH(QString, fonte);
        QuestionsPdfConfig config;
        config.title = QStringLiteral("Lista de Revisão");
        config.studentName = QStringLiteral("Marina Souza");
        config.username = QStringLiteral("marina");
        // The date is fixed because page 1 prints it in words with its weekday: 16 December 2026
        // is a Wednesday, "Quarta-feira".
        config.generatedAt = QDateTime(QDate(2026, 12, 16), QTime(10, 0));
        config.source = source;
        // Fourteen questions of this length need more than one page, which the checks on the
        // compact header depend on.
        for (int i = 1; i <= 14; ++i)
            config.questions << textQuestion(i, QStringLiteral("Enunciado da questão %1, longo o bastante para ocupar "
                                                               "duas linhas inteiras do corpo da página impressa.")
                                                    .arg(i));
        auto built = test::runTask(QuestionsPdfService::generateBytes(config), 30000);
        QVERIFY2(built.finished() && !built.failed(), qPrintable(built.error()));
        const QStringList pages = test::pdfPageTexts(built.value());
        // With a single page the loop below would pass without having looked at a compact header.
        QVERIFY(pages.size() >= 2);
        auto squash = [](QString t) { return t.simplified(); };
        const QString first = squash(pages.first());
        // The title is expected in capitals on page 1 and as typed on the later pages, which tells
        // the two headers apart.
        for (const QString &expected :
             {QStringLiteral("LISTA DE REVISÃO"), QStringLiteral("ALUNO"), QStringLiteral("Marina Souza"),
              QStringLiteral("@marina"), QStringLiteral("QUESTÕES"), QStringLiteral("14"), QStringLiteral("FONTE"), fonte,
              QStringLiteral("Quarta-feira"), QStringLiteral("16 de dezembro de 2026"),
              QStringLiteral("Esta avaliação contém 14 questões de múltipla escolha."), instruction,
              QStringLiteral("Q01")}) {
            QVERIFY2(first.contains(expected), qPrintable(expected + QStringLiteral(" not on page 1: ") + first));
        }
        for (int i = 0; i < pages.size(); ++i) {
            const QString page = squash(pages[i]);
            // The total is compared with the number of pages read back, so it must be known before
            // the first footer is written.
            QVERIFY2(page.contains(QStringLiteral("Página %1 de %2").arg(i + 1).arg(pages.size())), qPrintable(page));
            if (i > 0) {
                QVERIFY2(page.contains(QStringLiteral("Lista de Revisão")), qPrintable(page));
                // The label of the student field belongs to the first-page header; finding it here
                // would mean that the large header was repeated.
                QVERIFY(!page.contains(QStringLiteral("ALUNO")));
            }
        }
        const QString last = squash(pages.last());
        QVERIFY2(last.contains(QStringLiteral("GABARITO")), qPrintable(last));
        QVERIFY(last.contains(QStringLiteral("· Registre sua resposta marcando a alternativa correta")));
    }

    // A question whose figure and alternatives fit on one page is printed on one page,
    // wherever the question before it ends: over a range of lengths of the first question
    // the second one's head, the text after its figure and its alternatives share a page.
    void aQuestionThatFitsAPageIsNotParted()
    {
        bool crossedAPage = false;
        // Eight documents, with 4 to 32 sentences in the first question, move the start of the
        // second one down the page in steps and past its end.
        for (int sentences = 4; sentences <= 32; sentences += 4) {
            QuestionsPdfConfig config;
            config.title = QStringLiteral("Figuras");
            config.generatedAt = QDateTime(QDate(2026, 12, 16), QTime(10, 0));
            config.questions << textQuestion(1, QStringLiteral("Uma frase de enchimento para a primeira questão. ").repeated(sentences));
            PdfQuestion figure = textQuestion(2, QStringLiteral("Observe o triângulo: ![triângulo](%1) Qual é a sua área?")
                                                     .arg(served(*m_backend, QStringLiteral("triangulo.png"))));
            // The shared alternative text is replaced, so that a match can only come from the
            // second question and not from the first one on the same page.
            for (qsizetype i = 0; i < figure.alternatives.size(); ++i)
                figure.alternatives[i].text = QStringLiteral("Resposta %1 da segunda").arg(figure.alternatives[i].letter);
            config.questions << figure;
            auto built = test::runTask(QuestionsPdfService::generateBytes(config), 30000);
            QVERIFY2(built.finished() && !built.failed(), qPrintable(built.error()));
            // init() ran once before the loop, so the cache is cleared by hand between the rounds.
            // The bytes just built are still held by the result.
            QuestionsPdfService::clearCacheForTests();
            const QStringList pages = test::pdfPageTexts(built.value());
            qsizetype at = -1;
            // Stops at the first page that has the label, taken as the page where the question
            // begins.
            for (qsizetype i = 0; i < pages.size() && at < 0; ++i) {
                if (pages[i].contains(QLatin1String("Q02")))
                    at = i;
            }
            QVERIFY(at >= 0);
            // Must come before the flag is updated, so that just the first document whose second
            // question moved to a later page is kept.
            if (at > 0 && !crossedAPage)
                keepForViewing(built.value(), QStringLiteral("question-kept-whole"));
            crossedAPage = crossedAPage || at > 0;
            const QString page = pages[at].simplified();
            for (const QString &part : {QStringLiteral("Qual é a sua área?"), QStringLiteral("Resposta A da segunda"),
                                        QStringLiteral("Resposta E da segunda")}) {
                // Names the length, the missing part and the page counted from 1, since a failure
                // inside the loop would otherwise not show which document it came from.
                QVERIFY2(page.contains(part), qPrintable(QStringLiteral("%1 sentences: \"%2\" not beside Q02 on page %3")
                                                             .arg(sentences).arg(part).arg(at + 1)));
            }
        }
        QVERIFY(crossedAPage); // the range reached a page break
    }

    // The web site is printed in the footer, the closing note and a simulation's
    // instructions only when the build names one; the embedded backend's loopback address
    // never reaches the paper.
    void theWebSiteIsPrintedOnlyWhenConfigured_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        QTest::addColumn<int>("mentions"); // of the domain: instructions, closing note, footer
        QTest::newRow("configured")
            << "https://www.kelvra.com.br"
            << QStringList{"Acesse em: https://kelvra.com.br", "Esta avaliação foi gerada pela plataforma Kelvra, kelvra.com.br."}
            << QStringList{} << 3;
        QTest::newRow("none configured")
            << "" << QStringList{"banco de questões da plataforma Kelvra.", "Esta avaliação foi gerada pela plataforma Kelvra."}
            << QStringList{"Acesse em", "http", "Kelvra, "} << 0;
    }
    void theWebSiteIsPrintedOnlyWhenConfigured()
    {
        QFETCH(QString, site);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        QFETCH(int, mentions);
        QuestionsPdfConfig config;
        config.title = QStringLiteral("Simulado de Revisão");
        config.source = PdfSourceContext::simulado;
        config.generatedAt = QDateTime(QDate(2026, 12, 16), QTime(10, 0));
        config.questions = {textQuestion(1, QStringLiteral("Curta."))};
        // Takes the two halves of the export one by one, because the web address can be replaced
        // only between preparing the input and building the bytes.
        auto prepared = test::runTask(QuestionsPdfService::prepareBuildInput(config), 30000);
        QVERIFY(prepared.finished() && !prepared.failed());
        PdfBuildInput input = prepared.value();
        input.web = PdfWebAddress::fromUrl(QUrl(site));
        const QByteArray pdf = QuestionsPdfLayout::buildPdfBytes(input);
        // The row's tag becomes part of the file name, so the rows do not overwrite each other's
        // copy.
        keepForViewing(pdf, QStringLiteral("web-site-") + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
        const QString text = test::pdfPageTexts(pdf).join(QLatin1Char(' ')).simplified();
        for (const QString &part : present)
            QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" missing: ") + text));
        for (const QString &part : absent)
            QVERIFY2(!text.contains(part), qPrintable(part + QStringLiteral(" printed: ") + text));
        // The count relies on the document having one page, which the short statement sees to; a
        // second page would bring another footer and another mention.
        QCOMPARE(int(text.count(QStringLiteral("kelvra.com.br"))), mentions);
    }

    void theEmbeddedBackendIsNotTheWebSite()
    {
        // Puts the app in the state it has while the embedded backend runs, with the backend's
        // address as a property of the application.
        qApp->setProperty(kLocalBackendUrlProperty, m_backend->baseUrl().toString());
        QuestionsPdfConfig config;
        config.title = QStringLiteral("Banco de Questões");
        config.generatedAt = QDateTime(QDate(2026, 12, 16), QTime(10, 0));
        config.questions = {textQuestion(1, QStringLiteral("Curta."))};
        auto built = test::runTask(QuestionsPdfService::generateBytes(config), 30000);
        // Removed before the first check, because a failing QVERIFY leaves the function at once
        // and the property would stay set for the tests that follow.
        qApp->setProperty(kLocalBackendUrlProperty, QVariant());
        QVERIFY2(built.finished() && !built.failed(), qPrintable(built.error()));
        const QString text = test::pdfPageTexts(built.value()).join(QLatin1Char(' '));
        QVERIFY2(!text.contains(m_backend->baseUrl().host()), qPrintable(text));
    }

    void oneQuestionIsSingular()
    {
        QuestionsPdfConfig config;
        config.title = QStringLiteral("Uma");
        config.generatedAt = QDateTime(QDate(2026, 12, 16), QTime(10, 0));
        // The number is 7 although it is the only question: the label Q07 must come from the
        // question's own number, padded to two digits, and not from its place in the list.
        config.questions << textQuestion(7, QStringLiteral("Curta."));
        auto built = test::runTask(QuestionsPdfService::generateBytes(config), 30000);
        QVERIFY2(built.finished() && !built.failed(), qPrintable(built.error()));
        const QStringList pages = test::pdfPageTexts(built.value());
        // Header, question and closing parts share one page here, so a short export does not end
        // with a page for the answer key alone.
        QCOMPARE(pages.size(), 1);
        const QString page = pages.first().simplified();
        QVERIFY(page.contains(QStringLiteral("Esta avaliação contém 1 questão de múltipla escolha.")));
        QVERIFY(page.contains(QStringLiteral("Q07")));
        QVERIFY(page.contains(QStringLiteral("Página 1 de 1")));
    }

    // Within 15 minutes the same export is the same bytes with nothing fetched again, even
    // after the display name changed; later it is built anew.
    void aRepeatedExportComesFromTheCache()
    {
        // The clock moves only when the test advances it, so the age of the cached document is
        // exact however long a build takes.
        ScopedFixedClock clock(QDateTime(QDate(2026, 12, 16), QTime(13, 0), Qt::UTC));
        test::RequestLog log(*m_backend);
        QuestionsPdfConfig config;
        config.title = QStringLiteral("Banco de Questões");
        config.studentName = QStringLiteral("Ana");
        config.username = QStringLiteral("ana");
        config.generatedAt = QDateTime(QDate(2026, 12, 16), QTime(10, 0));
        PdfQuestion q = textQuestion(1, QStringLiteral("Figura:"));
        q.imageUrls = {served(*m_backend, QStringLiteral("triangulo.png"))};
        config.questions = {q};
        auto first = test::runTask(QuestionsPdfService::generateBytes(config), 30000);
        QVERIFY(first.finished() && !first.failed());
        // Reads the log anew at each call, so the same lambda gives the running total after each
        // export.
        const auto figureGets = [&log] {
            return std::count_if(log.entries().begin(), log.entries().end(),
                                 [](const auto &e) { return e.path.endsWith(QLatin1String("/triangulo.png")); });
        };
        QCOMPARE(figureGets(), 1);

        config.studentName = QStringLiteral("Ana Lima");
        // 14 minutes is inside the limit. The bytes are equal although the name was changed, so
        // this document still shows the old one.
        clock.advance(std::chrono::minutes(14));
        auto second = test::runTask(QuestionsPdfService::generateBytes(config), 30000);
        QCOMPARE(second.value(), first.value());
        QCOMPARE(figureGets(), 1);

        // 14 + 2 is 16 minutes since the first build, past the limit of 15: the figure is fetched
        // a second time and the new name is printed.
        clock.advance(std::chrono::minutes(2));
        auto third = test::runTask(QuestionsPdfService::generateBytes(config), 30000);
        QVERIFY(third.value() != first.value());
        QCOMPARE(figureGets(), 2);
        QVERIFY(test::pdfPageTexts(third.value()).first().contains(QStringLiteral("Ana Lima")));
    }

    void showHandsTheBytesOverUnderTheDocumentName()
    {
        CapturingPdfPrintFacility facility;
        // Puts the capturing facility in the place of the real one while this test runs, so
        // nothing is sent to a printer or viewer. It is declared after the facility and so goes
        // out of scope before it.
        system::ScopedSeam<PdfPrintFacility> seam(facility);
        QuestionsPdfConfig config;
        config.title = QStringLiteral("Banco de Questões – ENEM");
        config.source = PdfSourceContext::enem;
        config.generatedAt = QDateTime(QDate(2026, 12, 16), QTime(10, 0));
        config.questions = {textQuestion(1, QStringLiteral("Uma."))};
        auto shown = test::runTask(QuestionsPdfService::generateAndShow(config), 30000);
        QVERIFY2(shown.finished() && !shown.failed(), qPrintable(shown.error()));
        QCOMPARE(facility.handed.size(), 1);
        QCOMPARE(facility.handed.first().documentName, QStringLiteral("kelvra_Banco_de_Questões_ENEM"));
        QVERIFY(facility.handed.first().pdf.startsWith("%PDF"));

        // From here on the facility refuses what it is handed. The export must report that as its
        // own failure, even when the document itself could be built or was already in the cache.
        facility.failure = QStringLiteral("no printer");
        auto refused = test::runTask(QuestionsPdfService::generateAndShow(config), 30000);
        QVERIFY(refused.failed());
    }

private:
    PdfFonts m_fonts;
    // Shared by the tests of the class and released in cleanupTestCase, after the last of them has
    // run.
    std::unique_ptr<backend::LocalBackend> m_backend;
};

KELVRA_TEST_CLASS(TestQuestionsPdfService)
#include "tst_questions_pdf_service.moc"
