// The discursive answer panel as a student meets it, through its buttons: the send rule,
// the image limit and failed picks, what goes to the grader, the result, error and retry
// paths, the hook once per grading and nothing after the panel is gone; the score banner's
// colour and XP chip; the panel inside a card, kept across a change of card style.

#include "core/models/question_model.h"
#include "core/services/questions/discursive_answer_exception.h"
#include "core/widgets/questions/card/question_card.h"
#include "core/widgets/questions/discursive/discursive_answer_panel.h"
#include "core/widgets/questions/discursive/discursive_input_parts.h"
#include "core/widgets/questions/discursive/discursive_result_parts.h"
#include "platform/async/async.h"
#include "platform/ui/animation.h"
#include "platform/ui/tokens.h"
#include "question_views_support.h"
#include "support/multi_test.h"

#include <QBuffer>
#include <QImage>
#include <QTest>
#include <QTextEdit>

using namespace kelvra;

namespace {

// Encodes a small one-colour PNG in memory. QBuffer writes straight into bytes, which hold the
// whole picture once save returns.
QByteArray pictureBytes(QColor color)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A grading in "pending" mode waits for this signal, so the test decides when the answer arrives.
// It needs Q_OBJECT, which is one reason for the moc include at the end.
class GradingGate : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void opened();
};

// Ports that record what the panel asked and answer as the scenario says.
struct FakeDiscursive {
    QString grading = QStringLiteral("ok"); // ok, nosolution, garbage, pending
    bool pickFails = false;
    int picks = 0;
    int hooks = 0;
    // Unset when no text was sent, which the scenarios tell apart from an empty string.
    std::optional<QString> sentText;
    QList<PickedCompressedImage> sentImages;
    int sent = 0;
    // The waiting grading holds this object's address, so the fake must live until the gate has
    // been opened or the wait is over.
    GradingGate gate;

    // The functions capture this, so a fake must stay at one address for as long as a panel may
    // call them.
    DiscursiveAnswerPorts ports()
    {
        DiscursiveAnswerPorts p;
        // An ordinary function, not a coroutine: it records the request and only then starts the
        // grading, so sent counts a request even while its answer is pending.
        p.analyze = [this](QString, std::optional<QString> text, QList<PickedCompressedImage> images) {
            ++sent;
            sentText = text;
            sentImages = images;
            return answer(grading, &gate);
        };
        p.pickImages = [this](int max) { return pick(max, ++picks, pickFails); };
        p.answerCompleted = [this](QPointer<QWidget>) { ++hooks; };
        return p;
    }

    // Static, with mode taken by value, because a coroutine copies its parameters into its own
    // frame. A coroutine lambda would reach its captures through the lambda object, which may be
    // gone when it resumes.
    static QCoro::Task<DiscursiveAnswerResult> answer(QString mode, GradingGate *gate)
    {
        // Suspends until the gate opens, then falls through to the normal result, since "pending"
        // matches neither failure below.
        if (mode == QLatin1String("pending"))
            (void)co_await waitForSignal(gate, &GradingGate::opened);
        // Thrown inside the coroutine, so it reaches the panel where the result is awaited. This
        // type brings a message of its own for the student; the runtime_error below stands for
        // every other failure.
        if (mode == QLatin1String("nosolution"))
            throw DiscursiveAnswerNoSolutionException();
        if (mode == QLatin1String("garbage"))
            throw std::runtime_error("reply unreadable");
        // The maximum score is left at its default; the scenarios expect the banner to read "38/50
        // pontos".
        DiscursiveAnswerResult r;
        r.score = 38;
        r.analysis = QStringLiteral("Boa ideia: $n^3 - n = (n-1)n(n+1)$.");
        r.feedback = DiscursiveFeedback{{QStringLiteral("Clareza")}, {QStringLiteral("Justifique o passo 2")}, QStringLiteral("Bom.")};
        r.xpEarned = 8;
        co_return r;
    }

    // Three pictures a pick, each of its own colour, so their order is visible.
    static QCoro::Task<QList<PickedCompressedImage>> pick(int max, int round, bool fails)
    {
        // Reported through the task like a failed grading, not as an empty list.
        if (fails)
            throw std::runtime_error("picker failed");
        QList<PickedCompressedImage> out;
        // Gives three pictures, or fewer when max is lower. The hue moves 30 degrees per picture:
        // the first round, numbered 1, uses 90, 120 and 150, the second 180, 210 and 240, and a
        // fourth would begin again at 0.
        for (int i = 0; i < std::min(3, max); ++i)
            out.append({pictureBytes(QColor::fromHsv((round * 3 + i) * 30 % 360, 200, 200)),
                        QStringLiteral("image/png")});
        co_return out;
    }
};

QuestionModel discursiveQuestion()
{
    QuestionModel q;
    q.id = QStringLiteral("9d1b6c2e-0000-4000-8000-00000000000d");
    q.olympiadShortName = QStringLiteral("OBM");
    q.year = 2021;
    q.questionType = QStringLiteral("discursive");
    q.statement = QStringLiteral("Prove que $n^3 - n$ é divisível por $6$.");
    return q;
}

// Asks whether the widget would show if root did, so parts belonging to another state of the panel
// are skipped without needing the window itself on screen. Null means that no such part is
// offered, which one check uses as its expected answer.
template <class T>
T *named(QWidget *root, const QString &name)
{
    for (T *w : root->findChildren<T *>())
        if (w->accessibleName() == name && w->isVisibleTo(root))
            return w;
    return nullptr;
}

// Finishing an animation can post new events or lead to another animation, so one pass may not be
// enough. Three passes let such follow-ups run, as well as the steps of a grading or a pick.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        ui::AnimationDriver::instance().finishAll();
    }
}

// A failed QVERIFY normally returns from this helper alone: the failure is recorded and nothing is
// clicked, but the calling test goes on to its next line.
void tap(QWidget *w)
{
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton);
    settle();
}

} // namespace

// Lets the state travel through the test table, whose cells are QVariants. It stands outside the
// anonymous namespace because the macro specialises a Qt template and must be used at global
// scope.
Q_DECLARE_METATYPE(kelvra::DiscursiveAnswerPanel::State)

class TestDiscursiveAnswerPanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadQuestionFonts(); }
    void scenarios_data();
    void scenarios();
    void goneDuringGradingRunsNothing();
    void scoreBanner_data();
    void scoreBanner();
    void imageCountTexts_data();
    void imageCountTexts();
    void cardHostsThePanelAcrossStyles();
    void panelStatesFitTheWindow_data();
    void panelStatesFitTheWindow();
};

// Each step: expand, type:<text>, pick, remove:<i>, send, retry, analysis. The outcome:
// the state, whether send reacts, the images held, what was sent, the hooks run, the
// panel's text and error message.
void TestDiscursiveAnswerPanel::scenarios_data()
{
    using S = DiscursiveAnswerPanel::State;
    // sendReacts is compared with canSubmit in every state. The sent text and images are compared
    // only if something was sent, and error only in the Error state.
    QTest::addColumn<QString>("grading");
    QTest::addColumn<bool>("pickFails");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<S>("state");
    QTest::addColumn<bool>("sendReacts");
    QTest::addColumn<int>("images");
    QTest::addColumn<bool>("attachReacts");
    QTest::addColumn<int>("sent");
    QTest::addColumn<QString>("sentText"); // "-" when no text was sent
    QTest::addColumn<int>("sentImages");
    QTest::addColumn<int>("hooks");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");

    // The tap on send is part of the steps, so the row shows both that the button does not react
    // and that no request goes out. The spaces themselves stay in the editor.
    QTest::newRow("spaces only cannot be sent")
        << "ok" << false << "expand;type:   ;send" << S::Expanded << false << 0 << true << 0 << "-" << 0 << 0 << "   " << "";
    QTest::newRow("one character can")
        << "ok" << false << "expand;type:  x " << S::Expanded << true << 0 << true << 0 << "-" << 0 << 0 << "  x " << "";
    // Three pictures less two leaves one. Index 0 is removed twice because the remaining pictures
    // move up after the first removal.
    QTest::newRow("one image can") << "ok" << false << "expand;pick;remove:0;remove:0" << S::Expanded << true << 1 << true
                                   << 0 << "-" << 0 << 0 << "" << "";
    // The second pick offers three more but only one place is left, so the panel ends at four. The
    // third pick taps a button that no longer reacts.
    QTest::newRow("three and three attach four, then the limit")
        << "ok" << false << "expand;pick;pick;pick" << S::Expanded << true << 4 << false << 0 << "-" << 0 << 0 << "" << "";
    // Index 3 is the fourth and last picture. With three left, attaching works again.
    QTest::newRow("removing one lifts the limit")
        << "ok" << false << "expand;pick;pick;remove:3" << S::Expanded << true << 3 << true << 0 << "-" << 0 << 0 << "" << "";
    QTest::newRow("a failed pick attaches nothing, says nothing")
        << "ok" << true << "expand;pick" << S::Expanded << false << 0 << true << 0 << "-" << 0 << 0 << "" << "";
    // The two typed spaces count as no text, so the grader gets an unset value, shown as "-",
    // together with three pictures.
    QTest::newRow("images only send no text")
        << "ok" << false << "expand;type:  ;pick;send" << S::Result << false << 3 << true << 1 << "-" << 3 << 1 << "  " << "";
    // Only the copy sent to the grader is trimmed; the panel keeps the spaces. Opening the
    // analysis afterwards must not run the hook a second time.
    QTest::newRow("text sent trimmed, hook once")
        << "ok" << false << "expand;type: n(n+1) ;send;analysis" << S::Result << false << 0 << true << 1 << "n(n+1)" << 0 << 1
        << " n(n+1) " << "";
    // Retry after a result returns to Idle and drops the text and pictures. The counters for the
    // sent request and the hook keep their values.
    QTest::newRow("after a result, retry starts over empty")
        << "ok" << false << "expand;type:abc;pick;send;retry" << S::Idle << false << 0 << true << 1 << "abc" << 3 << 1 << ""
        << "";
    // A refusal is no completed answer, so the hook stays at 0, and the typed text is kept.
    QTest::newRow("a refusal shows its message")
        << "nosolution" << false << "expand;type:abc;send" << S::Error << false << 3 * 0 << true << 1 << "abc" << 0 << 0
        << "abc" << "Esta questão ainda não possui gabarito oficial disponível.";
    // Unlike retry after a result, this one goes straight back to Expanded with the text and all
    // three pictures, ready to send again.
    QTest::newRow("after an error, retry keeps the work")
        << "nosolution" << false << "expand;type:abc;pick;send;retry" << S::Expanded << true << 3 << true << 1 << "abc" << 3
        << 0 << "abc" << "";
    // The exception's own text, "reply unreadable", must not reach the student.
    QTest::newRow("any other failure: the panel's own text")
        << "garbage" << false << "expand;type:abc;send" << S::Error << false << 0 << true << 1 << "abc" << 0 << 0 << "abc"
        << "Não foi possível avaliar sua resposta. Tente novamente.";
}

void TestDiscursiveAnswerPanel::scenarios()
{
    QFETCH(QString, grading);
    QFETCH(bool, pickFails);
    QFETCH(QString, steps);
    QFETCH(DiscursiveAnswerPanel::State, state);
    QFETCH(bool, sendReacts);
    QFETCH(int, images);
    QFETCH(bool, attachReacts);
    QFETCH(int, sent);
    QFETCH(QString, sentText);
    QFETCH(int, sentImages);
    QFETCH(int, hooks);
    QFETCH(QString, text);
    QFETCH(QString, error);

    // Declared before the host, so it is still there while the panel that calls its ports is
    // destroyed.
    FakeDiscursive fake;
    fake.grading = grading;
    fake.pickFails = pickFails;
    test::BankHost host(700);
    auto *panel = host.place(new DiscursiveAnswerPanel(discursiveQuestion(), nullptr, fake.ports()));
    for (const QString &step : steps.split(QLatin1Char(';'))) {
        const QString verb = step.section(QLatin1Char(':'), 0, 0);
        // Takes everything after the first colon, so typed text may contain colons and spaces. A
        // semicolon would end the step.
        const QString arg = step.section(QLatin1Char(':'), 1);
        if (verb == QLatin1String("expand")) {
            tap(named<QWidget>(panel, QStringLiteral("Responder questão")));
            QCOMPARE(panel->state(), DiscursiveAnswerPanel::State::Expanded);
        } else if (verb == QLatin1String("type")) {
            auto *editor = panel->findChild<QTextEdit *>();
            QTest::keyClicks(editor, arg);
        } else if (verb == QLatin1String("pick")) {
            tap(named<QWidget>(panel, QStringLiteral("Anexar imagens")));
        } else if (verb == QLatin1String("remove")) {
            // The steps count pictures from 0 and the buttons' spoken names from 1, so remove:0
            // taps "Remover imagem 1".
            tap(named<QWidget>(panel, QStringLiteral("Remover imagem %1").arg(arg.toInt() + 1)));
        } else if (verb == QLatin1String("send")) {
            tap(named<QWidget>(panel, QStringLiteral("Enviar resposta")));
        } else if (verb == QLatin1String("retry")) {
            tap(named<QWidget>(panel, QStringLiteral("Responder novamente")));
        } else if (verb == QLatin1String("analysis")) {
            // The analysis must start closed, or the tap would close it and the next check would
            // fail for the wrong reason.
            QVERIFY(!panel->analysisOpen());
            tap(named<QWidget>(panel, QStringLiteral("Análise da IA")));
            QVERIFY(panel->analysisOpen());
        }
        settle();
    }
    QCOMPARE(panel->state(), state);
    QCOMPARE(panel->canSubmit(), sendReacts);
    auto *send = named<QWidget>(panel, QStringLiteral("Enviar resposta"));
    // The send and attach buttons are looked up only in the Expanded state; in the others
    // canSubmit alone is checked.
    if (state == DiscursiveAnswerPanel::State::Expanded)
        QCOMPARE(send && send->isEnabled(), sendReacts);
    QCOMPARE(int(panel->images().size()), images);
    if (state == DiscursiveAnswerPanel::State::Expanded) {
        QCOMPARE(named<QWidget>(panel, QStringLiteral("Anexar imagens"))->isEnabled(), attachReacts);
        // Tested both ways: with no pictures the text for 0 of 4 must not be found, so the chip
        // has to be absent rather than show a zero.
        QCOMPARE(named<QWidget>(panel, DiscursiveImageCountChip::textFor(images, 4)) != nullptr, images > 0);
    }
    QCOMPARE(fake.sent, sent);
    if (sent > 0) {
        // value_or turns an unset text into the "-" of the table, so a panel that sends an empty
        // string instead fails here.
        QCOMPARE(fake.sentText.value_or(QStringLiteral("-")), sentText);
        QCOMPARE(int(fake.sentImages.size()), sentImages);
    }
    QCOMPARE(fake.hooks, hooks);
    QCOMPARE(panel->text(), text);
    if (state == DiscursiveAnswerPanel::State::Error) {
        QCOMPARE(panel->errorMessage(), error);
        QVERIFY(named<QWidget>(panel, error));
    }
    if (state == DiscursiveAnswerPanel::State::Result) {
        QVERIFY(named<DiscursiveScoreBanner>(panel, QStringLiteral("38/50 pontos")));
        QVERIFY(named<QWidget>(panel, QStringLiteral("Pontos positivos")));
        QVERIFY(named<QWidget>(panel, QStringLiteral("O que melhorar")));
    }
}

// Deletes the panel while its grading is suspended, then lets the grading finish. The late answer
// must neither touch the deleted panel nor run the hook.
void TestDiscursiveAnswerPanel::goneDuringGradingRunsNothing()
{
    FakeDiscursive fake;
    fake.grading = QStringLiteral("pending");
    test::BankHost host(700);
    // A QPointer because the panel is deleted by hand below; it turns null then instead of
    // dangling.
    QPointer<DiscursiveAnswerPanel> panel = host.place(new DiscursiveAnswerPanel(discursiveQuestion(), nullptr, fake.ports()));
    tap(named<QWidget>(panel, QStringLiteral("Responder questão")));
    QTest::keyClicks(panel->findChild<QTextEdit *>(), QStringLiteral("abc"));
    tap(named<QWidget>(panel, QStringLiteral("Enviar resposta")));
    QCOMPARE(panel->state(), DiscursiveAnswerPanel::State::Loading);
    // A second tap while grading sends nothing more.
    QVERIFY(!panel->canSubmit());
    delete panel.data();
    // Resumes the waiting grading, which goes on to return a full, successful result. Only the
    // missing panel keeps the hook from running.
    Q_EMIT fake.gate.opened();
    settle();
    QCOMPARE(fake.sent, 1);
    QCOMPARE(fake.hooks, 0);
}

void TestDiscursiveAnswerPanel::scoreBanner_data()
{
    QTest::addColumn<qint64>("score");
    QTest::addColumn<qint64>("maximum");
    QTest::addColumn<qint64>("xpValue"); // -1: the reply has none
    QTest::addColumn<QRgb>("color");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QString>("chip");
    // 40 of 50 is exactly 0.8, so the limit itself already counts as green.
    QTest::newRow("0.8 is green") << qint64(40) << qint64(50) << qint64(8) << QRgb(0xFF4CAF50) << 0.8 << "+8 XP";
    // 39 of 50 gives 0.78. The XP is present but 0, and that gives no chip, just like a reply
    // without XP.
    QTest::newRow("just below 0.8 is orange") << qint64(39) << qint64(50) << qint64(0) << QRgb(0xFFFFA726)
                                              << 0.78 << "";
    // 25 of 50 sits on the lower limit, which still belongs to orange; 24 of 50 in the next row is
    // the first to be red.
    QTest::newRow("0.5 is orange") << qint64(25) << qint64(50) << qint64(-1) << QRgb(0xFFFFA726) << 0.5 << "";
    QTest::newRow("below 0.5 is red") << qint64(24) << qint64(50) << qint64(1) << QRgb(0xFFEF5350) << 0.48
                                      << "+1 XP";
    // Division by a maximum of 0 is avoided by giving a ratio of 0.
    QTest::newRow("a maximum of 0: red, empty bar") << qint64(5) << qint64(0) << qint64(-1) << QRgb(0xFFEF5350)
                                                    << 0.0 << "";
}

void TestDiscursiveAnswerPanel::scoreBanner()
{
    QFETCH(qint64, score);
    QFETCH(qint64, maximum);
    QFETCH(qint64, xpValue);
    const std::optional<qint64> xp = xpValue < 0 ? std::nullopt : std::optional<qint64>(xpValue);
    QFETCH(QRgb, color);
    QFETCH(double, ratio);
    QFETCH(QString, chip);
    const double r = DiscursiveScoreBanner::ratio(score, maximum);
    // QCOMPARE allows doubles a tiny relative difference, so the quotient 39 / 50 may be compared
    // with the literal 0.78.
    QCOMPARE(r, ratio);
    // rgba includes the alpha byte, which is why the expected colours begin with FF.
    QCOMPARE(DiscursiveScoreBanner::colorFor(r).rgba(), color);
    // The chip tells the XP the grading gave, never the score.
    QCOMPARE(DiscursiveScoreBanner::xpChipText(xp), chip);
    DiscursiveAnswerResult result;
    result.score = score;
    result.maxScore = maximum;
    result.xpEarned = xp;
    DiscursiveScoreBanner banner(result);
    // The same chip text must reach a screen reader as the banner's description, and be empty when
    // there is no chip.
    QCOMPARE(test::spokenDescription(&banner), chip);
}

// The noun follows the maximum, not the count: 1 of 4 is "imagens", and only a maximum of 1 gives
// "imagem".
void TestDiscursiveAnswerPanel::imageCountTexts_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("text");
    QTest::newRow("1 of 4") << 1 << 4 << "1/4 imagens";
    QTest::newRow("4 of 4") << 4 << 4 << "4/4 imagens";
    QTest::newRow("a maximum of 1 is singular") << 1 << 1 << "1/1 imagem";
}

void TestDiscursiveAnswerPanel::imageCountTexts()
{
    QFETCH(int, count);
    QFETCH(int, maximum);
    QFETCH(QString, text);
    QCOMPARE(DiscursiveImageCountChip::textFor(count, maximum), text);
}

void TestDiscursiveAnswerPanel::cardHostsThePanelAcrossStyles()
{
    FakeDiscursive fake;
    // The card builds its panel itself and is given no ports, so the fakes are put in place for
    // this scope before the card is made.
    ScopedDiscursiveAnswerPorts scoped(fake.ports());
    test::BankHost host(900);
    QuestionCard::Inputs in;
    in.question = discursiveQuestion();
    in.onSelectAlternative = [](const QString &) {};
    auto *card = host.place(new QuestionCard(in));
    DiscursiveAnswerPanel *panel = card->discursivePanel();
    QVERIFY(panel);
    tap(named<QWidget>(panel, QStringLiteral("Responder questão")));
    QTest::keyClicks(panel->findChild<QTextEdit *>(), QStringLiteral("rascunho"));
    // Switches to whichever style the card does not have at the moment, so the test does not
    // depend on the default.
    host.notifier->setCardStyle(card->simpleStyle() ? QuestionsCardStyle::kelvra : QuestionsCardStyle::simple);
    settle();
    // The same object, not an equal one: a new panel would have lost the open state and the draft.
    QCOMPARE(card->discursivePanel(), panel);
    QCOMPARE(panel->text(), QStringLiteral("rascunho"));
    // Sending after the switch shows that the kept panel still works inside the new style, with
    // its ports and hook intact.
    tap(named<QWidget>(panel, QStringLiteral("Enviar resposta")));
    QCOMPARE(panel->state(), DiscursiveAnswerPanel::State::Result);
    QCOMPARE(fake.hooks, 1);

    // The same question in exam mode must offer no panel, so no grading can be asked for there.
    in.examMode = true;
    auto *exam = host.place(new QuestionCard(in));
    QVERIFY(!exam->discursivePanel());
}

void TestDiscursiveAnswerPanel::panelStatesFitTheWindow_data()
{
    QTest::addColumn<QSize>("window");
    for (const QSize size : {QSize(390, 844), QSize(1024, 768), QSize(1440, 900)})
        QTest::newRow(qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()))) << size;
}

// Each state of the panel under a discursive card, in both themes: nothing asks for more
// width than a phone has; with KELVRA_SNAPSHOT_DIR set the pictures are saved.
void TestDiscursiveAnswerPanel::panelStatesFitTheWindow()
{
    QFETCH(QSize, window);
    test::BankHost host(window.width(), window.height());
    auto *page = host.place(new test::BankBackdrop);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(ui::space::Px16, ui::space::Px16, ui::space::Px16, ui::space::Px16);
    column->setSpacing(ui::space::Px24);
    // Held by pointer because the ports capture each fake's address: the vector may move its
    // elements as it grows, but the fakes stay where they are.
    std::vector<std::unique_ptr<FakeDiscursive>> fakes;
    // Adds a panel and drives it by its methods instead of its buttons. A step that is none of the
    // four known words is set as the answer's text.
    const auto panelIn = [&](const QString &grading, const QStringList &steps) {
        fakes.push_back(std::make_unique<FakeDiscursive>());
        FakeDiscursive &fake = *fakes.back();
        fake.grading = grading;
        auto *panel = new DiscursiveAnswerPanel(discursiveQuestion(), page, fake.ports());
        column->addWidget(panel);
        panel->show();
        settle();
        for (const QString &step : steps) {
            if (step == QLatin1String("expand"))
                panel->expand();
            else if (step == QLatin1String("pick"))
                panel->pickImages();
            else if (step == QLatin1String("send"))
                panel->submit();
            else if (step == QLatin1String("analysis"))
                panel->toggleAnalysis();
            else
                panel->setText(step);
            settle();
        }
        return panel;
    };
    QuestionCard::Inputs in;
    in.question = discursiveQuestion();
    in.onSelectAlternative = [](const QString &) {};
    column->addWidget(new QuestionCard(in, page));
    panelIn(QStringLiteral("ok"), {});
    panelIn(QStringLiteral("ok"), {QStringLiteral("expand"), QStringLiteral("pick"),
                                   QStringLiteral("Os três números consecutivos contêm um múltiplo de 2 e um de 3.")});
    // The gate stays closed, which holds this panel in Loading through both themes. The check
    // below makes sure the pictures really show that state.
    auto *loading = panelIn(QStringLiteral("pending"), {QStringLiteral("expand"), QStringLiteral("abc"), QStringLiteral("send")});
    panelIn(QStringLiteral("ok"), {QStringLiteral("expand"), QStringLiteral("abc"), QStringLiteral("send"), QStringLiteral("analysis")});
    panelIn(QStringLiteral("nosolution"), {QStringLiteral("expand"), QStringLiteral("abc"), QStringLiteral("send")});
    QCOMPARE(loading->state(), DiscursiveAnswerPanel::State::Loading);
    for (const QuestionsThemeMode theme : {QuestionsThemeMode::dark, QuestionsThemeMode::light}) {
        host.notifier->setThemeMode(theme);
        settle();
        // Recomputes the layout after the theme change, so the size hint read next is not an old
        // one.
        page->layout()->activate();
        QVERIFY2(page->minimumSizeHint().width() <= window.width(),
                 qPrintable(QStringLiteral("needs %1 px").arg(page->minimumSizeHint().width())));
        // Grows the scope to the height its content needs at this width, but never below the
        // window's own height, so the whole column is laid out before it is saved.
        host.scope->resize(window.width(), std::max(window.height(), page->layout()->totalHeightForWidth(window.width())));
        settle();
        test::saveSnapshotPages(page, window,
                                QStringLiteral("discursive-%1-%2x%3")
                                    .arg(theme == QuestionsThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light"))
                                    .arg(window.width())
                                    .arg(window.height()));
    }
    // Lets the waiting grading finish while its panel and its fake both still exist. The other
    // fakes have nothing waiting, so for them the signal has no effect.
    for (auto &fake : fakes)
        Q_EMIT fake->gate.opened();
    settle();
}

KELVRA_TEST_CLASS(TestDiscursiveAnswerPanel)
#include "tst_discursive_answer_panel.moc"
