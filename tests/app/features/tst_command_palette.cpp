// The command palette as the student meets it in the shell: a table of queries and the
// rows they list (read through the rows' accessible names), the folding of accents, the
// keys, a tab destination against a pushed page, the ways to close without navigating,
// and the palette of a student the AI tutor is closed to. Also pictures of the palette.

#include "core/user/age/age_notifier.h"
#include "features/pages/home/entry_dialog_chain.h"
#include "core/widgets/command_palette.h"
#include "core/widgets/palette_query_field.h"
#include "core/widgets/palette_row.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/ui/modal_route.h"
#include "shell_test_support.h"
#include "support/coro_test.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/snapshot.h"

#include <QAbstractButton>

using namespace kelvra;

namespace {
// Drives the command palette in two ways: the query table builds a bare palette and compares its
// rows, while the other palette tests go through openPalette(), which starts a navigator on /hoje
// and presses the shell's shortcut. Rows are judged by accessible name and order, and navigation
// by the router's location, depth and extra. The entry dialogs are answered "nothing to show" for
// the whole class, so none of them covers the palette. The shared router and student state are set
// before each test and reset after it, once the navigator is gone.
EntryDialogSteps paletteQuietSteps()
{
    const auto no = [](QWidget *) -> QCoro::Task<bool> { co_return false; };
    return {no, no, no, no, no, []() -> QCoro::Task<bool> { co_return false; },
            [](QWidget *) -> QCoro::Task<> { co_return; }, no, {}};
}

// Expected rows for an empty query, taken from the catalogue itself, so a new item needs no change
// here. Neither the search row nor the AI row is among them, even when the AI is allowed.
QStringList catalogTitles()
{
    QStringList out;
    for (const PaletteItem &i : CommandPalette::catalog())
        out << i.title;
    return out;
}

const QString kAi = QStringLiteral("Perguntar à Kelvra AI");
// Takes the query as the row shows it: trimmed, but with its case and accents kept.
QString searchRow(const QString &q)
{
    return QStringLiteral("Buscar \"%1\" nas questões").arg(q);
}
} // namespace

class TestCommandPalette : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        test::loadShellAssets();
        // Must be in place before the first shell opens, because arriving on the home shell starts
        // the entry dialog chain.
        EntryDialogSteps::setOverrideForTests(paletteQuietSteps());
        // The bank the search row opens loads its questions at once, so it needs a backend.
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    }
    void cleanupTestCase()
    {
        // The override is static and would outlast this class, so it is cleared here.
        EntryDialogSteps::setOverrideForTests(std::nullopt);
        m_session.stop();
    }
    void init()
    {
        test::failOnPaintWarnings();
        m_motion = std::make_unique<test::ScopedAppReducedMotion>(true);
        test::holdStudent();
    }
    void cleanup()
    {
        // The navigator goes first, so no screen is still alive when the shared shell state is
        // reset. Reduced motion is lifted last and so still covers the teardown. In tests that
        // never open the shell, m_nav is already null and this does nothing.
        m_nav.reset();
        test::resetShellWorld();
        m_motion.reset();
    }

    void queriesListTheirRows_data();
    void queriesListTheirRows();
    void normalizeFoldsOnlyTheListedLetters_data();
    void normalizeFoldsOnlyTheListedLetters();
    void keysMoveWrapAndReset();
    void rowsLeadWhereTheySay_data();
    void rowsLeadWhereTheySay();
    void closingNeverNavigates_data();
    void closingNeverNavigates();
    void aStudentWithoutAiGetsNoAiRow();
    void snapshots_data();
    void snapshots();

private:
    CommandPalette *openPalette(QSize size = {1024, 768});
    static QStringList rowNames(CommandPalette *palette)
    {
        QStringList out;
        for (PaletteRow *row : palette->rows())
            out << row->accessibleName();
        return out;
    }
    // Index of the first selected row in list order, or -1 when none is selected.
    static int selectedRow(CommandPalette *palette)
    {
        const auto rows = palette->rows();
        for (int i = 0; i < rows.size(); ++i) {
            if (rows.at(i)->isSelected())
                return i;
        }
        return -1;
    }

    test::LocalSession m_session;
    std::unique_ptr<test::ScopedAppReducedMotion> m_motion;
    // Owns the window the palette opens in, so a pointer from openPalette() is good at most until
    // cleanup(), and only until the palette closes.
    std::unique_ptr<Navigator> m_nav;
};

// Opens the palette as a student would and returns it, or nullptr when the shell or the palette
// does not appear in time, so callers check the result before using it. The caller does not own
// the palette.
CommandPalette *TestCommandPalette::openPalette(QSize size)
{
    m_nav = std::make_unique<Navigator>(&appRouter());
    m_nav->resize(size);
    test::showAndWait(m_nav.get());
    appRouter().go(QStringLiteral("/hoje"));
    // The shortcut belongs to the shell, so pressing it before this screen exists would open
    // nothing.
    if (!kelvra::test::waitUntil([&] { return m_nav->findChild<MainNavigationScreen *>() != nullptr; }))
        return nullptr;
    // Qt matches window shortcuts only in the active window.
    m_nav->activateWindow();
    QTest::keyClick(m_nav->window(), Qt::Key_K, Qt::ControlModifier); // the shell's shortcut
    if (!kelvra::test::waitUntil([&] { return m_nav->window()->findChild<CommandPalette *>() != nullptr; }))
        return nullptr;
    return m_nav->window()->findChild<CommandPalette *>();
}

void TestCommandPalette::queriesListTheirRows_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("ai");
    QTest::addColumn<QStringList>("rows");
    // With no query there is nothing to search for or ask, so the catalogue stands alone although
    // the AI is allowed.
    QTest::newRow("empty: the whole catalogue") << "" << true << catalogTitles();
    QTest::newRow("blank is empty") << "   " << true << catalogTitles();
    QTest::newRow("a title word's prefix")
        << "simulado" << true << QStringList{"Novo simulado", "Área de simulados", searchRow("simulado"), kAi};
    QTest::newRow("without AI no AI row")
        << "simulado" << false << QStringList{"Novo simulado", "Área de simulados", searchRow("simulado")};
    QTest::newRow("folded title words") << "quest" << true
                                        << QStringList{"Banco de questões", "Questões do ENEM", searchRow("quest"), kAi};
    // Folded, "questao" and "questoes" part at the sixth letter, so no catalogue row matches. The
    // search and AI rows do not depend on a match and remain.
    QTest::newRow("questao is no prefix of questoes") << "questão" << true << QStringList{searchRow("questão"), kAi};
    QTest::newRow("keywords, never the subtitle") << "OBMEP" << true << QStringList{"Olimpíadas", searchRow("OBMEP"), kAi};
    // "Banco de questões" has no "olimp" in its title, yet it comes first: matches keep the
    // catalogue's order and are not ranked by where they matched.
    QTest::newRow("catalogue order")
        << "olimp" << true << QStringList{"Banco de questões", "Calendário olímpico", "Olimpíadas", searchRow("olimp"), kAi};
    QTest::newRow("a keyword before a title") << "conquistas" << true
                                              << QStringList{"Seu perfil", "Conquistas", searchRow("conquistas"), kAi};
    // "banco" fits one title and "enem" another, but no single item has both.
    QTest::newRow("every token must match") << "banco enem" << true << QStringList{searchRow("banco enem"), kAi};
    QTest::newRow("a question mark puts the AI first")
        << "Qual é a fórmula de Bhaskara?" << true << QStringList{kAi, searchRow("Qual é a fórmula de Bhaskara?")};
    QTest::newRow("a question without AI") << "Qual é a fórmula de Bhaskara?" << false
                                           << QStringList{searchRow("Qual é a fórmula de Bhaskara?")};
    // No question mark here: the word count alone moves the AI row above the search row.
    // "olimpiada" would match "Olimpíadas" by itself, but the other words rule that item out.
    QTest::newRow("four words are a question")
        << "como estudar para olimpiada" << true << QStringList{kAi, searchRow("como estudar para olimpiada")};
    QTest::newRow("one word is not") << "estudar" << true << QStringList{"Praticar", searchRow("estudar"), kAi};
    // Matching uses the folded "liga", while the search row keeps "LIGA" as typed, without the
    // outer spaces.
    QTest::newRow("trimmed, case folded") << "  LIGA  " << true << QStringList{"Liga", searchRow("LIGA"), kAi};
}

void TestCommandPalette::queriesListTheirRows()
{
    QFETCH(QString, query);
    QFETCH(bool, ai);
    QFETCH(QStringList, rows);
    CommandPalette palette(CommandPalette::catalog(), ai, nullptr);
    palette.resize(CommandPalette::kMaxWidth, CommandPalette::kMaxHeight);
    palette.queryField()->setText(query); // as typed (QTest types ASCII only)
    QCOMPARE(rowNames(&palette), rows);
    // A fresh list starts on its first row, whichever kind it is, so Enter acts on that one.
    QCOMPARE(selectedRow(&palette), 0);
}

void TestCommandPalette::normalizeFoldsOnlyTheListedLetters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::newRow("a and e") << "ÁÀÂÃÄ éèêë" << "aaaaa eeee";
    QTest::newRow("i, o, u") << "íìîï ÓÒÔÕÖ úùûü" << "iiii ooooo uuuu";
    QTest::newRow("c and n") << "Ação Niño" << "acao nino";
    // Full Unicode decomposition would also turn "å" into "a"; these letters must come through
    // unchanged.
    QTest::newRow("nothing more") << "ýÿåæøœ ł" << "ýÿåæøœ ł";
    QTest::newRow("trimmed after lower-casing") << "  Olá Mundo \t" << "ola mundo";
}

void TestCommandPalette::normalizeFoldsOnlyTheListedLetters()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(CommandPalette::normalize(text), folded);
}

void TestCommandPalette::keysMoveWrapAndReset()
{
    CommandPalette *palette = openPalette();
    QVERIFY(palette);
    QTRY_VERIFY(palette->queryField()->hasFocus());
    QWidget *field = palette->queryField();
    const int n = int(palette->rows().size());
    // The size of the whole catalogue. Adding an item changes this number, and may change the 14
    // presses that reach the last row in rowsLeadWhereTheySay_data().
    QCOMPARE(n, 15);
    QCOMPARE(selectedRow(palette), 0);
    // Up from row 0 wraps to row 14, and the Down after it wraps back to 0.
    QTest::keyClick(field, Qt::Key_Up);
    QCOMPARE(selectedRow(palette), n - 1);
    QTest::keyClick(field, Qt::Key_Down);
    QCOMPARE(selectedRow(palette), 0);
    // Moves off the first row, so that the reset caused by typing can be seen.
    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(field, Qt::Key_Down);
    QCOMPARE(selectedRow(palette), 2);
    QTest::keyClick(field, Qt::Key_O); // typing starts over at the first row
    QCOMPARE(palette->queryField()->text(), QStringLiteral("o"));
    QCOMPARE(selectedRow(palette), 0);
    // The pointer selects what it hovers (once the shorter panel has settled in place).
    QTRY_COMPARE(palette->height(), palette->heightForWidth(palette->width()));
    QTest::mouseMove(palette->rows().at(1));
    QTRY_COMPARE(selectedRow(palette), 1);
}

// Each query puts the wanted row first, except where "downs" moves to it. Depth 1 means the home
// location was replaced, 2 that a page was pushed on top of it.
void TestCommandPalette::rowsLeadWhereTheySay_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("downs");
    QTest::addColumn<QString>("location");
    QTest::addColumn<int>("depth");
    QTest::addColumn<QString>("message"); // the extra handed to the pushed page
    QTest::newRow("empty query, Enter: Hoje") << "" << 0 << "/hoje" << 1 << "";
    QTest::newRow("a tab replaces the location") << "liga" << 0 << "/liga" << 1 << "";
    QTest::newRow("other rows are pushed") << "novo sim" << 0 << "/simulations/config" << 2 << "";
    QTest::newRow("arrows pick the row") << "" << 14 << "/config" << 2 << "";
    // The bank then rewrites its address in its own form, a space as "+".
    QTest::newRow("the search row") << "raiz quadrada" << 0 << "/questions?search=raiz+quadrada" << 2 << "";
    QTest::newRow("the AI row hands over the question") << "o que e mol?" << 0 << "/ai-chat" << 2 << "o que e mol?";
}

void TestCommandPalette::rowsLeadWhereTheySay()
{
    QFETCH(QString, query);
    QFETCH(int, downs);
    QFETCH(QString, location);
    QFETCH(int, depth);
    QFETCH(QString, message);
    CommandPalette *palette = openPalette();
    QVERIFY(palette);
    // Enter destroys the palette, so the raw pointer must not be used after that; this one turns
    // null and shows when it happened.
    QPointer<CommandPalette> alive(palette);
    palette->queryField()->setText(query);
    for (int i = 0; i < downs; ++i)
        QTest::keyClick(palette->queryField(), Qt::Key_Down);
    QTest::keyClick(palette->queryField(), Qt::Key_Return);
    QTRY_VERIFY(!alive);
    QTRY_COMPARE(appRouter().depth(), depth);
    QTRY_COMPARE(appRouter().currentState().location, location);
    // With no extra, the empty map yields an empty string, which equals the table's "".
    QCOMPARE(appRouter().currentState().extra.toMap().value(QStringLiteral("initialMessage")).toString(), message);
    if (depth == 2) {
        // Going back must land on /hoje, which shows that the page was pushed over home.
        appRouter().pop();
        QTRY_COMPARE(appRouter().location(), QStringLiteral("/hoje"));
    }
}

void TestCommandPalette::closingNeverNavigates_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Escape") << "escape";
    QTest::newRow("the close button") << "button";
    QTest::newRow("a click on the barrier") << "barrier";
}

void TestCommandPalette::closingNeverNavigates()
{
    QFETCH(QString, how);
    CommandPalette *palette = openPalette();
    QVERIFY(palette);
    QPointer<CommandPalette> alive(palette);
    // Makes "Liga" the selected row, so a close that also activated the selection would end at
    // /liga.
    QTest::keyClicks(palette->queryField(), QStringLiteral("liga"));
    if (how == QLatin1String("escape")) {
        QTest::keyClick(palette->queryField(), Qt::Key_Escape);
    } else if (how == QLatin1String("button")) {
        QWidget *close = nullptr;
        for (QWidget *w : palette->findChildren<QWidget *>()) {
            if (w->accessibleName() == QLatin1String("Fechar"))
                close = w;
        }
        QVERIFY(close);
        test::clickWidget(close);
    } else {
        QWidget *window = palette->window();
        // Sent to the native window, so Qt picks the widget under the point as for a real click.
        // At 1024 × 768 the point is (512, 764), below the panel, which is at most 520 high and
        // centred above the middle.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, QPoint(window->width() / 2, window->height() - 4));
    }
    QTRY_VERIFY(!alive);
    QCOMPARE(appRouter().location(), QStringLiteral("/hoje"));
    QCOMPARE(appRouter().depth(), 1);
}

void TestCommandPalette::aStudentWithoutAiGetsNoAiRow()
{
    // Has to come before opening, since the palette reads the permission at that moment.
    AgeNotifier::instance().update(AgeBracket::under14);
    CommandPalette *palette = openPalette();
    QVERIFY(palette);
    QCOMPARE(palette->queryField()->placeholderText(), QStringLiteral("Ir para ou buscar questão"));
    // Read once at opening: a later change does not add the row.
    AgeNotifier::instance().update(AgeBracket::adult);
    // With the AI allowed, this question would list the AI row first; here only the search row is
    // left.
    palette->queryField()->setText(QStringLiteral("como funciona a fotossíntese?"));
    QCOMPARE(rowNames(palette), QStringList{searchRow("como funciona a fotossíntese?")});
}

void TestCommandPalette::snapshots_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("query");
    for (const QSize s : {QSize(390, 844), QSize(1024, 768), QSize(1440, 900)}) {
        QTest::addRow("%dx%d empty", s.width(), s.height()) << s << QString();
        QTest::addRow("%dx%d query", s.width(), s.height()) << s << QStringLiteral("olimp");
    }
}

// The panel keeps its limits at every width: at most 620 × 520, inside the margins, near
// the top on phones and above the middle on desktops.
void TestCommandPalette::snapshots()
{
    QFETCH(QSize, size);
    QFETCH(QString, query);
    CommandPalette *palette = openPalette(size);
    QVERIFY(palette);
    QTest::keyClicks(palette->queryField(), query);
    // The geometry below is only meaningful once the panel has reached the height of its current
    // rows.
    QTRY_COMPARE(palette->height(), palette->heightForWidth(palette->width()));
    const QRect g = palette->geometry();
    const int margin = size.width() >= 700 ? 24 : 12;
    QVERIFY(g.width() <= CommandPalette::kMaxWidth && g.height() <= CommandPalette::kMaxHeight);
    // At 390 wide the margins decide: 390 - 24 = 366. At 1024 the limit does: 620 is less than
    // 976.
    QCOMPARE(g.width(), std::min(CommandPalette::kMaxWidth, size.width() - 2 * margin));
    // QRect::center() rounds down: a panel 620 wide in 1024 spans 202 to 821, so its centre is 511
    // against 512.
    QVERIFY(std::abs(g.center().x() - size.width() / 2) <= 1);
    if (size.width() < 700)
        QCOMPARE(g.top(), margin);
    else
        QVERIFY(g.top() > margin && g.center().y() < size.height() / 2);
    test::saveSnapshot(m_nav->window(), QStringLiteral("palette_%1x%2_%3")
                                             .arg(size.width())
                                             .arg(size.height())
                                             .arg(query.isEmpty() ? QStringLiteral("empty") : QStringLiteral("query")));
}

KELVRA_TEST_CLASS(TestCommandPalette)
#include "tst_command_palette.moc"
