// The result views: the hero's chips and their tooltips, the standing card's form, the
// ENEM breakdown, the question strip's tiles by width and count with and without each
// reference source (bars checked in pixels), its loads per showing, and over the local
// backend the sources it asks for (no room statistics for a solo result).

#include "features/screens/simulations/controllers/simulation_results_controller.h"
#include "features/screens/simulations/widgets/shared/sim_reveal_controller.h"
#include "features/screens/simulations/screens/simulation_result_layouts.h"
#include "features/screens/simulations/services/simulation_stats_cache.h"
#include "features/screens/simulations/widgets/home/sim_tag.h"
#include "features/screens/simulations/widgets/results/result_chip.h"
#include "features/screens/simulations/widgets/results/result_enem_breakdown.h"
#include "features/screens/simulations/widgets/results/result_hero.h"
#include "features/screens/simulations/widgets/results/result_question_strip.h"
#include "features/screens/simulations/widgets/results/result_standing_card.h"
#include "platform/ui/text_block_view.h"
#include "result_test_support.h"
#include "support/event_wait.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/request_log.h"

#include <QSignalSpy>
#include <QtTest>

using namespace kelvra;

namespace {
// Leaves a source's map empty when its flag is off, so with both flags off the strip has nothing
// to draw and any() must report false. Question 2 has a room value of 0, which is still an entry
// and not a missing one.
result_strip::Reference fixedReference(bool expected, bool room)
{
    result_strip::Reference r;
    if (expected)
        r.expected = {{1, 55}, {2, 120}};
    if (room)
        r.room = {{1, 40}, {2, 0}};
    return r;
}

// Stands in for the backend with a reply that is ready at once, and counts how often the strip
// asks. The lambda copies the reference but keeps only a pointer to the counter, so the caller's
// counter must outlive the strip. The room id and the room flag are ignored here.
ResultQuestionStrip::Loader loaderOf(result_strip::Reference reference, int *calls)
{
    return [reference, calls](QString, bool) -> QCoro::Task<result_strip::Reference> {
        ++*calls;
        co_return reference;
    };
}

// Watches another widget's paint events from outside, so the painter needs no counter of its own.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        // Returning false passes the event on; true would swallow the paint that is being counted.
        return false;
    }
};

// Compares channel by channel, limits included, and ignores alpha. With the default slack a wanted
// 0x2E (46) accepts 38 to 54, so the dark track is never taken for black.
bool viewNear(QColor got, QColor want, int slack = 8)
{
    return qAbs(got.red() - want.red()) <= slack && qAbs(got.green() - want.green()) <= slack && qAbs(got.blue() - want.blue()) <= slack;
}
} // namespace

// Each slot ending in _data fills a table, and Qt Test runs the slot of the same name once per
// row, with QFETCH reading columns by name. A failed check returns from the slot at once, so later
// steps can rely on earlier ones. Only sourcesAsked talks to the local backend; the strips
// elsewhere get loaders that answer with fixed data.
class TestResultViews : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the other slots; if it fails, Qt Test runs none of them.
    void initTestCase() { QVERIFY(test::loadResultAssets()); }

    // Chips in order, each under its condition, with their tooltips.
    void heroChips_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QStringList>("chips");
        QTest::addColumn<QStringList>("tooltips");
        // 605 s reads 10min 5s, and over 10 questions gives 60.5 s, shown rounded up as 1min 1s.
        // The empty first tooltip stands for an XP chip that has none, as there is no placement
        // bonus.
        QTest::newRow("solo with medal: no medal chip")
            << R"({"total": 10, "xp_earned": 60, "medal": "silver", "time_spent": 605})" << QStringList{"+60 XP", "10min 5s"}
            << QStringList{"", "Tempo de prova. 1min 1s por questão, em média."};
        // The standing is what lets the medal chip appear here. No time_spent is given, so there
        // is no time chip.
        QTest::newRow("room, podium bonus") << R"({"total": 5, "xp_earned": 75, "placement": 1, "placement_xp": 30, "medal": "gold",
            "standing": {"rank": 1, "ranked_total": 3, "podium": []}})"
                                            << QStringList{"+75 XP", "Ouro"}
                                            << QStringList{"Inclui +30 XP por ficar em 1º na sala", "Medalha da prova: nota contra o esperado"};
        QTest::newRow("no XP, no time") << R"({"total": 0, "xp_earned": 0})" << QStringList{} << QStringList{};
        // A total of 0 must not be divided by: the average falls back to 0s and the chip still
        // shows.
        QTest::newRow("time without questions") << R"({"total": 0, "time_spent": 30})" << QStringList{"30s"}
                                                << QStringList{"Tempo de prova. 0s por questão, em média."};
    }
    // Checks the chip specs alone, without building a hero widget. Texts and tooltips go into
    // parallel lists, so a missing, extra or misplaced chip fails the comparison.
    void heroChips()
    {
        QFETCH(QString, json);
        QFETCH(QStringList, chips);
        QFETCH(QStringList, tooltips);
        QStringList got, tips;
        for (const ResultChipSpec &c : ResultHero::chipSpecs(test::resultOf(json.toUtf8().constData()))) {
            got << c.text;
            // An unset tooltip becomes an empty string to keep both lists the same length.
            tips << c.tooltip.value_or(QString());
        }
        QCOMPARE(got, chips);
        QCOMPARE(tips, tooltips);
    }

    // The hero's wrapping rows: the eyebrow's tag of a hand-in at the end of the time and the
    // chips, laid out and painted in both forms (a centred row once took the width of its
    // widest item and cut off what wrapped below its one line).
    void heroEyebrowTag_data()
    {
        QTest::addColumn<bool>("compact");
        QTest::addColumn<int>("width");
        QTest::newRow("compact, phone") << true << 358;
        QTest::newRow("wide") << false << 1100;
    }
    // Builds the whole result screen in one of its two forms, then checks the tag and chips twice:
    // by geometry against every box around them, and by the pixels of a single grab.
    void heroEyebrowTag()
    {
        QFETCH(bool, compact);
        QFETCH(int, width);
        // Declared before the window, so it is destroyed after the widgets that are handed its
        // address.
        SimRevealController reveal;
        reveal.revealAll();
        ResultBlocks blocks;
        // timed_out brings the tag, while xp_earned and time_spent bring one chip each. No medal
        // or standing is given, so the hero should hold exactly two chips.
        blocks.result = test::resultOf(R"({"simulation_type": "enem", "total": 30, "correct": 19, "score_pct": 63,
            "timed_out": true, "time_spent": 5400, "xp_earned": 115, "expected_pct": 55, "members_total": 1})");
        blocks.roomId = QStringLiteral("sala");
        blocks.reveal = &reveal;
        // Answers at once with an empty reference, so the screen needs no backend.
        blocks.stripLoader = [](QString, bool) -> QCoro::Task<result_strip::Reference> { co_return result_strip::Reference{}; };
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        // The casts give both branches one type, which the conditional operator needs. The layout
        // hands the screen to the window, which deletes it.
        column->addWidget(compact ? static_cast<QWidget *>(new SimulationResultMobileScreen(blocks))
                                  : static_cast<QWidget *>(new SimulationResultDesktopScreen(blocks)));
        window.resize(width, 900);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Layout requests are posted events and handling one can post another, so several passes
        // run before any geometry is read.
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
        // The tag beside the label, and the XP and time chips: each laid out whole inside every
        // box around it and painted in its colour.
        QList<QWidget *> items;
        for (SimTag *t : window.findChildren<SimTag *>())
            if (t->label() == u"Entregue no fim do tempo")
                items << t;
        // The tag has to be the first item in the list: the middle line check further down reads
        // it through items.first().
        QCOMPARE(items.size(), 1);
        ResultHero *hero = window.findChild<ResultHero *>();
        QVERIFY(hero);
        for (ResultChip *c : hero->findChildren<ResultChip *>())
            items << c;
        // One tag, the XP chip and the time chip.
        QCOMPARE(items.size(), 3);
        const QImage shot = window.grab().toImage();
        for (QWidget *item : items) {
            const QString name = item->accessibleName();
            QVERIFY2(item->isVisibleTo(&window), qPrintable(name));
            // Narrower than its size hint would mean the row squeezed the item and its text may be
            // cut.
            QVERIFY2(item->width() >= item->sizeHint().width(), qPrintable(name));
            // A child is clipped by each ancestor, not just its direct parent, so the item's
            // rectangle is mapped into every box below the window. An item at y 24 in a row 20 px
            // high fails here, although it still counts as visible.
            for (QWidget *w = item->parentWidget(); w && w != &window; w = w->parentWidget()) {
                const QRect inside(item->mapTo(w, QPoint(0, 0)), item->size());
                QVERIFY2(w->rect().contains(inside), qPrintable(QStringLiteral("%1: %2 %3x%4 cuts it at %5,%6 %7x%8")
                                                                    .arg(name, QString::fromLatin1(w->metaObject()->className()))
                                                                    .arg(w->width()).arg(w->height()).arg(inside.x()).arg(inside.y())
                                                                    .arg(inside.width()).arg(inside.height())));
            }
            // Something is painted there besides the card behind it: more than one colour.
            const QRect area(item->mapTo(&window, QPoint(0, 0)), item->size());
            // A flat fill with a plain border gives only a few colours, while smoothed text adds
            // many shades between ink and background. More than 8 therefore means the text itself
            // was painted.
            QSet<QRgb> colours;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    colours.insert(shot.pixel(x, y));
            QVERIFY2(colours.size() > 8, qPrintable(name + QStringLiteral(": %1 colours").arg(colours.size())));
        }
        // The eyebrow's gold label sits on the tag's middle line, not at the top of the line.
        ui::TextBlockView *label = nullptr;
        for (ui::TextBlockView *t : hero->findChildren<ui::TextBlockView *>())
            if (t->text() == u"ENEM")
                label = t;
        QVERIFY(label);
        const QRect labelArea(label->mapTo(&window, QPoint(0, 0)), label->size());
        // First and last pixel rows holding gold; -1 means none found yet.
        int first = -1, last = -1;
        for (int y = labelArea.top(); y <= labelArea.bottom(); ++y)
            for (int x = labelArea.left(); x <= labelArea.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                // Gold is strong in red and green and weak in blue: 0xECC855 (236, 200, 85)
                // passes, while white fails on its blue of 255.
                if (c.red() > 150 && c.green() > 120 && c.blue() < 120) {
                    first = first < 0 ? y : first;
                    last = y;
                    // One gold pixel is enough for a row, so this leaves the inner loop only and
                    // the scan goes on with the next row.
                    break;
                }
            }
        QVERIFY2(first >= 0, "no gold text painted");
        // Measures the painted glyphs, not the label's box, which could be centred while its text
        // is not. Gold rows 40 to 49 give 44.5; a tag at y 35 and 20 px high gives 45, well within
        // the 2 px allowed.
        const double textMiddle = (first + last) / 2.0;
        const double tagMiddle = items.first()->mapTo(&window, QPoint(0, 0)).y() + items.first()->height() / 2.0;
        QVERIFY2(std::abs(textMiddle - tagMiddle) <= 2.0, qPrintable(QStringLiteral("text middle %1, tag middle %2").arg(textMiddle).arg(tagMiddle)));
    }

    // The card's form, and an empty name with an empty id showing "?".
    void standingCard()
    {
        // The user's own entry comes second in the podium but its face is expected first, hence
        // "E" before "?".
        const SimulationResultModel duel = test::resultOf(R"({"mode": "duel", "standing": {"rank": 2, "ranked_total": 2,
            "podium": [{"user_id": "", "name": "", "score_pct": 90}, {"user_id": "", "name": "Eu", "score_pct": 50, "is_me": true}]}})");
        ResultStandingCard versus(duel);
        QCOMPARE(versus.form(), ResultStandingCard::Form::versus);
        QCOMPARE(versus.heading(), QStringLiteral("PLACAR DO DUELO"));
        QStringList initials;
        for (const ResultFace *face : versus.findChildren<ResultFace *>())
            initials << face->initial();
        QCOMPARE(initials, (QStringList{"E", "?"}));
        // The podium lists one person and the user's rank 5 is not among them, yet two rows are
        // expected. The heading's 12 comes from ranked_total, not from the length of the list.
        const SimulationResultModel room = test::resultOf(R"({"score_pct": 55, "standing": {"rank": 5, "ranked_total": 12,
            "podium": [{"user_id": "a", "name": "Ana", "score_pct": 90}]}})");
        ResultStandingCard podium(room);
        QCOMPARE(podium.form(), ResultStandingCard::Form::podium);
        QCOMPARE(podium.heading(), QStringLiteral("PÓDIO · 12 NA SALA"));
        QCOMPARE(podium.findChildren<ResultPodiumRow *>().size(), 2);
    }

    // An area with 3 answers of which 2 are right: 2/3, 67 % and a bar two thirds full.
    void breakdown()
    {
        // Questions 1, 2 and 4 are matematica, with 1 and 4 right: 2 of 3. Question 3 is the only
        // one in linguagens, which makes the second row.
        const SimulationResultModel r = test::resultOf(R"({"simulation_type": "enem", "total": 4, "answers": [
            {"question_number": 1, "is_correct": true, "discipline": "matematica"},
            {"question_number": 2, "is_correct": false, "discipline": "matematica"},
            {"question_number": 3, "is_correct": true, "discipline": "linguagens"},
            {"question_number": 4, "is_correct": true, "discipline": "matematica"}]})");
        ResultEnemBreakdown view(r);
        QCOMPARE(view.rows().size(), 2);
        QCOMPARE(view.rows().at(0)->label(), QStringLiteral("Matemática"));
        QCOMPARE(view.rows().at(0)->countText(), QStringLiteral("2/3"));
        QCOMPARE(view.rows().at(0)->pct(), 67);
        // The share keeps the exact fraction, while pct() is rounded from 66.67 to 67.
        QCOMPARE(view.rows().at(0)->share(), 2.0 / 3.0);
        // An answer without a discipline belongs to no area, so no row is made and the view must
        // take up no height.
        ResultEnemBreakdown none(test::resultOf(R"({"simulation_type": "enem", "total": 2, "answers": [
            {"question_number": 1, "is_correct": true}]})"));
        QVERIFY(none.isEmpty());
        QCOMPARE(none.height(), 0);
    }

    // Tiles by width and count, and the bars only once a source has data.
    void stripLayout_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<bool>("room");
        QTest::addColumn<int>("tileWidth");
        QTest::addColumn<int>("tileHeight");
        QTest::addColumn<QStringList>("legendExtra");
        // With no source the cell is just the 32 px tile. A source adds a 6 px gap and the bar: 32
        // + 6 + 72 = 110 for 10 questions, 32 + 6 + 44 = 82 for 30, whose tiles are also narrower.
        QTest::newRow("10, no reference") << 10 << 932 << false << false << 56 << 32 << QStringList{};
        QTest::newRow("10, expected only") << 10 << 932 << true << false << 56 << 32 + 6 + 72 << QStringList{"Traço: acerto esperado"};
        QTest::newRow("30 wraps, both") << 30 << 932 << true << true << 34 << 32 + 6 + 44
                                        << QStringList{"Barra: quanto da sala acertou", "Traço: acerto esperado"};
    }
    // Loads a strip from a fixed reference and checks the parts that depend on it: cell height,
    // legend and subtitle.
    void stripLayout()
    {
        QFETCH(int, count);
        QFETCH(int, width);
        QFETCH(bool, expected);
        QFETCH(bool, room);
        QFETCH(int, tileWidth);
        QFETCH(int, tileHeight);
        QFETCH(QStringList, legendExtra);
        int calls = 0;
        // The total decides the number of tiles: "rw-" gives only three outcomes, yet count tiles
        // are expected.
        const QByteArray json = QStringLiteral(R"({"total": %1, "members_total": 2})").arg(count).toLatin1();
        QWidget window;
        window.resize(width, 900);
        auto *strip = new ResultQuestionStrip(test::resultWith(json.constData(), "rw-"), QStringLiteral("r1"),
                                              loaderOf(fixedReference(expected, room), &calls), {}, &window);
        strip->setGeometry(0, 0, width, 800);
        window.show();
        // The loader counts the call before its reply is applied, so the count alone would be too
        // early when there is data. Without data any() is false from the start, and the count is
        // what shows that the load ran.
        QVERIFY(test::waitUntil([&] { return calls == 1 && strip->reference().any() == (expected || room); }));
        QCoreApplication::processEvents();
        QCOMPARE(strip->tiles().size(), count);
        ResultStripTile *first = strip->tiles().first();
        QCOMPARE(first->width(), tileWidth);
        // The tile's parent is the cell holding both tile and bar, so its height shows whether
        // room was made for a bar.
        QCOMPARE(first->parentWidget()->height(), tileHeight);
        QCOMPARE(strip->legend(), QStringList({"Certa", "Errada", "Em branco"}) + legendExtra);
        QCOMPARE(strip->subtitle(), expected || room ? QStringLiteral("Errou junto com a sala ou só você? A barra conta.")
                                                     : QStringLiteral("Clique numa questão para ver no gabarito."));
        // A strip shown again asks again; a reply arriving while hidden is dropped.
        strip->hide();
        strip->show();
        QVERIFY(test::waitUntil([&] { return calls == 2; }));
    }

    // The bar painter in pixels: track, room fill (lighter when hovered) and the gold tick.
    void barPixels_data()
    {
        // On a bar 72 px high an expected 25 % puts the tick 18 px above the bottom, at y 54, and
        // a room value of 50 % fills from y 36 down. The samples at y 66 and y 54 therefore meet
        // the fill and the tick.
        QTest::addColumn<int>("room");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<uint>("lower");
        QTest::addColumn<uint>("atTick");
        QTest::newRow("room and tick") << 50 << 25 << false << 0xFF8B45A3u << 0xFFECC855u;
        QTest::newRow("hovered fill") << 50 << 25 << true << 0xFFAB68C4u << 0xFFECC855u;
        // An expected value of -1 means no tick. With 0 % there is no fill either, so both samples
        // must show the track.
        QTest::newRow("0 % shows the track") << 0 << -1 << false << 0xFF2E2E2Eu << 0xFF2E2E2Eu;
    }
    void barPixels()
    {
        QFETCH(int, room);
        QFETCH(int, expected);
        QFETCH(bool, hovered);
        QFETCH(uint, lower);
        QFETCH(uint, atTick);
        ResultBarPainter bar;
        bar.resize(40, 72);
        bar.setInputs(room, expected >= 0 ? std::optional<qint64>(expected) : std::nullopt, hovered);
        QImage image(bar.size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined contents; black gives the pixels the painter leaves alone a
        // known colour.
        image.fill(Qt::black);
        // The painter alone, without a window background under it.
        bar.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        QVERIFY2(viewNear(image.pixelColor(20, 66), QColor::fromRgba(lower)), qPrintable(image.pixelColor(20, 66).name()));
        QVERIFY2(viewNear(image.pixelColor(20, 54), QColor::fromRgba(atTick)), qPrintable(image.pixelColor(20, 54).name()));
        // Outside the track at the tick's height: gold only where a tick is.
        QCOMPARE(viewNear(image.pixelColor(6, 54), QColor(0xFFECC855)), expected >= 0);
        // The area beside the track must stay as it was filled.
        QVERIFY(viewNear(image.pixelColor(2, 10), Qt::black));
    }

    // The painter repaints on a change of its inputs only.
    void barRepaintsOnInputs()
    {
        QWidget window;
        auto *bar = new ResultBarPainter(&window);
        bar->resize(40, 72);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        PaintCounter counter;
        // Installed only after the window is exposed, so the paints of the first showing are not
        // counted.
        bar->installEventFilter(&counter);
        bar->setInputs(40, 50, false);
        QVERIFY(test::waitUntil([&] { return counter.paints == 1; }));
        bar->setInputs(40, 50, false);
        bar->setInputs(40, 50, true);
        QVERIFY(test::waitUntil([&] { return counter.paints == 2; }));
        // One more pass lets a late extra paint arrive, which would push the count past 2.
        QCoreApplication::processEvents();
        QCOMPARE(counter.paints, 2);
    }

    // Over the local backend: a solo result asks for the insights only, a room for both.
    void sourcesAsked_data()
    {
        QTest::addColumn<bool>("shared");
        QTest::addColumn<int>("roomStats");
        QTest::newRow("solo") << false << 0;
        QTest::newRow("room") << true << 1;
    }
    // Plays a real run on a local backend, shows a strip for that room and counts the requests the
    // strip causes.
    void sourcesAsked()
    {
        QFETCH(bool, shared);
        QFETCH(int, roomStats);
        test::LocalSession session;
        QVERIFY2(session.start(), qPrintable(session.error()));
        // The cache is one instance for the whole process, so replies kept from an earlier row
        // could otherwise take the place of the requests counted here.
        SimulationStatsCache::instance().clearMemory();
        test::addSimulationHistoryControl(session.backend());
        const QString bia = session.signUp(test::LocalSession::email("bia"));
        const QString ana = session.signUp(test::LocalSession::email("ana"));
        // Ana always takes part; Bia's attempt is what turns the run into a shared one.
        Json attempts = Json::array({test::runAttempt(ana, "rrw--")});
        if (shared)
            attempts.push_back(test::runAttempt(bia, "rrrrr"));
        const QString room = test::playRun(session, attempts, 1);
        QVERIFY(!room.isEmpty());
        // Created after the run is played, so the requests of the setup stay out of the counts.
        test::RequestLog log(session.backend());
        // The member count must agree with the attempts played: 2 for the room, 1 for the solo
        // run.
        const QByteArray json = QStringLiteral(R"({"total": 5, "members_total": %1})").arg(shared ? 2 : 1).toLatin1();
        QWidget window;
        window.resize(600, 600);
        auto *strip = new ResultQuestionStrip(test::resultWith(json.constData(), "rrw--"), room,
                                              [](QString id, bool multi) { return SimulationResultsController::loadReference(std::move(id), multi); },
                                              {}, &window);
        strip->setGeometry(0, 0, 600, 500);
        window.show();
        QSignalSpy applied(strip, &ResultQuestionStrip::referenceChanged);
        // Waits for the reference to be applied, since by then the requests behind it have been
        // made and can be counted. wait() reports only a signal that arrives while it runs; the
        // count covers one already recorded by the spy.
        QVERIFY(applied.wait(10000) || applied.count() == 1);
        QCOMPARE(log.count(QStringLiteral("get_simulation_insights")), 1);
        QCOMPARE(log.count(QStringLiteral("get_room_simulation_stats")), roomStats);
        // The reply must reach the strip too: room data for the shared run, none for the solo one.
        QCOMPARE(strip->reference().room.isEmpty(), !shared);
        session.stop();
    }
};

KELVRA_TEST_CLASS(TestResultViews)
#include "tst_result_views.moc"
