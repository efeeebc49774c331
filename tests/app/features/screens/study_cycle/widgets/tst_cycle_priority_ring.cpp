// The priority card from priorities with and without a next block, read through
// accessibility: header, ring centre, title and lines, the intent line as a link (or not),
// the study and record labels, the buttons' arrangement on either side of 340 px. The
// progress ring on a hand-moved animation clock: its growth from 0, the turn from the
// shown value, the gold at 1, a repaint only on a change; the bar's 520 ms.

#include "features/screens/study_cycle/widgets/cycle_progress_ring.h"
#include "features/screens/study_cycle/widgets/home/cycle_button.h"
#include "features/screens/study_cycle/widgets/study_cycle_priority_card.h"
#include "cycle_card_fixtures.h"
#include "cycle_card_reading.h"
#include "platform/ui/fonts.h"
#include "support/manual_animation_clock.h"
#include "support/multi_test.h"
#include "support/test_paths.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace kelvra;

namespace {

const Responsive kPriorityPhone = Responsive::forWidth(390);

QColor priorityRingPixel(double value, QPointF at)
{
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter p(&image);
    paintCycleRing(p, QRectF(0, 0, 100, 100), CycleRingPaint{value, 8, QColor(0xFF29B6F6)});
    p.end();
    return image.pixelColor(at.toPoint());
}

} // namespace

class TestCyclePriorityRing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(ui::loadKitFonts(test::buildDataPath(u"fonts"))); }

    void priorityCard_data()
    {
        QTest::addColumn<QByteArray>("extra"); // merged into the priority
        QTest::addColumn<QString>("focusKind");
        // Accessible names in order: the ring announces its share before its centre, and a
        // linked intent line is a link named by its text (shown inside it).
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("route");         // the intent line's tool, "" for none

        QTest::newRow("topic, a quarter of the week")
            << QByteArray("{}") << "" << QStringList{"SUA PRIORIDADE AGORA", "ENEM 2026", "25%", "25%", "Estequiometria", "Química",
                                                      "Faltam 1h30 para fechar a meta da semana", "Estudar 90min agora", "Registrar"}
            << "";
        QTest::newRow("no target: empty ring, 0min left")
            << QByteArray(R"({"target_seconds_week": 0, "invested_seconds_week": 0, "group_label": ""})") << ""
            << QStringList{"SUA PRIORIDADE AGORA", "0%", "0%", "Estequiometria", "Química", "Faltam 0min para fechar a meta da semana",
                           "Estudar 5min agora", "Registrar"}
            << "";
        QTest::newRow("implicit topic, 500 minutes left are capped")
            << QByteArray(R"({"topic_implicit": true, "target_seconds_week": 30000, "invested_seconds_week": 0})") << ""
            << QStringList{"SUA PRIORIDADE AGORA", "ENEM 2026", "0%", "0%", "Química", "Química", "Faltam 8h20 para fechar a meta da semana",
                           "Estudar 120min agora", "Registrar"}
            << "";
        QTest::newRow("next questions block of an ENEM group")
            << QByteArray("{\"next_block\": {\"id\": \"nb1\", \"display_order\": 2, \"status\": \"pending\", \"subject_name\": \"Química\", \"topic_name\": \"Estequiometria\", \"topic_id\": \"t9\", \"group_label\": \"Vestibular\", \"group_color\": \"#29B6F6\", \"planned_seconds\": 3000, \"actual_seconds\": 0, \"intent\": \"questoes\", \"total_blocks\": 5, \"done_blocks\": 2}}")
            << "enem"
            << QStringList{"SEU PRÓXIMO BLOCO", "Vestibular", "40%", "2", "de 5", "Estequiometria", "Química · Bloco 3", "Resolver questões", "Resolver questões",
                           "Estudar 50min agora", "Já fiz"}
            << "/enem?search=Estequiometria";
        QTest::newRow("nearly done block with a note, no blocks counted")
            << QByteArray(R"({"next_block": {"id": "nb1", "display_order": 0, "status": "pending", "subject_name": "Química", "topic_name": "Estequiometria", "topic_implicit": true, "group_label": "ENEM 2026", "planned_seconds": 3000, "actual_seconds": 2900, "intent": "teoria", "note": "Refazer a lista 3"}})")
            << ""
            << QStringList{"SEU PRÓXIMO BLOCO", "ENEM 2026", "0%", "0", "de 0", "Química", "Química · Bloco 1", "Refazer a lista 3",
                           "Estudar 5min agora", "Já fiz"}
            << "";
        QTest::newRow("mock exam block opens the hub")
            << QByteArray(R"({"next_block": {"id": "nb1", "subject_name": "Simulado", "topic_name": "ENEM dia 1", "intent": "simulado", "planned_seconds": 3000, "total_blocks": 1, "done_blocks": 1}})")
            << ""
            << QStringList{"SEU PRÓXIMO BLOCO", "100%", "1", "de 1", "ENEM dia 1", "Simulado · Bloco 1", "Simulado", "Simulado", "Estudar 50min agora", "Já fiz"}
            << "/simulations";
    }

    void priorityCard()
    {
        QFETCH(QByteArray, extra);
        QFETCH(QString, focusKind);
        QFETCH(QStringList, expected);
        QFETCH(QString, route);
        QStringList log;
        const StudyCyclePriority p = test::cardPriority(Json::parse(extra.toStdString()));
        StudyCyclePriorityCard card(kPriorityPhone,
                                    {p, [&log] { log << "study"; }, [&log] { log << "record"; }, focusKind,
                                     [&log](const QString &r) { log << r; }});
        test::layOut(&card, 358);
        QStringList names = test::accessibleNames(&card);
        QCOMPARE(names.join(QStringLiteral(" | ")), expected.join(QStringLiteral(" | ")));
        QCOMPARE(card.toolRoute().value_or(QString()), route);
        const QString intentName = expected.at(expected.size() - 3);
        if (p.nextBlock) {
            QVERIFY(test::tapControl(&card, intentName) || route.isEmpty());
            QCOMPARE(log, route.isEmpty() ? QStringList{} : QStringList{route});
            log.clear();
        }
        QVERIFY(test::tapControl(&card, expected.at(expected.size() - 2)));
        QVERIFY(test::tapControl(&card, expected.last()));
        QCOMPARE(log, (QStringList{"study", "record"}));
    }

    // The buttons share a row from 340 px available to them (the card pads 16 on each side).
    void actionsArrangement_data()
    {
        QTest::addColumn<int>("buttonsWidth");
        QTest::addColumn<bool>("sideBySide");
        QTest::newRow("339 stacks") << 339 << false;
        QTest::newRow("340 side by side") << 340 << true;
    }

    void actionsArrangement()
    {
        QFETCH(int, buttonsWidth);
        QFETCH(bool, sideBySide);
        const Responsive r = Responsive::forWidth(390);
        StudyCyclePriorityCard card(r, {test::cardPriority(), {}, {}});
        const int pad = int(std::round(r.space(16)));
        test::layOut(&card, buttonsWidth + 2 * pad);
        QCOMPARE(card.actionsSideBySide(), sideBySide);
        CycleButton *study = card.studyButton();
        QVERIFY(study);
        if (sideBySide)
            QVERIFY2(std::abs(study->width() - (buttonsWidth - 8) * 3 / 5) <= 2, qPrintable(QString::number(study->width())));
        else
            QCOMPARE(study->width(), buttonsWidth);
    }

    // What the painter draws: the track alone at 0, a quarter arc from twelve to three
    // o'clock at 0.25, the full circle at 1.
    void ringPainting()
    {
        const QColor track = priorityRingPixel(0, {50, 4});
        QCOMPARE(track, QColor(0xFF2E2E2E));
        QCOMPARE(priorityRingPixel(0, {96, 50}), QColor(0xFF2E2E2E));
        const QColor arcStart = priorityRingPixel(0.25, {60, 4});
        QVERIFY2(arcStart.blue() > 150, qPrintable(arcStart.name()));  // just after twelve: on the arc
        QCOMPARE(priorityRingPixel(0.25, {50, 96}), QColor(0xFF2E2E2E));        // six o'clock: track
        QCOMPARE(priorityRingPixel(0.25, {4, 50}), QColor(0xFF2E2E2E));         // nine o'clock: track
        const QColor nearEnd = priorityRingPixel(0.25, {95, 42});
        QVERIFY2(nearEnd.blue() > 150, qPrintable(nearEnd.name()));     // before three: on the arc
        // Full: the sweep ends in the full colour just before twelve, starts faint after it.
        const QColor before = priorityRingPixel(0.999, {46, 4});
        const QColor after = priorityRingPixel(0.999, {56, 4});
        QVERIFY2(before.blue() > after.blue(), qPrintable(before.name() + after.name()));
        QCOMPARE(cycleProgressColor(1.2, QColor(0xFF29B6F6)), QColor(0xFFECC855));
        QCOMPARE(cycleProgressColor(0.99, QColor(0xFF29B6F6)), QColor(0xFF29B6F6));
    }

    // The ring grows from 0 over 620 ms with an ease-out, turns from the value shown when
    // a new one comes, and paints only when the painted value, colour or stroke changed.
    void ringAnimation()
    {
        test::ManualAnimationClock clock;
        CycleProgressRing ring(0.8, 54, 5, QColor(0xFF8B45A3));
        ring.setAttribute(Qt::WA_DontShowOnScreen);
        ring.show();
        QCOMPARE(ring.shownValue(), 0.0);
        clock.advance(310);
        const double half = ring.shownValue();
        QVERIFY2(half > 0.4 * 1.5 && half < 0.8, qPrintable(QString::number(half))); // ease-out: past the linear midpoint
        clock.advance(310);
        QCOMPARE(ring.shownValue(), 0.8);
        ring.setValue(0.2);
        clock.advance(1);
        QVERIFY(ring.shownValue() < 0.8 && ring.shownValue() > 0.7);
        clock.advance(620);
        QCOMPARE(ring.shownValue(), 0.2);

        (void)ring.grab();
        const int paints = ring.paintCount();
        ring.update();
        (void)ring.grab();
        QCOMPARE(ring.paintCount(), paints); // an exposure alone reuses the picture
        ring.setColor(QColor(0xFF4CAF50));
        (void)ring.grab();
        QCOMPARE(ring.paintCount(), paints + 1);
        ring.setValue(1.5);
        clock.advance(620);
        QCOMPARE(ring.shownValue(), 1.0);
        QCOMPARE(ring.shownColor(), QColor(0xFFECC855));
    }

    void barAnimation()
    {
        test::ManualAnimationClock clock;
        CycleProgressBar bar(0.5, QColor(0xFF29B6F6), 4);
        bar.setAttribute(Qt::WA_DontShowOnScreen);
        bar.resize(200, 4);
        bar.show();
        clock.advance(519);
        QVERIFY(bar.shownValue() < 0.5);
        clock.advance(1);
        QCOMPARE(bar.shownValue(), 0.5);
        bar.setValue(1.0);
        clock.advance(520);
        QCOMPARE(bar.shownValue(), 1.0);
        QCOMPARE(bar.shownColor(), QColor(0xFFECC855));
    }
};

KELVRA_TEST_CLASS(TestCyclePriorityRing)

#include "tst_cycle_priority_ring.moc"
