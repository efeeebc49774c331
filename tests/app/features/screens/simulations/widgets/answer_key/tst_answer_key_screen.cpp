// The answer-key screen over the local backend: the skeleton in the first frame;
// "results_not_ready" while another member still answers (amber, with its own text) and
// the key once the room has finished, through "Tentar novamente"; a network failure; the
// filters over a played key, with a row's open state following its question; rows that
// stay a painted header until opened and then show the statement, the meta line and the
// alternatives; the AI button by the access rule, pushing "/ai-chat" with the question;
// the PDF action only with a key, handing a document over; the column at 1023/1024 px.

#include "core/app/app_paths.h"
#include "core/router/safe_back_guard.h"
#include "core/services/pdf/services/pdf_print_facility.h"
#include "core/user/age/age_notifier.h"
#include "core/user/age/age_service.h"
#include "core/user/guardian/ai_access.h"
#include "core/user/guardian/guardian_status_service.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/questions/question/question_statement.h"
#include "features/screens/simulations/controllers/simulation_answer_key_controller.h"
#include "features/screens/simulations/screens/simulation_answer_key_screen.h"
#include "features/screens/simulations/screens/simulation_results_screen.h"
#include "features/screens/simulations/widgets/home/sim_tappable.h"
#include "features/screens/simulations/widgets/results/result_next_steps.h"
#include "features/screens/simulations/widgets/answer_key/answer_key_views.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/database.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/system/seam.h"
#include "platform/ui/animation.h"
#include "platform/ui/fonts.h"
#include "platform/ui/motion.h"
#include "support/backend_controls.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/simulation_history_fixture.h"
#include "support/simulation_runs.h"
#include "support/snapshot.h"
#include "support/test_paths.h"

#include <QLabel>
#include <QtTest>

using namespace kelvra;
using Body = SimulationAnswerKeyScreen::Body;

namespace {

// "answer_key_room": reopens a played room for one member ("reopen_user"), finishes it
// again ("finish": true), or gives its questions the texts of a fixture ("statements":
// one per question in order, "alternatives": their texts, "enem": the room's type,
// "solutions": the olympiad questions' worked solutions in order, "figures": a figure
// name per question in order, "" for none).
void addAnswerKeyControl(backend::LocalBackend &backend)
{
    backend.catalogue().addTestControl(QStringLiteral("answer_key_room"), [](backend::Database &db, const Json &body, const QDateTime &now) -> Json {
        const QString room = readString(body, "room_id");
        if (const auto uid = optString(body, "reopen_user")) {
            // Started now, so that the sweep does not finish it again at its old deadline.
            db.exec(QStringLiteral("UPDATE simulation_rooms SET status = 'started', started_at = ?, finished_at = NULL WHERE id = ?"),
                    {backend::timestampText(now), room});
            db.exec(QStringLiteral("UPDATE simulation_room_members SET submitted_at = NULL WHERE room_id = ? AND user_id = ?"), {room, *uid});
        }
        if (readBool(body, "finish"))
            db.exec(QStringLiteral("UPDATE simulation_rooms SET status = 'finished', finished_at = ? WHERE id = ?"),
                    {backend::timestampText(now), room});
        const Json statements = readArray(body, "statements");
        const Json alternatives = readArray(body, "alternatives");
        const Json solutions = readArray(body, "solutions");
        for (size_t i = 0; i < solutions.size(); ++i)
            db.exec(QStringLiteral("UPDATE questions SET solution = ? WHERE id = (SELECT question_id FROM simulation_room_questions "
                                   "WHERE room_id = ? AND question_order = ?)"),
                    {solutions.at(i).get<QString>(), room, qint64(i) + 1});
        for (size_t i = 0; i < statements.size(); ++i) {
            const auto row = db.one(QStringLiteral("SELECT payload FROM simulation_room_questions WHERE room_id = ? AND question_order = ?"),
                                    {room, qint64(i) + 1});
            if (!row)
                continue;
            Json payload = parseJson(readString(*row, "payload")).value_or(Json::object());
            payload["statement"] = statements.at(i);
            if (const Json figures = readArray(body, "figures"); i < figures.size() && !figures.at(i).get<QString>().isEmpty())
                payload["assets"] = Json::array({Json{{"url", figures.at(i)}, {"type", "image"}, {"order_index", 0}}});
            if (readBool(body, "enem")) {
                payload["discipline"] = "ciencias-natureza";
                payload["year"] = 2021;
            }
            Json alts = readArray(payload, "alternatives");
            for (size_t k = 0; k < alts.size() && k < alternatives.size(); ++k)
                alts[k]["text"] = alternatives.at(k);
            payload["alternatives"] = alts;
            db.exec(QStringLiteral("UPDATE simulation_room_questions SET payload = ? WHERE room_id = ? AND question_order = ?"),
                    {toJsonText(payload), room, qint64(i) + 1});
        }
        return Json::object();
    });
}

class KeyRouter {
public:
    KeyRouter()
    {
        const auto label = [](const RouteState &s) -> QWidget * { return new QLabel(s.uri.path()); };
        std::vector<Route> routes{
            Route{.path = QStringLiteral("/simulations/results/:roomId"), .builder = label},
            Route{.path = QStringLiteral("/simulations/results/:roomId/gabarito"),
                  .builder = [](const RouteState &s) -> QWidget * { return new SimulationAnswerKeyScreen(s.pathParameter(QStringLiteral("roomId"))); }},
            Route{.path = QStringLiteral("/ai-chat"), .builder = [this](const RouteState &s) -> QWidget * {
                      aiExtra = s.extra.toMap();
                      return new QLabel(QStringLiteral("ai"));
                  }}};
        router = std::make_unique<Router>(RouterConfig{.routes = routes, .initialLocation = QString()});
        nav = std::make_unique<Navigator>(router.get());
    }
    ~KeyRouter()
    {
        nav.reset();
        router.reset();
    }
    SimulationAnswerKeyScreen *open(const QString &room, QSize size)
    {
        nav->resize(size);
        nav->show();
        if (!QTest::qWaitForWindowExposed(nav.get()))
            return nullptr;
        router->go(QStringLiteral("/simulations/results/") + room + QStringLiteral("/gabarito"));
        (void)test::waitUntil([this] { return screen() != nullptr; });
        return screen();
    }
    [[nodiscard]] SimulationAnswerKeyScreen *screen() const
    {
        QWidget *top = router->currentPage();
        return top ? qobject_cast<SimulationAnswerKeyScreen *>(top) : nullptr;
    }

    std::unique_ptr<Router> router;
    std::unique_ptr<Navigator> nav;
    QVariantMap aiExtra;
};

void tapOn(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

QStringList rowNumbers(const SimulationAnswerKeyScreen *screen)
{
    QStringList out;
    for (AnswerKeyQuestionRow *row : screen->rows())
        out << QString::number(row->question().questionNumber);
    return out;
}

} // namespace

class TestAnswerKeyScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        AppPaths::setDataFolder(test::buildDataPath());
        QVERIFY(ui::loadKitFonts(test::buildDataPath(u"fonts")));
        ui::Motion::setReduced(true);
    }
    void init()
    {
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        test::addSimulationHistoryControl(m_session.backend());
        addAnswerKeyControl(m_session.backend());
        // The last one signed up is this client's user.
        m_bia = m_session.signUp(test::LocalSession::email("bia"));
        m_ana = m_session.signUp(test::LocalSession::email("ana"));
        QVERIFY(!m_ana.isEmpty() && !m_bia.isEmpty());
    }
    void cleanup()
    {
        m_session.stop();
        AgeNotifier::instance().reset();
    }

    // Not ready while bia answers; "Tentar novamente" shows the skeleton and, once the
    // room has finished, the key with the PDF action.
    void notReadyThenKey()
    {
        const QString room = test::playRun(m_session, Json::array({test::runAttempt(m_bia, "rrwr-"), test::runAttempt(m_ana, "rw-rr")}), 1);
        QVERIFY(!room.isEmpty());
        QCOMPARE(m_session.control(QStringLiteral("answer_key_room"), Json{{"room_id", room}, {"reopen_user", m_bia}}) / 100, 2);
        KeyRouter r;
        r.nav->resize(390, 844);
        r.nav->show();
        r.router->go(QStringLiteral("/simulations/results/") + room + QStringLiteral("/gabarito"));
        // The first frame: the skeleton, no list, no PDF.
        SimulationAnswerKeyScreen *screen = r.screen();
        QVERIFY(screen);
        QCOMPARE(screen->body(), Body::loading);
        QVERIFY(qobject_cast<AnswerKeySkeleton *>(screen->bodyView()));
        QVERIFY(!screen->pdfOffered());
        QTRY_COMPARE(screen->body(), Body::error);
        auto *error = qobject_cast<AnswerKeyErrorView *>(screen->bodyView());
        QVERIFY(error);
        QCOMPARE(error->message(), QStringLiteral("O gabarito ainda não está disponível.\nAguarde todos os jogadores terminarem."));
        QCOMPARE(error->iconColor(), ui::color::Warning.color());
        QVERIFY(!screen->pdfOffered());
        test::saveSnapshot(r.nav.get(), QStringLiteral("answer-key-not-ready-390"));

        QCOMPARE(m_session.control(QStringLiteral("answer_key_room"), Json{{"room_id", room}, {"finish", true}}) / 100, 2);
        tapOn(error->findChild<QWidget *>(QStringLiteral("answerKeyRetry")));
        QCOMPARE(screen->body(), Body::loading);
        QTRY_COMPARE(screen->body(), Body::list);
        QVERIFY(screen->pdfOffered());
        QCOMPARE(rowNumbers(screen), (QStringList{"1", "2", "3", "4", "5"}));
        // "Voltar" of a failed load and the bar's back both lead to the results.
        QWidget *back = screen->appBar()->backButton();
        tapOn(back);
        QTRY_COMPARE(r.router->location(), QStringLiteral("/simulations/results/") + room);
    }

    // From the results as the app routes them: "Gabarito comentado" pushes the key (inside
    // its back guard) over the results, the key shows its filters and a row opens with its
    // statement, and the bar's back returns to the results.
    void fromResults()
    {
        const QString room = test::playRun(m_session, Json::array({test::runAttempt(m_ana, "rw-rw")}), 1);
        QVERIFY(!room.isEmpty());
        std::vector<Route> routes{
            Route{.path = QStringLiteral("/hoje"), .builder = [](const RouteState &) -> QWidget * { return new QLabel(QStringLiteral("hoje")); }},
            Route{.path = QStringLiteral("/simulations/results/:roomId"),
                  .builder = [](const RouteState &s) -> QWidget * { return new SimulationResultsScreen(s.pathParameter(QStringLiteral("roomId"))); },
                  .routes = {{.path = QStringLiteral("gabarito"), .builder = [](const RouteState &s) -> QWidget * {
                                  return new SafeBackGuard(new SimulationAnswerKeyScreen(s.pathParameter(QStringLiteral("roomId"))),
                                                           QStringLiteral("/hoje"));
                              }}}}};
        Router router(RouterConfig{.routes = routes, .initialLocation = QString()});
        Navigator nav(&router);
        nav.resize(1440, 900);
        nav.show();
        QVERIFY(QTest::qWaitForWindowExposed(&nav));
        router.go(QStringLiteral("/simulations/results/") + room);
        ResultNextSteps *steps = nullptr;
        QVERIFY(test::waitUntil([&] {
            QWidget *page = router.currentPage();
            steps = page ? page->findChild<ResultNextSteps *>() : nullptr;
            return steps != nullptr;
        }));
        SimTappable *link = nullptr;
        for (SimTappable *l : steps->links())
            if (l->accessibleName() == QStringLiteral("Gabarito comentado"))
                link = l;
        QVERIFY(link);
        tapOn(link);
        // A pushed page keeps the router's reported location: the top page's own state tells.
        QTRY_COMPARE(router.currentState().location, QStringLiteral("/simulations/results/") + room + QStringLiteral("/gabarito"));
        QCOMPARE(router.depth(), 2);
        QVERIFY(qobject_cast<SafeBackGuard *>(router.currentPage()));
        auto *screen = router.currentPage()->findChild<SimulationAnswerKeyScreen *>();
        QVERIFY(screen);
        QTRY_COMPARE(screen->body(), Body::list);
        QVERIFY(screen->pdfOffered());
        QCOMPARE(screen->bodyView()->findChild<AnswerKeyFilterBar *>()->chip(answer_key::Filter::all)->label(), QStringLiteral("Todas (5)"));
        AnswerKeyQuestionRow *row = screen->rows().at(0);
        tapOn(row->header());
        QVERIFY(row->isOpen());
        QVERIFY(row->expanded()->findChild<QuestionStatement *>(QStringLiteral("answerKeyStatement")));
        tapOn(screen->appBar()->backButton());
        QTRY_COMPARE(router.currentState().location, QStringLiteral("/simulations/results/") + room);
    }

    // A failed call gets the generic text and the grey icon; "Voltar" goes to the results.
    void networkFailure()
    {
        const QString room = QStringLiteral("sala-x");
        m_session.stop();
        KeyRouter r;
        SimulationAnswerKeyScreen *screen = r.open(room, {1440, 900});
        QVERIFY(screen);
        QTRY_COMPARE_WITH_TIMEOUT(screen->body(), Body::error, 15000);
        auto *error = qobject_cast<AnswerKeyErrorView *>(screen->bodyView());
        QCOMPARE(error->message(), QStringLiteral("Não foi possível carregar o gabarito."));
        QCOMPARE(error->iconColor(), ui::color::TextMuted.color());
        QCOMPARE(screen->controller()->error().value_or(QString()), QStringLiteral("network_error"));
        QVERIFY(!screen->pdfOffered());
        QVERIFY(screen->appBar()->desktopActionButtons().isEmpty());
        test::saveSnapshot(r.nav.get(), QStringLiteral("answer-key-failed-1440"));
        tapOn(error->findChild<QWidget *>(QStringLiteral("answerKeyBack")));
        QTRY_COMPARE(r.router->location(), QStringLiteral("/simulations/results/") + room);
    }

    // The chips count and filter in the key's order; an open row stays open across
    // filters; rows stay a painted header until opened.
    // The commented key: an opened row shows the statement with its figure, as the exam
    // showed it, and the worked solution under the alternatives.
    void commentedKeyShowsFigureAndSolution()
    {
        const QString room = test::playRun(m_session, Json::array({test::runAttempt(m_ana, "rw-rw")}), 1);
        QCOMPARE(m_session.control(QStringLiteral("answer_key_room"),
                                   Json{{"room_id", room},
                                        {"statements", Json::array({"Na figura, qual é a área do triângulo AMN?"})},
                                        {"figures", Json::array({"obmep-triangulo-no-quadrado.svg"})},
                                        {"solutions", Json::array({"Do quadrado de área $100$ tiram-se três triângulos: sobra $37{,}5$."})}}) /
                     100,
                 2);
        KeyRouter r;
        SimulationAnswerKeyScreen *screen = r.open(room, {1024, 768});
        QTRY_COMPARE(screen->body(), Body::list);
        AnswerKeyQuestionRow *row = screen->rows().at(0);
        tapOn(row->header());
        QVERIFY(row->isOpen() && row->expanded());
        auto *statement = row->expanded()->findChild<QuestionStatement *>(QStringLiteral("answerKeyStatement"));
        QVERIFY(statement);
        QVERIFY2(statement->text().contains(m_session.backend().figuresUrl().toString() + QStringLiteral("/obmep-triangulo-no-quadrado.svg")),
                 qPrintable(statement->text()));
        auto *solution = row->expanded()->findChild<QuestionStatement *>(QStringLiteral("answerKeySolution"));
        QVERIFY(solution);
        QCOMPARE(solution->text(), QStringLiteral("Do quadrado de área $100$ tiram-se três triângulos: sobra $37{,}5$."));
    }

    void filtersAndRows()
    {
        const QString room = test::playRun(m_session, Json::array({test::runAttempt(m_ana, "rw-rw")}), 1);
        KeyRouter r;
        SimulationAnswerKeyScreen *screen = r.open(room, {390, 844});
        QTRY_COMPARE(screen->body(), Body::list);
        // What the server marked, question by question in the key's order.
        QStringList right, wrong, blank;
        for (const SimulationAnswerKeyQuestion &q : screen->controller()->key()->questions) {
            const QString n = QString::number(q.questionNumber);
            (q.isCorrect ? right : q.selectedAnswer ? wrong : blank) << n;
        }
        QCOMPARE(right.size(), 2);
        QCOMPARE(wrong.size(), 2);
        QCOMPARE(blank.size(), 1);
        auto *bar = screen->bodyView()->findChild<AnswerKeyFilterBar *>();
        QVERIFY(bar);
        QCOMPARE(bar->chip(answer_key::Filter::all)->label(), QStringLiteral("Todas (5)"));
        QCOMPARE(bar->chip(answer_key::Filter::correct)->label(), QStringLiteral("Certas (2)"));
        QCOMPARE(bar->chip(answer_key::Filter::wrong)->label(), QStringLiteral("Erradas (2)"));
        QCOMPARE(bar->chip(answer_key::Filter::blank)->label(), QStringLiteral("Em branco (1)"));
        QVERIFY(bar->chip(answer_key::Filter::all)->selected());
        QCOMPARE(rowNumbers(screen), (QStringList{"1", "2", "3", "4", "5"}));
        for (AnswerKeyQuestionRow *row : screen->rows())
            QVERIFY(!row->expanded());
        AnswerKeyQuestionRow *missed = screen->rows().at(wrong.first().toInt() - 1);
        tapOn(missed->header());
        QVERIFY(missed->isOpen() && missed->expanded());
        QVERIFY(missed->expanded()->findChild<QuestionStatement *>(QStringLiteral("answerKeyStatement")));
        // The commented key: the bank question's worked solution under its alternatives.
        const SimulationAnswerKeyQuestion &missedQuestion = screen->controller()->key()->questions.at(wrong.first().toInt() - 1);
        QVERIFY(!missedQuestion.solution.value_or(QString()).isEmpty());
        QVERIFY(missed->expanded()->findChild<QuestionStatement *>(QStringLiteral("answerKeySolution")));
        QCOMPARE(missed->expanded()->findChildren<QWidget *>(QStringLiteral("answerKeyAlternative")).size(), 5);
        QVERIFY(missed->expanded()->findChild<QWidget *>(QStringLiteral("answerKeyWrongMark")));
        QVERIFY(missed->expanded()->findChild<QWidget *>(QStringLiteral("answerKeyRightMark")));
        QCOMPARE(missed->header()->pill().kind, AnswerPillParts::Kind::wrong);
        QCOMPARE(missed->expanded()->findChildren<QWidget *>(QStringLiteral("answerKeyMeta")).size(), 1);

        tapOn(bar->chip(answer_key::Filter::wrong));
        QCOMPARE(screen->filter(), answer_key::Filter::wrong);
        QCOMPARE(rowNumbers(screen), wrong);
        // The row opened above (the first wrong one) is still open; rows are built anew.
        QVERIFY(screen->rows().at(0)->isOpen());
        QVERIFY(!screen->rows().at(1)->isOpen());
        tapOn(bar->chip(answer_key::Filter::blank));
        QCOMPARE(rowNumbers(screen), blank);
        QCOMPARE(screen->rows().at(0)->header()->pill().kind, AnswerPillParts::Kind::blank);
        tapOn(bar->chip(answer_key::Filter::correct));
        QCOMPARE(rowNumbers(screen), right);
        // Tapping the selected chip changes nothing.
        tapOn(bar->chip(answer_key::Filter::correct));
        QCOMPARE(screen->filter(), answer_key::Filter::correct);
        tapOn(bar->chip(answer_key::Filter::all));
        QVERIFY(screen->rows().at(wrong.first().toInt() - 1)->isOpen());
        QCOMPARE(screen->bodyView()->findChild<AnswerKeyScoreHeader *>()->summary(), QStringLiteral("2 corretas de 5 questões"));

        // A filter applied while a row that stays has the focus: the row keeps it, and the
        // rows shown lie one under the other, each on screen, the open one at its height.
        missed->header()->setFocus();
        screen->setFilter(answer_key::Filter::wrong);
        QCOMPARE(QApplication::focusWidget(), missed->header());
        QTRY_VERIFY(missed->height() > missed->header()->height());
        const QList<AnswerKeyQuestionRow *> shown = screen->rows();
        QCOMPARE(shown.size(), wrong.size());
        // Rows a layout takes while the screen is shown appear, and are placed, an event later.
        QTRY_VERIFY([&shown] {
            for (int i = 0; i < shown.size(); ++i) {
                if (!shown[i]->isVisible() || (i > 0 && shown[i]->y() <= shown[i - 1]->geometry().bottom()))
                    return false;
            }
            return true;
        }());
    }

    // With access the open row's button pushes "/ai-chat" with the question attached;
    // without it the row has no button.
    void askAi_data()
    {
        QTest::addColumn<bool>("allowed");
        QTest::newRow("allowed") << true;
        QTest::newRow("under 14") << false;
    }
    void askAi()
    {
        QFETCH(bool, allowed);
        const QString room = test::playRun(m_session, Json::array({test::runAttempt(m_ana, "rrrrr")}), 1);
        // The bracket comes from ana's own birth date on the server, so the session guard's
        // sign-in work, which may still be syncing the age and the guardian status under
        // load, lands on the same access instead of undoing an override.
        const int birthYear = QDate::currentDate().year() - (allowed ? 30 : 12);
        QVERIFY(m_session.setProfileColumns(Json{{"birth_month", 1}, {"birth_year", birthYear}}));
        KELVRA_AWAIT(age, AgeService::instance().syncOnStartup());
        QCOMPARE(age.value(), allowed ? AgeBracket::adult : AgeBracket::under14);
        KELVRA_AWAIT(status, GuardianStatusService::instance().refresh(true));
        QCOMPARE(AiAccess::allowed(), allowed);
        KeyRouter r;
        SimulationAnswerKeyScreen *screen = r.open(room, {1440, 900});
        QTRY_COMPARE(screen->body(), Body::list);
        AnswerKeyQuestionRow *row = screen->rows().at(2);
        tapOn(row->header());
        QWidget *ask = row->expanded()->findChild<QWidget *>(QStringLiteral("answerKeyAskAi"));
        QCOMPARE(ask != nullptr, allowed);
        if (!allowed)
            return;
        tapOn(ask);
        QTRY_VERIFY(!r.aiExtra.isEmpty());
        const QVariantMap attachment = r.aiExtra.value(QStringLiteral("questionAttachment")).toMap();
        QCOMPARE(attachment.value(QStringLiteral("source")).toString(), QStringLiteral("olympiad"));
        QCOMPARE(attachment.value(QStringLiteral("id")).toString(), row->question().questionId);
        QCOMPARE(attachment.value(QStringLiteral("label")).toString(), QStringLiteral("Q3 • Simulado"));
        // Pushed on top: back returns to the key.
        QVERIFY(r.router->maybePop());
        QTRY_VERIFY(r.screen() == screen);
    }

    // The PDF action of a shown key hands a document over; the column is centred at
    // most 780 wide from 1024 px and fills the body at 1023.
    void pdfAndColumn()
    {
        const QString room = test::playRun(m_session, Json::array({test::runAttempt(m_ana, "rw-rr")}), 1);
        CapturingPdfPrintFacility facility;
        system::ScopedSeam<PdfPrintFacility> seam(facility);
        KeyRouter r;
        SimulationAnswerKeyScreen *screen = r.open(room, {1024, 768});
        QTRY_COMPARE(screen->body(), Body::list);
        QTRY_COMPARE(screen->columnWidth(), SimulationAnswerKeyScreen::kColumnWidth);
        QVERIFY(screen->appBar()->isFeatureBar());
        QCOMPARE(screen->appBar()->desktopActionButtons().size(), 1);
        r.nav->resize(1023, 768);
        QTRY_VERIFY(screen->columnWidth() > SimulationAnswerKeyScreen::kColumnWidth);
        QVERIFY(!screen->appBar()->isFeatureBar());
        QWidget *pdf = screen->appBar()->findChild<QWidget *>(QStringLiteral("answerKeyPdf"));
        QVERIFY(pdf);
        QCOMPARE(pdf->toolTip(), QStringLiteral("PDF com gabarito"));
        tapOn(pdf);
        QTRY_COMPARE_WITH_TIMEOUT(facility.handed.size(), 1, 20000);
        QVERIFY(facility.handed.first().documentName.endsWith(QLatin1String("_gabarito")));
    }

    // Pictures: the skeleton, the filters, an open olympiad row with formulas and an open
    // ENEM row with Markdown, at the three window sizes.
    void snapshots_data()
    {
        QTest::addColumn<bool>("enem");
        QTest::addColumn<QSize>("size");
        for (bool enem : {false, true})
            for (QSize size : {QSize(390, 844), QSize(420, 900), QSize(1024, 768), QSize(1280, 800), QSize(1440, 900)})
                QTest::addRow("%s %dx%d", enem ? "enem" : "olympiad", size.width(), size.height()) << enem << size;
    }
    void snapshots()
    {
        if (!test::snapshotsWanted())
            QSKIP("pictures only with KELVRA_SNAPSHOT_DIR");
        QFETCH(bool, enem);
        QFETCH(QSize, size);
        const Json runs = Json::array({Json{{"enem", enem}, {"questions", 5}, {"at", QDateTime::currentDateTimeUtc().addDays(-1).toString(Qt::ISODate)},
                                            {"attempts", Json::array({test::runAttempt(m_ana, "rw-rw")})}}});
        const test::ControlReply played = test::callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/simulation_runs"),
                                                            Json{{"bank_size", 5}, {"runs", runs}});
        const QString room = readStringList(played.json, "room_ids").value(0);
        QVERIFY(!room.isEmpty());
        const Json statements = enem ? Json::array({"**Texto I**\n\nA fotossíntese converte energia luminosa em energia química.\n\n> Fonte: adaptado.",
                                                    "Um carro percorre 120 km em 1,5 h. Qual a velocidade média?",
                                                    "", "## Questão\n\nO gráfico mostra a variação da temperatura.", "Texto curto."})
                                     : Json::array({"Seja $f(x) = x^2 - 5x + 6$. Quais são as raízes de $f$?",
                                                    "Calcule $\\displaystyle\\sum_{k=1}^{n} k$ para $n = 10$.",
                                                    "Quantos divisores positivos tem 360?", "Se $a + b = 7$ e $ab = 12$, quanto vale $a^2 + b^2$?",
                                                    "Um triângulo tem lados 3, 4 e 5. Qual a sua área?"});
        const Json alternatives = enem ? Json::array({"Somente I.", "I e II.", "**Apenas** III.", "II e III.", "Todas."})
                                       : Json::array({"$x = 2$ e $x = 3$", "$x = -2$ e $x = -3$", "$\\frac{5}{2}$", "$\\sqrt{6}$", "Nenhuma"});
        const Json solutions = Json::array({"As raízes de $x^2 - 5x + 6 = 0$ são $2$ e $3$, pois $(x - 2)(x - 3) = x^2 - 5x + 6$.",
                                            "A soma $1 + 2 + \\cdots + n$ vale $\\frac{n(n + 1)}{2}$; para $n = 10$, são $55$.",
                                            "$360 = 2^3 \\cdot 3^2 \\cdot 5$ tem $(3 + 1)(2 + 1)(1 + 1) = 24$ divisores positivos.",
                                            "$a^2 + b^2 = (a + b)^2 - 2ab = 49 - 24 = 25$.", "Os lados formam um triângulo retângulo: a área é $6$."});
        QCOMPARE(m_session.control(QStringLiteral("answer_key_room"), Json{{"room_id", room}, {"statements", statements}, {"alternatives", alternatives},
                                                                           {"enem", enem}, {"solutions", enem ? Json::array() : solutions},
                                                                           {"figures", Json::array({"", "obmep-triangulo-no-quadrado.svg"})}}) /
                     100,
                 2);
        KeyRouter r;
        r.nav->resize(size);
        r.nav->show();
        QVERIFY(QTest::qWaitForWindowExposed(r.nav.get()));
        r.router->go(QStringLiteral("/simulations/results/") + room + QStringLiteral("/gabarito"));
        SimulationAnswerKeyScreen *screen = r.screen();
        const QString tag = QStringLiteral("%1-%2x%3").arg(enem ? QStringLiteral("enem") : QStringLiteral("olympiad")).arg(size.width()).arg(size.height());
        if (!enem)
            test::saveSnapshot(r.nav.get(), QStringLiteral("answer-key-skeleton-%1x%2").arg(size.width()).arg(size.height()));
        QTRY_COMPARE(screen->body(), Body::list);
        tapOn(screen->rows().at(1)->header());
        // The opening and the chevron's turn run to their ends on the animation clock.
        ui::AnimationDriver::instance().finishAll();
        QTest::qWait(400); // the statement's figure arrives, for the picture only
        ui::AnimationDriver::instance().finishAll();
        QCoreApplication::processEvents();
        test::saveSnapshot(r.nav.get(), QStringLiteral("answer-key-open-") + tag);
        auto *bar = screen->bodyView()->findChild<AnswerKeyFilterBar *>();
        tapOn(bar->chip(answer_key::Filter::wrong));
        ui::AnimationDriver::instance().finishAll();
        QCoreApplication::processEvents();
        test::saveSnapshot(r.nav.get(), QStringLiteral("answer-key-wrong-") + tag);
    }

private:
    test::LocalSession m_session;
    QString m_ana;
    QString m_bia;
};

KELVRA_TEST_CLASS(TestAnswerKeyScreen)
#include "tst_answer_key_screen.moc"
