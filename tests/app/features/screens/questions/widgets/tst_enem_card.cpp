// The ENEM card read through its views: which figures it repeats, the header chips, the
// numbered texts, the marks of the letters and the verdict, the hidden footer, the select
// and confirm rules, the figure grid's widths; its menu on both sides of the 700 px line
// with its tiles by their conditions, the sheet title, the report label and route, the
// copy actions on a recording clipboard; and pictures of seeded cards.

#include "core/user/age/age_notifier.h"
#include "core/widgets/app_message.h"
#include "core/services/figure_bytes.h"
#include "core/services/figure_disk_cache.h"
#include "core/widgets/figure_image.h"
#include "core/widgets/zoomable_image.h"
#include "core/models/enem_question_model.h"
#include "core/widgets/questions/attach/question_attachment.h"
#include "core/widgets/questions/card/question_confirm_button.h"
#include "core/widgets/questions/card/question_result_banner.h"
#include "core/widgets/questions/card/xp_badge.h"
#include "features/screens/questions/widgets/enem/enem_card_rules.h"
#include "features/screens/questions/widgets/enem/enem_menu_actions.h"
#include "features/screens/questions/widgets/enem/enem_question_card.h"
#include "features/screens/questions/widgets/enem/enem_question_menu_button.h"
#include "core/widgets/questions/menu/question_actions_sheet.h"
#include "core/widgets/questions/menu/question_menu_actions.h"
#include "core/widgets/questions/question/alternative_item.h"
#include "core/widgets/questions/question/simple_alternative_row.h"
#include "core/widgets/questions/stats/community_stats_chart.h"
#include "core/widgets/questions/stats/question_info_views.h"
#include "core/widgets/questions/stats/question_stat_card.h"
#include "core/widgets/desktop_dialog.h"
#include "platform/system/clipboard.h"
#include "platform/ui/animation.h"
#include "../question_metatypes.h"
#include "question_views_support.h"
#include "support/multi_test.h"
#include "support/snapshot.h"
#include "local_backend/services/question_bank_seed.h"
#include "core/widgets/desktop_dialog.h"

#include <QLabel>
#include <QTest>

using namespace kelvra;

namespace {

// The base question that the tests change field by field. Its values return as literals in the
// expectations: id 4501 in "/enem/4501", index 45 in "45." and "Q45", year 2021 in the chips and
// titles, and the slug "ciencias-natureza" as "C. Natureza" or "Ciências da Natureza". Changing
// one here means changing those texts too.
EnemQuestionModel enemQuestion()
{
    EnemQuestionModel q;
    q.id = 4501;
    q.year = 2021;
    q.index = 45;
    q.discipline = QStringLiteral("ciencias-natureza");
    q.context = QStringLiteral("Um corpo cai de uma altura de 20 m.");
    q.alternativesIntroduction = QStringLiteral("A velocidade ao tocar o solo é");
    // The text is worked out from the letter: 'A' - 'A' + 10 gives "10 m/s" for A, and so on up to
    // "14 m/s" for E. The five entries are also the "5" that the about grid expects under
    // "Alternativas".
    for (const char *l : {"A", "B", "C", "D", "E"})
        q.alternatives.append({QString::fromLatin1(l), QStringLiteral("%1 m/s").arg(QLatin1Char(l[0]).unicode() - 'A' + 10)});
    return q;
}

// Builds the verdict a confirmed answer carries. Pass std::nullopt as the letter for a verdict
// that doesn't say which alternative was right. The community statistics stay unset, so tests that
// need them fill them in on the returned value.
EnemAnswerResult enemVerdict(bool right, std::optional<QString> correct, qint64 xp)
{
    EnemAnswerResult r;
    r.success = true;
    r.isCorrect = right;
    r.correctLetter = std::move(correct);
    r.xpEarned = xp;
    return r;
}

// Leaves all callbacks unset, so a test adds just those it is about. The default state is the
// untouched question, with nothing chosen, sent or confirmed.
EnemQuestionCard::Inputs cardInputs(EnemQuestionModel q, EnemAnswerState s = {})
{
    EnemQuestionCard::Inputs in;
    in.question = std::move(q);
    in.answerState = std::move(s);
    return in;
}

// Puts a card in the host's window and gives it a select handler that does nothing when the test
// brought none; a handler already set is kept.
EnemQuestionCard *placeCard(test::BankHost &host, EnemQuestionCard::Inputs in)
{
    if (!in.onSelectLetter)
        in.onSelectLetter = [](const QString &) {};
    return host.place(new EnemQuestionCard(std::move(in)));
}

// Writes each alternative as its letter plus a mark: "+" for correct, "x" for wrong, "*" for
// merely selected, nothing otherwise. Feedback is looked at before selection, so a chosen B that
// proved wrong reads "Bx" and not "B*".
QStringList marks(EnemQuestionCard *card)
{
    QStringList out;
    for (AlternativeItem *item : card->findChildren<AlternativeItem *>()) {
        const AlternativeFeedback f = item->state().feedback;
        out << item->state().letter + (f == AlternativeFeedback::correct ? QStringLiteral("+")
                                       : f == AlternativeFeedback::wrong ? QStringLiteral("x")
                                       : item->state().selected       ? QStringLiteral("*")
                                                                      : QString());
    }
    return out;
}

} // namespace

// QTest keeps column values in its own table by metatype, so addColumn and QFETCH need this
// declaration. It has to stand outside any namespace and before the first use of the type as a
// column.
Q_DECLARE_METATYPE(EnemAnswerState)

class TestEnemCard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the first test. Reduced motion is a static setting that outlasts this
    // class, which is why cleanupTestCase switches it back.
    void initTestCase()
    {
        test::loadQuestionFonts();
        ui::Motion::setReduced(true);
    }
    void cleanupTestCase() { ui::Motion::setReduced(false); }
    // QTest calls this after each test function and each data row, also after a failed one. The
    // age bracket lives in a singleton that several tests change, so without the reset one row's
    // bracket would decide whether the next one shows the AI action.
    void cleanup()
    {
        AppMessage::dismissAll();
        AgeNotifier::instance().reset();
    }
    void extraFiles_data();
    void extraFiles();
    void headerChips_data();
    void headerChips();
    void numberedTexts_data();
    void numberedTexts();
    void marksAndVerdict_data();
    void marksAndVerdict();
    void footerHidden();
    void tapsFollowTheRules();
    void figureGridWidths_data();
    void figureGridWidths();
    void simpleStyle();
    void menuFollowsTheWindowWidth_data();
    void menuFollowsTheWindowWidth();
    void sheetTilesByCondition();
    void menuTexts();
    void communityStatsDrawTheSharedChart();
    void copyStatement_data();
    void copyStatement();
    void aboutGrid_data();
    void aboutGrid();
    void pictures_data();
    void pictures();
};

// The rows fix the rule for extra figures: a file whose address already appears in the context or
// in the introduction is left out, and the rest keep the order of the files list.
void TestEnemCard::extraFiles_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<std::optional<QString>>("context");
    QTest::addColumn<std::optional<QString>>("intro");
    QTest::addColumn<QStringList>("extra");
    const QString a = QStringLiteral("https://f.test/a.png"), b = QStringLiteral("https://f.test/b.png");
    // The empty optional is spelled with its full type because QTest checks the streamed type
    // against the column's; a bare std::nullopt would not match.
    QTest::newRow("none") << QStringList{} << std::optional<QString>(QStringLiteral("x")) << std::optional<QString>()
                          << QStringList{};
    QTest::newRow("shown in the context") << QStringList{a, b} << std::optional<QString>(QStringLiteral("![f](%1)").arg(a))
                                          << std::optional<QString>() << QStringList{b};
    // The address stands here as plain text, not in image markup, and still counts as shown. With
    // b named in the introduction, {a, b} leaves {a}.
    QTest::newRow("shown in the introduction") << QStringList{a, b} << std::optional<QString>()
                                               << std::optional<QString>(QStringLiteral("veja %1").arg(b)) << QStringList{a};
    QTest::newRow("every one shown") << QStringList{a, b} << std::optional<QString>(a)
                                     << std::optional<QString>(b) << QStringList{};
    // The files are given as b, a and must come back that way, so an implementation that sorted
    // them or passed them through a set would fail here.
    QTest::newRow("order kept") << QStringList{b, a} << std::optional<QString>() << std::optional<QString>()
                                << QStringList{b, a};
}

// Checks the same expectation twice, once on the grid in the built card and once on the plain
// function, so the two can't drift apart unnoticed. A card without a grid counts as an empty list.
void TestEnemCard::extraFiles()
{
    QFETCH(QStringList, files);
    QFETCH(std::optional<QString>, context);
    QFETCH(std::optional<QString>, intro);
    QFETCH(QStringList, extra);
    EnemQuestionModel q = enemQuestion();
    q.files = files;
    q.context = context;
    q.alternativesIntroduction = intro;
    test::BankHost host(800);
    auto *card = placeCard(host, cardInputs(q));
    auto *grid = card->findChild<EnemFilesGrid *>();
    QCOMPARE(grid ? grid->urls() : QStringList{}, extra);
    QCOMPARE(enemExtraFiles(q), extra);
}

// The difficulty rows sit on the edge between bands: 3 is still "Fácil" and 4 is already "Médio".
// 7 gives "Difícil", while 11 and -1 lie outside the scale and add no chip at all.
void TestEnemCard::headerChips_data()
{
    QTest::addColumn<QString>("discipline");
    QTest::addColumn<std::optional<QString>>("language");
    QTest::addColumn<std::optional<qint64>>("difficulty");
    QTest::addColumn<QStringList>("chips");
    const auto none = std::optional<qint64>();
    // Plain string literals can be streamed into a QString column because QTest has an overload
    // that turns them into QString. The optional columns have no such help and need their exact
    // type.
    QTest::newRow("easy at 3") << "matematica" << std::optional<QString>() << std::optional<qint64>(3)
                               << QStringList{"ENEM", "2021", "Matemática", "Fácil"};
    QTest::newRow("medium at 4") << "ciencias-humanas" << std::optional<QString>() << std::optional<qint64>(4)
                                 << QStringList{"ENEM", "2021", "C. Humanas", "Médio"};
    QTest::newRow("hard at 7, English") << "linguagens" << std::optional<QString>(QStringLiteral("ingles"))
                                        << std::optional<qint64>(7)
                                        << QStringList{"ENEM", "2021", "Linguagens", "Inglês", "Difícil"};
    QTest::newRow("Spanish, no difficulty") << "linguagens" << std::optional<QString>(QStringLiteral("espanhol")) << none
                                            << QStringList{"ENEM", "2021", "Linguagens", "Espanhol"};
    QTest::newRow("11 gives no band") << "ciencias-natureza" << std::optional<QString>() << std::optional<qint64>(11)
                                      << QStringList{"ENEM", "2021", "C. Natureza"};
    QTest::newRow("negative gives no band") << "ciencias-natureza" << std::optional<QString>() << std::optional<qint64>(-1)
                                            << QStringList{"ENEM", "2021", "C. Natureza"};
    // A slug or language without a known name is shown as it came, so a new value from the server
    // still gets a chip instead of disappearing.
    QTest::newRow("unknown slug and language unchanged") << "redacao" << std::optional<QString>(QStringLiteral("frances"))
                                                         << none << QStringList{"ENEM", "2021", "redacao", "frances"};
}

void TestEnemCard::headerChips()
{
    QFETCH(QString, discipline);
    QFETCH(std::optional<QString>, language);
    QFETCH(std::optional<qint64>, difficulty);
    QFETCH(QStringList, chips);
    EnemQuestionModel q = enemQuestion();
    q.discipline = discipline;
    q.language = language;
    q.difficulty = difficulty;
    test::BankHost host(800);
    auto *card = placeCard(host, cardInputs(q));
    auto *header = card->findChild<EnemQuestionHeader *>();
    QVERIFY(header);
    QCOMPARE(header->labels(), chips);
}

// Both texts are trimmed before use: " Texto " becomes "Texto". The main text stands beside the
// question number and the other one goes below it.
void TestEnemCard::numberedTexts_data()
{
    QTest::addColumn<std::optional<QString>>("context");
    QTest::addColumn<std::optional<QString>>("intro");
    QTest::addColumn<QString>("main");
    QTest::addColumn<QString>("below");
    QTest::newRow("both") << std::optional<QString>(QStringLiteral(" Texto ")) << std::optional<QString>(QStringLiteral("Pergunta "))
                          << "Texto" << "Pergunta";
    // A context of nothing but spaces counts as missing. The introduction then moves up into the
    // main place and leaves the lower one empty, so the number never stands beside a blank while
    // there is a question to show.
    QTest::newRow("empty context") << std::optional<QString>(QStringLiteral("  ")) << std::optional<QString>(QStringLiteral("Pergunta"))
                                   << "Pergunta" << "";
    QTest::newRow("neither") << std::optional<QString>() << std::optional<QString>() << "" << "";
}

// Tests the split on the plain function first, then on the card. The number label must be there in
// all three rows, even with no text at all, while the widget for the lower text may exist only
// when that text isn't empty.
void TestEnemCard::numberedTexts()
{
    QFETCH(std::optional<QString>, context);
    QFETCH(std::optional<QString>, intro);
    QFETCH(QString, main);
    QFETCH(QString, below);
    EnemQuestionModel q = enemQuestion();
    q.context = context;
    q.alternativesIntroduction = intro;
    const EnemNumberedTexts texts = enemNumberedTexts(q);
    QCOMPARE(texts.main, main);
    QCOMPARE(texts.below, below);
    test::BankHost host(800);
    auto *card = placeCard(host, cardInputs(q));
    auto *number = card->findChild<QLabel *>(QStringLiteral("enemNumber"));
    QVERIFY(number);
    QCOMPARE(number->text(), QStringLiteral("45."));
    QCOMPARE(card->findChild<QWidget *>(QStringLiteral("enemTextBelow")) != nullptr, !below.isEmpty());
}

// One state is changed from row to row, and each row stores a copy of it as it stands. The order
// therefore matters: B, chosen in the second row, stays chosen in all that follow, and a row put
// in between inherits whatever was set above it.
void TestEnemCard::marksAndVerdict_data()
{
    QTest::addColumn<EnemAnswerState>("state");
    QTest::addColumn<QStringList>("marks");
    QTest::addColumn<QString>("banner");
    QTest::addColumn<QString>("xp");
    QTest::addColumn<QString>("confirm");
    const QString choose = QString::fromUtf8(QuestionConfirmButton::kChoose);
    const QString confirm = QString::fromUtf8(QuestionConfirmButton::kConfirm);
    EnemAnswerState s;
    QTest::newRow("nothing chosen") << s << QStringList{"A", "B", "C", "D", "E"} << "" << "" << choose;
    s.selectedLetter = QStringLiteral("B");
    QTest::newRow("B chosen") << s << QStringList{"A", "B*", "C", "D", "E"} << "" << "" << confirm;
    s.isLoading = true;
    QTest::newRow("sending") << s << QStringList{"A", "B*", "C", "D", "E"} << "" << ""
                             << QString::fromUtf8(QuestionConfirmButton::kSending);
    // The loading flag must be cleared here, or the confirmed rows below would describe an answer
    // that is still being sent.
    s.isLoading = false;
    s.isConfirmed = true;
    // With B chosen and C correct both letters are marked, "Bx" and "C+", and the banner names C.
    // The 2 points show as "+2 XP", so a wrong answer can carry a badge too.
    s.result = enemVerdict(false, QStringLiteral("C"), 2);
    QTest::newRow("wrong, C correct") << s << QStringList{"A", "Bx", "C+", "D", "E"}
                                      << "Ops! A correta era a alternativa C." << "+2 XP" << "";
    s.result = enemVerdict(true, QStringLiteral("B"), 10);
    QTest::newRow("right") << s << QStringList{"A", "B+", "C", "D", "E"} << "Parabéns, você acertou!" << "+10 XP" << "";
    // Without a correct letter just the student's own choice can be marked, so no "+" appears and
    // the banner uses its general sentence. Zero points give no badge rather than "+0 XP".
    s.result = enemVerdict(false, std::nullopt, 0);
    QTest::newRow("no correct letter") << s << QStringList{"A", "Bx", "C", "D", "E"} << "Ops! Resposta errada." << "" << "";
    // Confirmed with no result at all is a state the card must still draw: it reads as wrong, with
    // the same marks and banner as a verdict without a letter.
    s.result.reset();
    QTest::newRow("confirmed without result") << s << QStringList{"A", "Bx", "C", "D", "E"} << "Ops! Resposta errada."
                                              << "" << "";
}

// A widget that isn't found is read as an empty string, so "" in a column means that the banner,
// the badge or the confirm button should be absent. Once the answer is confirmed the banner takes
// the place of the button.
void TestEnemCard::marksAndVerdict()
{
    QFETCH(EnemAnswerState, state);
    test::BankHost host(800);
    auto *card = placeCard(host, cardInputs(enemQuestion(), state));
    QTEST(marks(card), "marks");
    auto *banner = card->findChild<QuestionResultBanner *>();
    QTEST(banner ? banner->accessibleName() : QString(), "banner");
    auto *xp = card->findChild<XpBadge *>();
    QTEST(xp ? xp->text() : QString(), "xp");
    auto *button = card->findChild<QuestionConfirmButton *>();
    QTEST(button ? button->label() : QString(), "confirm");
    // Without an owner's "Próxima" the banner has no pill.
    QVERIFY(!banner || !banner->nextButton());
}

// Goes through both phases, because the footer is a confirm button before the answer and a banner
// after it. Hiding must win in each, even with a "next" handler supplied.
void TestEnemCard::footerHidden()
{
    test::BankHost host(800);
    for (bool confirmed : {false, true}) {
        EnemAnswerState s;
        s.selectedLetter = QStringLiteral("A");
        s.isConfirmed = confirmed;
        if (confirmed)
            s.result = enemVerdict(true, QStringLiteral("A"), 10);
        EnemQuestionCard::Inputs in = cardInputs(enemQuestion(), s);
        in.hideFooter = true;
        in.onNext = [] {};
        auto *card = placeCard(host, in);
        QVERIFY(!card->findChild<QuestionConfirmButton *>());
        QVERIFY(!card->findChild<QuestionResultBanner *>());
        delete card;
    }
}

// Walks one answer through its phases, with a new card for each, since the state is an input of
// the card. The list of taps and the count of confirms are shared by all the cards and never
// cleared, so each comparison holds everything that has happened so far.
void TestEnemCard::tapsFollowTheRules()
{
    test::BankHost host(800);
    QStringList tapped;
    int confirms = 0;
    const auto build = [&](EnemAnswerState s) {
        EnemQuestionCard::Inputs in = cardInputs(enemQuestion(), s);
        in.onSelectLetter = [&tapped](const QString &l) { tapped << l; };
        // The co_return is what makes this lambda a coroutine, as the QCoro::Task return type
        // requires; without it the body would have no task to return.
        in.onConfirm = [&confirms]() -> QCoro::Task<> {
            ++confirms;
            co_return;
        };
        in.onNext = [&tapped] { tapped << QStringLiteral("next"); };
        return placeCard(host, in);
    };
    // Clicks near the left edge of the matching alternative, halfway down. A letter that isn't on
    // the card clicks nothing, which shows up as a failed comparison in the caller.
    const auto tap = [](EnemQuestionCard *card, const QString &letter) {
        for (AlternativeItem *item : card->findChildren<AlternativeItem *>())
            if (item->state().letter == letter)
                QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(8, item->height() / 2));
    };
    // Nothing chosen: the button does nothing; a tap passes the letter.
    EnemQuestionCard *card = build({});
    QTest::mouseClick(card->findChild<QuestionConfirmButton *>(), Qt::LeftButton);
    tap(card, QStringLiteral("D"));
    // Waiting for the tap also runs the event loop, so a confirm set off by the earlier click
    // would have had its chance before the count is compared with 0.
    QTRY_COMPARE(tapped, QStringList{"D"});
    QCOMPARE(confirms, 0);
    delete card;
    // Chosen: the button confirms once; while sending, taps still reach the owner.
    EnemAnswerState chosen;
    chosen.selectedLetter = QStringLiteral("D");
    card = build(chosen);
    QTest::mouseClick(card->findChild<QuestionConfirmButton *>(), Qt::LeftButton);
    QTRY_COMPARE(confirms, 1);
    delete card;
    chosen.isLoading = true;
    card = build(chosen);
    // While the answer is being sent the button is still on the card, but clicking it must not
    // send a second time: the count stays 1. The tap on A does get through, which makes the list
    // D, A.
    QTest::mouseClick(card->findChild<QuestionConfirmButton *>(), Qt::LeftButton);
    tap(card, QStringLiteral("A"));
    QTRY_COMPARE(tapped, (QStringList{"D", "A"}));
    QCOMPARE(confirms, 1);
    delete card;
    // Confirmed: alternatives take no taps; "Próxima" is the owner's.
    chosen.isLoading = false;
    chosen.isConfirmed = true;
    chosen.result = enemVerdict(true, QStringLiteral("D"), 10);
    card = build(chosen);
    for (AlternativeItem *item : card->findChildren<AlternativeItem *>())
        QVERIFY(!item->tappable());
    // The pill exists here because the builder passes a "next" handler; in marksAndVerdict, where
    // none is passed, nextButton() is null. Its click adds "next" to the same list the taps go to.
    QTest::mouseClick(card->findChild<QuestionResultBanner *>()->nextButton(), Qt::LeftButton);
    QTRY_COMPARE(tapped, (QStringList{"D", "A", "next"}));
}

// Several figures share the width in halves, less 4 each, held between 120 and 400. For 600 that
// is 600 / 2 - 4 = 296; for 200 it would be 96 and is raised to 120; for 1200 it would be 596 and
// is cut to 400. A single figure takes the whole width, so the 400 limit doesn't touch its 600.
void TestEnemCard::figureGridWidths_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("figure");
    QTest::newRow("one across the width") << 1 << 600 << 600;
    QTest::newRow("three, half less 4") << 3 << 600 << 296;
    QTest::newRow("narrow: at least 120") << 3 << 200 << 120;
    QTest::newRow("wide: at most 400") << 2 << 1200 << 400;
}

// Compares the computed width with the real width of the laid-out figures. The row check at the
// end applies just when two figures fit: at 600 two of 296 and the gap do, while at 200 two of 120
// already need 240, so that case is left out.
void TestEnemCard::figureGridWidths()
{
    QFETCH(int, count);
    QFETCH(int, width);
    QFETCH(int, figure);
    QStringList urls;
    for (int i = 0; i < count; ++i)
        urls << QStringLiteral("https://f.test/%1.png").arg(i);
    EnemFilesGrid grid(urls);
    // The grid has no parent or layout to size it, so the test gives it the height it asks for at
    // this width.
    grid.resize(width, grid.heightForWidth(width));
    grid.show();  // a hidden widget is laid out when it is shown
    QCOMPARE(int(grid.figureWidthAt(width)), figure);
    for (QWidget *f : grid.figures())
        QCOMPARE(f->width(), figure);
    // Two per row while they fit: the third opens a new row.
    if (count == 3 && 2 * figure + kEnemFigureGap <= width)
        QVERIFY(grid.figures().at(2)->y() > grid.figures().at(0)->y());
}

// The style comes from the host's notifier and not from the card's inputs, so it is set before the
// card is built. In the simple style the header with its chips goes and the alternatives become
// plain rows, but the confirm button stays.
void TestEnemCard::simpleStyle()
{
    test::BankHost host(800);
    host.notifier->setCardStyle(QuestionsCardStyle::simple);
    EnemAnswerState s;
    s.selectedLetter = QStringLiteral("A");
    auto *card = placeCard(host, cardInputs(enemQuestion(), s));
    QVERIFY(card->simpleStyle());
    QVERIFY(!card->findChild<EnemQuestionHeader *>());
    QCOMPARE(card->findChildren<SimpleAlternativeRow *>().size(), 5);
    QVERIFY(card->findChild<QuestionConfirmButton *>());
    QCOMPARE(enemMetaLine(enemQuestion()), QStringLiteral("ENEM · 2021 · C. Natureza"));
    // Back to branded: rebuilt at once.
    host.notifier->setCardStyle(QuestionsCardStyle::kelvra);
    QTRY_VERIFY(card->findChild<EnemQuestionHeader *>());
}

// 700 is the first width with the actions in a row and 699 the last with a single button, so the
// rows pin the limit from both sides. The statistics action, when present, comes third; without
// statistics and AI the remaining four keep their order.
void TestEnemCard::menuFollowsTheWindowWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("aiAllowed");
    QTest::addColumn<bool>("withStats");
    QTest::addColumn<QStringList>("buttons");
    const QString copy = QStringLiteral("Copiar enunciado"), link = QStringLiteral("Copiar link"),
                  stats = QStringLiteral("Estatísticas da comunidade"), about = QStringLiteral("Sobre a questão"),
                  ai = QStringLiteral("Perguntar ao Kelvra AI"), report = QStringLiteral("Reportar erro");
    QTest::newRow("700: every action inline") << 700 << true << true << QStringList{copy, link, stats, about, ai, report};
    QTest::newRow("700 without statistics or AI") << 700 << false << false << QStringList{copy, link, about, report};
    QTest::newRow("699: the more button") << 699 << true << true << QStringList{QStringLiteral("Mais ações")};
}

void TestEnemCard::menuFollowsTheWindowWidth()
{
    QFETCH(int, width);
    QFETCH(bool, aiAllowed);
    QFETCH(bool, withStats);
    QFETCH(QStringList, buttons);
    // The AI action depends on the age bracket held by the singleton: adult shows it, under14
    // hides it. It is set before the menu is built so that the first build already sees it.
    AgeNotifier::instance().update(aiAllowed ? AgeBracket::adult : AgeBracket::under14);
    test::BankHost host(width, 800);
    EnemAnswerState s;
    s.selectedLetter = QStringLiteral("B");
    s.isConfirmed = true;
    s.result = enemVerdict(true, QStringLiteral("B"), 10);
    if (withStats)
        s.result->communityStats = CommunityStats{12, 7, {}};
    auto *menu = host.place(new EnemQuestionMenuButton(enemQuestion(), s));
    QStringList names;
    for (QWidget *b : menu->buttons())
        names << b->accessibleName();
    QCOMPARE(names, buttons);
    // Just the 699 row gets here. That row has both statistics and AI, hence the fixed 6 tiles; a
    // further narrow row without them would need its own count.
    if (width < EnemQuestionMenuButton::kInlineFrom) {
        QTest::mouseClick(menu->buttons().first(), Qt::LeftButton);
        QuestionActionsSheet *sheet = nullptr;
        // The macro evaluates its condition again and again until it holds, so the search is
        // repeated until the sheet exists. The extra parentheses mark the assignment as intended.
        QTRY_VERIFY((sheet = host.scope->window()->findChild<QuestionActionsSheet *>()));
        QCOMPARE(sheet->title(), QStringLiteral("ENEM 2021 · Q45"));
        QCOMPARE(sheet->tiles().size(), 6);
    }
    // Moves the window across the limit, 699 to 900 or 700 to 500, and expects the existing menu
    // to change form by itself, without being built again.
    host.scope->resize(width < EnemQuestionMenuButton::kInlineFrom ? 900 : 500, 800);
    QTRY_COMPARE(menu->presentation(), width < EnemQuestionMenuButton::kInlineFrom
                                           ? EnemQuestionMenuButton::Presentation::inlineRow
                                           : EnemQuestionMenuButton::Presentation::sheetButton);
}

// Asks the static tile list directly, with no window or menu. The statistics tile needs both a
// confirmed answer and at least one attempt: 3 attempts without confirmation hide it, and so do 0
// attempts after it.
void TestEnemCard::sheetTilesByCondition()
{
    struct Row {
        const char *name;
        bool confirmed;
        std::optional<qint64> attempts;
        bool ai;
        QStringList titles;
    };
    const QString copy = QStringLiteral("Copiar enunciado"), link = QStringLiteral("Copiar link"),
                  stats = QStringLiteral("Estatísticas da comunidade"), about = QStringLiteral("Sobre a questão"),
                  ai = QStringLiteral("Perguntar ao Kelvra AI"), report = QStringLiteral("Reportar erro");
    const QList<Row> rows{
        {"all, statistics third", true, 3, true, {copy, link, stats, about, ai, report}},
        {"not confirmed", false, 3, true, {copy, link, about, ai, report}},
        {"zero attempts", true, 0, true, {copy, link, about, ai, report}},
        {"no statistics, no AI", true, std::nullopt, false, {copy, link, about, report}},
    };
    for (const Row &row : rows) {
        // The rows run inside one test function, so cleanup() doesn't come between them and each
        // row has to set the bracket itself.
        AgeNotifier::instance().update(row.ai ? AgeBracket::adult : AgeBracket::under14);
        EnemAnswerState s;
        s.selectedLetter = QStringLiteral("A");
        s.isConfirmed = row.confirmed;
        s.result = enemVerdict(true, QStringLiteral("A"), 10);
        if (row.attempts)
            s.result->communityStats = CommunityStats{*row.attempts, 0, {}};
        QStringList titles;
        for (const QuestionSheetTile &t : EnemQuestionMenuButton::sheetTiles(enemQuestion(), s, nullptr))
            titles << t.title;
        // QVERIFY2 prints the row's name on failure. It also ends the function, so the rows after
        // a failing one are not tried.
        QVERIFY2(titles == row.titles, row.name);
    }
}

// The statistics view draws the olympiad card's chart: a bar per letter in order, the
// verdict's letter as the right one, the student's as the marked one.
void TestEnemCard::communityStatsDrawTheSharedChart()
{
    test::BankHost host(1024, 800);
    EnemAnswerState s;
    s.selectedLetter = QStringLiteral("C");
    s.isConfirmed = true;
    s.result = enemVerdict(false, QStringLiteral("B"), 0);
    // The counts leave out A and D on purpose and add up to the 10 attempts: 4 + 5 + 1. The chart
    // must still draw all five letters, which is why 0 is expected in the first and fourth places.
    s.result->communityStats = CommunityStats{10, 4, {{QStringLiteral("B"), 4}, {QStringLiteral("C"), 5}, {QStringLiteral("E"), 1}}};
    auto *anchor = host.place(new QWidget);
    EnemMenuActions::showCommunityStats(anchor, s);
    CommunityStatsChart *chart = nullptr;
    QTRY_VERIFY((chart = host.scope->window()->findChild<CommunityStatsChart *>()));
    const QList<ui::BarChartBar> bars = chart->barChart()->bars();
    QStringList labels;
    QList<double> values;
    for (const ui::BarChartBar &bar : bars) {
        labels << bar.label;
        values << bar.value;
    }
    QCOMPARE(labels, (QStringList{"A", "B", "C", "D", "E"}));
    QCOMPARE(values, (QList<double>{0, 4, 5, 0, 1}));
    // Takes the colour for a correct bar from the shared chart's own function instead of naming
    // one, so a change of palette doesn't break the test. Index 1 is B, the right letter, and
    // index 2 is C, the student's; the next check asks that the two can be told apart.
    QCOMPARE(bars.at(1).color, CommunityStatsChart::barsFor({.stats = *s.result->communityStats, .labels = labels, .keys = labels,
                                                             .correctKey = QStringLiteral("B"), .selectedKey = QStringLiteral("C")},
                                                            bars.at(1).labelColor).at(1).color);
    QVERIFY(bars.at(1).color != bars.at(2).color);
    test::saveSnapshot(host.scope->window(), QStringLiteral("enem-community-1024"));
}

// These texts use the full discipline name, "Ciências da Natureza", where the card's chips use the
// short "C. Natureza". The target id is read with value_or so that a missing one fails the
// comparison instead of throwing.
void TestEnemCard::menuTexts()
{
    const EnemQuestionModel q = enemQuestion();
    QCOMPARE(EnemMenuActions::sheetTitle(q), QStringLiteral("ENEM 2021 · Q45"));
    QCOMPARE(EnemMenuActions::reportLabel(q), QStringLiteral("Questão · ENEM 2021 · Ciências da Natureza"));
    const ReportTarget target = EnemMenuActions::reportTarget(q);
    QCOMPARE(target.type, ReportTargetType::enemQuestion);
    QCOMPARE(target.targetId.value_or(QString()), QStringLiteral("4501"));
    QCOMPARE(target.route, QStringLiteral("/enem/4501"));
    const QUrl site(QStringLiteral("https://kelvra.com.br"));
    QCOMPARE(EnemMenuActions::questionLink(q.id, site), QStringLiteral("https://kelvra.com.br/enem/4501"));
    QCOMPARE(QStringLiteral("https://") + EnemMenuActions::linkSubtitle(q.id, site), EnemMenuActions::questionLink(q.id, site));
    // The test build names no site: no link, and the sheet says why.
    QVERIFY(EnemMenuActions::questionLink(q.id).isEmpty());
    QCOMPARE(EnemMenuActions::linkSubtitle(q.id), QuestionMenuActions::noSiteSubtitle());
    // The attachment's label puts the number first, "Q45 • ENEM 2021", the reverse of the sheet
    // title. Its preview holds the context alone, not the introduction to the alternatives.
    const AiQuestionAttachment a = attachmentFromEnemQuestion(q);
    QCOMPARE(a.source, QStringLiteral("enem"));
    QCOMPARE(a.id, QStringLiteral("4501"));
    QCOMPARE(a.label, QStringLiteral("Q45 • ENEM 2021"));
    QCOMPARE(a.preview, QStringLiteral("Um corpo cai de uma altura de 20 m."));
}

// An empty list means that nothing was written to the clipboard, which is stricter than writing an
// empty text: whatever the user had copied before must survive.
void TestEnemCard::copyStatement_data()
{
    QTest::addColumn<std::optional<QString>>("context");
    QTest::addColumn<QStringList>("copied");
    QTest::newRow("absent, though an introduction exists") << std::optional<QString>() << QStringList{};
    QTest::newRow("blank") << std::optional<QString>(QStringLiteral("  \n ")) << QStringList{};
    QTest::newRow("images only") << std::optional<QString>(QStringLiteral("![a](x.png)\n\n![b](y.png)")) << QStringList{};
    // Removing the image leaves two line breaks before it and four after it, six in a row. They
    // are reduced to two, so the paragraphs stay one blank line apart.
    QTest::newRow("image between paragraphs")
        << std::optional<QString>(QStringLiteral("Primeiro.\n\n![f](x.png)\n\n\n\nSegundo."))
        << QStringList{QStringLiteral("Primeiro.\n\nSegundo.")};
}

void TestEnemCard::copyStatement()
{
    QFETCH(std::optional<QString>, context);
    // Declared before the seam so that it is destroyed after it: the seam refers to this object
    // for as long as it replaces the system clipboard. The recorded texts can be read right after
    // the call.
    system::RecordingClipboard clipboard;
    system::ScopedSeam<system::ClipboardBackend> seam(clipboard);
    test::BankHost host(800, 600);
    EnemQuestionModel q = enemQuestion();
    q.context = context;
    EnemMenuActions::copyStatement(host.column, q);
    QTEST(QStringList(clipboard.texts), "copied");
}

// Four entries are always there. A language adds one, and the two about the student's attempts
// appear once the count is above zero, at the end of the list.
void TestEnemCard::aboutGrid_data()
{
    QTest::addColumn<std::optional<QString>>("language");
    QTest::addColumn<qint64>("attempts");
    QTest::addColumn<std::optional<bool>>("last");
    QTest::addColumn<QStringList>("labels");
    const QStringList base{"Ano", "Disciplina", "Número da questão", "Alternativas"};
    QTest::newRow("never attempted") << std::optional<QString>() << qint64(0) << std::optional<bool>() << base;
    QTest::newRow("with a language") << std::optional<QString>(QStringLiteral("ingles")) << qint64(0) << std::optional<bool>()
                                     << base + QStringList{"Idioma"};
    QTest::newRow("attempted, last wrong") << std::optional<QString>() << qint64(2) << std::optional<bool>(false)
                                           << base + QStringList{"Tentativas", "Último resultado"};
}

void TestEnemCard::aboutGrid()
{
    QFETCH(std::optional<QString>, language);
    QFETCH(qint64, attempts);
    QFETCH(std::optional<bool>, last);
    QFETCH(QStringList, labels);
    EnemQuestionModel q = enemQuestion();
    q.language = language;
    q.userAttemptCount = attempts;
    q.userLastIsCorrect = last;
    QStringList got;
    QStringList values;
    // The fallback theme lets the entries be built with no widget or host around them.
    for (const QuestionStatItem &i : enemStatItems(q, QuestionsThemeScope::fallback())) {
        got << i.label;
        values << i.value;
    }
    QCOMPARE(got, labels);
    // The first four values belong to the fixed entries and come from the base question, so they
    // are the same in all rows. Entries that depend on the row follow after them.
    QCOMPARE(values.mid(0, 4), (QStringList{"2021", "Ciências da Natureza", "Q45", "5"}));
    if (last)
        QCOMPARE(values.last(), QStringLiteral("Incorreto"));
    // The wide form opens the dialog with three columns, the narrow one the sheet with two.
    for (int width : {1024, 500}) {
        // A new host for each width keeps the cards of the dialog just opened out of the count for
        // the sheet.
        test::BankHost host(width, 800);
        EnemMenuActions::showStats(host.column, q);
        if (width >= 700) {
            QTRY_VERIFY(host.scope->window()->findChild<DesktopDialog *>());
        } else {
            QuestionInfoSheet *sheet = nullptr;
            QTRY_VERIFY((sheet = host.scope->window()->findChild<QuestionInfoSheet *>()));
            QCOMPARE(sheet->title(), QStringLiteral("Sobre a questão"));
        }
        // The view has to show one card per entry: 4 for a question never attempted, 5 with a
        // language, 6 after an attempt.
        QTRY_COMPARE(host.scope->window()->findChildren<QuestionStatCard *>().size(), labels.size());
    }
}

void TestEnemCard::pictures_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("390x844") << QSize(390, 844);
    QTest::newRow("1024x768") << QSize(1024, 768);
    QTest::newRow("1440x900") << QSize(1440, 900);
}

// Seeded ENEM cards in their states, both styles and both themes, and the menu's sheet
// and information views, for a person to look at (KELVRA_SNAPSHOT_DIR); every figure a
// card shows must have loaded.
void TestEnemCard::pictures()
{
    QFETCH(QSize, window);
    backend::LocalBackend server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    // The disk cache is pointed at a folder that is deleted with this object, and the caches in
    // memory are emptied. Each window size thus starts with no figures and has to load them from
    // the server started above.
    QTemporaryDir figures;
    FigureDiskCache::setFolderForTests(figures.path());
    FigureBytes::instance().resetForTests();
    FigureImage::clearCache();
    QNetworkAccessManager net;
    // Gets a question through the same kind of request an app would make: a POST with the id as
    // JSON, answered by a list of rows of which the first is used. The wait for the reply is
    // limited to 5 seconds.
    const auto fetch = [&](qint64 id) {
        QNetworkRequest request(QUrl(server.baseUrl().toString() + QStringLiteral("/rest/v1/rpc/get_enem_question_by_id")));
        request.setRawHeader("apikey", server.publishableKey().toLatin1());
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply *reply = net.post(request, toJsonBytes(Json{{"p_question_id", id}}));
        (void)kelvra::test::waitUntil([reply] { return reply->isFinished(); }, 5000);
        const Json rows = parseJson(reply->readAll()).value_or(Json());
        reply->deleteLater();
        return EnemQuestionModel::fromRpc(rows.at(0));
    };
    const EnemQuestionModel climate = fetch(backend::QuestionBankSeed::kFirstEnemId + 2);
    const EnemQuestionModel english = fetch(backend::QuestionBankSeed::kFirstEnemId + 1);
    // Guards the choice of seeded questions: the pictures need one with figures and one with a
    // language. If the seed changes, the test stops here instead of saving pictures that no longer
    // show what they are for.
    QVERIFY(!climate.files.isEmpty() && english.language);
    AgeNotifier::instance().update(AgeBracket::adult);
    const QString size = QStringLiteral("%1x%2").arg(window.width()).arg(window.height());
    for (const bool light : {false, true}) {
        for (const bool simple : {false, true}) {
            // A fresh window for each pair of theme and style, four per size. Both settings are
            // made before the cards exist, so they are built in the right look from the start.
            test::BankHost host(window.width(), window.height());
            host.notifier->setThemeMode(light ? QuestionsThemeMode::light : QuestionsThemeMode::dark);
            host.notifier->setCardStyle(simple ? QuestionsCardStyle::simple : QuestionsCardStyle::kelvra);
            auto *page = host.place(new test::BankBackdrop);
            auto *column = new QVBoxLayout(page);
            EnemAnswerState chosen;
            chosen.selectedLetter = QStringLiteral("D");
            EnemAnswerState wrong = chosen;
            wrong.isConfirmed = true;
            wrong.result = enemVerdict(false, QStringLiteral("A"), 2);
            EnemAnswerState right;
            right.selectedLetter = QStringLiteral("B");
            right.isConfirmed = true;
            right.result = enemVerdict(true, QStringLiteral("B"), 10);
            // Four cards, top to bottom: untouched, D chosen, D wrong with A correct, and the
            // English one answered right. Their order matters further down, where the menu is
            // opened on the third.
            for (const auto &[q, state] : {std::pair{climate, EnemAnswerState{}}, std::pair{climate, chosen},
                                           std::pair{climate, wrong}, std::pair{english, right}}) {
                EnemQuestionCard::Inputs in = cardInputs(q, state);
                // These cards are built without placeCard, so the empty select handler it would
                // have added is given here.
                in.onSelectLetter = [](const QString &) {};
                in.onNext = [] {};
                column->addWidget(new EnemQuestionCard(in, page));
            }
            // The first wait lets the cards settle, so that the layout can say how tall they are
            // together. The window then grows to that height, but never below the requested one,
            // so that all four cards lie inside it before the pictures are taken.
            QTest::qWait(50);
            page->layout()->activate();
            host.scope->resize(window.width(), std::max(window.height(), page->layout()->totalHeightForWidth(window.width())));
            QTest::qWait(50);
            // Hidden images don't count, because they may never load. Any visible one still
            // without its picture keeps the test waiting, up to 10 seconds, and then fails it.
            const auto loaded = [page] {
                const QList<ZoomableImage *> pictures = page->findChildren<ZoomableImage *>();
                return std::all_of(pictures.cbegin(), pictures.cend(),
                                   [](ZoomableImage *i) { return !i->isVisible() || i->showsPicture(); });
            };
            QTRY_VERIFY_WITH_TIMEOUT(loaded(), 10000);
            const QString look = QStringLiteral("%1-%2").arg(light ? "light" : "dark", simple ? "simple" : "branded");
            test::saveSnapshotPages(host.scope.get(), window, QStringLiteral("enem-cards-%1-%2").arg(size, look));
            // The menu and the about view are saved once per theme, with the branded cards.
            if (simple)
                continue;
            // The menu: the sheet below 700 and the about view, in a window of the size.
            host.scope->resize(window);
            // The third card, confirmed as wrong, with D chosen and A correct. The window is back
            // to the requested size by now, so the menu takes the form that belongs to that width.
            auto *card = page->findChildren<EnemQuestionCard *>().at(2);
            // Of the three sizes just 390x844 is narrow enough for the sheet.
            if (window.width() < EnemQuestionMenuButton::kInlineFrom) {
                QTest::mouseClick(card->findChild<EnemQuestionMenuButton *>()->buttons().first(), Qt::LeftButton);
                QTRY_VERIFY(host.scope->window()->findChild<QuestionActionsSheet *>());
                if (test::snapshotsWanted())
                    QTest::qWait(400); // the sheet's entry, for the picture only
                test::saveSnapshot(host.scope->window(), QStringLiteral("enem-menu-sheet-%1-%2").arg(size, look));
                AppMessage::dismissAll();
            }
            EnemMenuActions::showStats(card, climate);
            QTRY_VERIFY(!host.scope->window()->findChildren<QuestionStatCard *>().isEmpty());
            if (test::snapshotsWanted())
                QTest::qWait(400); // the view's entry, for the picture only
            test::saveSnapshot(host.scope->window(), QStringLiteral("enem-about-%1-%2").arg(size, look));
        }
    }
    // Drops the figures held in memory, so the tests that run afterwards don't find pictures from
    // this server.
    FigureBytes::instance().resetForTests();
}

// The class with Q_OBJECT is declared in a .cpp file, so moc's output for it has to be included
// below, after the class is complete; without it the build fails at the link step.
KELVRA_TEST_CLASS(TestEnemCard)
#include "tst_enem_card.moc"
