// The selectors of the configuration form as tables: the olympiad chips' second line
// and states, the exam chips' labels, groups and chosen chip, the year fold with its
// extra chip and taps, the filter rows and their chips, the language chips with and
// without "Todos", and the mode tiles (rows by width, the dimmed duel, a tap on the
// selected tile reported again).

#include "config_panel_support.h"
#include "core/app/bank_claims.h"
#include "features/screens/simulations/widgets/config/config_filters_section.h"
#include "features/screens/simulations/widgets/config/config_mode_section.h"
#include "features/screens/simulations/widgets/config/config_official_exam_picker.h"
#include "features/screens/simulations/widgets/config/config_olympiad_selector.h"
#include "support/multi_test.h"

#include <QLabel>
#include <QSet>
#include <QTest>

using namespace kelvra;

namespace {

// Flattens chips into one line, with a "*" after a selected label, so a single comparison covers
// labels, order and selection. Labels may hold spaces themselves ("Mais 1 ano"), so the text does
// not show where one chip ends.
QString selChips(const QList<ConfigChipItem> &items)
{
    QStringList out;
    for (const ConfigChipItem &i : items)
        out << i.label + (i.selected ? QStringLiteral("*") : QString());
    return out.join(QLatin1Char(' '));
}

// Years count down from 2026, newest first: a count of 3 gives 2026, 2025, 2024, and a count of 20
// ends at 2007. The expected texts of the fold tables are written against this order.
QList<qint64> selYears(qint64 count)
{
    QList<qint64> out;
    for (qint64 i = 0; i < count; ++i)
        out << 2026 - i;
    return out;
}

// The duration is fixed at 1800 seconds, which the picker's summary shows as "30min". Level and
// stage are plain numbers, so 0 stands for an absent one, while an absent day is a nullopt.
OfficialExam selExam(qint64 year, qint64 level, qint64 stage, std::optional<qint64> day, qint64 count)
{
    OfficialExam e;
    e.year = year;
    e.level = level;
    e.stage = stage;
    e.day = day;
    e.questionCount = count;
    e.durationSeconds = 1800;
    return e;
}

} // namespace

// QTest runs a slot once per row of the slot with the same name plus "_data", so the two must keep
// matching names and column types. Text rules are checked through static helpers and free
// functions, and behaviour through real widgets, their callbacks and taps. Declaring a Q_OBJECT
// class in a .cpp is what makes the moc include at the end necessary.
class TestConfigSelectors : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the other slots. If the fonts fail to load here, QTest skips the remaining
    // tests instead of running them with other text metrics.
    void initTestCase() { QVERIFY(test::loadPanelFonts()); }

    // An unknown count and a count of zero are different cases: -1 leaves the count out, while 0
    // is spelled out as "sem questões no banco". The " · " separator appears just when both parts
    // are there, and 1 takes the singular.
    void olympiadSubtitle_data()
    {
        QTest::addColumn<QString>("area");
        QTest::addColumn<qint64>("count"); // -1: unknown
        QTest::addColumn<QString>("line");
        QTest::newRow("neither") << "" << qint64(-1) << "";
        QTest::newRow("area only") << "Física" << qint64(-1) << "Física";
        QTest::newRow("one question") << "" << qint64(1) << "1 questão";
        QTest::newRow("grouped thousands") << "Matemática" << qint64(1234) << "Matemática · 1.234 questões";
        QTest::newRow("a round thousand") << "" << qint64(1000) << "1.000 questões";
        QTest::newRow("none yet") << "Química" << qint64(0) << "Química · sem questões no banco";
    }
    void olympiadSubtitle()
    {
        QFETCH(QString, area);
        QFETCH(qint64, count);
        QTEST(ConfigOlympiadSelector::subtitleFor(area.isEmpty() ? std::nullopt : std::optional(area),
                                                  count < 0 ? std::nullopt : std::optional(count)),
              "line");
    }

    // Takes one widget through its states in sequence, so each step also shows that the state
    // before it is left behind. Loading is what a selector reports before its first setValues.
    void olympiadStates()
    {
        ConfigOlympiadSelector s;
        s.show();
        int retries = 0;
        QStringList chosen;
        s.onRetry = [&] { ++retries; };
        s.onSelected = [&](const Olympiad &o) { chosen << o.id; };
        QCOMPARE(s.state(), ConfigOlympiadSelector::State::loading);
        ConfigOlympiadValues failed;
        failed.error = QStringLiteral("Erro ao carregar olimpíadas");
        s.setValues(failed);
        QCOMPARE(s.state(), ConfigOlympiadSelector::State::error);
        test::tap(s.retryButton());
        QCOMPARE(retries, 1);
        // Default values carry neither an error nor olympiads. The state moves from error to
        // empty, so an earlier error does not stick once new values arrive.
        s.setValues({});
        QCOMPARE(s.state(), ConfigOlympiadSelector::State::empty);
        Olympiad a;
        a.id = QStringLiteral("a");
        a.shortName = QStringLiteral("OBMEP");
        Olympiad b;
        b.id = QStringLiteral("b");
        b.shortName = QStringLiteral("OBF");
        ConfigOlympiadValues listed;
        listed.olympiads = {a, b};
        listed.chosenId = QStringLiteral("b");
        // Counts are asked for by olympiad id. "a" answers 12 and gets a second line; "b" answers
        // nullopt and its second line stays blank, with no zero shown in its place.
        listed.questionsIn = [](const QString &id) { return id == u"a" ? std::optional<qint64>(12) : std::nullopt; };
        s.setValues(listed);
        QCOMPARE(s.state(), ConfigOlympiadSelector::State::list);
        QCOMPARE(s.chips().size(), 2);
        QCOMPARE(s.chips().at(0)->subtitle(), QStringLiteral("12 questões"));
        QCOMPARE(s.chips().at(1)->subtitle(), QString());
        QVERIFY(s.chips().at(1)->isSelected() && !s.chips().at(0)->isSelected());
        // The chosen chip is reported again when tapped.
        test::tap(s.chips().at(1));
        test::tap(s.chips().at(0));
        QCOMPARE(chosen, (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
    }

    // Level and stage 0 are left out of the label. With neither of them nor a day the label falls
    // back to "Prova única", but for a model exam the prefix takes that place: "Prova modelo ·
    // 15q", not both.
    void examLabels_data()
    {
        QTest::addColumn<qint64>("level");
        QTest::addColumn<qint64>("stage");
        QTest::addColumn<qint64>("day"); // 0: none
        QTest::addColumn<qint64>("count");
        QTest::addColumn<bool>("model"); // the bank's exams are models written for it
        QTest::addColumn<QString>("label");
        QTest::newRow("ENEM day") << qint64(0) << qint64(0) << qint64(1) << qint64(90) << false << "Dia 1 · 90q";
        QTest::newRow("level and stage") << qint64(1) << qint64(2) << qint64(0) << qint64(20) << false << "N1 · 2ª fase · 20q";
        QTest::newRow("stage only") << qint64(0) << qint64(3) << qint64(0) << qint64(6) << false << "3ª fase · 6q";
        QTest::newRow("neither") << qint64(0) << qint64(0) << qint64(0) << qint64(15) << false << "Prova única · 15q";
        QTest::newRow("model ENEM day") << qint64(0) << qint64(0) << qint64(2) << qint64(90) << true << "Prova modelo · Dia 2 · 90q";
        QTest::newRow("model level and stage") << qint64(3) << qint64(1) << qint64(0) << qint64(20) << true << "Prova modelo · N3 · 1ª fase · 20q";
        QTest::newRow("model, neither") << qint64(0) << qint64(0) << qint64(0) << qint64(15) << true << "Prova modelo · 15q";
    }
    void examLabels()
    {
        QFETCH(qint64, level);
        QFETCH(qint64, stage);
        QFETCH(qint64, day);
        QFETCH(qint64, count);
        QFETCH(bool, model);
        // chipLabel has no parameter for the model case, so the setting reaches it through this
        // object. It must be a named local: an unnamed temporary would be destroyed before the
        // label is built on the next line.
        const ScopedBankClaims claims(model);
        // The year is the same for the whole table and appears in no expected label; the picker
        // shows years as group headers instead.
        QTEST(ConfigOfficialExamPicker::chipLabel(selExam(2020, level, stage, day ? std::optional(day) : std::nullopt, count)), "label");
    }

    // Groups in the order each year first occurs; only the chip equal on year, level,
    // stage and day is chosen, whatever the chosen exam says of its size.
    void examGroupsAndChoice()
    {
        // The 2021 exam sits between the 2019 ones on purpose: grouping must gather the three 2019
        // exams first, so the exam at list index 1 ends up as the chip at index 3.
        const QList<OfficialExam> exams{selExam(2019, 1, 1, std::nullopt, 20), selExam(2021, 2, 1, std::nullopt, 20),
                                        selExam(2019, 1, 2, std::nullopt, 20), selExam(2019, 2, 1, std::nullopt, 20)};
        ConfigOfficialExamPicker p;
        p.show();
        QList<OfficialExam> picked;
        p.onSelected = [&](const OfficialExam &e) { picked << e; };
        // Default values, with no exam list at all, mean loading. A list that is present but
        // empty, as in the next call, means there are no exams.
        p.setValues(ConfigExamValues{});
        QCOMPARE(p.state(), ConfigOfficialExamPicker::State::loading);
        p.setValues(ConfigExamValues{QList<OfficialExam>{}, false, std::nullopt});
        QCOMPARE(p.state(), ConfigOfficialExamPicker::State::empty);
        // The chosen exam is a copy with a different size. It must still mark the chip of the
        // third exam, which keeps its own "20q", while the summary takes the 99 from the chosen
        // exam.
        OfficialExam chosen = exams.at(2);
        chosen.questionCount = 99;
        p.setValues(ConfigExamValues{exams, false, chosen});
        QCOMPARE(p.groupHeaders(), (QStringList{QStringLiteral("2019"), QStringLiteral("2021")}));
        QStringList marks;
        for (const ConfigChoiceChip *c : p.chips())
            marks << c->label() + (c->isSelected() ? QStringLiteral("*") : QString());
        // The last two labels are identical, one from 2019 and one from 2021, since the year is
        // not part of a chip. The "*" must appear exactly once.
        QCOMPARE(marks.join(QStringLiteral(" | ")), QStringLiteral("N1 · 1ª fase · 20q | N1 · 2ª fase · 20q* | N2 · 1ª fase · 20q | N2 · 1ª fase · 20q"));
        QVERIFY(p.summary());
        QCOMPARE(p.summary()->text(), QStringLiteral("99 questões em 30min. Tempo sugerido: não temos o tempo oficial dessa prova. Na ordem original, sem embaralhar."));
        // The label cannot tell this chip from the one before it, so the reported year proves that
        // the tap maps to the right exam after grouping.
        test::tap(p.chips().at(3));
        QCOMPARE(picked.size(), 1);
        QCOMPARE(picked.first().year, 2021);
    }

    void yearFold_data()
    {
        QTest::addColumn<qint64>("years");
        QTest::addColumn<qint64>("selected"); // 0: none
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<QString>("chips");
        QTest::newRow("nine, none selected") << qint64(9) << qint64(0) << false
                                             << "Todos* 2026 2025 2024 2023 2022 2021 2020 2019 Mais 1 ano";
        QTest::newRow("twenty, the 3rd selected") << qint64(20) << qint64(2024) << false
                                                  << "Todos 2026 2025 2024* 2023 2022 2021 2020 2019 Mais 12 anos";
        // 2015 is the 12th year and would be hidden by the fold, so the list opens by itself.
        // There is no "Mostrar menos" either, because folding would hide the selected year again;
        // the expanded flag makes no difference in this case.
        QTest::newRow("twenty, the 12th selected: all, no fold back")
            << qint64(20) << qint64(2015) << false
            << "Todos 2026 2025 2024 2023 2022 2021 2020 2019 2018 2017 2016 2015* 2014 2013 2012 2011 2010 2009 2008 2007";
        QTest::newRow("twenty, the 12th selected and unfolded")
            << qint64(20) << qint64(2015) << true
            << "Todos 2026 2025 2024 2023 2022 2021 2020 2019 2018 2017 2016 2015* 2014 2013 2012 2011 2010 2009 2008 2007";
        QTest::newRow("ten unfolded") << qint64(10) << qint64(0) << true
                                      << "Todos* 2026 2025 2024 2023 2022 2021 2020 2019 2018 2017 Mostrar menos";
        // Even with the expanded flag set, eight years get no "Mostrar menos", as there is nothing
        // to hide.
        QTest::newRow("eight: nothing to fold") << qint64(8) << qint64(2019) << true << "Todos 2026 2025 2024 2023 2022 2021 2020 2019*";
    }
    void yearFold()
    {
        QFETCH(qint64, years);
        QFETCH(qint64, selected);
        QFETCH(bool, expanded);
        QTEST(selChips(ConfigYearPicker::itemsFor(selected ? std::optional(selected) : std::nullopt, selYears(years), expanded)), "chips");
    }

    // Taps: "Mais" unfolds, "Mostrar menos" folds, a year and "Todos" are reported.
    void yearPickerTaps()
    {
        ConfigYearPicker p;
        p.show();
        QList<std::optional<qint64>> reported;
        p.onChanged = [&](std::optional<qint64> y) { reported << y; };
        p.setValues(std::nullopt, selYears(10));
        // Used just until the first tap. Unfolding changes the chips, so later steps read the list
        // again through p.row().
        const QList<ConfigChoiceChip *> &chips = p.row()->chips();
        QCOMPARE(chips.size(), 10);
        test::tap(chips.last());
        QVERIFY(p.isExpanded());
        QCOMPARE(p.row()->chips().last()->label(), QStringLiteral("Mostrar menos"));
        test::tap(p.row()->chips().at(10));
        QCOMPARE(reported, (QList<std::optional<qint64>>{qint64(2017)}));
        // This works because the picker reports 2017 without selecting it: the test passes no new
        // values back. Had 2017 become the selection, it would lie beyond the eighth year and
        // there would be no fold chip to tap.
        test::tap(p.row()->chips().last());
        QVERIFY(!p.isExpanded());
        test::tap(p.row()->chips().first());
        QCOMPARE(reported.last(), std::nullopt);
        // Four taps, two reports: folding and unfolding stay inside the picker and do not reach
        // onChanged.
        QVERIFY(reported.size() == 2);
    }

    void filterRows_data()
    {
        QTest::addColumn<QList<qint64>>("levels"); // empty: not given
        QTest::addColumn<QList<qint64>>("stages");
        QTest::addColumn<QString>("levelChips");
        QTest::addColumn<QString>("stageChips");
        QTest::newRow("levels 0, 1, 2 and two stages") << QList<qint64>{0, 1, 2} << QList<qint64>{1, 2} << "Todos* N1 N2" << "Todas 1ª Fase* 2ª Fase";
        QTest::newRow("no levels given") << QList<qint64>{} << QList<qint64>{2, 1, 2} << "-" << "Todas 2ª Fase 1ª Fase*";
        QTest::newRow("no stages given") << QList<qint64>{3, 1} << QList<qint64>{} << "Todos* N3 N1" << "-";
    }
    void filterRows()
    {
        QFETCH(QList<qint64>, levels);
        QFETCH(QList<qint64>, stages);
        ConfigFiltersSection f;
        f.show();
        // -1 is in no row's levels, so the comparison at the end fails if the tap reports nothing.
        qint64 level = -1;
        f.onLevel = [&](qint64 l) { level = l; };
        f.setValues({.level = 0, .year = std::nullopt, .stage = 1, .years = selYears(3),
                     .levels = levels.isEmpty() ? std::nullopt : std::optional(levels),
                     .stages = stages.isEmpty() ? std::nullopt : std::optional(stages)});
        QTEST(f.levelRow() ? f.levelRow()->text() : QStringLiteral("-"), "levelChips");
        QTEST(f.stageRow() ? f.stageRow()->text() : QStringLiteral("-"), "stageChips");
        QVERIFY(f.yearPicker());
        if (f.levelRow()) {
            test::tap(f.levelRow()->chips().at(1));
            QCOMPARE(level, levels.first() == 0 ? levels.at(1) : levels.first());
        }
    }

    // The result starts with 0 whatever the input, and the other values keep their first position:
    // {2, 0, 1} becomes {0, 2, 1}.
    void withTodos_data()
    {
        QTest::addColumn<QList<qint64>>("in");
        QTest::addColumn<QList<qint64>>("out");
        QTest::newRow("adds 0 first") << QList<qint64>{1, 2} << QList<qint64>{0, 1, 2};
        QTest::newRow("a 0 in the list is a repeat") << QList<qint64>{2, 0, 1} << QList<qint64>{0, 2, 1};
        QTest::newRow("repeats once") << QList<qint64>{3, 3, 1} << QList<qint64>{0, 3, 1};
        QTest::newRow("empty") << QList<qint64>{} << QList<qint64>{0};
    }
    void withTodos()
    {
        QFETCH(QList<qint64>, in);
        QTEST(configWithTodos(in), "out");
    }

    void languageChips_data()
    {
        QTest::addColumn<QString>("language"); // "": none
        QTest::addColumn<bool>("withTodos");
        QTest::addColumn<QString>("chips");
        QTest::newRow("filters, none") << "" << true << "Todos* Inglês Espanhol";
        QTest::newRow("filters, Spanish") << "espanhol" << true << "Todos Inglês Espanhol*";
        QTest::newRow("exam card, none: English stands") << "" << false << "Inglês* Espanhol";
        QTest::newRow("exam card, English") << "ingles" << false << "Inglês* Espanhol";
        QTest::newRow("exam card, Spanish") << "espanhol" << false << "Inglês Espanhol*";
    }
    void languageChips()
    {
        QFETCH(QString, language);
        QFETCH(bool, withTodos);
        QTEST(selChips(ConfigLanguageChips::itemsFor(language.isEmpty() ? std::nullopt : std::optional(language), withTodos)), "chips");
    }

    // 519 and 520 pin the exact width at which the tiles go from two rows to one.
    void modeTiles_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("rows");
        QTest::newRow("just under 520") << 519 << 2;
        QTest::newRow("520") << 520 << 1;
        QTest::newRow("phone") << 358 << 2;
    }
    void modeTiles()
    {
        QFETCH(int, width);
        QFETCH(int, rows);
        ConfigModeSection s;
        QList<SimulationMode> tapped;
        s.onChanged = [&](SimulationMode m) { tapped << m; };
        s.setValues(SimulationMode::official, true);
        // The height is taken from the same width, so the tiles are laid out with the room that
        // their number of rows needs.
        s.resize(width, s.heightForWidth(width));
        s.show();
        QSet<int> tops;
        // Tiles in one row share their y, so the number of distinct values is the number of rows.
        for (const ConfigModeTile *t : s.tiles())
            tops << t->y();
        QCOMPARE(int(tops.size()), rows);
        const ConfigModeTile *duel = s.tiles().at(2);
        QVERIFY(duel->isDimmed());
        QCOMPARE(s.description()->text(), QStringLiteral("A prova inteira de um ano, na ordem e no tempo da prova de verdade."));
        test::tap(s.tiles().at(3));
        test::tap(s.tiles().at(2));
        // The first entry comes from the tile that was already selected, the second from the
        // dimmed one: dimming changes the look but does not block the tap.
        QCOMPARE(tapped, (QList<SimulationMode>{SimulationMode::official, SimulationMode::duel}));
        s.setValues(SimulationMode::duel, true);
        QVERIFY(s.tiles().at(2)->isSelected());
    }
};

KELVRA_TEST_CLASS(TestConfigSelectors)
#include "tst_config_selectors.moc"
