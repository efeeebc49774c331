// The now card from blocks and flags, read through accessibility: the header by kind or
// the fixed label, the ahead hints, title and group line, the pills (the intent pill a
// button only with a tool action), the progress bar and note, the study label; each
// control with a recording actions table, the menu's items, and nothing while busy.

#include "features/screens/study_cycle/widgets/cycle_now_card.h"
#include "features/screens/study_cycle/widgets/home/cycle_pill.h"
#include "cycle_card_reading.h"
#include "cycle_home_fixtures.h"
#include "platform/ui/fonts.h"
#include "platform/ui/tooltip.h"
#include "support/multi_test.h"
#include "support/test_paths.h"

#include <QMenu>
#include <QTest>

using namespace kelvra;

namespace {

const Responsive kNowPhone = Responsive::forWidth(390);

// Starts from the fixture block for the spec and lays extra over it, so a row states only what
// matters to it. A key in extra replaces the fixture's value whole; nested objects are not merged.
StudyBlock nowBlock(const QString &spec, const QByteArray &extra = "{}")
{
    Json b = test::fixtureBlock(spec, 6);
    const Json patch = Json::parse(extra.toStdString());
    // items() refers to the object it was called on, so patch has to be a named value that lives
    // through the loop.
    for (const auto &[key, value] : patch.items())
        b[key] = value;
    return StudyBlock::fromJson(b);
}

// Gives an input with its three flags off and no fixed label; tests then switch on the ones they
// need. The values are positional, so reordering the struct's fields means revisiting this line.
CycleNowCardInput nowInput(const StudyBlock &b, CycleNowKind kind, const CycleHomeActions &actions)
{
    return CycleNowCardInput{CycleNow{b, kind, std::nullopt}, actions, false, false, false, std::nullopt};
}

} // namespace

class TestCycleNowCard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(ui::loadKitFonts(test::buildDataPath(u"fonts"))); }

    void headerAndHint_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("restDay");
        QTest::addColumn<bool>("windowsOver");
        QTest::addColumn<QString>("label"); // empty: none
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("hint"); // empty: none
        // The enum travels as an int, a type QTest columns already know, and is cast back when the
        // input is built.
        const int now = int(CycleNowKind::now), next = int(CycleNowKind::next), ahead = int(CycleNowKind::ahead);
        QTest::newRow("now") << now << false << false << "" << "AGORA" << "";
        QTest::newRow("next, flags ignored") << next << true << true << "" << "PRÓXIMO" << "";
        // Both flags are set on purpose: the rest day hint must win over the one about hours that
        // have passed.
        QTest::newRow("ahead on a rest day, windows over too") << ahead << true << true << "" << "PRA ADIANTAR"
                                                               << "Hoje é folga no seu ciclo. Se der vontade, este é o próximo da rodada.";
        QTest::newRow("ahead, windows over") << ahead << false << true << "" << "PRA ADIANTAR"
                                             << "Seus horários de hoje já passaram. O que ficou segue amanhã, mas se ainda tem pique, é este.";
        QTest::newRow("ahead, nothing fitted") << ahead << false << false << "" << "PRA ADIANTAR"
                                               << "Nada coube no seu horário de hoje. Este é o próximo da rodada.";
        // This would be an ahead card with the rest day hint, but a fixed label replaces the
        // header and suppresses the hint too.
        QTest::newRow("fixed label: no hint") << ahead << true << false << "PRÓXIMO DESTE CICLO" << "PRÓXIMO DESTE CICLO" << "";
    }
    void headerAndHint()
    {
        QFETCH(int, kind);
        QFETCH(bool, restDay);
        QFETCH(bool, windowsOver);
        QFETCH(QString, label);
        QFETCH(QString, header);
        QFETCH(QString, hint);
        test::RecordingActions rec;
        CycleNowCardInput in = nowInput(nowBlock("b7:p"), CycleNowKind(kind), rec.actions);
        in.restDay = restDay;
        in.windowsOver = windowsOver;
        // An empty column must leave the optional unset; storing an empty string would count as a
        // label.
        if (!label.isEmpty())
            in.label = label;
        CycleNowCard card(kNowPhone, in);
        test::layOut(&card, 360);
        const QStringList names = test::accessibleNames(&card);
        QCOMPARE(names.first(), header);
        QCOMPARE(names.at(1), QStringLiteral("Bloco 7"));
        // In rows without a hint this asks that no element announces an empty name, which catches
        // a hint left in the card as blank text.
        QCOMPARE(names.contains(hint), !hint.isEmpty());
        // A hint comes before the title and moves it from index 3 to 4.
        QCOMPARE(names.at(hint.isEmpty() ? 3 : 4), QStringLiteral("Cinemática"));
    }

    void body_data()
    {
        QTest::addColumn<QString>("spec");
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<QStringList>("texts"); // from the title on
        QTest::newRow("pending, nothing spent")
            << "b7:p" << QByteArray(R"({"intent": "teoria"})")
            << QStringList{"Cinemática", "Física · ENEM 2026", "Estudar teoria", "50 min", "Estudar 50 min", "Já fiz"};
        // 720 seconds are 12 of the 50 planned minutes. That gives the bar's 24%, leaves 38
        // minutes on the button and changes its verb to "Continuar".
        QTest::newRow("12 of 50 minutes spent")
            << "b7:p" << QByteArray(R"({"actual_seconds": 720, "intent": "questoes"})")
            << QStringList{"Cinemática", "Física · ENEM 2026", "Resolver questões ↗", "12 de 50 min", "24%", "Continuar 38 min", "Já fiz"};
        QTest::newRow("review of intent revisao, fixed")
            << "b7:p" << QByteArray(R"({"intent": "revisao", "kind": "review", "is_commitment": true})")
            << QStringList{"Cinemática", "Física · ENEM 2026", "Revisar", "50 min", "Fixo", "Revisão", "Estudar 50 min", "Já fiz"};
        // With an implicit topic the subject moves up to the title, and the line below keeps only
        // the group, so the subject is not named twice.
        QTest::newRow("implicit topic with a note")
            << "b7:p" << QByteArray(R"({"topic_implicit": true, "intent": "simulado", "note": "Levar o caderno azul"})")
            << QStringList{"Física", "ENEM 2026", "Simulado ↗", "50 min", "Levar o caderno azul", "Estudar 50 min", "Já fiz"};
        QTest::newRow("done block: planned time only")
            << "b7:d" << QByteArray(R"({"intent": "correcao"})")
            << QStringList{"Cinemática", "Física · ENEM 2026", "Corrigir erros", "50 min", "Estudar 50 min", "Já fiz"};
    }
    void body()
    {
        QFETCH(QString, spec);
        QFETCH(QByteArray, extra);
        QFETCH(QStringList, texts);
        test::RecordingActions rec;
        CycleNowCard card(kNowPhone, nowInput(nowBlock(spec, extra), CycleNowKind::next, rec.actions));
        test::layOut(&card, 360);
        QStringList names = test::accessibleNames(&card);
        // Drops the header part, which headerAndHint covers. If the title is missing, indexOf
        // gives -1 and mid returns the full list, so the comparison fails and prints all the
        // names.
        names = names.mid(names.indexOf(texts.first()));
        QCOMPARE(names, texts);
    }

    void pillColours()
    {
        test::RecordingActions rec;
        CycleNowCard card(kNowPhone, nowInput(nowBlock("b7:p", R"({"actual_seconds": 720})"), CycleNowKind::now, rec.actions));
        test::layOut(&card, 360);
        // The time pill changes colour once time has been spent: 720 seconds give 0xFFECC855,
        // while the untouched block below stays at 0xFFB0B0B0.
        QCOMPARE(static_cast<CyclePill *>(test::findControl(&card, QStringLiteral("12 de 50 min")))->color(), QColor(0xFFECC855));
        CycleNowCard fresh(kNowPhone, nowInput(nowBlock("b7:p"), CycleNowKind::now, rec.actions));
        test::layOut(&fresh, 360);
        QCOMPARE(static_cast<CyclePill *>(test::findControl(&fresh, QStringLiteral("50 min")))->color(), QColor(0xFFB0B0B0));
    }

    void actions_data()
    {
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QStringList>("log");
        // The entries follow the order of the test: the two buttons, the intent pill, then the
        // menu from top to bottom.
        QTest::newRow("idle") << false << QStringList{"study:b7", "complete:b7", "tool:b7", "skip:b7", "more:b7", "edit:b7"};
        QTest::newRow("busy") << true << QStringList();
    }
    void actions()
    {
        QFETCH(bool, busy);
        QFETCH(QStringList, log);
        test::RecordingActions rec;
        // Set before the input is built, so the card sees the flag from its construction on.
        rec.actions.busy = busy;
        CycleNowCard card(kNowPhone, nowInput(nowBlock("b7:p", R"({"intent": "questoes"})"), CycleNowKind::now, rec.actions));
        test::layOut(&card, 360);
        // tapControl must find the control even while busy; only the empty log at the end shows
        // that the tap had no effect.
        QVERIFY(test::tapControl(&card, QStringLiteral("Estudar 50 min")));
        QVERIFY(test::tapControl(&card, QStringLiteral("Já fiz")));
        QVERIFY(test::tapControl(&card, QStringLiteral("Resolver questões ↗")));
        const QStringList names = test::accessibleNames(&card);
        // The controls stay in place while busy and announce "[off]". Comparing with busy also
        // checks that the mark is absent when idle.
        for (const char *control : {"Estudar 50 min", "Já fiz", "Mais opções do bloco"})
            QVERIFY2(names.contains(QString::fromUtf8(control) + QStringLiteral(" [off]")) == busy, qPrintable(names.join(" | ")));
        QStringList values;
        // Each entry carries its action's key as data and its wording as text. Both are expected
        // unchanged while busy, although triggering the entries must then log nothing.
        for (QAction *a : card.moreMenu()->actions()) {
            values << a->data().toString() + QLatin1Char('=') + a->text();
            a->trigger();
        }
        QCOMPARE(values, (QStringList{"skip=Deixar pro fim da fila", "more=Preciso de mais tempo nisso", "edit=Editar bloco"}));
        QCOMPARE(*rec.log, log);
        QCOMPARE(ui::Tooltip::of(test::findControl(&card, QStringLiteral("Já fiz")))->text(),
                 QStringLiteral("Registra o tempo sem cronômetro. Conta para a rodada e para a ofensiva, mas XP só vem do Modo Foco."));
    }

    void teoriaPillIsNotTappable()
    {
        test::RecordingActions rec;
        CycleNowCard card(kNowPhone, nowInput(nowBlock("b7:p"), CycleNowKind::now, rec.actions));
        test::layOut(&card, 360);
        auto *pill = static_cast<CyclePill *>(test::findControl(&card, QStringLiteral("Estudar teoria")));
        QVERIFY(pill && !pill->isTappable());
        // The pill is found and tapped like a button, and the empty log proves that this intent
        // leads to no tool.
        QVERIFY(test::tapControl(&card, QStringLiteral("Estudar teoria")));
        QVERIFY(rec.log->isEmpty());
    }

    // Moving the buttons to the end takes both the roomy flag and a width of 520: 700 without the
    // flag is not enough, and neither is 519 with it.
    void buttonArrangement_data()
    {
        QTest::addColumn<bool>("roomy");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("atEnd");
        QTest::newRow("phone") << false << 700 << false;
        QTest::newRow("roomy but narrow") << true << 519 << false;
        QTest::newRow("roomy from 520") << true << 520 << true;
    }
    void buttonArrangement()
    {
        QFETCH(bool, roomy);
        QFETCH(int, width);
        QFETCH(bool, atEnd);
        test::RecordingActions rec;
        CycleNowCardInput in = nowInput(nowBlock("b7:p"), CycleNowKind::now, rec.actions);
        in.roomy = roomy;
        CycleNowCard card(Responsive::forWidth(1440), in);
        test::layOut(&card, width);
        QCOMPARE(card.buttonsAtEnd(), atEnd);
        QWidget *study = test::findControl(&card, QStringLiteral("Estudar 50 min"));
        QWidget *done = test::findControl(&card, QStringLiteral("Já fiz"));
        // At the end the study button comes last, to the right of "Já fiz". Otherwise "Já fiz"
        // must not start to its left, which holds both side by side and stacked.
        QCOMPARE(done->x() < study->x(), atEnd);
        if (atEnd)
            QVERIFY(study->width() >= 220);
    }
};

KELVRA_TEST_CLASS(TestCycleNowCard)

#include "tst_cycle_now_card.moc"
