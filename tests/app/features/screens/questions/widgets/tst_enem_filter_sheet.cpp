// The ENEM filter editor and its content tag search, against the local backend: tap
// sequences ended by applying or dismissing, with the language section following the
// areas (a hidden language still counted and returned) and the groups counted; the tag
// selector's loads (one request per burst of keys after 350 ms, at once for new areas and
// after the clear icon, an older answer dropped even when it comes last), "Ver mais"
// folded again by a new load, the labels with their counts, and the two empty lines.

#include "../question_metatypes.h"
#include "bank_panel_support.h"
#include "core/services/questions/questions_display_notifier.h"
#include "features/screens/questions/widgets/enem/enem_filter_content.h"
#include "features/screens/questions/widgets/enem/enem_filter_sheet.h"
#include "features/screens/questions/widgets/enem/tag_search_field.h"
#include "features/screens/questions/widgets/enem/tag_selector.h"
#include "features/screens/questions/widgets/filter/selectable_chip.h"
#include "features/screens/questions/widgets/filter/selectable_chip_flow.h"
#include "features/screens/questions/widgets/shared/bank_panel_header.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/database.h"
#include "platform/ui/dialog_route.h"
#include "platform/ui/motion.h"
#include "question_views_support.h"
#include "support/coro_test.h"
#include "support/local_session.h"
#include "support/manual_timers.h"
#include "support/multi_test.h"

#include <QLineEdit>
#include <QTest>

using namespace kelvra;

// Lets the data table of editSequences hold an optional filter as a column, so a row can tell an
// applied empty filter from no result.
Q_DECLARE_METATYPE(std::optional<EnemFilterState>)

namespace {

// The same path picks tag requests out of the log and aims the simulated latency and failures, so
// the delays and errors hit the requests that are counted.
const QString kTagsPath = QStringLiteral("/rest/v1/rpc/get_enem_tags");

// Thirty "conteudo-NN" tags of one question each in mathematics, and "genetica-molecular"
// on twelve questions of natural sciences: what the searches below find.
void seedTagQuestions(backend::LocalBackend &backend)
{
    // The seed has to be registered before the session starts; initTestCase passes this function
    // to beforeStart for that reason.
    backend.catalogue().addSeed({QStringLiteral("enem_tag_fixture"), 1, [](backend::Database &db, const QDateTime &) {
        // The id also serves as the exam index, and the two loops use separate ranges (990001 to
        // 990030, 990101 to 990112), so no two rows share either. The tag is pasted into a JSON
        // array without escaping, as in ["conteudo-01"], so it must hold no quotes or backslashes.
        const auto insert = [&db](qint64 id, const char *discipline, const QString &tag) {
            db.exec(QStringLiteral("INSERT INTO enem_questions(id, year, exam_index, discipline, correct_letter, tags) "
                                   "VALUES (?, 2019, ?, ?, 'A', ?)"),
                    {id, id, QString::fromLatin1(discipline), QStringLiteral("[\"%1\"]").arg(tag)});
        };
        // The padding to two digits makes text order equal number order and fixes the size of the
        // prefix searches: "conteudo-1" finds 10 to 19, "conteudo-2" finds 20 to 29, and
        // "conteudo-3" finds just 30. Changing the range breaks the expected labels and counts
        // below.
        for (int i = 1; i <= 30; ++i)
            insert(990000 + i, "matematica", QStringLiteral("conteudo-%1").arg(i, 2, 10, QLatin1Char('0')));
        for (int i = 1; i <= 12; ++i)
            insert(990100 + i, "ciencias-natureza", QStringLiteral("genetica-molecular"));
    }});
}

// Gives an empty list for a null or hidden flow as well as for one without chips, so a test that
// cares about the difference must check isHidden() itself.
QStringList tagChipLabels(const SelectableChipFlow *flow)
{
    QStringList out;
    if (!flow || flow->isHidden())
        return out;
    for (const SelectableChip *c : flow->chips())
        out << c->label();
    return out;
}

// The tag requests the backend answered, by their parameters.
struct TagRequestLog {
    // Kept in the order of answering, which differs from the order of sending when a later request
    // is served faster.
    QList<Json> bodies;
    // The handler keeps a pointer to this log, with the backend as context object, so the log must
    // stay at its address as long as the backend can emit. A body that does not parse is stored as
    // an empty object, which keeps the count of requests right.
    void attach(backend::LocalBackend &backend)
    {
        QObject::connect(&backend, &backend::LocalBackend::requestServed, &backend,
                         [this](const QByteArray &, const QString &path, const QByteArray &body, int) {
                             if (path == kTagsPath)
                                 bodies << parseJson(body).value_or(Json::object());
                         });
    }
};

// Adds to the text already in the field: a plain setFocus() selects nothing, so the keys go in at
// the cursor. The cases rely on this to extend or correct an earlier search.
void typeKeys(TagSelector *selector, const QString &keys)
{
    QLineEdit *edit = selector->searchField()->lineEdit();
    edit->setFocus();
    QTest::keyClicks(edit, keys);
}

} // namespace

// One backend session and one request log serve the whole class. Between cases init() removes the
// latency, lets late answers arrive and empties the log, so a case can count requests from zero.
// Debounce time is simulated through ManualTimers, while answers travel through the real event
// loop, hence the mix of advance() and QTRY checks.
class TestEnemFilterSheet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        test::loadQuestionFonts();
        // This is a process-wide setting, so cleanupTestCase puts it back.
        ui::Motion::setReduced(true);
        m_session.beforeStart(seedTagQuestions);
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        // The backend is asked for after a successful start; if the start fails, QVERIFY2 has
        // already left the function.
        m_log.attach(m_session.backend());
    }
    void cleanupTestCase()
    {
        ui::Motion::setReduced(false);
        m_session.stop();
    }
    void init()
    {
        (void)m_session.control(QStringLiteral("latency"), Json::object(), "DELETE");
        // Tag loads of the previous case's editors may still be answered; they are not this case's.
        QTest::qWait(150);
        // Emptied after the wait, not before it, or a late answer would shift the indexes and
        // sizes the next case checks.
        m_log.bodies.clear();
    }
    // Runs after a failed case too, so a half-finished animation does not carry over into the next
    // one.
    void cleanup() { ui::AnimationDriver::instance().finishAll(); }
    void editSequences_data();
    void editSequences();
    void oneRequestPerBurstOfKeys();
    void olderAnswerDropped();
    void showMoreFoldsAgainOnANewLoad();
    void areasReloadAtOnceAndChosenTagsStay();
    void emptyLines_data();
    void emptyLines();

private:
    test::LocalSession m_session;
    TagRequestLog m_log;
};

void TestEnemFilterSheet::editSequences_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<qint64>>("years");
    QTest::addColumn<EnemFilterState>("initial");
    QTest::addColumn<QStringList>("taps"); // the last one closes
    // This and the count are read after the last edit while the sheet is still open; the returned
    // value is compared after closing.
    QTest::addColumn<bool>("languageShown");
    QTest::addColumn<int>("count");
    QTest::addColumn<std::optional<EnemFilterState>>("returned");
    using F = EnemFilterState;
    using Opt = std::optional<EnemFilterState>;
    const QList<qint64> years{2024, 2023, 2022};
    const QString apply = QStringLiteral("apply");
    // With no area chosen the language section is shown, so "Espanhol" can be tapped; "Matemática"
    // then hides it. The count of 2 is the area group plus the hidden language.
    QTest::newRow("a hidden language is still counted and returned")
        << 390 << years << F() << QStringList{"Espanhol", "Matemática", apply} << false << 2
        << Opt(F::empty().copyWith({.selectedDisciplines = OrderedSet<EnemDiscipline>{EnemDiscipline::matematica},
                                    .language = EnemLanguage::espanhol}));
    // Two areas still count as one group, so with the language the total is 2, not 3.
    QTest::newRow("choosing Linguagens shows the language again")
        << 1440 << years << F() << QStringList{"Inglês", "Matemática", "Linguagens", apply} << true << 2
        << Opt(F::empty().copyWith({.selectedDisciplines = OrderedSet<EnemDiscipline>{EnemDiscipline::matematica, EnemDiscipline::linguagens},
                                    .language = EnemLanguage::ingles}));
    // Espanhol is replaced by Inglês, and the second tap on Inglês leaves no language; the year
    // alone makes the count 1.
    QTest::newRow("the other language switches, the same one clears")
        << 390 << years << F() << QStringList{"2024", "Espanhol", "Inglês", "Inglês", apply} << true << 1
        << Opt(F::empty().copyWith({.selectedYears = OrderedSet<qint64>{2024}}));
    // The two years add one to the count, the area one and the language one: three groups from
    // four choices.
    QTest::newRow("two years, one area and a language count three")
        << 1440 << years << F() << QStringList{"2024", "2022", "Linguagens", "Inglês", apply} << true << 3
        << Opt(F::empty().copyWith({.selectedYears = OrderedSet<qint64>{2024, 2022},
                                    .selectedDisciplines = OrderedSet<EnemDiscipline>{EnemDiscipline::linguagens},
                                    .language = EnemLanguage::ingles}));
    // "Respondidas (acerto)" is switched on and off again around "Não respondidas", so one status
    // remains; with the difficulty that gives 2.
    QTest::newRow("difficulty and status rows")
        << 390 << years << F() << QStringList{"Difícil", "Respondidas (acerto)", "Não respondidas", "Respondidas (acerto)", apply} << true
        << 2
        << Opt(F::empty().copyWith({.selectedStatuses = OrderedSet<EnemQuestionStatus>{EnemQuestionStatus::unanswered},
                                    .selectedDifficulties = OrderedSet<OlympiadDifficulty>{OlympiadDifficulty::dificil}}));
    // Starts with years, language and tags set. Applying afterwards returns an engaged optional
    // holding an empty filter, unlike the closed sheet of the next row, which returns no value.
    QTest::newRow("Limpar empties every group, language and tags included")
        << 1440 << years
        << F::empty().copyWith({.selectedYears = OrderedSet<qint64>{2023}, .language = EnemLanguage::espanhol,
                                .selectedTags = OrderedSet<QString>{QStringLiteral("conteudo-01")}})
        << QStringList{"Limpar", apply} << true << 0 << Opt(F());
    QTest::newRow("closed after edits: nothing comes back")
        << 390 << years << F() << QStringList{"2023", "Fechar"} << true << 1 << Opt();
    QTest::newRow("no years loaded yet: the areas still work")
        << 390 << QList<qint64>{} << F() << QStringList{"C. Humanas", apply} << false << 1
        << Opt(F::empty().copyWith({.selectedDisciplines = OrderedSet<EnemDiscipline>{EnemDiscipline::cienciasHumanas}}));
}

void TestEnemFilterSheet::editSequences()
{
    QFETCH(int, width);
    QFETCH(QList<qint64>, years);
    QFETCH(EnemFilterState, initial);
    QFETCH(QStringList, taps);
    QFETCH(bool, languageShown);
    QFETCH(int, count);
    QFETCH(std::optional<EnemFilterState>, returned);
    test::BankHost host(width, 900);
    // The sheet's task is started but not awaited, because it ends when the sheet closes and the
    // taps have to happen before that.
    auto result = test::startTask(showEnemFilterSheet(host.column, years, initial, host.notifier.get()));
    ui::AnimationDriver::instance().finishAll();
    auto *content = host.scope->window()->findChild<EnemFilterContent *>();
    QVERIFY(content);
    // The sheet is expected as a dialog from a width of 700 up and as another kind of modal route
    // below it. The rows use 390 and 1440, one on either side.
    QCOMPARE(qobject_cast<ui::DialogRoute *>(ui::ModalRoute::of(content)) != nullptr, width >= 700);
    if (width >= 700)
        QVERIFY(content->width() <= 520);
    // The closing action is split off so that the section, count and button label can be checked
    // before the content goes away.
    const QString closing = taps.takeLast();
    for (const QString &tap : std::as_const(taps))
        QVERIFY2(test::tapNamed(content, tap), qPrintable(tap));
    QCOMPARE(content->showsLanguage(), languageShown);
    QCOMPARE(content->header()->activeCount(), count);
    QCOMPARE(content->applyLabel(), count == 0 ? QStringLiteral("Aplicar") : QStringLiteral("Aplicar filtros (%1)").arg(count));
    // "apply" is a marker, not a visible name: the button's text changes with the count, as in
    // "Aplicar filtros (2)", so it is clicked through its accessor.
    if (closing == QLatin1String("apply"))
        QTest::mouseClick(content->applyButton(), Qt::LeftButton);
    else
        QVERIFY(test::tapNamed(content, closing));
    // Ends the closing animation at once; the task's result is then awaited through the event
    // loop.
    ui::AnimationDriver::instance().finishAll();
    QTRY_VERIFY(result.finished());
    QCOMPARE(result.value(), returned);
}

void TestEnemFilterSheet::oneRequestPerBurstOfKeys()
{
    test::BankHost host(390, 900);
    // Time stands still for the selector until advance() is called, which lets the 350 ms wait be
    // checked to the millisecond on a slow machine.
    test::ManualTimers timers;
    auto *selector = host.place(new TagSelector({}, {}, [](OrderedSet<QString>) {}, timers));
    QTRY_VERIFY(!selector->isLoading());
    QCOMPARE(m_log.bodies.size(), 1); // at creation, for every area and no search
    // Without a search or areas the parameters are left out altogether, not sent empty.
    QVERIFY(!m_log.bodies[0].contains("p_search") && !m_log.bodies[0].contains("p_disciplines"));
    QCOMPARE(m_log.bodies[0].value("p_limit", 0), 300);

    // Keys 100 ms apart, then quiet: one request, with the whole text, trimmed and lower-cased.
    typeKeys(selector, QStringLiteral("Gen"));
    timers.advance(100);
    typeKeys(selector, QStringLiteral("etica "));
    // The second burst restarts the wait: it came at 100 ms, so the request is due at 450 and the
    // clock now stands at 449.
    timers.advance(349);
    QCOMPARE(m_log.bodies.size(), 1);
    QVERIFY(selector->searchField()->clearButton()->isVisible());
    // The last millisecond completes the 350, and the selector reports loading at once, before an
    // answer can arrive.
    timers.advance(1);
    QVERIFY(selector->isLoading());
    QTRY_VERIFY(!selector->isLoading());
    QCOMPARE(m_log.bodies.size(), 2);
    QCOMPARE(m_log.bodies[1].value("p_search", std::string()), std::string("genetica"));
    // The label is the tag in readable form, two spaces and the number of questions; the twelve
    // seeded rows share this tag.
    QCOMPARE(tagChipLabels(selector->listFlow()), QStringList{QStringLiteral("Genetica molecular  12")});

    // The clear icon reloads at once; the empty search is answered from the memo.
    QTest::mouseClick(selector->searchField()->clearButton(), Qt::LeftButton);
    QVERIFY(selector->searchField()->text().isEmpty());
    QTRY_VERIFY(!selector->isLoading());
    // No areas and no search is the query already answered at creation, so the log stays at 2.
    QCOMPARE(m_log.bodies.size(), 2);
    QCOMPARE(timers.pendingCount(), 0);
    QVERIFY(tagChipLabels(selector->listFlow()).size() > 1);
}

void TestEnemFilterSheet::olderAnswerDropped()
{
    test::BankHost host(390, 900);
    test::ManualTimers timers;
    auto *selector = host.place(new TagSelector({}, {}, [](OrderedSet<QString>) {}, timers));
    QTRY_VERIFY(!selector->isLoading());
    // The first search is slow to answer, the second slower still: the first answer comes
    // while the second is awaited and must leave the spinner up.
    QCOMPARE(m_session.control(QStringLiteral("latency"), Json{{"ms", 300}, {"path", kTagsPath}}), 204);
    typeKeys(selector, QStringLiteral("conteudo-1"));
    timers.advance(350);
    QTest::qWait(150); // the request reaches the server under the latency set for it
    QCOMPARE(m_session.control(QStringLiteral("latency"), Json{{"ms", 1200}, {"path", kTagsPath}}), 204);
    // Backspace and "2" turn "conteudo-1" into "conteudo-2". The manual clock does not move
    // between the two edits, so they fall into one wait and make one request.
    QTest::keyClick(selector->searchField()->lineEdit(), Qt::Key_Backspace);
    typeKeys(selector, QStringLiteral("2"));
    timers.advance(350);
    QTRY_COMPARE_WITH_TIMEOUT(m_log.bodies.size(), 2, 5000); // the initial load and the first search answered
    // The log shows that the backend has answered, not that the selector has handled it. Pending
    // events are run first, so the checks below see the state after the stale answer.
    QCoreApplication::processEvents();
    QVERIFY(selector->isLoading());
    QVERIFY(selector->listFlow()->isHidden());
    QTRY_VERIFY_WITH_TIMEOUT(!selector->isLoading(), 5000);
    QCOMPARE(m_log.bodies.size(), 3);
    const QStringList shown = tagChipLabels(selector->listFlow());
    // The ten tags are 20 to 29; chips from the first search would start with "Conteudo 1" and
    // fail the prefix check.
    QCOMPARE(shown.size(), 10);
    for (const QString &label : shown)
        QVERIFY2(label.startsWith(QStringLiteral("Conteudo 2")), qPrintable(label));

    // The same overlap the other way round: the older answer arrives last and is dropped.
    QCOMPARE(m_session.control(QStringLiteral("latency"), Json{{"ms", 900}, {"path", kTagsPath}}), 204);
    QTest::keyClick(selector->searchField()->lineEdit(), Qt::Key_Backspace);
    typeKeys(selector, QStringLiteral("0"));
    timers.advance(350);
    QTest::qWait(150);
    QCOMPARE(m_session.control(QStringLiteral("latency"), Json{{"ms", 0}, {"path", kTagsPath}}), 204);
    QTest::keyClick(selector->searchField()->lineEdit(), Qt::Key_Backspace);
    typeKeys(selector, QStringLiteral("3"));
    timers.advance(350);
    QTRY_VERIFY_WITH_TIMEOUT(!selector->isLoading(), 5000);
    // Loading ends with the newer answer, so the test also waits for the fifth log entry: the
    // initial load, two searches above and two here. Checking earlier would prove nothing about
    // the late answer.
    QTRY_COMPARE_WITH_TIMEOUT(m_log.bodies.size(), 5, 5000);
    QCoreApplication::processEvents();
    QCOMPARE(selector->searchField()->text(), QStringLiteral("conteudo-3"));
    QCOMPARE(tagChipLabels(selector->listFlow()), QStringList{QStringLiteral("Conteudo 30  1")});
}

void TestEnemFilterSheet::showMoreFoldsAgainOnANewLoad()
{
    test::BankHost host(390, 900);
    test::ManualTimers timers;
    OrderedSet<QString> chosen;
    TagSelector *selector = nullptr;
    // The callback plays the owning editor: it keeps the new set and hands it back through
    // setSelection. It captures the selector pointer by reference, so that variable must be
    // declared before the constructor call and is filled in before a chip can be tapped.
    selector = host.place(new TagSelector({}, {}, [&](OrderedSet<QString> tags) {
        chosen = tags;
        selector->setSelection({}, tags);
    }, timers));
    typeKeys(selector, QStringLiteral("conteudo"));
    timers.advance(350);
    QTRY_VERIFY(!selector->isLoading());
    QCOMPARE(selector->loadedTags().size(), 30);
    // The folded list stops at 24 chips, and the link carries the rest: 30 - 24 = 6.
    QCOMPARE(tagChipLabels(selector->listFlow()).size(), 24);
    QVERIFY(selector->moreLink());
    QCOMPARE(selector->moreLink()->accessibleName(), QStringLiteral("Ver mais 6"));

    // A chosen tag moves to the chosen chips; the list takes the next one, still 24.
    QVERIFY(test::tapNamed(selector->listFlow(), QStringLiteral("Conteudo 03  1")));
    QCOMPARE(chosen, OrderedSet<QString>{QStringLiteral("conteudo-03")});
    QCOMPARE(tagChipLabels(selector->selectedFlow()), QStringList{QStringLiteral("Conteudo 03")});
    QStringList list = tagChipLabels(selector->listFlow());
    QCOMPARE(list.size(), 24);
    QVERIFY(!list.contains(QStringLiteral("Conteudo 03  1")));
    // Without 03 the first 24 are 01, 02 and 04 to 25, which leaves 26 to 30 behind the link,
    // hence "Ver mais 5".
    QCOMPARE(list.last(), QStringLiteral("Conteudo 25  1"));
    QCOMPARE(selector->moreLink()->accessibleName(), QStringLiteral("Ver mais 5"));

    QTest::mouseClick(selector->moreLink(), Qt::LeftButton);
    // The unfolded list has 29 chips, not 30, because the chosen tag stays out of it; the link is
    // then null.
    QCOMPARE(tagChipLabels(selector->listFlow()).size(), 29);
    QVERIFY(!selector->moreLink());

    // A new search folds the list again.
    QTest::keyClick(selector->searchField()->lineEdit(), Qt::Key_Space);
    timers.advance(350);
    QTRY_VERIFY(!selector->isLoading());
    QVERIFY(!selector->showsAll());
    QCOMPARE(tagChipLabels(selector->listFlow()).size(), 24);
    QCOMPARE(selector->moreLink()->accessibleName(), QStringLiteral("Ver mais 5"));

    // The chosen chips are sorted, and a tap on one removes it.
    QVERIFY(test::tapNamed(selector->listFlow(), QStringLiteral("Conteudo 01  1")));
    // 01 was chosen after 03 yet stands before it, so the chips do not follow the order of the
    // taps.
    QCOMPARE(tagChipLabels(selector->selectedFlow()), (QStringList{QStringLiteral("Conteudo 01"), QStringLiteral("Conteudo 03")}));
    QVERIFY(test::tapNamed(selector->selectedFlow(), QStringLiteral("Conteudo 03")));
    QCOMPARE(chosen, OrderedSet<QString>{QStringLiteral("conteudo-01")});
}

void TestEnemFilterSheet::areasReloadAtOnceAndChosenTagsStay()
{
    test::BankHost host(390, 900);
    test::ManualTimers timers;
    const EnemFilterState initial = EnemFilterState::empty().copyWith({.selectedTags = OrderedSet<QString>{QStringLiteral("conteudo-07")}});
    auto *content = host.place(new EnemFilterContent(initial, {2024}, timers));
    TagSelector *selector = content->tagSelector();
    QTRY_VERIFY(!selector->isLoading());
    // A baseline taken after the editor's own first load, so the check below measures just what
    // the area tap adds.
    const int before = int(m_log.bodies.size());
    QVERIFY(test::tapNamed(content, QStringLiteral("C. Natureza")));
    // An area tap starts the load directly; a pending timer here would mean it had gone through
    // the typing delay.
    QCOMPARE(timers.pendingCount(), 0);
    QTRY_VERIFY(!selector->isLoading());
    QCOMPARE(int(m_log.bodies.size()), before + 1);
    QCOMPARE(m_log.bodies.last().value("p_disciplines", Json::array()), Json::array({"ciencias-natureza"}));
    QVERIFY(tagChipLabels(selector->listFlow()).contains(QStringLiteral("Genetica molecular  12")));
    // The chosen tag is not in this list, and stays chosen.
    QCOMPARE(tagChipLabels(selector->selectedFlow()), QStringList{QStringLiteral("Conteudo 07")});
    QCOMPARE(content->filter().selectedTags, OrderedSet<QString>{QStringLiteral("conteudo-07")});

    // "Limpar" reloads the list for no area and empties the tags; the search text stays.
    typeKeys(selector, QStringLiteral("gen"));
    timers.advance(350);
    QTRY_VERIFY(!selector->isLoading());
    QVERIFY(test::tapNamed(content, QStringLiteral("Limpar")));
    QTRY_VERIFY(!selector->isLoading());
    // The last search was made with natural sciences chosen. The same text without an area is a
    // different query, so it reaches the backend and can be read from the log.
    QCOMPARE(m_log.bodies.last().value("p_search", std::string()), std::string("gen"));
    QVERIFY(!m_log.bodies.last().contains("p_disciplines"));
    QCOMPARE(selector->searchField()->text(), QStringLiteral("gen"));
    QVERIFY(tagChipLabels(selector->selectedFlow()).isEmpty());
    QVERIFY(content->filter().isEmpty());
}

void TestEnemFilterSheet::emptyLines_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("failing");
    QTest::addColumn<QString>("line");
    QTest::newRow("a search that finds nothing") << QStringLiteral("zzzz") << false << QString::fromUtf8(TagSelector::kNoMatch);
    // The line follows the search text, not the cause: a failure without a search gives kNothing,
    // and a failure with one gives kNoMatch, the same as a search without results.
    QTest::newRow("a failed request with no search") << QString() << true << QString::fromUtf8(TagSelector::kNothing);
    QTest::newRow("a failed request for a search") << QStringLiteral("qq") << true << QString::fromUtf8(TagSelector::kNoMatch);
}

void TestEnemFilterSheet::emptyLines()
{
    QFETCH(QString, search);
    QFETCH(bool, failing);
    QFETCH(QString, line);
    // Armed before the selector is built, because its first load starts at creation. The count of
    // 1 lets a single request fail.
    if (failing)
        QCOMPARE(m_session.control(QStringLiteral("failures"), Json{{"path", kTagsPath}, {"count", 1}, {"status", 503}}, "POST"), 204);
    test::BankHost host(390, 900);
    test::ManualTimers timers;
    // Mathematics has the thirty seeded tags, so an empty list in the row without a search comes
    // from the failed request, not from missing data.
    auto *selector = host.place(new TagSelector(OrderedSet<EnemDiscipline>{EnemDiscipline::cienciasHumanas, EnemDiscipline::matematica},
                                                {}, [](OrderedSet<QString>) {}, timers));
    if (!search.isEmpty()) {
        QTRY_VERIFY(!selector->isLoading());
        // The first failure was spent on the initial load, so a second one is armed for the
        // search. Waiting for that load to end first keeps it from using up this one too.
        if (failing)
            QCOMPARE(m_session.control(QStringLiteral("failures"), Json{{"path", kTagsPath}, {"count", 1}, {"status", 503}}, "POST"), 204);
        typeKeys(selector, search);
        timers.advance(350);
    }
    // A failed request ends the loading state as well, so this wait finishes in each of the three
    // rows.
    QTRY_VERIFY(!selector->isLoading());
    QCOMPARE(selector->emptyText(), line);
    QVERIFY(selector->listFlow()->isHidden());
    (void)m_session.control(QStringLiteral("failures"), Json::object(), "DELETE");
}

// The class with Q_OBJECT is defined in this .cpp, so the moc output has to be included here,
// after the definition, for its meta-object to be built.
KELVRA_TEST_CLASS(TestEnemFilterSheet)
#include "tst_enem_filter_sheet.moc"
