// The views a bank tab shows instead of or around its list: the empty state's texts and
// button by search and filters, the retry rows, the not-found notice whose cross alone
// acts, and how each looks in both bank themes.

#include "core/widgets/app_bar_icon_button.h"
#include "features/screens/questions/screens/tabs/bank_empty_state.h"
#include "features/screens/questions/screens/tabs/bank_error_state.h"
#include "features/screens/questions/screens/tabs/bank_focused_not_found.h"
#include "features/screens/questions/screens/tabs/bank_list_skeleton.h"
#include "features/screens/questions/screens/tabs/bank_load_more_error.h"
#include "question_views_support.h"
#include "support/multi_test.h"
#include "support/snapshot.h"

#include <QPushButton>
#include <QTest>

using namespace kelvra;

namespace {

// Compares the whole accessible name and returns the first match in the tree below root, or null
// when nothing carries that name.
QPushButton *buttonLabelled(QWidget *root, const QString &label)
{
    for (auto *b : root->findChildren<QPushButton *>())
        if (b->accessibleName() == label)
            return b;
    return nullptr;
}

} // namespace

class TestBankListStates : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this once before the first case, so the fonts are loaded before any view is
    // built and measured.
    void initTestCase() { test::loadQuestionFonts(); }

    // canClear decides whether the view gets a callback at all. The hint column only says whether
    // a hint is present, not its wording, and an empty button text means that no button is
    // expected.
    void emptyStateTexts_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("filters");
        QTest::addColumn<bool>("canClear");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("hint");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("filteredIcon");

        // The padded search must come out as "funções" in the message, without its outer spaces,
        // and the button then names both things it clears.
        QTest::newRow("search and filters, trimmed") << QStringLiteral("  funções  ") << true << true
                                                     << QStringLiteral("Nada com \"funções\" dentro desses filtros.") << true
                                                     << QStringLiteral("Limpar busca e filtros") << true;
        QTest::newRow("search only") << QStringLiteral("cinemática") << false << true << QStringLiteral("Nada com \"cinemática\".") << true
                                     << QStringLiteral("Limpar busca") << true;
        // Filters alone change the icon and offer the clear button, but give no hint. The hint is
        // expected only in rows with real search text.
        QTest::newRow("filters only") << QString() << true << true << QStringLiteral("Nenhuma questão encontrada com esses filtros.") << false
                                      << QStringLiteral("Limpar filtros") << true;
        // Three spaces with no filters fall back to the general message, and no button appears
        // although a clear action is available.
        QTest::newRow("blanks are no search") << QStringLiteral("   ") << false << true << QStringLiteral("Nenhuma questão disponível no momento.")
                                              << false << QString() << false;
        // Without a callback the button goes, while the message, hint and icon stay as they are
        // for a search with filters.
        QTest::newRow("no clear action, no button") << QStringLiteral("x") << true << false
                                                    << QStringLiteral("Nada com \"x\" dentro desses filtros.") << true << QString() << true;
    }

    void emptyStateTexts()
    {
        QFETCH(QString, search);
        QFETCH(bool, filters);
        QFETCH(bool, canClear);
        QFETCH(QString, button);
        // Declared before the host because the view's callback holds a reference to it: locals are
        // destroyed in reverse order, so the view goes first.
        int clears = 0;
        test::BankHost host(390, 500);
        // An empty std::function, not one that does nothing, is how the view learns that clearing
        // is impossible.
        auto *view = host.place(new BankEmptyState(filters, search, canClear ? std::function<void()>([&] { ++clears; }) : std::function<void()>()));
        QTEST(view->texts().message, "message");
        QTEST(!view->texts().hint.isEmpty(), "hint");
        QTEST(view->texts().filteredIcon, "filteredIcon");
        QPushButton *b = button.isEmpty() ? nullptr : buttonLabelled(view, button);
        // The search covers the whole tree below the view, so a count of 0 shows that no button
        // was built, not merely that one was hidden.
        QCOMPARE(view->findChildren<QPushButton *>().size(), button.isEmpty() ? 0 : 1);
        if (b) {
            QTest::mouseClick(b, Qt::LeftButton);
            QCOMPARE(clears, 1);
        }
    }

    void retryRowsRunTheirActions()
    {
        test::BankHost host(390, 600);
        // One counter serves both views, so it reads 1 after the error state's button and 2 after
        // the load-more row.
        int retries = 0;
        auto *error = host.place(new BankErrorState(QStringLiteral("Sem conexão."), [&] { ++retries; }));
        QTest::mouseClick(buttonLabelled(error, QString::fromUtf8(BankErrorState::kRetryLabel)), Qt::LeftButton);
        QCOMPARE(retries, 1);

        auto *more = host.place(new BankLoadMoreError(QStringLiteral("Falha ao carregar."), [&] { ++retries; }));
        QCOMPARE(more->accessibleName(), QStringLiteral("Falha ao carregar. Tocar para tentar de novo."));
        // The row itself is the target here: the click goes to its own centre, not to a button
        // inside it.
        QTest::mouseClick(more, Qt::LeftButton, {}, QPoint(more->width() / 2, more->height() / 2));
        QCOMPARE(retries, 2);
    }

    void notFoundNoticeActsOnlyOnItsCross()
    {
        test::BankHost host(390, 300);
        int dismissals = 0;
        auto *notice = host.place(new BankFocusedNotFound([&] { ++dismissals; }));
        // A third of the way across and halfway down is the notice's body. A click there must
        // leave the counter at 0.
        QTest::mouseClick(notice, Qt::LeftButton, {}, QPoint(notice->width() / 3, notice->height() / 2));
        QCOMPARE(dismissals, 0);
        AppBarIconButton *cross = nullptr;
        for (auto *b : notice->findChildren<AppBarIconButton *>())
            if (b->accessibleName() == QString::fromUtf8(BankFocusedNotFound::kCloseName))
                cross = b;
        // QVERIFY leaves the function on failure, so a missing cross is reported here and never
        // clicked as a null pointer.
        QVERIFY(cross);
        QTest::mouseClick(cross, Qt::LeftButton);
        QCOMPARE(dismissals, 1);
    }

    void snapshotsInBothThemes()
    {
        // Three widths in two themes make six passes of two pictures each. Width and theme are
        // both part of the picture's name, so none of the twelve overwrites another.
        for (const int width : {390, 1024, 1440}) {
            for (const auto mode : {QuestionsThemeMode::dark, QuestionsThemeMode::light}) {
                const int height = width == 390 ? 844 : (width == 1024 ? 768 : 900);
                const QString theme = mode == QuestionsThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light");
                test::BankHost loading(width, height);
                loading.notifier->setThemeMode(mode);
                loading.paintPage();
                loading.place(new BankFocusedNotFound([] {}));
                loading.place(new BankListSkeleton);
                // Lets pending layout and paint events run first, so the picture shows the views
                // in their final places.
                QCoreApplication::processEvents();
                test::saveSnapshot(loading.scope.get(), QStringLiteral("bank_loading_%1_%2").arg(width).arg(theme));
                test::BankHost ended(width, height);
                ended.notifier->setThemeMode(mode);
                ended.paintPage();
                // The three views share one column and so one picture. Their callbacks are empty
                // because nothing is clicked, yet they must exist for the empty state to show its
                // button.
                ended.place(new BankEmptyState(true, QStringLiteral("funções"), [] {}));
                ended.place(new BankErrorState(QStringLiteral("Não foi possível carregar as questões."), [] {}));
                ended.place(new BankLoadMoreError(QStringLiteral("Falha ao carregar mais questões."), [] {}));
                QCoreApplication::processEvents();
                test::saveSnapshot(ended.scope.get(), QStringLiteral("bank_states_%1_%2").arg(width).arg(theme));
            }
        }
    }
};

KELVRA_TEST_CLASS(TestBankListStates)

#include "tst_bank_list_states.moc"
