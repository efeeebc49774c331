// Every question view on seeded questions fetched from the local backend (formulas and
// figures), laid out at a phone, a tablet and a desktop width in both bank themes, both
// card styles and all three font sizes, switched live through the bank's notifier. Each
// layout must keep every view inside the window and load every figure; with
// KELVRA_SNAPSHOT_DIR set, each one is saved as window-sized pictures to look at.

#include "core/services/figure_bytes.h"
#include "core/services/figure_disk_cache.h"
#include "core/widgets/figure_image.h"
#include "core/widgets/zoomable_image.h"
#include "core/models/question_model.h"
#include "core/widgets/questions/question/question_alternatives.h"
#include "core/widgets/questions/question/question_header.h"
#include "core/widgets/questions/question/question_images_section.h"
#include "core/widgets/questions/question/question_solution_panel.h"
#include "core/widgets/questions/question/question_statement.h"
#include "core/widgets/questions/question/simple_meta_line.h"
#include "local_backend/local_backend.h"
#include "local_backend/services/question_bank_seed.h"
#include "platform/json/json.h"
#include "question_views_support.h"
#include "support/multi_test.h"

#include <QDir>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QTest>

using namespace kelvra;

namespace {

// One appearance to lay out. The name labels a failed check and ends the snapshot name, so it has
// to stay unique within the list.
struct Case {
    const char *name;
    QuestionsThemeMode theme;
    QuestionsCardStyle style;
    QuestionsFontSize font;
};

} // namespace

// Qt Test runs initTestCase once, then gallery once for each row of gallery_data, then
// cleanupTestCase. The backend and the fetched models are shared by the rows, and build only reads
// them, so no row depends on what an earlier one did.
class TestQuestionGallery : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void gallery_data();
    void gallery();

private:
    QuestionModel fetch(const QString &id);
    QWidget *caption(const QString &text, QWidget *parent);
    void build(QWidget *page);

    std::unique_ptr<backend::LocalBackend> m_backend;
    // The temporary folder behind the figure disk cache. It has to outlive the rows, since
    // QTemporaryDir removes its folder when destroyed.
    std::unique_ptr<QTemporaryDir> m_figures;
    QNetworkAccessManager m_net;
    QuestionModel m_plain, m_figured, m_markdown, m_images;
    // Taken from the seed bank built in memory, not from a fetched question.
    QString m_solution;
};

void TestQuestionGallery::initTestCase()
{
    test::loadQuestionFonts();
    m_backend = std::make_unique<backend::LocalBackend>();
    // A failure here returns at once, and Qt Test then skips the rows, so none of them runs
    // without a backend.
    QVERIFY2(m_backend->start(), qPrintable(m_backend->errorString()));
    m_figures = std::make_unique<QTemporaryDir>();
    // The cache is redirected and the in-memory state dropped before anything is fetched, so that
    // figures left by an earlier run can't stand in for ones loaded here.
    FigureDiskCache::setFolderForTests(m_figures->path());
    FigureBytes::instance().resetForTests();
    FigureImage::clearCache();

    using backend::QuestionBankSeed;
    const backend::QuestionBank bank = QuestionBankSeed::build();
    m_plain = fetch(QuestionBankSeed::uuidFor(QStringLiteral("showcase/soma-inversos-raizes")));
    m_figured = fetch(QuestionBankSeed::uuidFor(QStringLiteral("showcase/altura-hipotenusa")));
    m_markdown = fetch(QuestionBankSeed::uuidFor(QStringLiteral("showcase/gincana-azul")));
    m_images = fetch(QuestionBankSeed::uuidFor(QStringLiteral("showcase/um-eixo-de-simetria")));
    // Ids come from the same uuidFor call on both sides, so the fetched question can be matched to
    // its seed entry. Without a match m_solution stays empty, which the check below rejects.
    for (const backend::SeedQuestion &q : bank.questions)
        if (q.id == m_figured.id)
            m_solution = q.solution;
    // The optional is tested before it is read. The "$$" makes sure that the plain statement
    // really holds a display formula, or the gallery would pass without laying one out.
    QVERIFY(m_plain.statement && m_plain.statement->contains(QStringLiteral("$$")));
    QVERIFY(!m_figured.questionAssets.isEmpty() && m_markdown.markdownContent && !m_solution.isEmpty());
    // Answer data and an exam name are set on the local copy only, after the fetch, to give the
    // meta line and header more to lay out.
    m_figured.myLastIsCorrect = true;
    m_figured.myLastAnsweredAt = QDateTime::currentDateTimeUtc();
    m_figured.examName = QStringLiteral("Primeira fase");
}

void TestQuestionGallery::cleanupTestCase()
{
    // Reset while the backend still runs. The backend is then destroyed here instead of with the
    // test object.
    FigureBytes::instance().resetForTests();
    m_backend.reset();
}

QuestionModel TestQuestionGallery::fetch(const QString &id)
{
    return test::fetchSeededQuestion(*m_backend, m_net, id);
}

QWidget *TestQuestionGallery::caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QPalette pal = label->palette();
    // A fixed mid grey, halfway between black and white, stays readable on dark and light
    // backdrops, so captions need not follow the theme.
    pal.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    label->setPalette(pal);
    return label;
}

void TestQuestionGallery::build(QWidget *page)
{
    auto *column = new QVBoxLayout(page);
    // gallery() repeats this margin of 16 in its width arithmetic, so change both together.
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);
    QuestionStatement::Options statement;
    column->addWidget(new SimpleMetaLine(m_figured, page));
    column->addWidget(new QuestionHeader(m_figured, page));
    column->addWidget(caption(QStringLiteral("Enunciado com fórmulas"), page));
    column->addWidget(new QuestionStatement(*m_plain.statement, statement, page));
    column->addWidget(new QuestionStatement(*m_figured.statement, statement, page));
    column->addWidget(new QuestionImagesSection(m_figured.questionAssets, page));
    column->addWidget(caption(QStringLiteral("Enunciado em Markdown"), page));
    QuestionStatement::Options markdown;
    markdown.isMarkdown = true;
    column->addWidget(new QuestionStatement(*m_markdown.statement, markdown, page));
    column->addWidget(caption(QStringLiteral("Fórmula com erro"), page));
    // Both formulas are malformed on purpose: the first leaves a brace of \frac open, the second
    // the bracket of \sqrt. They check that broken input amid ordinary text still lays out within
    // the window.
    column->addWidget(
        new QuestionStatement(QStringLiteral("Um erro: $\\frac{1}{$ e $$\\sqrt[{x}$$ no meio do texto."), statement, page));

    // Each layout in the idle, selected, confirmed right and wrong, and struck states.
    struct Stage {
        const char *title;
        // Only whether it holds a value matters. The string stays empty because the real id
        // differs per question and is picked in the loop below.
        std::optional<QString> selected;
        bool confirmed;
        bool rightChoice;
    };
    const QList<Stage> stages{{"livre, com uma riscada", std::nullopt, false, false},
                              {"selecionada", QString(), false, false},
                              {"confirmada certa", QString(), true, true},
                              {"confirmada errada", QString(), true, false}};
    const QList<QuestionModel> sets{m_figured, m_images};
    for (const QuestionModel &q : sets) {
        // Each question used here needs at least two alternatives: the second always plays the
        // correct one and the first the wrong one.
        const AlternativeModel &first = q.alternatives.at(0);
        const AlternativeModel &second = q.alternatives.at(1);
        for (const Stage &s : stages) {
            column->addWidget(caption(QStringLiteral("Alternativas: ") + QLatin1String(s.title), page));
            QuestionAlternatives::Inputs in;
            in.alternatives = q.alternatives;
            // The callbacks do nothing, as every state is fixed through the inputs and nobody
            // clicks.
            in.onSelect = [](const QString &) {};
            in.onToggleEliminate = [](const QString &) {};
            // The last alternative is struck in all four stages, not just in the one whose title
            // says so.
            in.eliminatedIds = {q.alternatives.last().id};
            // For "confirmada errada", selected has a value and rightChoice is false, so the first
            // id is selected while the second is given as correct. "selecionada" also selects the
            // first, but passes no correct id because it isn't confirmed.
            if (s.selected)
                in.selectedAlternativeId = s.rightChoice ? second.id : first.id;
            in.isConfirmed = s.confirmed;
            if (s.confirmed)
                in.correctAlternativeId = second.id;
            in.isMarkdown = q.markdownContent;
            column->addWidget(new QuestionAlternatives(in, page));
        }
    }
    column->addWidget(caption(QStringLiteral("Figuras: uma, duas e três"), page));
    // The pictures of the alternatives are reused as question assets, which gives the images
    // section several figures without another seeded question.
    QList<QuestionAssetModel> figures;
    for (const AlternativeModel &a : m_images.alternatives)
        figures.append({a.id, m_images.id, a.imageUrl.value_or(QString()), a.orderIndex});
    // mid(0, n) copies the first n figures, giving sections of one, two and three.
    for (int n = 1; n <= 3; ++n)
        column->addWidget(new QuestionImagesSection(figures.mid(0, n), page));
    column->addWidget(new QuestionSolutionPanel(m_solution, true, [] {}, page));
    column->addWidget(new QuestionSolutionPanel(m_solution, false, {}, page));
}

void TestQuestionGallery::gallery_data()
{
    // The column name and type must match the QFETCH in gallery().
    QTest::addColumn<QSize>("window");
    for (const QSize size : {QSize(390, 844), QSize(1024, 768), QSize(1440, 900)})
        QTest::newRow(qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()))) << size;
}

void TestQuestionGallery::gallery()
{
    QFETCH(QSize, window);
    test::BankHost host(window.width(), window.height());
    auto *page = host.place(new test::BankBackdrop);
    // Built once per row and kept through all the cases, so each change of theme, style or font
    // has to reach widgets that already exist.
    build(page);
    // The column of the window: a view is as wide as the window less the page margins.
    const int room = window.width() - 32;

    // All twelve combinations of two themes, two styles and three sizes. Going from large back to
    // medium at each change of style means that the text has to shrink as well as grow.
    const QList<Case> cases{
        {"dark-kelvra-medium", QuestionsThemeMode::dark, QuestionsCardStyle::kelvra, QuestionsFontSize::medium},
        {"dark-kelvra-small", QuestionsThemeMode::dark, QuestionsCardStyle::kelvra, QuestionsFontSize::small},
        {"dark-kelvra-large", QuestionsThemeMode::dark, QuestionsCardStyle::kelvra, QuestionsFontSize::large},
        {"dark-simple-medium", QuestionsThemeMode::dark, QuestionsCardStyle::simple, QuestionsFontSize::medium},
        {"dark-simple-small", QuestionsThemeMode::dark, QuestionsCardStyle::simple, QuestionsFontSize::small},
        {"dark-simple-large", QuestionsThemeMode::dark, QuestionsCardStyle::simple, QuestionsFontSize::large},
        {"light-kelvra-medium", QuestionsThemeMode::light, QuestionsCardStyle::kelvra, QuestionsFontSize::medium},
        {"light-kelvra-small", QuestionsThemeMode::light, QuestionsCardStyle::kelvra, QuestionsFontSize::small},
        {"light-kelvra-large", QuestionsThemeMode::light, QuestionsCardStyle::kelvra, QuestionsFontSize::large},
        {"light-simple-medium", QuestionsThemeMode::light, QuestionsCardStyle::simple, QuestionsFontSize::medium},
        {"light-simple-small", QuestionsThemeMode::light, QuestionsCardStyle::simple, QuestionsFontSize::small},
        {"light-simple-large", QuestionsThemeMode::light, QuestionsCardStyle::simple, QuestionsFontSize::large},
    };
    for (const Case &c : cases) {
        host.notifier->setThemeMode(c.theme);
        host.notifier->setCardStyle(c.style);
        host.notifier->setFontSize(c.font);
        // The whole column at the window's width, as tall as it needs.
        const auto fitHeight = [&] {
            // Pending events go first so that the layout is recomputed from the new appearance.
            // The height is then asked for at the window's width, since wrapped text gets taller
            // as it narrows, and never drops below the window's own height.
            QCoreApplication::processEvents();
            page->layout()->activate();
            host.scope->resize(window.width(),
                               std::max(window.height(), page->layout()->totalHeightForWidth(window.width())));
        };
        fitHeight();
        QTRY_VERIFY(page->width() == window.width());
        const QList<ZoomableImage *> images = page->findChildren<ZoomableImage *>();
        // all_of is true for an empty list, so without this floor the wait below would pass with
        // no figures at all.
        QVERIFY(images.size() >= 10);
        // Figures load asynchronously, so this polls for up to 15 seconds per case. Hidden images
        // are left out, as they aren't required to show a picture.
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(images.begin(), images.end(),
                                             [](ZoomableImage *i) { return !i->isVisible() || i->showsPicture(); }),
                                 15000);
        // Fitted again because loaded pictures can change the height that the column needs.
        fitHeight();
        QCoreApplication::processEvents();
        // findChildren goes through all descendants. Only direct children of the page are checked,
        // because geometry() is relative to the parent and just theirs can be compared with the
        // page's margins.
        for (QWidget *w : page->findChildren<QWidget *>()) {
            if (!w->isVisible() || w->parentWidget() != page)
                continue;
            // QRect::right() is left + width - 1, so a view filling the 390 column ends at 16 +
            // 358 - 1 = 373, within the limit of 374.
            QVERIFY2(w->geometry().right() <= 16 + room, qPrintable(QStringLiteral("%1 %2 at %3")
                                                                       .arg(QLatin1String(c.name))
                                                                       .arg(QLatin1String(w->metaObject()->className()))
                                                                       .arg(w->geometry().right())));
        }
        // Reached only once the checks hold, since a failed one returns from the row. A name looks
        // like "questions-390x844-dark-kelvra-medium".
        test::saveSnapshotPages(host.scope.get(), window, QStringLiteral("questions-%1x%2-%3")
                                                .arg(window.width())
                                                .arg(window.height())
                                                .arg(QLatin1String(c.name)));
    }
}

KELVRA_TEST_CLASS(TestQuestionGallery)
#include "tst_question_gallery.moc"
