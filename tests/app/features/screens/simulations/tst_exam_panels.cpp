// The exam panels' rules without a backend: the live strip's chips and its empty form,
// the visible share of a card, and the submitted overlay's slow state on manual time.

#include "features/screens/simulations/screens/exam_screen_rules.h"
#include "features/screens/simulations/widgets/exam/exam_live_progress.h"
#include "features/screens/simulations/widgets/exam/exam_live_progress_strip.h"
#include "features/screens/simulations/widgets/exam/exam_submitted_overlay.h"
#include "core/widgets/custom_dialog_button.h"
#include "support/manual_timers.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;

class TestExamPanels : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void memberChips_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("answered");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("expected"); // first name, fraction, count, accessible name
        QTest::newRow("blanks around and between") << "   Maria \t  Eduarda  Lima" << 5 << false << 10 << "Maria 0.50 5/10 Maria marcou 5 de 10";
        QTest::newRow("more answered than asked") << "Rui" << 12 << false << 10 << "Rui 1.00 12/10 Rui marcou 12 de 10";
        QTest::newRow("no questions") << "Rui" << 3 << false << 0 << "Rui 0.00 3/0 Rui marcou 3 de 0";
        QTest::newRow("finished: no bar, no count") << "Lia Souza" << 7 << true << 10 << "Lia 0.00  Lia entregou a prova";
    }
    void memberChips()
    {
        QFETCH(QString, name);
        QFETCH(int, answered);
        QFETCH(bool, finished);
        QFETCH(int, total);
        QFETCH(QString, expected);
        LiveMemberProgress m;
        m.name = name;
        m.answered = answered;
        m.finished = finished;
        const ExamMemberChipFacts f = ExamMemberChipFacts::of(m, total);
        QCOMPARE(QStringLiteral("%1 %2 %3 %4").arg(f.firstName).arg(f.fraction, 0, 'f', 2).arg(f.count, f.accessibleName), expected);
    }

    void stripTakesNoSpaceAlone()
    {
        ExamLiveProgress progress;
        ExamLiveProgressStrip strip(&progress, 10);
        LiveMemberProgress me;
        me.isMe = true;
        progress.set({me});
        QCOMPARE(strip.sizeHint().height(), 0);
        QVERIFY(strip.isHidden());
        LiveMemberProgress other;
        other.name = QStringLiteral("Ana");
        progress.set({me, other});
        QCOMPARE(strip.height(), ExamLiveProgressStrip::kHeight);
        QCOMPARE(strip.chips().size(), 1);
    }

    void visibleShares_data()
    {
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("h");
        QTest::addColumn<double>("share");
        // Viewport at 100, 400 high: the focus line at 240.
        QTest::newRow("whole card centred on the line") << 190.0 << 100.0 << 1.0;
        QTest::newRow("card filling the viewport") << 0.0 << 800.0 << 1.0 / (1 + 160.0 / 400);
        QTest::newRow("half of a card cut by the top") << 50.0 << 100.0 << 0.5 / (1 + 140.0 / 400);
        QTest::newRow("below the viewport") << 500.0 << 100.0 << 0.0;
        QTest::newRow("touching the bottom edge") << 500.0 << 0.0 << 0.0;
    }
    void visibleShares()
    {
        QFETCH(double, y);
        QFETCH(double, h);
        QFETCH(double, share);
        QVERIFY(qAbs(ExamScreenRules::visibleShare(y, h, 100, 400) - share) < 1e-9);
    }

    void submittedOverlayTurnsSlowOnce()
    {
        test::ManualTimers timers;
        int continued = 0;
        QWidget host;
        host.resize(390, 844);
        ExamSubmittedOverlay overlay(false, [&continued] { ++continued; }, {}, timers, &host);
        overlay.resize(host.size());
        host.show();
        QCOMPARE(overlay.statusLine(), u"Aguardando outros participantes terminarem...");
        timers.advance(2999);
        QVERIFY(!overlay.isSlow() && !overlay.continueButton());
        timers.advance(1);
        QVERIFY(overlay.isSlow());
        QCOMPARE(overlay.continueButton()->accessibleName(), u"Ir para a sala de espera");
        overlay.setResultsReady(true);
        QCOMPARE(overlay.statusLine(), u"Carregando seus resultados...");
        QCOMPARE(overlay.continueButton()->accessibleName(), u"Ver resultados");
        overlay.continueButton()->onPressed();
        QCOMPARE(continued, 1);
        QCOMPARE(timers.pendingCount(), 0);
    }
};

KELVRA_TEST_CLASS(TestExamPanels)
#include "tst_exam_panels.moc"
