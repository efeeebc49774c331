// The question card's states read through what a screen reader hears, the confirm and
// select rules, the live switch of card style; the menu on both sides of the 700 px line
// with its tiles by their conditions; the copy actions on a recording clipboard; asking
// the AI through a real router; the attachment preview and the menu's labels.

#include "core/theme/app_theme.h"
#include "core/user/age/age_notifier.h"
#include "core/models/question_model.h"
#include "core/widgets/questions/attach/question_attachment.h"
#include "features/screens/questions/widgets/enem/enem_menu_actions.h"
#include "core/widgets/questions/card/discursive_note.h"
#include "core/widgets/questions/card/question_card.h"
#include "core/widgets/questions/card/question_confirm_button.h"
#include "core/widgets/questions/card/question_result_banner.h"
#include "core/widgets/questions/card/xp_badge.h"
#include "core/widgets/questions/menu/question_actions_popup.h"
#include "core/widgets/questions/menu/question_actions_sheet.h"
#include "core/widgets/questions/menu/question_menu_actions.h"
#include "core/widgets/questions/menu/question_menu_button.h"
#include "core/widgets/questions/menu/window_width_relay.h"
#include "core/widgets/questions/question/question_solution_panel.h"
#include "core/widgets/questions/question/simple_meta_line.h"
#include "core/widgets/questions/question/alternative_item.h"
#include "core/widgets/questions/question/question_statement.h"
#include "core/widgets/questions/question/struck_content.h"
#include "core/widgets/app_message.h"
#include "core/services/figure_bytes.h"
#include "core/services/figure_disk_cache.h"
#include "core/widgets/figure_image.h"
#include "core/widgets/zoomable_image.h"
#include "local_backend/services/question_bank_seed.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/system/clipboard.h"
#include "platform/ui/animation.h"
#include "platform/ui/modal_route.h"
#include "core/widgets/questions/question/question_alternatives.h"
#include "platform/ui/tokens.h"
#include "question_views_support.h"
#include "support/multi_test.h"
#include "support/published_backend.h"
#include "support/snapshot.h"
#include "support/toast_log.h"

#include <QLabel>
#include <QTest>

using namespace kelvra;

namespace {

// The base question of nearly all tests below. Its number, short name, year and the first eight
// characters of its id return in the expected labels and links, so a change here must be followed
// there.
QuestionModel objective()
{
    QuestionModel q;
    q.id = QStringLiteral("7f3c2a1b-0000-4000-8000-000000000001");
    q.olympiadShortName = QStringLiteral("ORM");
    q.year = 2022;
    q.questionNumber = 4;
    q.statement = QStringLiteral("Quanto vale $1+1$?");
    // The third alternative has order index 8, not 2. Letters repeat after eight, so "c" reads as
    // A, which the verdict's title is checked against.
    q.alternatives = {test::alternative(QStringLiteral("a"), 0, QStringLiteral("1")),
                      test::alternative(QStringLiteral("b"), 1, QStringLiteral("2")),
                      test::alternative(QStringLiteral("c"), 8, QStringLiteral("3"))};
    return q;
}

// Builds a result that is marked successful whether the answer is right or wrong. The case that
// needs an unsuccessful one clears the flag afterwards.
AnswerResult verdict(bool right, const QString &correct, qint64 xp, std::optional<QString> solution = std::nullopt)
{
    AnswerResult r;
    r.success = true;
    r.isCorrect = right;
    r.correctAlternativeId = correct;
    r.xpEarned = xp;
    r.solution = std::move(solution);
    return r;
}

// The defaults stand for widgets that are not there, so a reading that finds nothing equals the
// empty strings and false values in the data rows.
struct CardReading {
    QString confirm;  // the confirm button's label, empty when there is none
    // False both for a disabled button and for no button at all; the label tells the two apart.
    bool confirmReacts = false;
    QString banner;   // the verdict's title
    QString xp;
    bool solution = false;
    bool note = false;
};

// Looks for each part by its type anywhere below the card. The card leaves out what a state does
// not show, so finding the widget is itself the answer, and the texts are the accessible names.
CardReading read(QuestionCard *card)
{
    CardReading r;
    if (auto *b = card->findChild<QuestionConfirmButton *>()) {
        r.confirm = b->accessibleName();
        r.confirmReacts = b->isEnabled();
    }
    if (auto *b = card->findChild<QuestionResultBanner *>())
        r.banner = b->accessibleName();
    if (auto *x = card->findChild<XpBadge *>())
        r.xp = x->accessibleName();
    r.solution = card->findChild<QuestionSolutionPanel *>() != nullptr;
    r.note = card->findChild<DiscursiveNote *>() != nullptr;
    return r;
}

} // namespace

// The states test carries the card's whole inputs in a data column, which needs the type known to
// the metatype system.
Q_DECLARE_METATYPE(QuestionCard::Inputs)

class TestQuestionCard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadQuestionFonts(); }
    // Messages and the age bracket are shared by the whole process. Without this, a toast or an
    // age set in one test would carry over into the next, also after a check that failed half way.
    void cleanup()
    {
        AppMessage::dismissAll();
        AgeNotifier::instance().reset();
    }
    void states_data();
    void states();
    void confirmAndSelectFollowTheRules();
    void styleChangeRebuildsAtOnce();
    void examAnswerChangesInPlace_data();
    void examAnswerChangesInPlace();
    void menuFollowsTheWindowWidth_data();
    void menuFollowsTheWindowWidth();
    void sheetTilesByCondition();
    void popupRunsTheChosenEntry();
    void questionLinks_data();
    void questionLinks();
    void copyStatement_data();
    void copyStatement();
    void askAiPushesTheChatWithTheAttachment();
    void previews_data();
    void previews();
    void labels_data();
    void labels();
    void seededCards_data();
    void seededCards();
    void numberAndFigureTitleStandOut_data();
    void numberAndFigureTitleStandOut();
};

void TestQuestionCard::states_data()
{
    // The rows grow out of one another by copying: base, selected, right, wrong and so on. A field
    // changed in an earlier one reaches every case copied from it later.
    QTest::addColumn<QuestionCard::Inputs>("inputs");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<bool>("reacts");
    QTest::addColumn<QString>("banner");
    QTest::addColumn<QString>("xp");
    QTest::addColumn<bool>("solution");
    QTest::addColumn<bool>("note");

    const QString choose = QString::fromUtf8(QuestionConfirmButton::kChoose);
    const QString confirm = QString::fromUtf8(QuestionConfirmButton::kConfirm);
    const QString sending = QString::fromUtf8(QuestionConfirmButton::kSending);
    QuestionCard::Inputs base;
    base.question = objective();
    base.onSelectAlternative = [](const QString &) {};

    // With nothing chosen the button is there but disabled, and its label asks for a choice.
    QTest::newRow("idle") << base << choose << false << QString() << QString() << false << false;
    auto selected = base;
    selected.selectedAlternativeId = QStringLiteral("b");
    QTest::newRow("selected") << selected << confirm << true << QString() << QString() << false << false;
    // Sending keeps the button in place with another label and disables it, so the same answer
    // cannot be confirmed twice meanwhile.
    auto loading = selected;
    loading.isLoading = true;
    QTest::newRow("loading") << loading << sending << false << QString() << QString() << false << false;
    // Confirming removes the button, and the verdict, the XP and the solution take its place.
    auto right = selected;
    right.isConfirmed = true;
    right.result = verdict(true, QStringLiteral("b"), 10, QStringLiteral("Porque $1+1=2$."));
    QTest::newRow("right with xp and solution")
        << right << QString() << false << QStringLiteral("Parabéns, você acertou!") << QStringLiteral("+10 XP") << true
        << false;
    // Starts from the right answer, so it is already confirmed. The title names the letter of the
    // correct alternative, found through its id: "b" has order index 1 and reads B.
    auto wrong = right;
    wrong.selectedAlternativeId = QStringLiteral("a");
    wrong.result = verdict(false, QStringLiteral("b"), 1, QStringLiteral("Porque $1+1=2$."));
    QTest::newRow("wrong names the letter, xp for the attempt")
        << wrong << QString() << false << QStringLiteral("Ops! A correta era a alternativa B.")
        << QStringLiteral("+1 XP pela tentativa") << true << false;
    // The correct id "c" has order index 8, which wraps to A. Zero XP gives no badge instead of
    // "+0 XP".
    auto eighth = wrong;
    eighth.result = verdict(false, QStringLiteral("c"), 0);
    QTest::newRow("order index 8 is A, no xp, no solution")
        << eighth << QString() << false << QStringLiteral("Ops! A correta era a alternativa A.") << QString() << false
        << false;
    // An id that matches no alternative has no letter to name, so the title falls back to its
    // general form; the XP is still shown.
    auto unknown = wrong;
    unknown.result = verdict(false, QStringLiteral("zz"), 3);
    QTest::newRow("correct id not among the alternatives")
        << unknown << QString() << false << QStringLiteral("Ops! Resposta errada.")
        << QStringLiteral("+3 XP pela tentativa") << false << false;
    // Confirmed with no result counts as a wrong answer in the title, and there is no XP or
    // solution to show.
    auto noResult = selected;
    noResult.isConfirmed = true;
    QTest::newRow("confirmed without a result")
        << noResult << QString() << false << QStringLiteral("Ops! Resposta errada.") << QString() << false << false;
    // Only the solution depends on the success flag: the title and the XP stay as in the right
    // answer it was copied from.
    auto failed = right;
    failed.result->success = false;
    QTest::newRow("unsuccessful result shows no solution")
        << failed << QString() << false << QStringLiteral("Parabéns, você acertou!") << QStringLiteral("+10 XP") << false
        << false;
    // A running exam has no confirm button, even with an alternative chosen.
    auto exam = selected;
    exam.examMode = true;
    QTest::newRow("exam mode, selected") << exam << QString() << false << QString() << QString() << false << false;
    // In exam mode the same confirmed result loses its title and XP but keeps the solution.
    auto examConfirmed = right;
    examConfirmed.examMode = true;
    QTest::newRow("exam mode, confirmed: solution only")
        << examConfirmed << QString() << false << QString() << QString() << true << false;
    // The note needs the discursive type. The last row below also has no alternatives, but as an
    // objective question it shows neither a note nor a button.
    auto discursive = base;
    discursive.question.questionType = QStringLiteral("discursive");
    discursive.question.alternatives.clear();
    discursive.examMode = true;
    QTest::newRow("discursive in exam mode") << discursive << QString() << false << QString() << QString() << false
                                             << true;
    auto bare = base;
    bare.question.alternatives.clear();
    QTest::newRow("objective without alternatives") << bare << QString() << false << QString() << QString() << false
                                                    << false;
}

void TestQuestionCard::states()
{
    QFETCH(QuestionCard::Inputs, inputs);
    test::BankHost host(1024, 900);
    auto *card = host.place(new QuestionCard(inputs));
    // Read straight after placing, with no wait: the card has to have all its parts built by then.
    const CardReading r = read(card);
    QTEST(r.confirm, "confirm");
    QTEST(r.confirmReacts, "reacts");
    QTEST(r.banner, "banner");
    QTEST(r.xp, "xp");
    QTEST(r.solution, "solution");
    QTEST(r.note, "note");
}

void TestQuestionCard::confirmAndSelectFollowTheRules()
{
    test::BankHost host(1024, 900);
    QStringList selections;
    int confirms = 0;
    QuestionCard::Inputs in;
    in.question = objective();
    in.onSelectAlternative = [&](const QString &id) { selections.append(id); };
    // The co_return makes this lambda a coroutine that yields the Task the card expects. It has
    // nothing to wait for, so it runs through once it is started.
    in.onConfirm = [&]() -> QCoro::Task<> {
        ++confirms;
        co_return;
    };
    in.selectedAlternativeId = QStringLiteral("a");
    auto *card = host.place(new QuestionCard(in));
    auto *button = card->findChild<QuestionConfirmButton *>();
    QVERIFY(button && button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE(confirms, 1);
    // Position 1 is "b", while "a" is the current choice, so the logged id shows that the tapped
    // alternative is reported and not the one already selected.
    QTest::mouseClick(card->findChild<QuestionAlternatives *>()->items().at(1), Qt::LeftButton);
    QTRY_COMPARE(selections, QStringList{QStringLiteral("b")});

    // Once confirmed, taps on alternatives select nothing and there is nothing to confirm.
    in.isConfirmed = true;
    in.result = verdict(true, QStringLiteral("a"), 5);
    // The changed inputs reach a confirmed card only through a new one, as the owner of the card
    // would do it.
    delete card;
    card = host.place(new QuestionCard(in));
    QVERIFY(!card->findChild<QuestionConfirmButton *>());
    QTest::mouseClick(card->findChild<QuestionAlternatives *>()->items().at(1), Qt::LeftButton);
    // Gives a selection that was wrongly queued the chance to arrive before the count is read; the
    // one entry is from the tap before confirming.
    QCoreApplication::processEvents();
    QCOMPARE(selections.size(), 1);
}

void TestQuestionCard::styleChangeRebuildsAtOnce()
{
    test::BankHost host(1024, 900);
    QuestionCard::Inputs in;
    in.question = objective();
    auto *card = host.place(new QuestionCard(in));
    QVERIFY(!card->simpleStyle() && !card->findChild<SimpleMetaLine *>());
    host.notifier->setCardStyle(QuestionsCardStyle::simple);
    // There is no wait between setting the style and these checks, so the card must rebuild inside
    // the notification. The confirm button below shows that the rest of the card came back too.
    QVERIFY(card->simpleStyle());
    QVERIFY(card->findChild<SimpleMetaLine *>());
    QVERIFY(card->findChild<QuestionConfirmButton *>());
}

void TestQuestionCard::examAnswerChangesInPlace_data()
{
    QTest::addColumn<bool>("simple");
    QTest::newRow("branded") << false;
    QTest::newRow("simple") << true;
}

// An exam answer redraws the alternatives around the contents already laid out, even when
// the owner changes it from inside the tap; a struck content loses its fade when unstruck.
void TestQuestionCard::examAnswerChangesInPlace()
{
    QFETCH(bool, simple);
    test::BankHost host(1024, 900);
    host.notifier->setCardStyle(simple ? QuestionsCardStyle::simple : QuestionsCardStyle::kelvra);
    // Declared before the handler that captures it, as the card exists only after the inputs are
    // complete. The handler runs at a tap, when the pointer has been filled in.
    QPointer<QuestionCard> card;
    QuestionCard::Inputs in;
    in.question = objective();
    in.examMode = true;
    // This is the delicate path: the card is asked to change its answer while the tap on one of
    // its alternatives is still being handled. QVERIFY here leaves only the lambda, but a failure
    // is still recorded against the test.
    in.onSelectAlternative = [&card](const QString &id) {
        QVERIFY(card->showAnswer(id, {}));
    };
    // Present only so that strikes are offered. The strikes below are made through showAnswer, not
    // through this handler.
    in.onToggleEliminate = [](const QString &) {};
    card = host.place(new QuestionCard(in));
    auto *alternatives = card->findChild<QuestionAlternatives *>();
    auto *statement = card->findChild<QuestionStatement *>();
    QVERIFY(alternatives && statement);
    // Collects the content widget of each alternative from the items as they are now. Comparing
    // two such lists compares pointers, so equal lists mean that no content was built anew.
    const auto contents = [alternatives] {
        QList<QWidget *> out;
        for (AlternativeItem *item : alternatives->items())
            out << item->findChild<StruckContent *>()->content();
        return out;
    };
    const QList<QWidget *> before = contents();
    QCOMPARE(before.size(), 3);

    QTest::mouseClick(alternatives->items().at(1), Qt::LeftButton);
    QCoreApplication::processEvents();
    // processEvents() leaves deferred deletions alone, so they are sent by hand. Otherwise a
    // widget already marked for deletion would still be found and could pass for one that was
    // kept.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(card->findChild<QuestionStatement *>(), statement);
    QCOMPARE(card->findChild<QuestionAlternatives *>(), alternatives);
    QCOMPARE(contents(), before);
    QCOMPARE(alternatives->items().size(), 3);
    QVERIFY(alternatives->items().at(1)->state().selected);
    QVERIFY(!alternatives->items().at(0)->state().selected);
    // The card must also keep the new answer in its own inputs, since a later rebuild starts from
    // them.
    QCOMPARE(card->inputs().selectedAlternativeId, std::optional<QString>(QStringLiteral("b")));

    QVERIFY(card->showAnswer(QStringLiteral("b"), {QStringLiteral("c")}));
    QVERIFY(alternatives->items().at(2)->state().struck);
    // The fade is a graphics effect on the content itself. As the content outlives the change, the
    // effect has to be taken off explicitly when the strike goes, which is checked after the next
    // call.
    QVERIFY(contents().at(2)->graphicsEffect());
    QVERIFY(card->showAnswer(QStringLiteral("b"), {}));
    // An effect that is only scheduled for deletion goes here, before the content is checked for
    // having none.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!alternatives->items().at(2)->state().struck);
    QVERIFY(!contents().at(2)->graphicsEffect());
    QCOMPARE(contents(), before);
    // Qt hides a widget when its parent changes, so contents carried over to another parent must
    // be shown again or the alternatives would look empty.
    for (QWidget *content : contents())
        QVERIFY(content->isVisible());

    // Outside a running exam the owner builds a new card.
    in.isConfirmed = true;
    delete card;
    card = host.place(new QuestionCard(in));
    // False tells the owner that the card did not take the answer in place and has to be replaced.
    QVERIFY(!card->showAnswer(QStringLiteral("a"), {}));
}

void TestQuestionCard::menuFollowsTheWindowWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("aiAllowed");
    QTest::addColumn<bool>("withStats");
    QTest::addColumn<QStringList>("buttons");
    const QString more = QStringLiteral("Mais ações");
    const QString ai = QStringLiteral("Perguntar ao Kelvra AI");
    const QString stats = QStringLiteral("Estatísticas da comunidade");
    // 700 belongs to the wide side. The row order is statistics, AI, then the menu button, which
    // is there in every case.
    QTest::newRow("700, all") << 700 << true << true << QStringList{stats, ai, more};
    QTest::newRow("700, no ai, no stats") << 700 << false << false << QStringList{more};
    // One pixel less folds everything into the menu button, although the statistics and the AI are
    // both available.
    QTest::newRow("699, all") << 699 << true << true << QStringList{more};
}

void TestQuestionCard::menuFollowsTheWindowWidth()
{
    QFETCH(int, width);
    QFETCH(bool, aiAllowed);
    QFETCH(bool, withStats);
    QFETCH(QStringList, buttons);
    // The age bracket decides whether the AI button appears: an adult gets it, someone under 14
    // does not.
    AgeNotifier::instance().update(aiAllowed ? AgeBracket::adult : AgeBracket::under14);
    test::BankHost host(width, 800);
    AnswerResult r = verdict(true, QStringLiteral("b"), 5);
    if (withStats)
        r.communityStats = CommunityStats{12, 7, {}};
    auto *menu = host.place(new QuestionMenuButton(objective(), QStringLiteral("b"), true, r));
    QStringList names;
    // Compares names in the order of the row, so a button in the wrong place fails as well as a
    // missing one.
    for (QWidget *b : menu->buttons())
        names.append(b->accessibleName());
    QCOMPARE(names, buttons);

    // The narrow side opens the sheet; the wide side the anchored popup.
    QTest::mouseClick(menu->moreButton(), Qt::LeftButton);
    // Looked for below the window and not below the menu, since the sheet and the popup are not
    // children of the button that opens them.
    if (width < QuestionMenuButton::kInlineFrom)
        QTRY_VERIFY(host.scope->window()->findChild<QuestionActionsSheet *>());
    else
        QTRY_VERIFY(host.scope->window()->findChild<QuestionActionsPopup *>());

    // Crossing the line rebuilds the row, and every other row of the window: all of them
    // follow it through one filter of the window's, which a row lets go of as it goes.
    auto *other = host.place(new QuestionMenuButton(objective(), std::nullopt, false, std::nullopt));
    auto *gone = host.place(new QuestionMenuButton(objective(), std::nullopt, false, std::nullopt));
    // Only direct children of the window are counted. Finding exactly one shows that the rows
    // share a relay; one for each row would give three here.
    const QList<WindowWidthRelay *> relays =
        host.scope->window()->findChildren<WindowWidthRelay *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(relays.size(), 1);
    // The three followers are menu, other and gone. The cast gives both sides of QCOMPARE the same
    // type.
    QCOMPARE(relays.front()->followers(), std::size_t(3));
    delete gone;
    // The count falls as soon as the row is deleted. A relay still holding it would call into a
    // dead widget at the resize below.
    QCOMPARE(relays.front()->followers(), std::size_t(2));
    // Moves to the other side of the line whatever the starting point: 699 grows to 900 and gets
    // the inline row, 700 shrinks to 500 and gets the single button.
    host.scope->resize(width < QuestionMenuButton::kInlineFrom ? 900 : 500, 800);
    const auto wanted = width < QuestionMenuButton::kInlineFrom ? QuestionMenuButton::Presentation::inlineRow
                                                                : QuestionMenuButton::Presentation::sheetButton;
    QTRY_COMPARE(menu->presentation(), wanted);
    // Read without a wait: once the first row has followed the resize, the same relay must have
    // told the other row too.
    QCOMPARE(other->presentation(), wanted);
}

void TestQuestionCard::sheetTilesByCondition()
{
    struct Row {
        const char *name;
        bool confirmed;
        // No value means a result without statistics, while 0 means statistics with no attempts
        // yet. The tile is missing in both cases.
        std::optional<qint64> attempts;
        bool ai;
        QStringList titles;
    };
    const QString copy = QStringLiteral("Copiar enunciado"), link = QStringLiteral("Copiar link"),
                  stats = QStringLiteral("Estatísticas da Comunidade"), about = QStringLiteral("Sobre a questão"),
                  ai = QStringLiteral("Perguntar ao Kelvra AI"), report = QStringLiteral("Reportar erro");
    const QList<Row> rows{
        {"all", true, 3, true, {copy, link, stats, about, ai, report}},
        {"not confirmed", false, 3, true, {copy, link, about, ai, report}},
        {"zero attempts", true, 0, true, {copy, link, about, ai, report}},
        {"no statistics, no ai", true, std::nullopt, false, {copy, link, about, report}},
    };
    for (const Row &row : rows) {
        // Set anew for every row, because the AI tile depends on shared state that the row before
        // may have left different.
        AgeNotifier::instance().update(row.ai ? AgeBracket::adult : AgeBracket::under14);
        QuestionMenuInputs in;
        in.question = objective();
        in.isConfirmed = row.confirmed;
        in.result = verdict(true, QStringLiteral("b"), 5);
        // The statistics are filled in even for the row that is not confirmed, so the tile's
        // absence there comes from the missing confirmation alone.
        if (row.attempts)
            in.result->communityStats = CommunityStats{*row.attempts, 0, {}};
        QStringList titles;
        for (const QuestionSheetTile &t : QuestionActionsSheet::tilesFor(in, nullptr))
            titles.append(t.title);
        // The cases run in a loop and not as data rows, so the row's name is passed along to tell
        // which one failed.
        QVERIFY2(titles == row.titles, row.name);
    }
}

void TestQuestionCard::popupRunsTheChosenEntry()
{
    system::RecordingClipboard clipboard;
    // Declared after the clipboard and so destroyed before it: the recorder is alive for as long
    // as the seam refers to it.
    system::ScopedSeam<system::ClipboardBackend> seam(clipboard);
    test::BankHost host(1024, 800);
    auto *menu = host.place(new QuestionMenuButton(objective(), std::nullopt, false, std::nullopt));
    QTest::mouseClick(menu->moreButton(), Qt::LeftButton);
    QuestionActionsPopup *popup = nullptr;
    // The assignment sits inside the retried condition, so each attempt searches again and the
    // pointer is filled in once the popup appears.
    QTRY_VERIFY((popup = host.scope->window()->findChild<QuestionActionsPopup *>()));
    QStringList labels;
    // The order is checked as well as the texts, because the click below picks its entry by
    // position.
    for (QWidget *row : popup->rows())
        labels.append(row->accessibleName());
    QCOMPARE(labels, (QStringList{QStringLiteral("Copiar enunciado"), QStringLiteral("Copiar link"),
                                  QStringLiteral("Sobre a questão"), QStringLiteral("Reportar erro")}));
    // Brings the running animations to their end, so the entry is clicked in its final place and
    // state.
    ui::AnimationDriver::instance().finishAll();
    // The test build names no public site, as the embedded backend's: even with that
    // backend's base published, the entry copies nothing and says why.
    const test::ScopedPublishedBackend published(QStringLiteral("http://127.0.0.1:41949"));
    // Set up before the click, so that the toast that follows it is recorded.
    test::ToastLog toasts(host.scope->window());
    QTest::mouseClick(popup->rows().at(1), Qt::LeftButton);
    QTRY_COMPARE(toasts.shown,
                 QStringList{QStringLiteral("ok: Esta versão do Kelvra não tem site público, então não há link para copiar.")});
    QVERIFY(clipboard.texts.isEmpty());
}

// The question's link and the sheet's short form by site; a link is copied as it stands.
void TestQuestionCard::questionLinks_data()
{
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("shortLink");
    QTest::addColumn<QString>("enemLink");
    QTest::addColumn<QString>("enemSubtitle");
    const QString none = QuestionMenuActions::noSiteSubtitle();
    // Without a site both links are empty, and the explanatory subtitle stands where the short
    // form would be.
    QTest::newRow("no site") << "" << "" << none << "" << none;
    // The site's closing slash is not doubled in the link. The short form drops the scheme and
    // cuts the id after eight characters, 7f3c2a1b-9d4e to 7f3c2a1b..., while the numeric ENEM id
    // stays whole.
    QTest::newRow("a site") << "https://kelvra.com.br/" << "https://kelvra.com.br/questions/7f3c2a1b-9d4e"
                            << "kelvra.com.br/questions/7f3c2a1b..." << "https://kelvra.com.br/enem/4501"
                            << "kelvra.com.br/enem/4501";
    // The port is part of the address and has to survive in the short form too, or the text shown
    // would name another server.
    QTest::newRow("a port") << "https://app.kelvra.com.br:8443" << "https://app.kelvra.com.br:8443/questions/7f3c2a1b-9d4e"
                            << "app.kelvra.com.br:8443/questions/7f3c2a1b..." << "https://app.kelvra.com.br:8443/enem/4501"
                            << "app.kelvra.com.br:8443/enem/4501";
}

void TestQuestionCard::questionLinks()
{
    QFETCH(QString, site);
    const QString id = QStringLiteral("7f3c2a1b-9d4e");
    const QUrl url(site);
    QTEST(QuestionMenuActions::questionLink(id, url), "link");
    QTEST(QuestionMenuActions::shortLink(id, url), "shortLink");
    QTEST(EnemMenuActions::questionLink(4501, url), "enemLink");
    QTEST(EnemMenuActions::linkSubtitle(4501, url), "enemSubtitle");

    system::RecordingClipboard clipboard;
    system::ScopedSeam<system::ClipboardBackend> seam(clipboard);
    test::BankHost host(1024, 800);
    test::ToastLog toasts(host.scope->window());
    const QString link = QuestionMenuActions::questionLink(id, url);
    QuestionMenuActions::copyLinkText(host.scope.get(), link);
    // An empty link must not reach the clipboard at all; writing an empty text would wipe out what
    // the user had copied before.
    QCOMPARE(clipboard.texts, link.isEmpty() ? QStringList{} : QStringList{link});
    // One toast comes either way. Its wording tells the two cases apart: "Link copiado" appears
    // only when there was a link to copy.
    QTRY_COMPARE(toasts.shown.size(), 1);
    QCOMPARE(toasts.shown.first().contains(QStringLiteral("Link copiado")), !link.isEmpty());
    // Pictures are saved only when asked for, and only in the row without a site, where the sheet
    // shows the explanation in place of a link.
    if (test::snapshotsWanted() && site.isEmpty()) {
        QuestionMenuInputs in;
        in.question = objective();
        auto *sheet = new QuestionActionsSheet(in, nullptr);
        host.column->layout()->addWidget(sheet);
        for (const int width : {420, 1024}) {
            // The fixed size overrides what the column's layout would give, so both widths can be
            // taken from the same sheet inside an 800 px host.
            sheet->setFixedSize(width, 420);
            test::saveSnapshot(sheet, QStringLiteral("question-sheet-no-site-%1").arg(width));
        }
    }
}

void TestQuestionCard::copyStatement_data()
{
    QTest::addColumn<std::optional<QString>>("statement");
    QTest::addColumn<bool>("writes");
    QTest::addColumn<QStringList>("copied");
    // An absent statement, a blank one and one made only of images all leave nothing to copy, and
    // the clipboard is not touched.
    QTest::newRow("no statement") << std::optional<QString>() << true << QStringList{};
    QTest::newRow("blank") << std::optional<QString>(QStringLiteral("  \n ")) << true << QStringList{};
    QTest::newRow("only images") << std::optional<QString>(QStringLiteral("![a](x.png)\n\n![](y.png)")) << true
                                 << QStringList{};
    // Taking the image out leaves two line breaks before it and three after it, five in a row,
    // which shrink to two; the four before the last paragraph do as well. Formulas and bold marks
    // are copied as written.
    QTest::newRow("images between paragraphs")
        << std::optional<QString>(QStringLiteral("Veja:\n\n![fig](f.png)\n\n\nQuanto vale $x^2$?\n\n\n\n**Fim**"))
        << true << QStringList{QStringLiteral("Veja:\n\nQuanto vale $x^2$?\n\n**Fim**")};
    // The text itself is fine here; the recorder refuses the write, so nothing is recorded.
    QTest::newRow("write fails") << std::optional<QString>(QStringLiteral("Texto")) << false << QStringList{};
}

void TestQuestionCard::copyStatement()
{
    QFETCH(std::optional<QString>, statement);
    QFETCH(bool, writes);
    system::RecordingClipboard clipboard;
    clipboard.writesSucceed = writes;
    system::ScopedSeam<system::ClipboardBackend> seam(clipboard);
    test::BankHost host(800, 600);
    QuestionModel q = objective();
    q.statement = statement;
    QuestionMenuActions::copyStatement(host.column, q);
    // The conversion gives QTEST exactly the type of the column it compares with.
    QTEST(QStringList(clipboard.texts), "copied");
}

void TestQuestionCard::askAiPushesTheChatWithTheAttachment()
{
    // The builders below hold this and the inputs by reference, so both are declared before the
    // router and the navigator and outlive them.
    QVariant chatExtra;
    QuestionCard::Inputs in;
    in.question = objective();
    RouterConfig config;
    config.routes = {
        Route{.path = QStringLiteral("/q"), .builder = [&in](const RouteState &) -> QWidget * {
                  // This card stands on a real router page and not in a BankHost, so it needs a
                  // theme scope of its own above it, here with the fallback theme.
                  auto *scope = new QuestionsThemeScope(&QuestionsThemeScope::fallback());
                  scope->setChild(new QuestionCard(in));
                  return scope;
              }},
        Route{.path = QStringLiteral("/ai-chat"), .builder = [&chatExtra](const RouteState &s) -> QWidget * {
                  // The route's extra is all that the chat page receives, so keeping it shows what
                  // the question handed over.
                  chatExtra = s.extra;
                  return new QWidget;
              }},
    };
    config.initialLocation = QStringLiteral("/q");
    Router router(config);
    Navigator nav(&router);
    nav.resize(1024, 800);
    nav.show();
    QVERIFY(QTest::qWaitForWindowExposed(&nav));
    QuestionCard *card = nullptr;
    // The page is built by the navigator, so the card has to be searched for and may take a moment
    // to appear.
    QTRY_VERIFY((card = nav.findChild<QuestionCard *>()));
    QuestionMenuActions::askAi(card, in.question);
    // A push: the chat page is built on top of the question, which stays below it.
    QTRY_VERIFY(chatExtra.isValid());
    QVERIFY(nav.findChild<QuestionCard *>());
    const QVariantMap extra = chatExtra.toMap();
    // Exactly one key: anything more in the extra would also reach the chat page.
    QCOMPARE(extra.keys(), QStringList{QStringLiteral("questionAttachment")});
    const QVariantMap a = extra.value(QStringLiteral("questionAttachment")).toMap();
    QCOMPARE(a.value(QStringLiteral("source")).toString(), QStringLiteral("olympiad"));
    QCOMPARE(a.value(QStringLiteral("id")).toString(), in.question.id);
    QCOMPARE(a.value(QStringLiteral("label")).toString(), QStringLiteral("Q4 \u2022 ORM"));
    // The formula $1+1$ becomes a single ellipsis in the preview, and the question mark after it
    // stays.
    QCOMPARE(a.value(QStringLiteral("preview")).toString(), QStringLiteral("Quanto vale \u2026 ?"));
}

void TestQuestionCard::previews_data()
{
    QTest::addColumn<std::optional<QString>>("text");
    QTest::addColumn<QString>("preview");
    const QString e = QStringLiteral("\u2026");
    QTest::newRow("absent") << std::optional<QString>() << QString();
    // The image goes, the formula becomes an ellipsis, the marks for bold, italics, quote and code
    // and the backslash are dropped, and each run of spaces or line breaks shrinks to one space.
    QTest::newRow("image, formula, marks, spaces")
        << std::optional<QString>(QStringLiteral("![f](a.png) **Calcule**  $$x^2$$\n\n_agora_ > `já`\\"))
        << QStringLiteral("Calcule ") + e + QStringLiteral(" agora já");
    QTest::newRow("62 units stay whole") << std::optional<QString>(QString(62, QLatin1Char('a'))) << QString(62, QLatin1Char('a'));
    // The limit and the cut differ: 62 units are left alone, while 63 become 60 and an ellipsis,
    // 61 in all. A text just over the limit thus loses more than the ellipsis adds.
    QTest::newRow("63 units are cut to 60")
        << std::optional<QString>(QString(63, QLatin1Char('a'))) << QString(60, QLatin1Char('a')) + e;
    QTest::newRow("the cut drops trailing spaces")
        << std::optional<QString>(QString(58, QLatin1Char('a')) + QStringLiteral(" b") + QString(10, QLatin1Char('c')))
        << QString(58, QLatin1Char('a')) + QStringLiteral(" b") + e;
    // An emoji is two UTF-16 units: 31 of them are 62 units and stay whole.
    QTest::newRow("counted in UTF-16 units")
        << std::optional<QString>(QString::fromUtf8("😀").repeated(31)) << QString::fromUtf8("😀").repeated(31);
}

void TestQuestionCard::previews()
{
    QFETCH(std::optional<QString>, text);
    QTEST(questionPreviewOf(text), "preview");
}

void TestQuestionCard::labels_data()
{
    QTest::addColumn<std::optional<QString>>("shortName");
    QTest::addColumn<std::optional<QString>>("name");
    QTest::addColumn<QString>("sheetTitle");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("attachment");
    using O = std::optional<QString>;
    QTest::newRow("short name") << O(QStringLiteral("ORM")) << O(QStringLiteral("Olimpíada Regional"))
                                << QStringLiteral("Questão · ORM") << QStringLiteral("Questão · ORM · 2022")
                                << QStringLiteral("Q4 \u2022 ORM");
    // An empty short name is present, so the full name "X" is not used instead. The title turns to
    // its general form, the report leaves the name out, and the attachment's label ends after its
    // bullet.
    QTest::newRow("empty short name") << O(QString()) << O(QStringLiteral("X")) << QStringLiteral("Ações da Questão")
                                      << QStringLiteral("Questão · 2022") << QStringLiteral("Q4 \u2022 ");
    // Only when both names are absent does the word "Olimpíada" take their place, in all three
    // labels.
    QTest::newRow("neither") << O() << O() << QStringLiteral("Questão · Olimpíada")
                             << QStringLiteral("Questão · Olimpíada · 2022") << QStringLiteral("Q4 \u2022 Olimpíada");
}

void TestQuestionCard::labels()
{
    QFETCH(std::optional<QString>, shortName);
    QFETCH(std::optional<QString>, name);
    QuestionModel q = objective();
    q.olympiadShortName = shortName;
    q.olympiadName = name;
    QTEST(QuestionActionsSheet::sheetTitle(q), "sheetTitle");
    QTEST(QuestionMenuActions::reportLabel(q), "report");
    QTEST(attachmentFromQuestion(q).label, "attachment");
    // The id is the same in every row, so the short link must come out the same whatever the names
    // are.
    QCOMPARE(QuestionMenuActions::shortLink(q.id, QUrl(QStringLiteral("https://kelvra.com.br"))),
             QStringLiteral("kelvra.com.br/questions/7f3c2a1b..."));
}

void TestQuestionCard::seededCards_data()
{
    QTest::addColumn<QSize>("window");
    for (const QSize size : {QSize(390, 844), QSize(1024, 768), QSize(1440, 900)})
        QTest::newRow(qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()))) << size;
}

// Cards of seeded questions in every state, both themes and both styles: each card stays
// inside the window and loads its figures; with KELVRA_SNAPSHOT_DIR set they are saved.
void TestQuestionCard::seededCards()
{
    QFETCH(QSize, window);
    // The figures are served by a real local backend that lives as long as this function, so they
    // can be loaded without any outside network.
    backend::LocalBackend server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    QTemporaryDir figures;
    // An empty folder on disk and cleared caches in memory mean that no figure from an earlier row
    // is reused: each window size loads its own.
    FigureDiskCache::setFolderForTests(figures.path());
    FigureBytes::instance().resetForTests();
    FigureImage::clearCache();
    QNetworkAccessManager net;
    using backend::QuestionBankSeed;
    const QuestionModel figured =
        test::fetchSeededQuestion(server, net, QuestionBankSeed::uuidFor(QStringLiteral("showcase/altura-hipotenusa")));
    const QuestionModel images =
        test::fetchSeededQuestion(server, net, QuestionBankSeed::uuidFor(QStringLiteral("showcase/um-eixo-de-simetria")));
    QString solution;
    // The solution text is taken from the seed by the id of the fetched question, and put into
    // results made by hand below.
    for (const backend::SeedQuestion &q : QuestionBankSeed::build().questions)
        if (q.id == figured.id)
            solution = q.solution;
    // Guards the positions 0 and 1 used below, and makes sure there is a solution for the cards to
    // show.
    QVERIFY(figured.alternatives.size() >= 2 && !solution.isEmpty() && images.alternatives.size() >= 2);
    AgeNotifier::instance().update(AgeBracket::adult);

    test::BankHost host(window.width(), window.height());
    auto *page = host.place(new test::BankBackdrop);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, ui::space::Px8, 0, ui::space::Px8);
    // Right and wrong are only roles in this test: the card shows the verdict it is given, so the
    // second alternative can stand for the correct one.
    const QString right = figured.alternatives.at(1).id;
    const QString wrong = figured.alternatives.at(0).id;
    // Adds one card to the page for each call. The arguments are the parts of the state that vary;
    // the handlers are the same empty ones for all, so that the cards offer their controls.
    const auto card = [&](const QuestionModel &q, std::optional<QString> selected, bool confirmed, bool loading,
                          std::optional<AnswerResult> result, bool exam) {
        QuestionCard::Inputs in;
        in.question = q;
        in.selectedAlternativeId = std::move(selected);
        in.isConfirmed = confirmed;
        in.isLoading = loading;
        in.result = std::move(result);
        in.examMode = exam;
        in.onSelectAlternative = [](const QString &) {};
        in.onConfirm = []() -> QCoro::Task<> { co_return; };
        in.onNext = [] {};
        column->addWidget(new QuestionCard(in, page));
    };
    AnswerResult gotIt = verdict(true, right, 10, solution);
    gotIt.communityStats = CommunityStats{40, 22, {}};
    // From here down: untouched, chosen, sending, right with statistics, wrong, image alternatives
    // with one chosen, and an exam answer.
    card(figured, std::nullopt, false, false, std::nullopt, false);
    card(figured, right, false, false, std::nullopt, false);
    card(figured, right, false, true, std::nullopt, false);
    card(figured, right, true, false, gotIt, false);
    card(figured, wrong, true, false, verdict(false, right, 2, solution), false);
    card(images, images.alternatives.at(0).id, false, false, std::nullopt, false);
    card(figured, wrong, false, false, std::nullopt, true);

    struct Look {
        const char *name;
        QuestionsThemeMode theme;
        QuestionsCardStyle style;
    };
    const QList<Look> looks{{"dark-kelvra", QuestionsThemeMode::dark, QuestionsCardStyle::kelvra},
                            {"dark-simple", QuestionsThemeMode::dark, QuestionsCardStyle::simple},
                            {"light-kelvra", QuestionsThemeMode::light, QuestionsCardStyle::kelvra},
                            {"light-simple", QuestionsThemeMode::light, QuestionsCardStyle::simple}};
    for (const Look &look : looks) {
        // The same cards go through all four looks, so this also exercises the change of theme and
        // style on cards already built.
        host.notifier->setThemeMode(look.theme);
        host.notifier->setCardStyle(look.style);
        // Gives the page the height its content needs at this width, and at least the window's
        // height, so no card is squeezed and the page can be saved in full.
        const auto fit = [&] {
            QCoreApplication::processEvents();
            page->layout()->activate();
            host.scope->resize(window.width(),
                               std::max(window.height(), page->layout()->totalHeightForWidth(window.width())));
        };
        fit();
        // Searched again for each look, because a change of style rebuilds the cards and with them
        // the widgets of the pictures.
        const QList<ZoomableImage *> pictures = page->findChildren<ZoomableImage *>();
        // Pictures that are not visible are not waited for, as nothing says that they would ever
        // load. The longer limit leaves time for fetching from the backend.
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(pictures.begin(), pictures.end(),
                                             [](ZoomableImage *i) { return !i->isVisible() || i->showsPicture(); }),
                                 15000);
        // A loaded picture can change the height of its card, so the page is fitted a second time
        // before anything is measured.
        fit();
        ui::AnimationDriver::instance().finishAll();
        for (QuestionCard *c : page->findChildren<QuestionCard *>()) {
            // right() is the last pixel inside the card: in a 390 px window a card that fills it
            // ends at 389, hence the strict comparison.
            QVERIFY2(c->geometry().right() < window.width(), look.name);
            for (QWidget *w : c->findChildren<QWidget *>())
                if (w->isVisible())
                    QVERIFY2(w->mapTo(page, QPoint(w->width(), 0)).x() <= window.width(),
                             qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(look.name),
                                                                     QLatin1String(w->metaObject()->className()))));
        }
        test::saveSnapshotPages(host.scope.get(), window,
                                QStringLiteral("cards-%1x%2-%3").arg(window.width()).arg(window.height()).arg(
                                    QLatin1String(look.name)));
    }
    // Lets go of the figures loaded from this function's backend, which ends with it, so that
    // later tests do not meet them.
    FigureBytes::instance().resetForTests();
}

void TestQuestionCard::numberAndFigureTitleStandOut_data()
{
    QTest::addColumn<QuestionsThemeMode>("theme");
    QTest::addColumn<QuestionsCardStyle>("style");
    for (const auto theme : {QuestionsThemeMode::dark, QuestionsThemeMode::light}) {
        for (const auto style : {QuestionsCardStyle::kelvra, QuestionsCardStyle::simple}) {
            QTest::addRow("%s, %s", theme == QuestionsThemeMode::dark ? "dark" : "light",
                          style == QuestionsCardStyle::simple ? "simple" : "branded")
                << theme << style;
        }
    }
}

// The statement's number and the title over the figures are drawn in a colour of their
// own, set apart from the card under them, in either theme and card style, also when
// the theme changes after the card is built.
void TestQuestionCard::numberAndFigureTitleStandOut()
{
    QFETCH(QuestionsThemeMode, theme);
    QFETCH(QuestionsCardStyle, style);
    test::BankHost host(700, 900);
    host.notifier->setCardStyle(style);
    QuestionCard::Inputs in;
    in.question = objective();
    QuestionAssetModel figure;
    figure.id = QStringLiteral("asset-1");
    figure.questionId = in.question.id;
    // The test never waits for this picture: the title over the figures is looked for whether or
    // not it loads.
    figure.assetUrl = QStringLiteral("http://127.0.0.1:9/figure.png");
    in.question.questionAssets = {figure};
    auto *card = host.place(new QuestionCard(in));
    // Set after the card is built, so labels that kept the colour from their construction would
    // fail in the theme that the host did not start with.
    host.notifier->setThemeMode(theme);
    QCoreApplication::processEvents();
    // Read after the change of theme, as the card's background and the title's colour both depend
    // on it.
    const QColor page = host.notifier->cardBackground();
    // The number keeps one fixed purple in both themes, while the title takes its colour from the
    // current theme. "4." comes from the question's number.
    const std::pair<QString, QColor> labels[] = {{QStringLiteral("4."), QColor(AppPalette::purple)},
                                                 {QStringLiteral("Figura"), host.notifier->textTertiary()}};
    for (const auto &[text, colour] : labels) {
        QLabel *label = nullptr;
        // Only visible labels count, so one that is kept hidden with the same text cannot stand in
        // for the one on screen.
        for (QLabel *l : card->findChildren<QLabel *>()) {
            if (l->isVisible() && l->text() == text)
                label = l;
        }
        QVERIFY2(label, qPrintable(text));
        // What the label shows, over the card it lies on: its own colour, set apart from the card.
        const QImage shot = card->grab(QRect(label->mapTo(card, QPoint(0, 0)), label->size())).toImage();
        // The sum of the differences in red, green and blue: 0 for equal colours, 765 between
        // black and white.
        const auto distance = [](const QColor &a, const QColor &b) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
        };
        int inColour = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                // The edges of letters are blended with the background, so near matches count as
                // well as exact ones.
                if (distance(shot.pixelColor(x, y), colour) < 40)
                    ++inColour;
            }
        }
        // Keeps the count above meaningful: a pixel of the plain card is more than 120 away from
        // the label's colour, so it can never fall within the 40 that counts as a match.
        QVERIFY(distance(colour, page) > 120);
        // More than a few pixels are asked for, so a stray match is not enough, and the message
        // gives the count that was found.
        QVERIFY2(inColour > 10, qPrintable(QStringLiteral("%1: %2 pixels in its colour").arg(text).arg(inColour)));
    }
}

KELVRA_TEST_CLASS(TestQuestionCard)
#include "tst_question_card.moc"
