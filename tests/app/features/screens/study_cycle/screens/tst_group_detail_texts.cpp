// The group detail's rules as tables: the hero's tiles, invested time and rotation line,
// the phase line, the coverage card's texts, the exam card's values, a subject's summary
// line, the topic menu's rows by topic shape, the size line, the struggle hint, the topic
// filter, the minutes a topic's study is offered with, and which changes of a topic its
// tile takes in place.

#include "features/screens/study_cycle/screens/group_detail_layouts.h"
#include "features/screens/study_cycle/screens/study_group_detail_screen.h"
#include "features/screens/study_cycle/widgets/group/group_hero.h"
#include "features/screens/study_cycle/widgets/group/group_summary_cards.h"
#include "features/screens/study_cycle/widgets/group/subject_section.h"
#include "features/screens/study_cycle/widgets/group/topic_status_line.h"
#include "features/screens/study_cycle/widgets/group/topic_tile.h"
#include "platform/system/url_opener.h"
#include "platform/ui/text_block_view.h"
#include "support/multi_test.h"

#include <QFontMetricsF>
#include <QTest>

using namespace kelvra;

namespace {

// Builds a topic whose fields stay at their StudyCycleTopic defaults except the id and the name.
// The shape callback runs last, so it may override either of them. The check before the call
// matters because calling an empty std::function throws std::bad_function_call.
StudyCycleTopic topicOf(const QString &id, std::function<void(StudyCycleTopic &)> shape = {})
{
    StudyCycleTopic t;
    t.id = id;
    t.name = QStringLiteral("Conteúdo ") + id;
    if (shape)
        shape(t);
    return t;
}

// Builds a group with a single subject, s1, whose topics have the ids "0", "1" and so on. The
// first `mastered` topics are marked as mastered, so a value above `topics` marks them all. Date,
// phase, coverage and scope are left at their defaults, and each test sets the ones its rule
// reads.
StudyCycleGroup groupWith(int topics, int mastered, StudyGroupMode mode = StudyGroupMode::planejado)
{
    StudyCycleGroup g;
    g.id = QStringLiteral("g1");
    g.label = QStringLiteral("ENEM");
    g.mode = mode;
    StudyCycleSubject s;
    s.id = QStringLiteral("s1");
    s.name = QStringLiteral("Matemática");
    for (int i = 0; i < topics; ++i)
        s.topics.append(topicOf(QString::number(i), [&](StudyCycleTopic &t) {
            // Both a mastery state and a done date are set, so the same builder serves the rows
            // that expect "dominados" and the lista rows that expect "feitos".
            if (i < mastered) {
                t.masteryState = QStringLiteral("dominado");
                t.doneAt = QDateTime(QDate(2026, 5, 1), QTime(10, 0));
            }
        }));
    g.allSubjects = {s};
    return g;
}

// Keeps the order of the rows, so comparing the result with a list checks their sequence as well
// as their presence.
QStringList rowTexts(const QList<TopicMenuRow> &rows)
{
    QStringList out;
    for (const TopicMenuRow &r : rows)
        out << r.text;
    return out;
}

} // namespace

// Qt Test runs each private slot as a test and pairs it with the slot of the same name ending in
// _data, calling it once per row of that table. The class has no members and no init slot, so
// every row builds its own group or topic and the rows can run in any order.
class TestGroupDetailTexts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rows sit on both sides of each colour change: red at 0 days, orange from 1 to 7, gold
    // from 8 to 30, green from 31. The passed row has 12 days left, which would be gold, and so
    // shows that the flag wins over the count.
    void heroDaysTile_data()
    {
        QTest::addColumn<int>("days"); // -1: no date
        QTest::addColumn<bool>("passed");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("color");
        QTest::newRow("today") << 0 << false << "Hoje" << "é a prova" << "#ef5350";
        QTest::newRow("1") << 1 << false << "1" << "dia para a prova" << "#ffa726";
        QTest::newRow("7") << 7 << false << "7" << "dias para a prova" << "#ffa726";
        QTest::newRow("8") << 8 << false << "8" << "dias para a prova" << "#ecc855";
        QTest::newRow("30") << 30 << false << "30" << "dias para a prova" << "#ecc855";
        QTest::newRow("31") << 31 << false << "31" << "dias para a prova" << "#4caf50";
        // A negative count alone does not read as a passed exam: the number is shown as it is, in
        // red. The "Passou" text needs deadlinePassed.
        QTest::newRow("negative") << -3 << false << "-3" << "dias para a prova" << "#ef5350";
        QTest::newRow("passed") << 12 << true << "Passou" << "a prova" << "#808080";
        QTest::newRow("no date") << -1000 << false << "—" << "sem data de prova" << "#808080";
    }
    void heroDaysTile()
    {
        QFETCH(int, days);
        QFETCH(bool, passed);
        QFETCH(QString, value);
        QFETCH(QString, label);
        QFETCH(QString, color);
        StudyCycleGroup g = groupWith(3, 0);
        // -1000 is the value that stands for no date here: daysUntilTarget then stays unset, while
        // -3 goes through as a real count. A new row must keep its days above -1000 to be treated
        // as dated.
        if (days > -1000)
            g.daysUntilTarget = days;
        g.deadlinePassed = passed;
        const GroupHeroTile tile = GroupHero::daysTile(g);
        QCOMPARE(tile.value, value);
        QCOMPARE(tile.label, label);
        // QColor::name() gives lower-case #rrggbb without alpha, so the table's colours have to be
        // written that way.
        QCOMPARE(tile.color.name(), color);
        QVERIFY(tile.tappable);
        // Only the mode changes on the same group, so the lost tap comes from lista and not from
        // the date.
        g.mode = StudyGroupMode::lista;
        QVERIFY(!GroupHero::daysTile(g).tappable);
    }

    // The mode travels as an int and is cast back to StudyGroupMode in heroFigures. An empty
    // rotation column means that no rotation line is expected.
    void heroFigures_data()
    {
        QTest::addColumn<int>("topics");
        QTest::addColumn<int>("mastered");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("roundTopics");
        QTest::addColumn<QString>("progress");
        QTest::addColumn<QString>("rotation");
        QTest::newRow("empty") << 0 << 0 << int(StudyGroupMode::planejado) << 0 << "0 de 0 dominados" << "";
        QTest::newRow("empty list") << 0 << 0 << int(StudyGroupMode::lista) << 0 << "0 de 0 feitos" << "";
        QTest::newRow("one") << 1 << 1 << int(StudyGroupMode::planejado) << 0 << "1 de 1 dominado" << "";
        // 12 topics at 5 a round make 2.4 rounds, rounded up to 3. The 2 mastered topics count
        // towards the total: the 10 others alone would make exactly 2 rounds.
        QTest::newRow("5 of 12") << 12 << 2 << int(StudyGroupMode::rodizio) << 5 << "2 de 12 dominados"
                                 << "5 conteúdos nesta rodada · ementa inteira em ~3 rodadas";
        // A round that already holds all 12 topics has nothing to rotate, so there is no line.
        QTest::newRow("whole round") << 12 << 0 << int(StudyGroupMode::planejado) << 12 << "0 de 12 dominados" << "";
        // The same 5 of 12 that give a line in rodizio give none in lista.
        QTest::newRow("list never rotates") << 12 << 4 << int(StudyGroupMode::lista) << 5 << "4 de 12 feitos" << "";
    }
    void heroFigures()
    {
        QFETCH(int, topics);
        QFETCH(int, mastered);
        QFETCH(int, mode);
        QFETCH(int, roundTopics);
        QFETCH(QString, progress);
        QFETCH(QString, rotation);
        const StudyCycleGroup g = groupWith(topics, mastered, StudyGroupMode(mode));
        const GroupHeroTile tile = GroupHero::progressTile(g);
        QCOMPARE(tile.value + QLatin1Char(' ') + tile.label, progress);
        // The figure is white while nothing is mastered and turns gold from the first mastered
        // topic, whatever the total.
        QCOMPARE(tile.color.name(), mastered == 0 ? QStringLiteral("#ffffff") : QStringLiteral("#ecc855"));
        // A missing line and an empty one compare equal here, since value_or turns nullopt into an
        // empty string.
        QCOMPARE(GroupHero::rotationLine(g, roundTopics).value_or(QString()), rotation);
    }

    void heroInvestedAndTime()
    {
        // Seconds are cut down to whole minutes, never rounded up: 59 s gives 0min and 3659 s, one
        // second short of 61 minutes, gives 1h. 7500 s is 125 minutes, shown as 2h05 with the
        // minutes padded to two digits; when the minutes are zero they are dropped.
        const QList<std::pair<int, QString>> cases{{7500, "2h05"}, {3600, "1h"}, {59, "0min"}, {2700, "45min"}, {3659, "1h"}};
        for (const auto &[seconds, text] : cases)
            QCOMPARE(GroupHero::investedText(seconds), text);
        StudyCycleGroup g = groupWith(2, 0);
        // The prompt depends on the second argument being zero and on the mode: 30 silences it,
        // and lista does not ask even at zero.
        QVERIFY(GroupHero::asksForTime(g, 0));
        QVERIFY(!GroupHero::asksForTime(g, 30));
        g.mode = StudyGroupMode::lista;
        QVERIFY(!GroupHero::asksForTime(g, 0));
    }

    // Covers the wording near the exam and the four cases that give no line at all: rodizio, a
    // negative count, a phase without date, and phases switched off.
    void phaseLines_data()
    {
        QTest::addColumn<int>("phase");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("phaseMode");
        QTest::addColumn<QString>("line");
        QTest::newRow("eve today") << int(StudyPhase::vespera) << 0 << "planejado" << "auto" << "Véspera · a prova é hoje";
        QTest::newRow("eve tomorrow") << int(StudyPhase::vespera) << 1 << "planejado" << "auto" << "Véspera · a prova é amanhã";
        QTest::newRow("eve 3") << int(StudyPhase::vespera) << 3 << "planejado" << "auto" << "Véspera · prova em 3 dias";
        // Outside the eve the days are told in weeks, rounded up: 10 days is 1.4 weeks and reads
        // as 2. The next row's 7 days is exactly one week, which also turns the verb to the
        // singular "falta".
        QTest::newRow("base 10") << int(StudyPhase::base) << 10 << "planejado" << "auto" << "Base · faltam 2 semanas";
        QTest::newRow("consolidation 7") << int(StudyPhase::consolidacao) << 7 << "planejado" << "auto" << "Consolidação · falta 1 semana";
        QTest::newRow("rodizio") << int(StudyPhase::base) << 10 << "rodizio" << "auto" << "";
        QTest::newRow("negative") << int(StudyPhase::base) << -1 << "planejado" << "auto" << "";
        QTest::newRow("no phase") << int(StudyPhase::semData) << 10 << "planejado" << "auto" << "";
        QTest::newRow("phases off") << int(StudyPhase::retaFinal) << 10 << "planejado" << "off" << "";
    }
    void phaseLines()
    {
        QFETCH(int, phase);
        QFETCH(int, days);
        QFETCH(QString, mode);
        QFETCH(QString, phaseMode);
        QFETCH(QString, line);
        StudyCycleGroup g = groupWith(3, 0, studyGroupModeFromWire(mode));
        g.phase = StudyPhase(phase);
        g.daysUntilTarget = days;
        g.phaseMode = phaseMode;
        QCOMPARE(phaseLine(g).value_or(QString()), line);
        // The pill follows a looser rule than the line. It ignores mode and day count, so the
        // rodizio and negative rows expect a pill although their line is empty; only the off
        // setting and semData remove it.
        QCOMPARE(GroupHero::phasePill(g).has_value(), phaseMode != QLatin1String("off") && g.phase != StudyPhase::semData);
    }

    // The plan and real columns are shares of the syllabus between 0 and 1. The rows go from the
    // pace comparison to the phases, which replace the pace text, and end with the off setting,
    // which brings the pace text back.
    void coverageTexts_data()
    {
        QTest::addColumn<double>("plan");
        QTest::addColumn<double>("real"); // below 0: absent
        QTest::addColumn<int>("phase");
        QTest::addColumn<QString>("phaseMode");
        QTest::addColumn<int>("leftOut");
        QTest::addColumn<bool>("behind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("button");
        QTest::newRow("behind") << 0.80 << 0.74 << int(StudyPhase::base) << "auto" << 0 << true
                                << "No plano dá 80% da ementa. No ritmo das últimas 4 semanas, 74%. Mais blocos por semana fecham essa diferença." << "";
        QTest::newRow("on pace") << 0.80 << 0.78 << int(StudyPhase::base) << "auto" << 0 << false
                                 << "Seu ritmo está acompanhando o plano: 78% da ementa até a prova." << "";
        // A gap of 0.05 is tolerated, while the 0.06 of the first row is not. In doubles 0.80 -
        // 0.75 comes out slightly above 0.05, so a rule rewritten as a bare subtraction tested
        // with > 0.05 would call this row behind. This row guards that edge.
        QTest::newRow("margin is not behind") << 0.80 << 0.75 << int(StudyPhase::base) << "auto" << 0 << false
                                              << "Seu ritmo está acompanhando o plano: 75% da ementa até a prova." << "";
        // With no measured pace the text falls back on the plan's share, and the group cannot be
        // behind.
        QTest::newRow("no pace") << 0.80 << -1.0 << int(StudyPhase::base) << "auto" << 0 << false
                                 << "Você cobre 80% da ementa até a prova seguindo o plano." << "";
        // The numbers come from the group built in coverageTexts: 10 days, 23 topics of which 3
        // are out of scope, so 20 are left to train. The text and the button both name the 3.
        QTest::newRow("final stretch") << 0.80 << 0.80 << int(StudyPhase::retaFinal) << "auto" << 3 << false
                                       << "Em 10 dias dá pra treinar os 20 assuntos que mais caem. Os outros 3 ficam de fora, e você pode trocar quais."
                                       << "3 conteúdos ficaram de fora. Ver quais";
        QTest::newRow("final stretch none out") << 0.80 << 0.80 << int(StudyPhase::retaFinal) << "auto" << 0 << false
                                                << "Reta final: conteúdo novo vira 1 bloco de questões e o que você já aprendeu ganha treino." << "";
        // With one topic left out, the button changes noun, verb and question to the singular. The
        // eve's text itself does not mention the number.
        QTest::newRow("eve") << 0.80 << 0.80 << int(StudyPhase::vespera) << "auto" << 1 << false
                             << "Semana da prova: só revisão do que você já viu. Nada novo agora." << "1 conteúdo ficou de fora. Ver qual";
        // The phase is still retaFinal, but with phaseMode off it is ignored and the ordinary pace
        // text is used.
        QTest::newRow("phases off") << 0.80 << 0.78 << int(StudyPhase::retaFinal) << "off" << 0 << false
                                    << "Seu ritmo está acompanhando o plano: 78% da ementa até a prova." << "";
    }
    void coverageTexts()
    {
        QFETCH(double, plan);
        QFETCH(double, real);
        QFETCH(int, phase);
        QFETCH(QString, phaseMode);
        QFETCH(int, leftOut);
        QFETCH(bool, behind);
        QFETCH(QString, text);
        QFETCH(QString, button);
        // The left-out topics are added on top of 20, so the number still in scope is 20 in every
        // row, as the final stretch text expects.
        StudyCycleGroup g = groupWith(20 + leftOut, 0);
        for (int i = 0; i < leftOut; ++i)
            g.allSubjects[0].topics[i].inScopeCurrent = false;
        g.coverage.planRatio = plan;
        // A negative value leaves realRatio unset, which differs from a real pace of 0.
        if (real >= 0)
            g.coverage.realRatio = real;
        g.phase = StudyPhase(phase);
        g.phaseMode = phaseMode;
        g.daysUntilTarget = 10;
        QCOMPARE(CoverageCard::behind(g), behind);
        QCOMPARE(CoverageCard::explanation(g), text);
        QCOMPARE(CoverageCard::leftOutLabel(g).value_or(QString()), button);
        // Percentages are not capped at 100, and halves round up: 0.125 is exact in binary, gives
        // 12.5 and shows as 13%.
        QCOMPARE(cyclePercent(1.2), QStringLiteral("120%"));
        QCOMPARE(cyclePercent(0.125), QStringLiteral("13%"));
    }

    // One group is changed step by step and each check relies on the fields set before it, so the
    // order of the statements matters. Moving a check can change what it should expect.
    void examCardValues()
    {
        StudyCycleGroup g = groupWith(3, 0);
        QCOMPARE(GroupExamCard::dateValue(g), QStringLiteral("Sem data"));
        QCOMPARE(GroupExamCard::dateColor(g).name(), QStringLiteral("#808080"));
        // With examMinutes untouched the label offers 3 hours; 270 minutes then shows as 4h30.
        QCOMPARE(GroupExamCard::switchOnLabel(g), QStringLiteral("Ligar · 3h"));
        g.examMinutes = 270;
        QCOMPARE(GroupExamCard::switchOnLabel(g), QStringLiteral("Ligar · 4h30"));
        // The estimated flag shows in both places that print the date, though the card writes out
        // month and year and the coverage title uses only day and month.
        g.effectiveTargetDate = QDateTime(QDate(2025, 9, 7), QTime(12, 0));
        g.targetDateEstimated = true;
        QCOMPARE(GroupExamCard::dateValue(g), QStringLiteral("7 set 2025 (estimada)"));
        QCOMPARE(CoverageCard::title(g), QStringLiteral("Até a prova (07/09, data estimada)"));
        QCOMPARE(GroupExamCard::dateColor(g).name(), QStringLiteral("#4caf50")); // no day count reads as 99 days
        // 20 days falls in the same gold band, 8 to 30, as the hero's tile.
        g.daysUntilTarget = 20;
        QCOMPARE(GroupExamCard::dateColor(g).name(), QStringLiteral("#ecc855"));
        // The passed flag wins over the 20 days still set, and the colour goes back to the grey of
        // a group without date.
        g.deadlinePassed = true;
        QCOMPARE(GroupExamCard::dateColor(g).name(), QStringLiteral("#808080"));
        QCOMPARE(GroupExamCard::dateHelp(g), QStringLiteral("Com a data, o ciclo conta os dias e ajusta o foco perto da prova."));
        g.deadlinePassed = false;
        // No commitment at all is how a switched-off exam is passed in.
        QCOMPARE(GroupExamCard::examValue(std::nullopt), QStringLiteral("Desligado"));
        StudyCommitment exam;
        // Weekday 6 is Saturday, as in Qt's numbering from Monday = 1. The value joins the day,
        // the length and the frequency.
        exam.weekday = 6;
        exam.minutes = 180;
        exam.frequency = CommitmentFrequency::biweekly;
        exam.isExam = true;
        QCOMPARE(GroupExamCard::examValue(exam), QStringLiteral("Sábado · 3h · a cada 2 semanas"));
        exam.frequency = CommitmentFrequency::automatic;
        QCOMPARE(GroupExamCard::examValue(exam), QStringLiteral("Sábado · 3h · no ritmo da prova"));
    }

    // The sessions and commitments columns matter only for some modes: lista shows done topics,
    // rodizio shows sessions per round, and planejado shows blocks and fixed commitments.
    void subjectSubtitles_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("topics");
        QTest::addColumn<int>("sessions"); // 0: not set
        QTest::addColumn<int>("planBlocks");
        QTest::addColumn<int>("commitments");
        QTest::addColumn<QString>("line");
        QTest::newRow("list") << "lista" << 3 << 0 << 0 << 0 << "1 de 3 feitos";
        // With no sessions set, the line takes the plan's 1 block as its number of sessions. In
        // the next row the subject's own 3 sessions win over the same plan.
        QTest::newRow("rodizio from plan") << "rodizio" << 4 << 0 << 1 << 0 << "1 sessão por rodada · 4 conteúdos";
        QTest::newRow("rodizio sessions") << "rodizio" << 1 << 3 << 1 << 0 << "3 sessões por rodada · 1 conteúdo";
        // A subject without topics in planejado gets this sentence instead of the counts.
        QTest::newRow("planned none") << "planejado" << 0 << 0 << 0 << 0 << "estudada como um todo";
        QTest::newRow("planned one block") << "planejado" << 2 << 0 << 1 << 1 << "1 bloco nesta rodada · 2 conteúdos · 1 compromisso fixo";
        QTest::newRow("planned blocks") << "planejado" << 2 << 0 << 4 << 3 << "4 blocos nesta rodada · 2 conteúdos · 3 compromissos fixos";
    }
    void subjectSubtitles()
    {
        QFETCH(QString, mode);
        QFETCH(int, topics);
        QFETCH(int, sessions);
        QFETCH(int, planBlocks);
        QFETCH(int, commitments);
        QFETCH(QString, line);
        // One topic is mastered whenever there is one, which is where the list row's "1 de 3"
        // comes from.
        StudyCycleGroup g = groupWith(topics, topics > 0 ? 1 : 0, studyGroupModeFromWire(mode));
        // This must be a reference: the changes below have to reach the group as well, because
        // subtitle receives both the group and the subject.
        StudyCycleSubject &s = g.allSubjects[0];
        if (sessions > 0)
            s.sessionsPerRound = sessions;
        s.planRoundBlocks = planBlocks;
        // An implicit and an archived topic count for neither.
        s.topics.append(topicOf(QStringLiteral("implicit"), [](StudyCycleTopic &t) { t.isImplicit = true; }));
        s.topics.append(topicOf(QStringLiteral("archived"), [](StudyCycleTopic &t) { t.isArchived = true; }));
        QCOMPARE(SubjectSection::subtitle(g, s, commitments), line);
    }

    // Each shape name is turned into topic fields by topicMenuRowsByShape; "new" matches no branch
    // there and stays a plain topic. The lists are compared in order, so adding or moving a menu
    // row means updating every list it appears in.
    void topicMenuRowsByShape_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<bool>("tile");
        QTest::addColumn<bool>("mayMove");
        QTest::addColumn<QStringList>("rows");
        // The two "new" rows differ only in mayMove, and the only effect is the row that moves the
        // topic to the top.
        QTest::newRow("new, first") << "new" << true << false
                                    << QStringList{"Registrar estudo", "Editar", "Já sei esse", "Tirar do ciclo", "Excluir"};
        QTest::newRow("new, below") << "new" << true << true
                                    << QStringList{"Registrar estudo", "Editar", "Estudar antes (mover pro topo)", "Já sei esse", "Tirar do ciclo", "Excluir"};
        QTest::newRow("mastered, drifted") << "mastered" << true << true
                                           << QStringList{"Registrar estudo", "Editar", "Estudar antes (mover pro topo)", "Voltar a estudar",
                                                          "Voltar ao tamanho normal", "Tirar do ciclo", "Excluir"};
        // The shape sets both an out-of-scope state and a forced scope, so the row that brings the
        // topic back and the row that hands the choice to the deadline appear together.
        QTest::newRow("out of scope, forced") << "scope" << true << false
                                              << QStringList{"Registrar estudo", "Editar", "Já sei esse", "Trazer de volta antes da prova",
                                                             "Deixar o prazo decidir", "Tirar do ciclo", "Excluir"};
        // Archiving outweighs everything else: the tile may move and its size factor of 0.85
        // counts as drifted, yet neither the move row nor the size reset is offered.
        QTest::newRow("archived") << "archived" << true << true << QStringList{"Editar", "Recolocar no ciclo", "Excluir"};
        // Without a tile the menu shrinks to editing, leaving the cycle and deleting; there is
        // nothing about study, mastery or order.
        QTest::newRow("list item") << "new" << false << false << QStringList{"Editar", "Tirar do ciclo", "Excluir"};
        QTest::newRow("archived list item") << "archived" << false << false << QStringList{"Editar", "Recolocar no ciclo", "Excluir"};
    }
    void topicMenuRowsByShape()
    {
        QFETCH(QString, shape);
        QFETCH(bool, tile);
        QFETCH(bool, mayMove);
        QFETCH(QStringList, rows);
        const StudyCycleTopic t = topicOf(QStringLiteral("t"), [&](StudyCycleTopic &x) {
            if (shape == QLatin1String("mastered")) {
                x.masteryState = QStringLiteral("dominado");
                x.sizeFactor = 1.15;
            } else if (shape == QLatin1String("scope")) {
                x.inScopeCurrent = false;
                x.forceScope = true;
            } else if (shape == QLatin1String("archived")) {
                x.isArchived = true;
                x.sizeFactor = 0.85;
            }
        });
        QCOMPARE(rowTexts(topicMenuRows(t, tile, mayMove)), rows);
        // The delete row closes the menu in each shape and is red. A row without a colour fails
        // too, because an invalid QColor is named #000000.
        QCOMPARE(topicMenuRows(t, tile, mayMove).last().color.value_or(QColor()).name(), QStringLiteral("#ef5350"));
    }

    void sizeLines()
    {
        // Both limits are inclusive: 1.15 and 0.85 count as drift, 1.14 and 0.86 do not. For these
        // unmastered topics the size line exists exactly when the factor has drifted.
        const QList<std::pair<double, bool>> drift{{1.15, true}, {0.85, true}, {1.14, false}, {0.86, false}, {2.0, true}};
        for (const auto &[factor, drifted] : drift) {
            // The factor is copied through an init-capture because C++17 does not let a lambda
            // capture a structured binding directly.
            const StudyCycleTopic t = topicOf(QStringLiteral("t"), [f = factor](StudyCycleTopic &x) {
                x.sizeFactor = f;
                x.sizeSeconds = 9000;
            });
            QCOMPARE(topicSizeDrifted(t), drifted);
            QCOMPARE(topicSizeLine(t).has_value(), drifted);
        }
        StudyCycleTopic slow = topicOf(QStringLiteral("t"), [](StudyCycleTopic &x) {
            x.sizeFactor = 1.3;
            // 9000 seconds is 150 minutes, hence ~2h30 in both texts. Only the factor, above or
            // below 1, picks the wording.
            x.sizeSeconds = 9000;
        });
        QCOMPARE(*topicSizeLine(slow), QStringLiteral("Esse conteúdo tem pedido mais tempo: ~2h30 por passada."));
        slow.sizeFactor = 0.7;
        QCOMPARE(*topicSizeLine(slow), QStringLiteral("Esse conteúdo tem ido rápido: ~2h30 por passada."));
        slow.masteryState = QStringLiteral("dominado");
        QVERIFY(!topicSizeLine(slow)); // the row stays, the line goes
        QVERIFY(rowTexts(topicMenuRows(slow, true, false)).contains(QStringLiteral("Voltar ao tamanho normal")));
    }

    void struggleAndSuggestions()
    {
        StudyCycleSubject s;
        s.name = QStringLiteral("Física");
        s.difficulty = 6;
        QCOMPARE(StruggleHint::text(s), QStringLiteral("Física tem travado. Subir a dificuldade de 6 para 7? Ela ganha mais tempo."));
        // The scale ends at 10, so the next difficulty stays there instead of going to 11.
        s.difficulty = 10;
        QCOMPARE(StruggleHint::nextDifficulty(s), 10);
        StudyCycleTopic t = topicOf(QStringLiteral("t"));
        // A topic with no time set is offered 30 minutes. Once 300 minutes remain, the second
        // argument caps the offer: 240 in one call and 120 in the next.
        QCOMPARE(StudyGroupDetailScreen::suggestedMinutes(t, 240), 30);
        t.targetSecondsWeek = 300 * 60;
        t.sizeSeconds = 300 * 60;
        QCOMPARE(t.remainingMinutes(), 300);
        QCOMPARE(StudyGroupDetailScreen::suggestedMinutes(t, 240), 240);
        QCOMPARE(StudyGroupDetailScreen::suggestedMinutes(t, 120), 120);
        // A zero count is left out of the tab's label instead of being shown.
        QCOMPARE(groupContentsTabLabel(0), QStringLiteral("Conteúdos"));
        QCOMPARE(groupContentsTabLabel(12), QStringLiteral("Conteúdos · 12"));
    }

    // Three topics are enough to separate the filters, because each one matches a different set of
    // them.
    void filterMatches()
    {
        const StudyCycleTopic inRound = topicOf(QStringLiteral("a"), [](StudyCycleTopic &t) {
            // One of the two blocks is still to do, so the topic counts as part of the round.
            t.roundBlocks = 2;
            t.roundBlocksDone = 1;
        });
        // This topic is out of scope and mastered. It is missing from the outOfScope result below,
        // so mastery takes it out of that filter, while the weak topic stays in both of its own.
        const StudyCycleTopic outMastered = topicOf(QStringLiteral("b"), [](StudyCycleTopic &t) {
            t.inScopeCurrent = false;
            t.masteryState = QStringLiteral("dominado");
        });
        const StudyCycleTopic weakOut = topicOf(QStringLiteral("c"), [](StudyCycleTopic &t) {
            t.inScopeCurrent = false;
            t.weak = true;
        });
        const auto matching = [&](TopicFilter f) {
            QStringList ids;
            for (const StudyCycleTopic &t : {inRound, outMastered, weakOut})
                if (topicFilterMatches(f, t))
                    ids << t.id;
            return ids;
        };
        // The parentheses around each QStringList are needed: the preprocessor does not treat
        // braces as grouping, so the commas inside would split the macro's arguments.
        QCOMPARE(matching(TopicFilter::all), (QStringList{"a", "b", "c"}));
        QCOMPARE(matching(TopicFilter::round), (QStringList{"a"}));
        QCOMPARE(matching(TopicFilter::outOfScope), (QStringList{"c"}));
        QCOMPARE(matching(TopicFilter::weak), (QStringList{"c"}));
        QCOMPARE(matching(TopicFilter::mastered), (QStringList{"b"}));
        // Compares the labels in the order topicFilters() returns them, so reordering the filters
        // fails here too.
        QStringList labels;
        for (const TopicFilter f : topicFilters())
            labels << topicFilterLabel(f);
        QCOMPARE(labels, (QStringList{"Todos", "Nesta rodada", "Em andamento", "Fora até a prova", "Pontos fracos", "Dominados"}));
    }

    // A tile takes a change of its topic's state in place (node, status line, dimming) and
    // refuses, unchanged, a change that alters its pieces, which the section builds anew.
    void tileTakesStateInPlace_data()
    {
        // The change column is the case number in tileTakesStateInPlace's switch, so the two must
        // be edited together. Rows with inPlace false leave the text columns blank because the
        // test returns before reading them.
        QTest::addColumn<int>("change");
        QTest::addColumn<bool>("inPlace");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<bool>("dimmed");
        QTest::newRow("queue shrinks") << 0 << true << "Nesta rodada" << " · 1 bloco na fila agora" << false;
        QTest::newRow("out until the exam") << 1 << true << "Fora até a prova" << " · Não cabe no tempo até a prova. Dá para trazer de volta." << true;
        QTest::newRow("marked as known") << 2 << true << "Dominado" << " · Você marcou que já sabe · só revisão daqui pra frente" << false;
        QTest::newRow("a pass under way") << 3 << false << "" << "" << false;
        QTest::newRow("back to an unseen queue") << 4 << false << "" << "" << false;
        QTest::newRow("renamed") << 5 << false << "" << "" << false;
        QTest::newRow("archived") << 6 << false << "" << "" << false;
    }
    void tileTakesStateInPlace()
    {
        QFETCH(int, change);
        QFETCH(bool, inPlace);
        QFETCH(QString, title);
        QFETCH(QString, detail);
        QFETCH(bool, dimmed);
        // The starting topic has 2 blocks waiting and one finished pass. With change 0 one block
        // is done, which leaves the "1 bloco na fila" of the table.
        const StudyCycleTopic base = topicOf(QStringLiteral("t"), [](StudyCycleTopic &t) {
            t.roundBlocks = 2;
            t.passesCompleted = 1;
            t.inProgress = false;
        });
        StudyCycleTopic next = base;
        switch (change) {
        case 0: next.roundBlocksDone = 1; break;
        case 1: next.roundBlocks = 0; next.inScopeCurrent = false; break;
        case 2: next.masteryState = QStringLiteral("dominado"); break;
        case 3: next.roundBlocks = 0; next.inProgress = true; next.passSeconds = 1800; break;
        case 4: next.roundBlocks = 0; next.passesCompleted = 0; break;
        case 5: next.name = QStringLiteral("Funções"); break;
        case 6: next.isArchived = true; break;
        }
        // The window is the tile's parent and deletes it at the end of the row, so the tile needs
        // no delete of its own. The window is also what Responsive is built from, so its size is
        // set first.
        QWidget window;
        window.resize(1440, 900);
        TopicTileInput in;
        in.topic = base;
        auto *tileWidget = new TopicTile(Responsive(&window), in, &window);
        TopicTile &tile = *tileWidget;
        // Collects what the tile displays: its text blocks, then the status line's title and
        // detail. The detail gets the " · " separator in front, which is why the table's details
        // begin with it.
        const auto texts = [&] {
            QStringList out;
            for (ui::TextBlockView *v : tile.findChildren<ui::TextBlockView *>())
                out << v->text();
            if (auto *line = tile.findChild<TopicStatusLine *>())
                out << line->title() << QStringLiteral(" · ") + line->detail();
            return out;
        };
        // The texts must be read before takeInput, so that a refusal can be shown to have left
        // them untouched.
        const QStringList before = texts();
        in.topic = next;
        QCOMPARE(tile.takeInput(in), inPlace);
        if (!inPlace) {
            // A refusal has to be complete: the tile keeps its old topic as well as its old texts.
            // A tile that stored the new topic before refusing would fail here.
            QCOMPARE(tile.input().topic, base);
            QCOMPARE(texts(), before);
            return;
        }
        QCOMPARE(tile.input().topic, next);
        QVERIFY(texts().contains(title));
        QVERIFY(texts().contains(detail));
        // The trail's node has to follow the state too; its accessible name is the same title as
        // the status line's.
        QCOMPARE(tile.trail()->findChild<QWidget *>()->accessibleName(), title);
        QCOMPARE(tile.dimmed(), dimmed);
        // The graphics effect exists only while the tile is dimmed, so an undimmed tile must have
        // none at all, not merely one without visible effect.
        QCOMPARE(tile.graphicsEffect() != nullptr, dimmed);
    }

    // The status line is one paragraph: the detail follows the title on its first line and
    // wraps under it from the left edge, two lines at most, the last cut with an ellipsis.
    void statusLineWrapsAsOneText_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("elided");
        // The same text fits on one line at 400 and needs two at 150 without losing anything. Only
        // the longer detail in the last row goes past two lines and is cut.
        QTest::newRow("room for all") << 400 << "3 blocos nesta rodada" << 1 << false;
        QTest::newRow("narrow: two lines") << 150 << "3 blocos nesta rodada" << 2 << false;
        QTest::newRow("long: cut on the second") << 150 << "Não cabe no tempo até a prova. Dá para trazer de volta." << 2 << true;
    }
    void statusLineWrapsAsOneText()
    {
        QFETCH(int, width);
        QFETCH(QString, detail);
        QFETCH(int, lines);
        QFETCH(bool, elided);
        TopicStatusLine line(ui::TextStyle{12, ui::FontWeight::Bold}, ui::TextStyle{12, ui::FontWeight::Regular}, Qt::gray);
        line.setLine(QStringLiteral("Nesta rodada"), Qt::cyan, detail);
        // The height comes from the widget's own heightForWidth, so dividing it by the height of
        // one line below gives back the number of lines it laid out. Rounding absorbs small
        // differences between font metrics.
        line.resize(width, line.heightForWidth(width));
        const qreal lineHeight = QFontMetricsF(ui::font(ui::TextStyle{12, ui::FontWeight::Regular})).height();
        QCOMPARE(qRound(line.height() / lineHeight), lines);
        QCOMPARE(line.elided(), elided);
        // The accessible name carries the whole detail even in the row where the visible text is
        // cut.
        QCOMPARE(line.accessibleName(), QStringLiteral("Nesta rodada · ") + detail);
    }

    void linksOpenOnlyHttps_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << "https://pt.khanacademy.org/math" << true;
        QTest::newRow("spaces around") << "  https://exemplo.com.br/a  " << true;
        QTest::newRow("http") << "http://exemplo.com.br" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("no host") << "https://" << false;
        QTest::newRow("not an address") << "veja a apostila" << false;
    }
    void linksOpenOnlyHttps()
    {
        QFETCH(QString, link);
        QFETCH(bool, opens);
        // The recorder takes the place of the UrlOpener, and its list shows what would have been
        // opened. It is declared before the seam so that it is destroyed after it, and the seam
        // never refers to a dead object.
        system::RecordingUrlOpener opener;
        system::ScopedSeam<system::UrlOpener> seam(opener);
        QCOMPARE(openTopicLink(link), opens);
        // Checks the effect as well as the return value: a refused link must not reach the opener,
        // and an accepted one must reach it exactly once.
        QCOMPARE(opener.opened.size(), opens ? 1 : 0);
        if (opens)
            QCOMPARE(opener.opened.first().scheme(), QStringLiteral("https"));
    }
};

// The class has Q_OBJECT inside a .cpp file, so the .moc include below has to stay after the class
// for its meta-object code to be compiled.
KELVRA_TEST_CLASS(TestGroupDetailTexts)
#include "tst_group_detail_texts.moc"
