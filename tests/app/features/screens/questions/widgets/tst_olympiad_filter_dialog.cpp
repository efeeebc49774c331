// The olympiad filter editor as a student uses it: sequences of taps on the working copy
// (toggles, the olympiad toggle's pruning, an olympiad no option knows, "Limpar") ended by
// applying or by any way of dismissing, with the filter that comes back; the choices
// offered for the chosen olympiads; the sheet below 700 px and the two-column dialog from
// 700, in a scope of the given notifier.

#include "../question_metatypes.h"
#include "bank_panel_support.h"
#include "core/services/questions/questions_display_notifier.h"
#include "features/screens/questions/widgets/filter/filter_content.h"
#include "features/screens/questions/widgets/filter/filter_dialog.h"
#include "features/screens/questions/widgets/filter/selectable_chip.h"
#include "features/screens/questions/widgets/filter/selectable_chip_flow.h"
#include "features/screens/questions/widgets/shared/bank_panel_header.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "platform/ui/dialog_route.h"
#include "platform/ui/motion.h"
#include "platform/ui/sheet_route.h"
#include "question_views_support.h"
#include "support/coro_test.h"
#include "support/multi_test.h"
#include "support/snapshot.h"

#include <QTest>

using namespace kelvra;

// Lets the test table hold an optional filter, where an empty optional means the editor was
// dismissed. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(std::optional<QuestionFilterState>)

namespace {

// The full name is built as "Olimpíada " plus the short name, which offeredChoices expects as the
// chip's tooltip. That test also lower-cases the label to get the id, so the id must be the short
// name in lower case.
OlympiadOption olympiad(const char *id, const char *shortName, QStringList subjects, QList<qint64> levels, QList<qint64> years)
{
    OlympiadOption o;
    o.id = QString::fromLatin1(id);
    o.shortName = QString::fromLatin1(shortName);
    o.name = QStringLiteral("Olimpíada ") + o.shortName;
    for (const QString &s : subjects)
        o.subjectIds.insert(s);
    for (const qint64 l : levels)
        o.levels.insert(l);
    o.years = years;
    return o;
}

// Levels 0 and 1 of OBF also list an unknown level 7, which is never offered.
QList<OlympiadOption> catalogue()
{
    // OBF lists its levels and years out of display order, so the editor has to sort them. 2023
    // appears twice to test that years are joined, and OBA has no levels at all.
    return {olympiad("obmep", "OBMEP", {QStringLiteral("mat")}, {1, 2, 3}, {2023, 2021}),
            olympiad("obf", "OBF", {QStringLiteral("fis")}, {7, 1, 0}, {2022, 2023}),
            olympiad("oba", "OBA", {QStringLiteral("ast"), QStringLiteral("fis")}, {}, {2020})};
}

// "Química" belongs to no olympiad in catalogue(), so it is offered while none is chosen and goes
// as soon as one is.
QList<SubjectOption> subjectCatalogue()
{
    return {{QStringLiteral("ast"), QStringLiteral("Astronomia")},
            {QStringLiteral("fis"), QStringLiteral("Física")},
            {QStringLiteral("mat"), QStringLiteral("Matemática")},
            {QStringLiteral("qui"), QStringLiteral("Química")}};
}

// Groups left out of the changes stay as in the empty filter. Designated initialisers must follow
// the order in which Changes declares its fields, or the call does not compile.
QuestionFilterState filterOf(QuestionFilterState::Changes changes)
{
    return QuestionFilterState::empty().copyWith(changes);
}

// Visibility is asked relative to the flow, so chips hidden one by one are left out even if the
// flow itself is not on screen. The flow must not be null.
QStringList offeredLabels(const SelectableChipFlow *flow)
{
    QStringList out;
    for (const SelectableChip *c : flow->chips())
        if (c->isVisibleTo(flow))
            out << c->label();
    return out;
}

// The chip flow of a section, found by the section's title.
SelectableChipFlow *flowOf(QWidget *content, const QString &title)
{
    // All sections carry the same object name, so the accessible name tells them apart. A section
    // without a chip flow gives null, just as an unknown title does.
    for (QWidget *section : content->findChildren<QWidget *>(QStringLiteral("filterSection")))
        if (section->accessibleName() == title)
            return section->findChild<SelectableChipFlow *>();
    return nullptr;
}

// Returns the section even when it is hidden, so a caller can check its visibility.
QWidget *filterSectionOf(QWidget *content, const QString &title)
{
    for (QWidget *section : content->findChildren<QWidget *>(QStringLiteral("filterSection")))
        if (section->accessibleName() == title)
            return section;
    return nullptr;
}

// An editor that has been opened and is waiting for the student: the pending answer together with
// the widget to tap.
struct OpenEditor {
    // Finishes when the route closes. It then holds the applied filter, or an empty optional after
    // a dismissal.
    test::TaskResult<std::optional<QuestionFilterState>> result;
    // Not owned here: the widget goes away once the editor has closed, so it must be read before
    // that.
    FilterContent *content = nullptr;
};

// Starts the dialog's task without waiting for its answer, then runs the opening animation to its
// end so that positions are final. The content is looked up from the window and not from the
// column that was passed in. It is null if nothing opened, which callers check first.
OpenEditor openEditor(test::BankHost &host, const QuestionFilterState &filter, QList<OlympiadOption> olympiads = catalogue())
{
    OpenEditor e{test::startTask(showFilterDialog(host.column, filter, host.notifier.get(), std::move(olympiads), subjectCatalogue()))};
    ui::AnimationDriver::instance().finishAll();
    QCoreApplication::processEvents();
    e.content = host.scope->window()->findChild<FilterContent *>();
    return e;
}

} // namespace

class TestOlympiadFilterDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        test::loadQuestionFonts();
        // A static setting that outlives this class, hence the reset in cleanupTestCase.
        ui::Motion::setReduced(true);
    }
    void cleanupTestCase() { ui::Motion::setReduced(false); }
    // Qt runs this after each row, also when a check failed and left the test early, so no
    // animation runs on into the next row.
    void cleanup() { ui::AnimationDriver::instance().finishAll(); }
    void editSequences_data();
    void editSequences();
    void offeredChoices_data();
    void offeredChoices();
    void presentationByWidth_data();
    void presentationByWidth();
};

void TestOlympiadFilterDialog::editSequences_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QuestionFilterState>("initial");
    QTest::addColumn<QStringList>("taps");       // accessible names; the last one closes
    QTest::addColumn<int>("countBeforeClosing"); // the header's pill (0: none)
    QTest::addColumn<QString>("applyLabel");
    QTest::addColumn<std::optional<QuestionFilterState>>("returned");
    using F = QuestionFilterState;
    using Opt = std::optional<QuestionFilterState>;
    // "apply", "scrim" and "escape" are words that editSequences acts on itself. Any other closing
    // word, such as "Fechar", is tapped by its accessible name.
    const QString apply = QStringLiteral("apply");

    // Three subjects are chosen, and OBF offers only physics, so the other two go. The second tap
    // on OBF removes the olympiad but does not bring them back, leaving one group.
    QTest::newRow("an olympiad prunes subjects for good; its deselection offers all again")
        << 390 << F() << QStringList{"Química", "Matemática", "Física", "OBF", "OBF", apply} << 1 << "Aplicar filtros (1)"
        << Opt(filterOf({.selectedSubjectIds = OrderedSet<QString>{QStringLiteral("fis")}}));
    // OBF knows neither level 3 nor 2021, so both go with the tap. One olympiad, one level and one
    // year remain, which makes three groups.
    QTest::newRow("levels and years the olympiad lacks go at once (dialog)")
        << 1440 << filterOf({.selectedLevels = OrderedSet<OlympiadLevel>{OlympiadLevel::nivel3, OlympiadLevel::nivel1},
                             .selectedYears = OrderedSet<qint64>{2021, 2023}})
        << QStringList{"OBF", apply} << 3 << "Aplicar filtros (3)"
        << Opt(filterOf({.selectedOlympiadIds = OrderedSet<QString>{QStringLiteral("obf")},
                         .selectedLevels = OrderedSet<OlympiadLevel>{OlympiadLevel::nivel1},
                         .selectedYears = OrderedSet<qint64>{2023}}));
    // Opening the editor prunes nothing, and neither does the tap on "Fácil". The OBF tap prunes
    // against both ids, of which only OBF is known: mathematics and level 2 go, while 2023 stays.
    // Olympiads, difficulty and year make three groups.
    QTest::newRow("an olympiad no option knows keeps earlier choices until the next olympiad toggle")
        << 390
        << filterOf({.selectedOlympiadIds = OrderedSet<QString>{QStringLiteral("xyz")},
                     .selectedSubjectIds = OrderedSet<QString>{QStringLiteral("mat")},
                     .selectedLevels = OrderedSet<OlympiadLevel>{OlympiadLevel::nivel2},
                     .selectedYears = OrderedSet<qint64>{2023}})
        << QStringList{"Fácil", "OBF", apply} << 3 << "Aplicar filtros (3)"
        << Opt(filterOf({.selectedOlympiadIds = OrderedSet<QString>{QStringLiteral("xyz"), QStringLiteral("obf")},
                         .selectedDifficulties = OrderedSet<OlympiadDifficulty>{OlympiadDifficulty::facil},
                         .selectedYears = OrderedSet<qint64>{2023}}));
    // The count is of groups that hold something, not of values: four chosen values in two groups
    // give 2.
    QTest::newRow("three subjects and one level count two groups")
        << 1440 << F() << QStringList{"Física", "Matemática", "Química", "Nível 2", apply} << 2 << "Aplicar filtros (2)"
        << Opt(filterOf({.selectedSubjectIds = OrderedSet<QString>{QStringLiteral("fis"), QStringLiteral("mat"), QStringLiteral("qui")},
                         .selectedLevels = OrderedSet<OlympiadLevel>{OlympiadLevel::nivel2}}));
    QTest::newRow("statuses, type and stage toggle on and off")
        << 390 << F()
        << QStringList{"Respondidas (erro)", "Não respondidas", "Respondidas (erro)", "Dissertativa", "Fase 2", "Fase 3", "Fase 2", apply}
        << 3 << "Aplicar filtros (3)"
        << Opt(filterOf({.selectedQuestionTypes = OrderedSet<QuestionType>{QuestionType::dissertativa},
                         .selectedStages = OrderedSet<OlympiadStage>{OlympiadStage::fase3},
                         .selectedStatuses = OrderedSet<QuestionStatus>{QuestionStatus::unanswered}}));
    // Applying after "Limpar" must return a filter that is present but empty, which the caller can
    // tell from a dismissal. With no group left, the button drops its number.
    QTest::newRow("Limpar then apply returns the empty filter")
        << 390 << filterOf({.selectedStatuses = OrderedSet<QuestionStatus>{QuestionStatus::correct}}) << QStringList{"Limpar", apply}
        << 0 << "Aplicar" << Opt(F());
    // "Limpar" changes the working copy alone, so closing afterwards returns nothing and the
    // cleared state is discarded.
    QTest::newRow("Limpar then the close button returns nothing")
        << 1440 << filterOf({.selectedSubjectIds = OrderedSet<QString>{QStringLiteral("mat")}}) << QStringList{"Limpar", "Fechar"} << 0
        << "Aplicar" << Opt();
    // The count of 1 shows that the tap on the subject took effect before the dismissal threw it
    // away.
    QTest::newRow("a tap on the scrim returns nothing") << 1440 << F() << QStringList{"Física", "scrim"} << 1 << "Aplicar filtros (1)"
                                                        << Opt();
    QTest::newRow("Escape returns nothing") << 390 << F() << QStringList{"OBA", "escape"} << 1 << "Aplicar filtros (1)" << Opt();
}

void TestOlympiadFilterDialog::editSequences()
{
    QFETCH(int, width);
    QFETCH(QuestionFilterState, initial);
    QFETCH(QStringList, taps);
    QFETCH(int, countBeforeClosing);
    QFETCH(QString, applyLabel);
    QFETCH(std::optional<QuestionFilterState>, returned);
    test::BankHost host(width, 900);
    OpenEditor e = openEditor(host, initial);
    QVERIFY(e.content);
    QWidget *window = host.scope->window();
    // Taking the last entry off leaves only edits for the loop. The count and the label are
    // checked before closing, while the content still exists.
    const QString closing = taps.takeLast();
    for (const QString &tap : std::as_const(taps))
        QVERIFY2(test::tapNamed(e.content, tap), qPrintable(tap));
    QCOMPARE(e.content->header()->activeCount(), countBeforeClosing);
    QCOMPARE(e.content->applyLabel(), applyLabel);
    if (closing == QLatin1String("apply")) {
        QTest::mouseClick(e.content->applyButton(), Qt::LeftButton);
    } else if (closing == QLatin1String("scrim")) {
        // At 1440 px the dialog is at most 780 px wide, so this corner lies well outside it. The
        // click goes through the window so that whatever covers the corner receives it.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
    } else if (closing == QLatin1String("escape")) {
        // The key is sent to the route itself, so the result does not depend on which widget has
        // the focus.
        QTest::keyClick(ui::ModalRoute::of(e.content), Qt::Key_Escape);
    } else {
        QVERIFY(test::tapNamed(e.content, closing));
    }
    ui::AnimationDriver::instance().finishAll();
    QTRY_VERIFY(e.result.finished());
    QCOMPARE(e.result.value(), returned);
    // The answer may be there before the widget is deleted, so this keeps the event loop running
    // until the content is gone.
    QTRY_VERIFY(!window->findChild<FilterContent *>());
}

void TestOlympiadFilterDialog::offeredChoices_data()
{
    QTest::addColumn<QStringList>("chosenOlympiads");
    QTest::addColumn<QStringList>("subjects");
    QTest::addColumn<QStringList>("levels");
    QTest::addColumn<QStringList>("years"); // empty: the section, title included, is left out
    // OBMEP and OBF both list 2023, which must appear once. As in the rail, "Nível 4" is offered
    // although no olympiad here has it.
    QTest::newRow("none chosen: everything, years once and newest first")
        << QStringList{} << QStringList{"Astronomia", "Física", "Matemática", "Química"}
        << QStringList{"Nível Único", "Nível 1", "Nível 2", "Nível 3", "Nível 4"} << QStringList{"2023", "2022", "2021", "2020"};
    // OBF's levels 7, 1, 0 become "Nível Único" and "Nível 1", and its years 2022, 2023 are turned
    // round.
    QTest::newRow("levels in level order, an unknown level dropped")
        << QStringList{"obf"} << QStringList{"Física"} << QStringList{"Nível Único", "Nível 1"} << QStringList{"2023", "2022"};
    // OBA adds its subjects and 2020 but no level, so the levels are those of OBMEP alone.
    QTest::newRow("two olympiads join their offers")
        << QStringList{"obmep", "oba"} << QStringList{"Astronomia", "Física", "Matemática"}
        << QStringList{"Nível 1", "Nível 2", "Nível 3"} << QStringList{"2023", "2021", "2020"};
    QTest::newRow("an olympiad without levels: the title only") << QStringList{"oba"} << QStringList{"Astronomia", "Física"}
                                                                 << QStringList{} << QStringList{"2020"};
    QTest::newRow("an unknown olympiad offers nothing") << QStringList{"xyz"} << QStringList{} << QStringList{} << QStringList{};
}

void TestOlympiadFilterDialog::offeredChoices()
{
    QFETCH(QStringList, chosenOlympiads);
    QFETCH(QStringList, subjects);
    QFETCH(QStringList, levels);
    QFETCH(QStringList, years);
    OrderedSet<QString> ids;
    for (const QString &id : chosenOlympiads)
        ids.insert(id);
    test::BankHost host(390, 900);
    // The olympiads are already chosen when the editor opens, so this tests the offers without any
    // toggle or pruning.
    OpenEditor e = openEditor(host, filterOf({.selectedOlympiadIds = ids}));
    QVERIFY(e.content);
    QCOMPARE(offeredLabels(flowOf(e.content, QStringLiteral("Matéria"))), subjects);
    QCOMPARE(offeredLabels(flowOf(e.content, QStringLiteral("Nível"))), levels);
    // "Matéria" and "Nível" keep their titles even with no chips to offer, whereas "Ano"
    // disappears as a whole.
    QVERIFY(filterSectionOf(e.content, QStringLiteral("Matéria"))->isVisibleTo(e.content));
    QVERIFY(filterSectionOf(e.content, QStringLiteral("Nível"))->isVisibleTo(e.content));
    QCOMPARE(filterSectionOf(e.content, QStringLiteral("Ano"))->isVisibleTo(e.content), !years.isEmpty());
    if (!years.isEmpty())
        QCOMPARE(offeredLabels(flowOf(e.content, QStringLiteral("Ano"))), years);
    // Chosen olympiads show chosen; the others stay offered, with their full names as tooltips.
    for (SelectableChip *chip : flowOf(e.content, QStringLiteral("Olimpíada"))->chips()) {
        // The label "OBMEP" in lower case is the id "obmep". With the unknown "xyz" no chip may
        // show as chosen.
        QCOMPARE(chip->isSelected(), chosenOlympiads.contains(chip->label().toLower()));
        QCOMPARE(chip->spec().tooltip, QStringLiteral("Olimpíada ") + chip->label());
    }
    // The student's answer is still pending here, so the route is closed before the host goes
    // away.
    test::closeOpenRoutes(host.scope->window());
}

void TestOlympiadFilterDialog::presentationByWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QList<QStringList>>("columns");
    const QList<QStringList> one{{"Olimpíada", "Matéria", "Nível", "Ano", "Dificuldade", "Tipo de Questão", "Fase", "Status"}};
    // The second column is not the lower half of the single one: "Ano" and "Status" move up to the
    // left column, so the reading order differs between the two forms.
    const QList<QStringList> two{{"Olimpíada", "Matéria", "Ano", "Status"}, {"Nível", "Dificuldade", "Tipo de Questão", "Fase"}};
    // 699 and 700 sit on either side of the switch, so a comparison that is off by one fails in
    // one of the two rows.
    QTest::newRow("699: the sheet, one column") << 699 << true << one;
    QTest::newRow("700: the dialog, two columns") << 700 << true << two;
    // With no catalogue there is no year to offer, so "Ano" is left out.
    QTest::newRow("1440, the catalogue not loaded yet")
        << 1440 << false << QList<QStringList>{{"Olimpíada", "Matéria", "Status"}, {"Nível", "Dificuldade", "Tipo de Questão", "Fase"}};
    QTest::newRow("390, the catalogue not loaded yet")
        << 390 << false << QList<QStringList>{{"Olimpíada", "Matéria", "Nível", "Dificuldade", "Tipo de Questão", "Fase", "Status"}};
}

void TestOlympiadFilterDialog::presentationByWidth()
{
    QFETCH(int, width);
    QFETCH(bool, loaded);
    QFETCH(QList<QStringList>, columns);
    test::BankHost host(width, 900);
    host.notifier->setThemeMode(QuestionsThemeMode::light);
    OpenEditor e = openEditor(host, QuestionFilterState(), loaded ? catalogue() : QList<OlympiadOption>());
    QVERIFY(e.content);
    QCOMPARE(e.content->isDesktop(), width >= 700);
    ui::ModalRoute *route = ui::ModalRoute::of(e.content);
    QCOMPARE(qobject_cast<ui::DialogRoute *>(route) != nullptr, width >= 700);
    QCOMPARE(qobject_cast<ui::SheetRoute *>(route) != nullptr, width < 700);
    // Compares addresses: the editor must use the very notifier it was given and not another one
    // with equal settings.
    QCOMPARE(&QuestionsThemeScope::of(e.content), host.notifier.get());
    QList<QStringList> shown;
    for (const QList<QString> &c : e.content->columns())
        shown << QStringList(c);
    QCOMPARE(shown, columns);
    // "Carregando..." stands for the olympiad chips until a catalogue is there.
    QCOMPARE(offeredLabels(flowOf(e.content, QStringLiteral("Olimpíada"))).size(), loaded ? 3 : 0);
    bool loadingShown = false;
    for (QWidget *w : filterSectionOf(e.content, QStringLiteral("Olimpíada"))->findChildren<QWidget *>())
        if (w->accessibleName() == QLatin1String("Carregando...") && w->isVisibleTo(e.content))
            loadingShown = true;
    QCOMPARE(loadingShown, !loaded);
    // The dialog stays within 780 × 640 and 40 px of the sides; the sheet within 92 %.
    ui::AnimationDriver::instance().finishAll();
    // The panel's place in window coordinates, taken after the animations have ended because a
    // moving panel would give a passing position.
    const QRect panel(e.content->mapTo(host.scope->window(), QPoint(0, 0)), e.content->size());
    if (width >= 700) {
        QVERIFY(e.content->width() <= 780);
        QVERIFY(e.content->height() <= 640);
        QVERIFY(panel.left() >= 40 && panel.right() <= width - 40);
    } else {
        // 92 % of 900 px leaves 72 px free at the top. One pixel is allowed for rounding, so a top
        // edge of 71 still passes.
        QVERIFY(panel.top() >= int(900 * 0.08) - 1);
    }
    test::closeOpenRoutes(host.scope->window());
}

KELVRA_TEST_CLASS(TestOlympiadFilterDialog)
#include "tst_olympiad_filter_dialog.moc"
