// A student in the whole application over the local backend: the palette's "Novidades e
// avisos" lists the seeded announcements with their pictures and Markdown, "Ver mais" opens
// the olympiad list and "Abrir link" the web site; a question reported from its menu in the
// bank shows the report's reference, and reporting it again says the team is still on it.

#include "e2e_support.h"
#include "app/features/screens/study_cycle/widgets/cycle_card_reading.h"
#include "core/app/app_fonts.h"
#include "core/app/app_paths.h"
#include "shell/my_app.h"
#include "core/router/app_router.h"
#include "core/supabase/auth_guard_provider.h"
#include "core/widgets/filled_action_button.h"
#include "core/widgets/report/report_parts.h"
#include "core/widgets/report/report_view.h"
#include "core/widgets/command_palette.h"
#include "core/widgets/palette_query_field.h"
#include "core/widgets/palette_row.h"
#include "features/screens/announcements/controllers/announcements_controller.h"
#include "features/screens/announcements/screens/announcements_screen.h"
#include "features/screens/announcements/widgets/announcement_card.h"
#include "features/screens/announcements/widgets/announcement_detail_view.h"
#include "core/widgets/questions/menu/question_menu_button.h"
#include "platform/router/router.h"
#include "platform/system/url_opener.h"
#include "platform/ui/motion.h"
#include "platform/ui/pressable.h"
#include "platform/ui/virtual_list.h"
#include "support/event_wait.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/test_paths.h"

#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvra;
using kelvra::test::LocalSession;
using kelvra::test::runTask;
using kelvra::test::waitUntil;

namespace {


// Calls the handler directly, without a mouse event, so the target need not be scrolled into view;
// clickMiddle() is used where the click itself matters. A failed check returns from this helper
// only, and the test goes on.
void tap(ui::Pressable *target)
{
    QVERIFY(target && target->onPressed);
    target->onPressed();
}

// Runs the "Reportar erro" row of the first question's menu shown in the bank; the form it opens.
ReportView *reportFirstQuestion(QWidget *window, QString *questionId)
{
    QuestionMenuButton *menu = nullptr;
    // The menu buttons appear only when the bank has drawn its questions, so this wait also covers
    // loading them. Either wait running out gives a null form and leaves questionId as it was, so
    // callers check the form first.
    if (!waitUntil([&] {
            for (QuestionMenuButton *m : window->findChildren<QuestionMenuButton *>())
                if (m->isVisible())
                    menu = m;
            return menu != nullptr;
        }, 15000))
        return nullptr;
    // The entry's action is run without opening the popup. If no label matches, nothing opens and
    // the wait below runs out.
    for (const QuestionMenuEntry &e : menu->popupEntries())
        if (e.label == QStringLiteral("Reportar erro"))
            e.action();
    ReportView *view = nullptr;
    // Finding the view is not enough; it must have reached the phase in which the tiles and the
    // send button are used.
    if (!waitUntil([&] { return (view = window->findChild<ReportView *>()) != nullptr && view->phase() == QLatin1String("form"); }, 8000))
        return nullptr;
    *questionId = view->target().targetId.value_or(QString());
    return view;
}

} // namespace

// One long test whose stages share an account and a window: the announcements come first, then the
// question bank, where the second report depends on the first.
class TestNewsReportsFlow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        kelvra::test::useBuildData();
    }
    void cleanup()
    {
        // The application goes before the backend it talks to.
        m_app.reset();
        m_session.stop();
    }
    void announcementsFromThePaletteAndAReportedQuestion();

private:
    ui::ScopedReducedMotion m_motion;
    // Outlives the session, being declared before it, so the backend's data file keeps its folder
    // until the session is gone.
    QTemporaryDir m_dataDir;
    LocalSession m_session;
    std::unique_ptr<MyApp> m_app;
};

void TestNewsReportsFlow::announcementsFromThePaletteAndAReportedQuestion()
{
    m_session.useDataFile(m_dataDir.filePath(QStringLiteral("backend.sqlite")));
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    m_app = std::make_unique<MyApp>();
    m_app->resize(1440, 900);
    m_app->show();
    QVERIFY(waitUntil([] { return appRouter().location() == QLatin1String("/auth"); }, 15000));
    QVERIFY(!m_session.signUp(LocalSession::email("nina")).isEmpty());
    QVERIFY(waitUntil([] { return appRouter().location() == QLatin1String("/onboarding"); }, 10000));
    // Stands in for the onboarding screens. The guard's refresh that follows makes the application
    // see the new columns and move to the home screen.
    QVERIFY(m_session.setProfileColumns(Json{{"name", "Nina Prado"}, {"username", "nina_prado"}, {"onboarding_completed", true},
                                             {"birth_month", 6}, {"birth_year", 2008}}));
    (void)runTask(authGuardProvider().refresh());
    QVERIFY(waitUntil([] { return appRouter().location() == QLatin1String("/hoje"); }, 10000));

    // The palette's "Novidades e avisos".
    m_app->activateWindow();
    // The shortcut is sent to the window itself, which was activated just before so that it can
    // receive it.
    QTest::keyClick(m_app.get(), Qt::Key_K, Qt::ControlModifier);
    CommandPalette *palette = nullptr;
    QVERIFY(waitUntil([&] { return (palette = m_app->findChild<CommandPalette *>()) != nullptr; }, 8000));
    palette->queryField()->setText(QStringLiteral("avisos"));
    // Guards the next line, since first() must not be called on an empty list.
    QVERIFY(!palette->rows().isEmpty());
    QCOMPARE(palette->rows().first()->accessibleName(), QStringLiteral("Novidades e avisos"));
    // No arrow key is pressed before Return, so it runs the row the query put first.
    QTest::keyClick(palette->queryField(), Qt::Key_Return);
    QTRY_COMPARE(appRouter().currentState().location, QStringLiteral("/noticias-e-avisos"));
    AnnouncementsScreen *news = nullptr;
    // The screen is looked up again on each round, and all the conditions are needed: the checks
    // below read both the loaded list and the detail beside it.
    QVERIFY(waitUntil([&] {
        news = m_app->findChild<AnnouncementsScreen *>();
        return news && news->isVisible() && news->listState() == QLatin1String("list") && news->detail();
    }, 10000));
    // Tied to the seed: adding or removing an announcement there changes this number.
    QCOMPARE(news->list()->source()->rowCount(), 5);
    const QList<AnnouncementModel> seeded = news->controller()->announcements();
    QVERIFY(std::any_of(seeded.cbegin(), seeded.cend(), [](const AnnouncementModel &a) { return a.imageUrl.has_value(); }));
    QVERIFY(std::any_of(seeded.cbegin(), seeded.cend(), [](const AnnouncementModel &a) { return a.content.contains(QStringLiteral("## ")); }));
    // The first, beside the list: its Markdown drawn as text (no marks left), and "Ver mais".
    const AnnouncementModel first = seeded.first();
    // Nothing has been clicked yet, so the detail must have opened on the first announcement by
    // itself.
    QCOMPARE(news->detail()->record().id, first.id);
    // The text is read through the accessible names, so a Markdown mark left undrawn would show up
    // here as two asterisks.
    const QStringList shown = kelvra::test::accessibleNames(news->detail());
    QVERIFY2(!shown.join(QLatin1Char('\n')).contains(QStringLiteral("**")), qPrintable(shown.join(QLatin1Char('\n'))));
    QCOMPARE(news->detail()->actionButton()->accessibleName(), QStringLiteral("Ver mais"));
    // Taken before the click so that the growth by one proves the list was pushed on top of the
    // news, which is what lets pop() return there.
    const int depth = appRouter().depth();
    kelvra::test::clickMiddle(news->detail()->actionButton());
    QTRY_COMPARE(appRouter().currentState().location, QStringLiteral("/olimpiadas"));
    QCOMPARE(appRouter().depth(), depth + 1);
    appRouter().pop();
    QTRY_COMPARE(appRouter().currentState().location, QStringLiteral("/noticias-e-avisos"));

    // "Abrir link" hands the web site to the system's browser.
    system::RecordingUrlOpener browser;
    // From here to the end of the function, opened addresses are recorded instead of reaching a
    // real browser. The recorder is declared first because the seam refers to it and has to be
    // destroyed before it.
    system::ScopedSeam<system::UrlOpener> seam(browser);
    // Rows count from 0, so this is the second one. The cast gives null if the row has no widget
    // or is of another kind.
    auto *second = qobject_cast<AnnouncementCard *>(news->list()->rowWidget(1));
    QVERIFY(second);
    kelvra::test::clickMiddle(second);
    // Until the detail has switched records, its button is still the first announcement's "Ver
    // mais", so the label is read only after this wait.
    QTRY_VERIFY(news->detail() && news->detail()->record().id == second->record().id);
    QCOMPARE(news->detail()->actionButton()->accessibleName(), QStringLiteral("Abrir link"));
    kelvra::test::clickMiddle(news->detail()->actionButton());
    QTRY_COMPARE(browser.opened.size(), 1);
    // The link is expected to lead to the local backend's own address followed by /faq, so the
    // test depends on no outside site.
    QCOMPARE(browser.opened.first().toString(), m_session.backend().baseUrl().toString() + QStringLiteral("/faq"));

    // A question of the bank reported from its menu: the reference, then the second refusal.
    appRouter().go(QStringLiteral("/questions"));
    QString questionId;
    ReportView *form = reportFirstQuestion(m_app.get(), &questionId);
    QVERIFY(form);
    QVERIFY(!questionId.isEmpty());
    // The first reason can be sent without any text; the second report below picks another reason
    // and adds a description.
    tap(form->tiles().at(0));
    tap(form->sendButton());
    QTRY_COMPARE(form->phase(), QStringLiteral("done"));
    // Only the prefix is compared, as the rest of the reference is not known in advance. A missing
    // reference becomes an empty string and fails here.
    QVERIFY2(form->reference().value_or(QString()).startsWith(QStringLiteral("DEN-")), qPrintable(form->reference().value_or(QString())));
    Q_EMIT form->closeRequested();
    // The old form must be gone before the next report, or the search for a ReportView could find
    // this one again.
    QTRY_VERIFY(!m_app->findChild<ReportView *>());

    QString again;
    form = reportFirstQuestion(m_app.get(), &again);
    QVERIFY(form);
    // The refusal is about a repeated report, so the second form has to target the same question
    // as the first.
    QCOMPARE(again, questionId);
    // A different reason with a text of its own is still refused, which shows that the question
    // counts and not what is said about it.
    tap(form->tiles().at(1));
    form->editor()->setPlainText(QStringLiteral("A alternativa certa não está entre as opções."));
    tap(form->sendButton());
    QTRY_VERIFY(!form->sendError().isEmpty());
    QCOMPARE(form->sendError(), QStringLiteral("Você já denunciou isso e a equipe ainda está analisando."));
    // A refusal keeps the form open with its message instead of moving on to a reference.
    QCOMPARE(form->phase(), QStringLiteral("form"));
    Q_EMIT form->closeRequested();
    QTRY_VERIFY(!m_app->findChild<ReportView *>());
}

KELVRA_TEST_CLASS(TestNewsReportsFlow)
#include "tst_news_reports_flow.moc"
