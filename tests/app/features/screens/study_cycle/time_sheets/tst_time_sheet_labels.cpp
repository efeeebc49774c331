// The texts of the time sheets: the three minute formats side by side (an exam's length,
// the window editor's «1h05» form, a commitment's chip), the commitment rows and success
// texts, the exam's success text and offered lengths, the declared daily time, and the
// window editor's own rules on presets, seeding and window edits, apart from any widget.

#include "features/screens/study_cycle/controllers/cycle_declared_time.h"
#include "features/screens/study_cycle/models/study_cycle_state.h"
#include "features/screens/study_cycle/utils/cycle_minutes_text.h"
#include "features/screens/study_cycle/utils/cycle_week_labels.h"
#include "features/screens/study_cycle/widgets/commitment_sheet.h"
#include "features/screens/study_cycle/widgets/exam_event_sheet.h"
#include "features/screens/study_cycle/widgets/window_editor_state.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;

// Checks pure functions and the window editor's state against exact expected values, mostly in
// minutes. Times of day count from midnight (1140 is 19:00), and weekdays run from 0 for Sunday to
// 6 for Saturday.
class TestTimeSheetLabels : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void minuteFormats_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("exam");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("commitment");
        QTest::newRow("45") << 45 << "45min" << "45min" << "45min";
        QTest::newRow("60") << 60 << "1h" << "1h" << "1h";
        // Five leftover minutes separate the three formats: the exam label leaves them unpadded,
        // the window label pads them to two digits, and the commitment label uses hours only for
        // whole hours, so 65 stays in minutes.
        QTest::newRow("65") << 65 << "1h5" << "1h05" << "65min";
        QTest::newRow("90") << 90 << "1h30" << "1h30" << "90min";
        QTest::newRow("180") << 180 << "3h" << "3h" << "3h";
        QTest::newRow("200") << 200 << "3h20" << "3h20" << "200min";
        QTest::newRow("330") << 330 << "5h30" << "5h30" << "330min";
        QTest::newRow("605") << 605 << "10h5" << "10h05" << "605min";
    }
    void minuteFormats()
    {
        QFETCH(int, minutes);
        QFETCH(QString, exam);
        QFETCH(QString, window);
        QFETCH(QString, commitment);
        QCOMPARE(examDurationLabel(minutes), exam);
        QCOMPARE(formatCycleMinutes(minutes), window);
        QCOMPARE(commitmentDurationLabel(minutes), commitment);
    }

    void commitmentTexts_data()
    {
        QTest::addColumn<int>("weekday");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("intent");
        QTest::addColumn<int>("frequency");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("toast");
        // A weekly commitment gets no frequency suffix in its row, and its toast says "toda"
        // before the weekday; the other frequencies append their own phrase to both texts.
        QTest::newRow("weekly") << 1 << 60 << "questoes" << int(CommitmentFrequency::weekly) << "Segunda · 60 min · Questões"
                                << "Física toda segunda, 60 min.";
        QTest::newRow("every two weeks") << 3 << 90 << "teoria" << int(CommitmentFrequency::biweekly)
                                         << "Quarta · 90 min · Teoria · a cada 2 semanas" << "Física na quarta, 90 min, a cada 2 semanas.";
        QTest::newRow("summary at the exam's pace") << 6 << 120 << "resumo" << int(CommitmentFrequency::automatic)
                                                    << "Sábado · 120 min · Resumo · no ritmo da prova"
                                                    << "Física na sábado, 120 min, no ritmo da prova.";
        // Both texts print the raw minute count, so 240 does not become hours here, unlike in
        // commitmentDurationLabel, where 180 gives "3h".
        QTest::newRow("four hours stay minutes") << 0 << 240 << "correcao" << int(CommitmentFrequency::monthly)
                                                 << "Domingo · 240 min · Correção · 1 vez por mês" << "Física na domingo, 240 min, 1 vez por mês.";
        // The weekday is clamped, not wrapped: 9 becomes 6, Saturday, whereas 9 modulo 7 would
        // give 2, Tuesday. An intent that is not recognised reads as "Teoria".
        QTest::newRow("a weekday out of range, an unknown intent") << 9 << 30 << "desenho" << int(CommitmentFrequency::weekly)
                                                                   << "Sábado · 30 min · Teoria" << "Física toda sábado, 30 min.";
    }
    void commitmentTexts()
    {
        QFETCH(int, weekday);
        QFETCH(int, minutes);
        QFETCH(QString, intent);
        QFETCH(int, frequency);
        QFETCH(QString, row);
        QFETCH(QString, toast);
        StudyCommitment c;
        c.weekday = weekday;
        c.minutes = minutes;
        c.intent = intent;
        c.frequency = CommitmentFrequency(frequency);
        QCOMPARE(CommitmentSheet::rowText(c), row);
        // The subject's name is passed in separately and appears only in the toast; the row text
        // is built from the commitment alone.
        QCOMPARE(CommitmentSheet::successText(QStringLiteral("Física"), weekday, minutes, CommitmentFrequency(frequency)), toast);
    }

    void examTexts()
    {
        QCOMPARE(ExamEventSheet::successText(180, 6, CommitmentFrequency::biweekly), QStringLiteral("Simulado de 3h no sáb, a cada 2 semanas."));
        QCOMPARE(ExamEventSheet::successText(90, 0, CommitmentFrequency::automatic), QStringLiteral("Simulado de 1h30 no dom, no ritmo da prova."));
        // 180 is already among the standard lengths, so it is not listed twice. The next two
        // checks show that another length is inserted in ascending order: 200 between 180 and 240,
        // and 400 after the last.
        QCOMPARE(ExamEventSheet::durationChoices(180), (QList<int>{60, 90, 120, 150, 180, 240, 300, 330}));
        QCOMPARE(ExamEventSheet::durationChoices(200), (QList<int>{60, 90, 120, 150, 180, 200, 240, 300, 330}));
        QCOMPARE(ExamEventSheet::durationChoices(400), (QList<int>{60, 90, 120, 150, 180, 240, 300, 330, 400}));
    }

    void declaredMinutes_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("minutes"); // 0: none
        // A closed range counts as its upper end, so "15-30" gives 30. The open-ended answers have
        // fixed amounts instead: 90 for "60+" and 180 for "2+".
        QTest::newRow("15-30") << "15-30" << 30;
        QTest::newRow("30-60") << "30-60" << 60;
        QTest::newRow("60+") << "60+" << 90;
        QTest::newRow("2+") << "2+" << 180;
        // Answers are matched as whole texts, so "60" is not read as a number and yields nothing.
        QTest::newRow("another text") << "60" << 0;
        QTest::newRow("none") << "" << 0;
    }
    void declaredMinutes()
    {
        QFETCH(QString, answer);
        QFETCH(int, minutes);
        // The empty text of the last row is turned into nullopt here, which tests an absent answer
        // and not an empty one.
        const std::optional<int> got = cycleDeclaredDailyMinutes(answer.isEmpty() ? std::nullopt : std::optional<QString>(answer));
        QCOMPARE(got.value_or(0), minutes);
    }

    // The presets in order with what each puts on Monday and Saturday.
    void presets()
    {
        QStringList seen;
        for (const WindowPreset &p : WindowPreset::all()) {
            QStringList days;
            // One weekday and one weekend day are enough to tell the presets apart: a preset for
            // working days prints only entries starting with 1, the weekend one only entries
            // starting with 6.
            for (int d : {1, 6})
                for (const StudyWindow &w : p.windows(d))
                    days << QStringLiteral("%1:%2-%3").arg(d).arg(w.startMinute).arg(w.endMinute);
            seen << p.label + QStringLiteral(" [") + days.join(QLatin1Char(' ')) + QLatin1Char(']');
        }
        // The hours in a label match the window's length: 450-570 is 7:30 to 9:30, two hours, and
        // 1140-1320 is 19:00 to 22:00, three. The combined preset shortens the evening to two
        // hours, and "Limpar" leaves both days empty.
        QCOMPARE(seen, (QStringList{"Manhã (2h) [1:450-570]", "Tarde (2h) [1:840-960]", "Noite (3h) [1:1140-1320]",
                                    "Manhã + noite [1:450-570 1:1140-1260]", "Só fim de semana [6:540-780]", "Limpar []"}));
        const WindowPreset declared = WindowPreset::declared(90);
        QCOMPARE(declared.label, QStringLiteral("Meu tempo (1h30, seg a sex)"));
        // The declared amount becomes a single evening window from 19:00, so 90 minutes end at
        // 1140 + 90 = 1230. Friday gets it and Sunday does not, as the label's "seg a sex" says.
        QCOMPARE(declared.windows(5), (QList<StudyWindow>{StudyWindow{5, 1140, 1230, std::nullopt}}));
        QVERIFY(declared.windows(0).isEmpty());
        // The suggested end is two hours after the start and wraps at midnight: 1380 + 120 = 1500,
        // less 1440 leaves 60, that is 01:00.
        QCOMPARE(WindowEditorState::suggestedEnd(1380), 60);
        QCOMPARE(WindowEditorState::suggestedEnd(1170), 1290);
    }

    // Opening without a state, an amount the chips do not offer, and edits that lose no data.
    void editorRules()
    {
        // With neither argument given, the editor starts with the timer goal switch on, flexible
        // mode off and no declaration.
        WindowEditorState none = WindowEditorState::open(nullptr, nullptr);
        QVERIFY(none.syncTimerGoal && !none.flexibleMode && !none.hadDeclaration);
        none.declare(45); // not offered: the flexible days take 60
        QCOMPARE(none.flexible(1), 60);
        // Only the flexible amount moves to an offered value; the window keeps the exact 45
        // minutes, from 1140 to 1185.
        QCOMPARE(none.day(1), (QList<StudyWindow>{StudyWindow{1, 1140, 1185, std::nullopt}}));
        QCOMPARE(none.flexible(0), 0);
        // The edited window is known by its start; one that is gone changes nothing.
        QCOMPARE(none.edit(1, 600, 600, 700), WindowEditorState::Edit::missing);
        // A window may begin at the minute another ends, so 1185 does not collide with 1140-1185.
        // Edit::taken means the change was accepted.
        QCOMPARE(none.add(1, 1185, 1200), WindowEditorState::Edit::taken);
        QCOMPARE(none.add(1, 300, 400), WindowEditorState::Edit::taken);
        // Three windows fill a day. This one overlaps none of them, so the limit alone refuses it.
        QCOMPARE(none.add(1, 500, 550), WindowEditorState::Edit::dayFull);
        // Ending at 1141 would reach one minute into the window starting at 1140. The refused edit
        // leaves 300-400 as it was, which the comparison after the removal confirms.
        QCOMPARE(none.edit(1, 300, 1100, 1141), WindowEditorState::Edit::overlaps);
        QCOMPARE(none.day(1).size(), 3);
        // Removal also finds the window by its start. The remaining ones come back ordered by
        // start, although 1185 was added before 300.
        none.remove(1, 1140);
        QCOMPARE(none.day(1), (QList<StudyWindow>{StudyWindow{1, 300, 400, std::nullopt}, StudyWindow{1, 1185, 1200, std::nullopt}}));
        // Monday's two windows plus the single declared one on each day from Tuesday to Friday
        // make six.
        QCOMPARE(none.allWindows().size(), 6);
        QCOMPARE(none.allWindows().front(), none.day(1).front());
        QCOMPARE(none.availabilityDays().size(), 7);
        // Monday's availability is still the flexible 60 set by declare, not the 115 minutes (100
        // + 15) its windows now add up to.
        QCOMPARE(none.availabilityDays().at(1).minutes, 60);
        // A state flexible with the switch off, and an availability day out of range ignored.
        StudyCycleState state;
        state.flexibleSchedule = true;
        state.syncTimerGoal = false;
        // Day 7 lies outside 0 to 6 and day 2 carries zero minutes, so if the 90 were counted
        // under any day the total below would not be 0.
        state.availability = {StudyAvailabilityDay{7, 90}, StudyAvailabilityDay{2, 0}};
        const WindowEditorState flexible = WindowEditorState::open(&state, nullptr);
        QVERIFY(flexible.flexibleMode && !flexible.syncTimerGoal && !flexible.hadDeclaration);
        QCOMPARE(flexible.totalMinutes(), 0);
    }
};

KELVRA_TEST_CLASS(TestTimeSheetLabels)

#include "tst_time_sheet_labels.moc"
