// The report form over the local backend's catalog: a reason that needs text keeps the
// send button off until ten trimmed characters, the 1000 cap of the field, at most three
// tags (kept across reasons), the urgent note only once an urgent reason is chosen, the
// AI note only for AI replies, the sheet at 699 and the dialog at 700, the confirmation
// with its selectable reference (none for an empty one), a second report of the same
// question refused with the team's message, and the question and ENEM menus opening it.

#include "core/services/report_service.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/filled_action_button.h"
#include "core/widgets/report/report_parts.h"
#include "core/widgets/report/report_view.h"
#include "core/widgets/report/show_report.h"
#include "core/models/enem_question_model.h"
#include "core/models/question_model.h"
#include "features/screens/questions/widgets/enem/enem_menu_actions.h"
#include "core/widgets/questions/menu/question_menu_actions.h"
#include "platform/async/async.h"
#include "platform/ui/pressable.h"
#include "platform/ui/sheet_route.h"
#include "support/coro_test.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/rpc_calls.h"
#include "widgets_test_support.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

using namespace kelvra;

namespace {
// A tile or chip pressed as a tap would (the form may reach below the window's edge).
void press(ui::Pressable *target)
{
    QVERIFY(target && target->onPressed);
    target->onPressed();
}
} // namespace

class TestReportSheet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadKitFonts(); }
    void init();
    void cleanup();
    void formRules();
    void notesByReasonAndTarget_data();
    void notesByReasonAndTarget();
    void frameByWidth_data();
    void frameByWidth();
    void confirmationAndSecondReport();
    void emptyReferenceShowsNoLine();
    void menusOpenTheForm();

private:
    ReportView *openForm(const ReportTarget &target, bool dialogMode = false);

    test::LocalSession m_session;
    std::unique_ptr<test::MotionOff> m_motion;
    std::unique_ptr<QWidget> m_window;
};

void TestReportSheet::init()
{
    ReportService::instance().resetForTests();
    m_motion = std::make_unique<test::MotionOff>();
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    QVERIFY(!m_session.signUp(test::LocalSession::email("caio")).isEmpty());
}

void TestReportSheet::cleanup()
{
    m_window.reset();
    m_session.stop();
    m_motion.reset();
    ReportService::instance().resetForTests();
}

ReportView *TestReportSheet::openForm(const ReportTarget &target, bool dialogMode)
{
    m_window = test::shownWindow(QSize(390, 844));
    auto *view = new ReportView(target, ReportPalette{}, dialogMode, reportServiceActions(target), m_window.get());
    view->resize(390, 800);
    view->show();
    if (!test::waitUntil([view] { return view->phase() == QLatin1String("form"); }, 5000))
        return nullptr;
    return view;
}

void TestReportSheet::formRules()
{
    ReportView *view = openForm(ReportTarget::question(QStringLiteral("q-9"), QStringLiteral("Questão 9"), false));
    QVERIFY(view);
    QVERIFY(!view->canSend());
    QVERIFY(!view->editor()->isVisibleTo(view)); // the field comes with a reason
    const QList<ReportSubkind> reasons = view->kind()->subkinds;
    const int unclear = int(std::find_if(reasons.cbegin(), reasons.cend(), [](const ReportSubkind &s) { return s.needsText; }) - reasons.cbegin());
    const int typo = int(std::find_if(reasons.cbegin(), reasons.cend(), [](const ReportSubkind &s) { return !s.needsText; }) - reasons.cbegin());
    press(view->tiles().at(unclear));
    QVERIFY(view->tiles().at(unclear)->chosen());
    struct Step {
        const char *text;
        bool sendable;
        bool warns;
    };
    // Trimmed UTF-16 units: nine letters and spaces are not enough, ten are.
    const Step steps[] = {{"", false, true}, {"   abcdefghi   ", false, true}, {"abcdefghij", true, false}, {"ação ação!", true, false}};
    for (const Step &s : steps) {
        view->editor()->setPlainText(QString::fromUtf8(s.text));
        QCOMPARE(view->canSend(), s.sendable);
        QCOMPARE(view->counterWarns(), s.warns);
        QCOMPARE(view->sendButton()->isEnabled(), s.sendable);
    }
    // An optional reason sends with nothing written.
    press(view->tiles().at(typo));
    view->editor()->setPlainText(QString());
    QVERIFY(view->canSend());
    QVERIFY(!view->counterWarns());
    // The field takes 1000 characters and no more.
    view->editor()->setPlainText(QString(1001, QLatin1Char('x')));
    QCOMPARE(view->editor()->toPlainText().size(), 1000);
    QCOMPARE(view->counterText(), QStringLiteral("1000/1000"));
    QVERIFY(view->canSend());

    // Three tags at most: the others mute, and come back when one is dropped.
    QList<ReportTagChip *> chips = view->chips();
    QVERIFY(chips.size() >= 4);
    for (int i : {2, 0, 1, 3})
        press(chips.at(i));
    QCOMPARE(view->chosenTags(), (QStringList{view->kind()->tags.at(2).code, view->kind()->tags.at(0).code, view->kind()->tags.at(1).code}));
    QVERIFY(chips.at(3)->muted() && !chips.at(3)->chosen());
    press(chips.at(0));
    QVERIFY(!chips.at(3)->muted());
    QCOMPARE(view->chosenTags().size(), 2);
    // Another reason keeps them.
    press(view->tiles().at(unclear));
    QCOMPARE(view->chosenTags().size(), 2);
}

void TestReportSheet::notesByReasonAndTarget_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("aiNote");
    QTest::newRow("AI reply") << "ai" << true;
    QTest::newRow("profile") << "profile" << false;
}

void TestReportSheet::notesByReasonAndTarget()
{
    QFETCH(QString, target);
    QFETCH(bool, aiNote);
    const ReportTarget t = target == QLatin1String("ai") ? ReportTarget::aiMessage(QStringLiteral("Resposta"), std::nullopt)
                                                          : ReportTarget::profile(QStringLiteral("bruno"));
    ReportView *view = openForm(t);
    QVERIFY(view);
    QCOMPARE(view->aiNoteShown(), aiNote);
    QVERIFY(!view->urgentNoteShown());
    const QList<ReportSubkind> reasons = view->kind()->subkinds;
    for (int i = 0; i < reasons.size(); ++i) {
        press(view->tiles().at(i));
        QCOMPARE(view->urgentNoteShown(), reasons.at(i).urgent);
    }
    QVERIFY(std::any_of(reasons.cbegin(), reasons.cend(), [](const ReportSubkind &s) { return s.urgent; }));
}

void TestReportSheet::frameByWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("dialog");
    QTest::newRow("699: sheet") << 699 << false;
    QTest::newRow("700: dialog") << 700 << true;
}

void TestReportSheet::frameByWidth()
{
    QFETCH(int, width);
    QFETCH(bool, dialog);
    m_window = test::shownWindow(QSize(width, 860));
    auto shown = test::startTask(showReport(m_window.get(), ReportTarget::profile(QStringLiteral("bruno"))));
    ReportView *view = nullptr;
    QTRY_VERIFY((view = m_window->findChild<ReportView *>()));
    QCOMPARE(view->dialogMode(), dialog);
    QCOMPARE(m_window->findChild<DesktopDialog *>() != nullptr, dialog);
    QTRY_COMPARE(view->phase(), QStringLiteral("form"));
    if (dialog)
        QVERIFY(view->footer()->isVisibleTo(m_window->findChild<DesktopDialog *>()));
    // The form that replaced the loading ring fits the window: every reason shows whole
    // (the dialog kept the ring's height and showed a row and a half).
    for (ReportOptionTile *t : view->tiles())
        QTRY_COMPARE(t->visibleRegion().boundingRect(), t->rect());
    // A chosen reason grows by its hint: the frame lays the form out again and gives the
    // tile all of it (the dialog kept the form's first height and squeezed the tiles).
    const QList<ReportSubkind> reasons = view->kind()->subkinds;
    const auto withHint = std::find_if(reasons.cbegin(), reasons.cend(), [](const ReportSubkind &r) { return !r.hint.isEmpty(); });
    QVERIFY(withHint != reasons.cend());
    ReportOptionTile *tile = view->tiles().at(int(withHint - reasons.cbegin()));
    // Its height once the form is laid out at its width (a sheet still settling can give
    // it another for a moment).
    QTRY_COMPARE(tile->height(), tile->heightForWidth(tile->width()));
    const int before = tile->height();
    press(tile);
    QTRY_COMPARE(tile->height(), tile->heightForWidth(tile->width()));
    QVERIFY(tile->height() > before);
    Q_EMIT view->closeRequested();
    QTRY_VERIFY(shown.finished());
}

void TestReportSheet::confirmationAndSecondReport()
{
    const ReportTarget target = ReportTarget::question(QStringLiteral("q-3"), QStringLiteral("Questão 3"), false);
    ReportView *view = openForm(target);
    QVERIFY(view);
    press(view->tiles().at(0));
    press(view->sendButton());
    QTRY_COMPARE(view->phase(), QStringLiteral("done"));
    QVERIFY(view->reference()->startsWith(QStringLiteral("DEN-")));
    auto *line = view->findChild<QLabel *>(QStringLiteral("ReportReference"));
    QVERIFY(line);
    QCOMPARE(line->text(), *view->reference());
    QCOMPARE(line->textFormat(), Qt::PlainText);
    QVERIFY(line->textInteractionFlags() & Qt::TextSelectableByMouse);

    // The same question again: the form stays, with the team's message.
    ReportView *again = openForm(target);
    QVERIFY(again);
    press(again->tiles().at(1));
    again->editor()->setPlainText(QStringLiteral("Ainda está errado."));
    press(again->sendButton());
    QTRY_VERIFY(!again->sendError().isEmpty());
    QCOMPARE(again->sendError(), QStringLiteral("Você já denunciou isso e a equipe ainda está analisando."));
    QCOMPARE(again->phase(), QStringLiteral("form"));
    QCOMPARE(again->editor()->toPlainText(), QStringLiteral("Ainda está errado."));
    QVERIFY(again->tiles().at(1)->chosen());
}

void TestReportSheet::emptyReferenceShowsNoLine()
{
    QVERIFY(test::failNext(m_session, QStringLiteral("/rest/v1/rpc/submit_report"), 200, Json{{"code", nullptr}}));
    ReportView *view = openForm(ReportTarget::question(QStringLiteral("q-4"), QStringLiteral("Questão 4"), false));
    QVERIFY(view);
    press(view->tiles().at(0));
    view->send();
    QTRY_COMPARE(view->phase(), QStringLiteral("done"));
    QCOMPARE(view->reference().value_or(QStringLiteral("?")), QString());
    QVERIFY(!view->findChild<QLabel *>(QStringLiteral("ReportReference")));
}

void TestReportSheet::menusOpenTheForm()
{
    m_window = test::shownWindow(QSize(1024, 768));
    QuestionModel question;
    question.id = QStringLiteral("q-12");
    question.year = 2024;
    QuestionMenuActions::showReport(m_window.get(), question);
    ReportView *view = nullptr;
    QTRY_VERIFY((view = m_window->findChild<ReportView *>()));
    QCOMPARE(view->target().type, ReportTargetType::question);
    QCOMPARE(view->target().targetId.value_or(QString()), QStringLiteral("q-12"));
    QTRY_COMPARE(view->phase(), QStringLiteral("form"));
    Q_EMIT view->closeRequested();
    QTRY_VERIFY(!m_window->findChild<ReportView *>());

    EnemQuestionModel enem;
    enem.id = 4501;
    enem.year = 2021;
    enem.index = 45;
    enem.discipline = QStringLiteral("ciencias-natureza");
    EnemMenuActions::showReport(m_window.get(), enem);
    QTRY_VERIFY((view = m_window->findChild<ReportView *>()));
    QCOMPARE(view->target().type, ReportTargetType::enemQuestion);
    QCOMPARE(view->target().route, QStringLiteral("/enem/4501"));
    Q_EMIT view->closeRequested();
    QTRY_VERIFY(!m_window->findChild<ReportView *>());
}

#include "tst_report_sheet.moc"
KELVRA_TEST_CLASS(TestReportSheet)
