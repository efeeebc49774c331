// The group form against the cycle engine over loopback. Creating and editing are scenario
// tables of (window width, the edits a student makes) → the parameters create_study_group,
// update_study_group and set_study_group_phase_mode received, read from the request log,
// and the group the controller shows after its reload: the form's defaults, blank names,
// the ENEM and olympiad focus with the seeded catalogue, dates picked and removed, icon
// and colour, the final stretch and mode changes, a refusal that keeps the form's values.
// Also the catalogue failing through the backend's failure control, the weight selector's
// condition, colours matched without case, a form closed during its save, and both
// presentations on either side of 700 px.

#include "core/widgets/desktop_dialog.h"
#include "core/widgets/planning/planning_main_button.h"
#include "core/widgets/planning/planning_section.h"
#include "core/widgets/planning/planning_switch_row.h"
#include "core/widgets/planning/planning_text_field.h"
#include "core/widgets/planning/planning_tile.h"
#include "features/screens/study_cycle/widgets/group_form_sheet.h"
#include "features/screens/study_cycle/widgets/weight_selector.h"
#include "core/widgets/planning/planning_chip.h"
#include "sheet_harness.h"
#include "support/multi_test.h"
#include "support/rpc_calls.h"

#include <QLineEdit>
#include <algorithm>
#include <functional>

using namespace kelvra;
using namespace kelvra::test;

namespace {

using GroupEdits = std::function<void(GroupFormSheet &, SheetWorld &)>;

// The listed keys of a body as one line of JSON, in the order given.
QString keysOf(const Json &body, const QStringList &keys)
{
    // Both sides of a comparison end up as text, so the expected JSON in the tables lists its keys
    // in the same order as the key list passed in here.
    Json out = Json::object();
    // A key the body lacks becomes the string "absent", so a parameter left out differs from one
    // sent as null: a missing p_target_date reads "absent", an empty one reads null. A body that
    // is not an object gives "absent" for each listed key.
    for (const QString &k : keys)
        out[k.toStdString()] = body.is_object() && body.contains(k.toStdString()) ? body.at(k.toStdString()) : Json("absent");
    return toJsonText(out);
}

// Replaces the whole text instead of adding to it, so a name the form filled in by itself is gone
// afterwards. The row that switches the focus away relies on this after pressing a catalogue row.
void typeName(GroupFormSheet &sheet, const QString &name)
{
    // Typed text, as the field's edits report it (key clicks carry ASCII only).
    sheet.nameField()->setText(name);
}

// The order is part of the comparison: the raw JSON of the create rows and the object built for
// the "olympiad" row both follow it. A parameter outside this list is not compared by
// createsGroups.
const QStringList kCreateKeys{"p_label", "p_focus_kind", "p_focus_olympiad_id", "p_icon_name", "p_color_hex", "p_weight", "p_target_date", "p_mode"};
// No focus keys here, as the edit form has no focus tiles. The date and its clear flag are
// compared together, because a removed date is a null p_target_date with p_clear_target_date true.
const QStringList kUpdateKeys{"p_label", "p_icon_name", "p_color_hex", "p_weight", "p_target_date", "p_clear_target_date", "p_mode"};

} // namespace

// Lets the edit functions travel through a Qt Test column and QFETCH. The macro specialises a Qt
// template, so it has to stand at global scope, after the unnamed namespace has closed.
Q_DECLARE_METATYPE(GroupEdits)

class TestGroupFormSheet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs init before each test function and, where there is a table, before each row, so
    // no row works on groups that an earlier row created. A failed check here keeps the test body
    // from running.
    void init() { QVERIFY2(m_world.start(), qPrintable(m_world.cycle().session().error())); }
    // Qt Test calls this after a failed body too, so an early return from a QVERIFY does not leave
    // the world running for the next row.
    void cleanup() { m_world.stop(); }

    // Each row names a window width, the edits, and what must have been sent. The widths cover
    // both presentations: 390 gives the sheet, 1024 and 1440 give the dialog.
    void createsGroups_data()
    {
        QTest::addColumn<int>("width");
        // The function runs against the open form once the catalogue has finished loading, and
        // before the save button is pressed.
        QTest::addColumn<GroupEdits>("edits");
        // A third value, the word "olympiad", marks the row whose id and name come from the seeded
        // catalogue; createsGroups builds its parameters at run time.
        QTest::addColumn<QString>("created");   // the create parameters, or "" when nothing is sent
        QTest::addColumn<QString>("phaseMode"); // the phase call's mode, or "" when none
        QTest::addColumn<QStringList>("toasts");

        // The spaces around the typed name must be gone from p_label. The other values are what
        // the form sends when nothing else is touched, including an olympiad focus with no
        // olympiad chosen.
        QTest::newRow("defaults, sheet") << 390 << GroupEdits([](GroupFormSheet &s, SheetWorld &) { typeName(s, QStringLiteral("  Simulados  ")); })
                                         << R"({"p_label":"Simulados","p_focus_kind":"olympiad","p_focus_olympiad_id":null,"p_icon_name":"target","p_color_hex":"#8B45A3","p_weight":6,"p_target_date":null,"p_mode":"rodizio"})"
                                         << "" << QStringList{};
        // No name is typed here, so the label "ENEM" can come only from pressing the focus tile.
        QTest::newRow("ENEM fills an empty name, dialog")
            << 1024 << GroupEdits([](GroupFormSheet &s, SheetWorld &) { pressWidget(s.focusTile(QStringLiteral("enem"))); })
            << R"({"p_label":"ENEM","p_focus_kind":"enem","p_focus_olympiad_id":null,"p_icon_name":"target","p_color_hex":"#8B45A3","p_weight":6,"p_target_date":null,"p_mode":"rodizio"})"
            << "" << QStringList{};
        QTest::newRow("ENEM keeps a typed name") << 390 << GroupEdits([](GroupFormSheet &s, SheetWorld &) {
            // The name has to be typed before the tile is pressed: the row shows that ENEM fills
            // in a name only where none stands.
            typeName(s, QStringLiteral("Meu ENEM"));
            pressWidget(s.focusTile(QStringLiteral("enem")));
        }) << R"({"p_label":"Meu ENEM","p_focus_kind":"enem","p_focus_olympiad_id":null,"p_icon_name":"target","p_color_hex":"#8B45A3","p_weight":6,"p_target_date":null,"p_mode":"rodizio"})"
           << "" << QStringList{};
        // Unlike the ENEM tile, a catalogue row replaces a name already typed: "qualquer" must
        // give way to the olympiad's own name.
        QTest::newRow("an olympiad names the group, wide dialog") << 1440 << GroupEdits([](GroupFormSheet &s, SheetWorld &) {
            typeName(s, QStringLiteral("qualquer"));
            // A QVERIFY inside one of these functions returns from the function alone, not from
            // the test. createsGroups therefore asks currentTestFailed() after running the edits.
            QVERIFY(waitUntil([&] { return !s.olympiadRows().isEmpty(); }));
            pressWidget(s.olympiadRows().front());
            QVERIFY(s.olympiadRows().front()->isSelected());
        }) << "olympiad" << "" << QStringList{};
        // Choosing a row, leaving for "custom" and coming back must not bring the old choice back:
        // no row is selected and p_focus_olympiad_id goes out as null.
        QTest::newRow("switching the focus away drops the olympiad") << 390 << GroupEdits([](GroupFormSheet &s, SheetWorld &) {
            QVERIFY(waitUntil([&] { return !s.olympiadRows().isEmpty(); }));
            pressWidget(s.olympiadRows().front());
            pressWidget(s.focusTile(QStringLiteral("custom")));
            pressWidget(s.focusTile(QStringLiteral("olympiad")));
            for (PlanningTile *row : s.olympiadRows())
                QVERIFY(!row->isSelected());
            // Typed last, since pressing the catalogue row had put the olympiad's name into the
            // field.
            typeName(s, QStringLiteral("Olimpíada"));
        }) << R"({"p_label":"Olimpíada","p_focus_kind":"olympiad","p_focus_olympiad_id":null,"p_icon_name":"target","p_color_hex":"#8B45A3","p_weight":6,"p_target_date":null,"p_mode":"rodizio"})"
           << "" << QStringList{};
        QTest::newRow("date, icon, colour; stretch off then Rodízio") << 390 << GroupEdits([](GroupFormSheet &s, SheetWorld &w) {
            typeName(s, QStringLiteral("Física"));
            // The picker's answer is queued before the row is pressed, because the press is what
            // asks for a date. The same day then shows as 08/11/2026 and is sent as 2026-11-08.
            w.pickers.dates.push_back(QDate(2026, 11, 8));
            pressWidget(s.dateRow());
            QVERIFY(waitUntil([&] { return s.dateText() == QStringLiteral("08/11/2026"); }));
            pressWidget(s.styleSection()->header());
            pressWidget(s.iconTile(QStringLiteral("atom")));
            pressWidget(s.colorSwatch(QStringLiteral("#3B82F6")));
            // The final stretch switch shows under Planejado, so that mode is chosen first to
            // reach it. Going back to Rodízio hides the switch but keeps what was set: p_mode is
            // "rodizio" and the phase call still goes out with "off".
            pressWidget(s.modeOption(StudyGroupMode::planejado));
            QVERIFY(s.phasesSwitch()->isVisible());
            pressWidget(s.phasesSwitch());
            pressWidget(s.modeOption(StudyGroupMode::rodizio));
            QVERIFY(!s.phasesSwitch()->isVisible());
        }) << R"({"p_label":"Física","p_focus_kind":"olympiad","p_focus_olympiad_id":null,"p_icon_name":"atom","p_color_hex":"#3B82F6","p_weight":6,"p_target_date":"2026-11-08","p_mode":"rodizio"})"
           << "off" << QStringList{};
        QTest::newRow("a picked date removed") << 1024 << GroupEdits([](GroupFormSheet &s, SheetWorld &w) {
            typeName(s, QStringLiteral("Química"));
            w.pickers.dates.push_back(QDate(2026, 8, 1));
            pressWidget(s.dateRow());
            // The picker answers asynchronously, and the remove button appears once the date has
            // arrived; pressing it sooner would find nothing to remove.
            QVERIFY(waitUntil([&] { return s.removeDateButton()->isVisible(); }));
            pressWidget(s.removeDateButton());
            QCOMPARE(s.dateText(), QStringLiteral("Selecionar data (opcional)"));
            w.pickers.dates.push_back(std::nullopt); // a cancelled picker changes nothing
            pressWidget(s.dateRow());
        }) << R"({"p_label":"Química","p_focus_kind":"olympiad","p_focus_olympiad_id":null,"p_icon_name":"target","p_color_hex":"#8B45A3","p_weight":6,"p_target_date":null,"p_mode":"rodizio"})"
           << "" << QStringList{};
        // Three spaces count as no name. The empty second column sends createsGroups down its
        // refusal branch, where the toast is checked and no request may have gone out.
        QTest::newRow("a blank name sends nothing") << 390 << GroupEdits([](GroupFormSheet &s, SheetWorld &) { typeName(s, QStringLiteral("   ")); })
                                                    << "" << "" << QStringList{"ok: Dê um nome ao grupo."};
    }
    // Opens the form, applies the row's edits, presses save and follows the result from the
    // request log to the controller's groups. A row with no expected parameters ends early, after
    // checking that the form stayed open and closing it by hand.
    void createsGroups()
    {
        QFETCH(int, width);
        QFETCH(GroupEdits, edits);
        QFETCH(QString, created);
        QFETCH(QString, phaseMode);
        QFETCH(QStringList, toasts);
        QWidget *host = m_world.window(width);
        // The task is started but not waited for, since it finishes only when the form closes. The
        // test works on the open form and looks at the answer later.
        auto answer = startSheet(GroupFormSheet::show(host, &m_world.controller()));
        GroupFormSheet *sheet = m_world.waitForSheet<GroupFormSheet>();
        QVERIFY(sheet);
        // The form's own flag and the DesktopDialog around it must agree, with 700 already
        // counting as a dialog.
        QCOMPARE(sheet->asDialog(), width >= 700);
        QCOMPARE(heldBy<DesktopDialog>(sheet), width >= 700);
        // The catalogue rows must be settled before the edits run, or a load finishing later could
        // change the form under them.
        QVERIFY(waitUntil([&] { return !sheet->loadingOlympiads(); }));
        edits(*sheet, m_world);
        // A failed check inside the edits has only left that function. Without this return the
        // test would go on to save a half-edited form and report misleading follow-up failures.
        if (QTest::currentTestFailed())
            return;
        snapshotWindow(host, QStringLiteral("group-create"));
        QString olympiadName;
        Json olympiadId;
        // The catalogue is read through the same service, and its first entry is taken to be the
        // first row the edits pressed. The group takes the short name, or the full name where the
        // short one is empty.
        if (created == QLatin1String("olympiad")) {
            const QList<Olympiad> list = runTask(OlympiadsService::instance().getList()).value();
            olympiadName = list.front().shortName.isEmpty() ? list.front().name : list.front().shortName;
            QCOMPARE(sheet->nameField()->text(), olympiadName);
            olympiadId = list.front().id.toStdString();
            // Built in the order of kCreateKeys and turned into text, so that from here on the row
            // is compared like those with literal JSON.
            created = QString::fromStdString(
                Json{{"p_label", olympiadName.toStdString()}, {"p_focus_kind", "olympiad"}, {"p_focus_olympiad_id", olympiadId},
                     {"p_icon_name", "target"}, {"p_color_hex", "#8B45A3"}, {"p_weight", 6}, {"p_target_date", nullptr}, {"p_mode", "rodizio"}}
                    .dump());
        }
        pressWidget(sheet->saveButton());
        if (created.isEmpty()) {
            QVERIFY(m_world.waitForToast());
            QCOMPARE(m_world.toasts(), toasts);
            // A refused save must leave the form open and its answer pending. The form is then
            // closed so that the started task ends inside this row.
            QVERIFY(!answer.done());
            QCOMPARE(m_world.sent(QStringLiteral("create_study_group")).size(), std::size_t(0));
            closePlanningSheet(sheet);
            QVERIFY(waitUntil([&] { return answer.done(); }));
            // The outer value is set once the sheet has answered and the inner one is the answer
            // itself, so this reads as "closed without a group".
            QCOMPARE(**answer.value, std::optional<QString>());
            return;
        }
        QVERIFY(waitUntil([&] { return answer.done(); }, 10000));
        const std::optional<QString> id = **answer.value;
        QVERIFY(id && !id->isEmpty());
        const std::vector<Json> creates = m_world.sent(QStringLiteral("create_study_group"));
        QCOMPARE(creates.size(), std::size_t(1));
        QCOMPARE(keysOf(creates.front(), kCreateKeys), toJsonText(Json::parse(created.toStdString())));
        // The phase mode has its own call after the creation. A student who leaves the switch
        // alone causes none, so an empty column demands exactly zero calls.
        const std::vector<Json> phases = m_world.sent(QStringLiteral("set_study_group_phase_mode"));
        QCOMPARE(phases.size(), std::size_t(phaseMode.isEmpty() ? 0 : 1));
        // The phase call must name the group that the creation has just returned, which is why the
        // id is compared here and cannot stand in the table.
        if (!phaseMode.isEmpty())
            QCOMPARE(keysOf(phases.front(), {"p_group_id", "p_mode"}),
                     toJsonText(Json{{"p_group_id", id->toStdString()}, {"p_mode", phaseMode.toStdString()}}));
        QCOMPARE(m_world.toasts(), toasts);
        // The controller's reload shows the new group once.
        const QString label = QString::fromStdString(creates.front().at("p_label").get<std::string>());
        // Counting to exactly one, rather than asking whether the group exists, also catches a
        // group shown twice after the reload. The label comes from the request, so it is the
        // trimmed one.
        QVERIFY(waitUntil([&] {
            const QList<StudyCycleGroup> groups = m_world.controller().groups();
            return std::count_if(groups.begin(), groups.end(), [&](const StudyCycleGroup &g) { return g.id == *id && g.label == label; }) == 1;
        }));
    }

    // The rows start from the fixture's first group, "Grupo 1", with the target icon, weight 6 and
    // the date 2026-09-30. Values a row does not touch must come back unchanged in the update.
    void editsGroups_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("colorHex"); // the group's colour as the form receives it
        QTest::addColumn<GroupEdits>("edits");
        QTest::addColumn<QString>("updated"); // the update's parameters with the fixture's values
        QTest::addColumn<QString>("phaseMode");
        // An unchanged mode goes out as null and not as the current mode, while the unchanged date
        // is repeated with the clear flag false.
        QTest::newRow("untouched: no mode, the date sent again") << 390 << "#8B45A3" << GroupEdits([](GroupFormSheet &, SheetWorld &) {})
                                                                 << R"({"p_label":"Grupo 1","p_icon_name":"target","p_color_hex":"#8B45A3","p_weight":6,"p_target_date":"2026-09-30","p_clear_target_date":false,"p_mode":null})"
                                                                 << "";
        QTest::newRow("date removed, mode changed, dialog") << 1024 << "#8B45A3" << GroupEdits([](GroupFormSheet &s, SheetWorld &) {
            QVERIFY(s.removeDateButton()->isVisible());
            // Removing the date needs both halves: a null p_target_date and p_clear_target_date
            // true. The mode differs from the group's own, so here it is sent by name.
            pressWidget(s.removeDateButton());
            pressWidget(s.modeOption(StudyGroupMode::lista));
            QVERIFY(!s.phasesSwitch()->isVisible());
            typeName(s, QStringLiteral("Vestibular"));
        }) << R"({"p_label":"Vestibular","p_icon_name":"target","p_color_hex":"#8B45A3","p_weight":6,"p_target_date":null,"p_clear_target_date":true,"p_mode":"lista"})"
           << "";
        // The clear flag follows the date at the time of saving, not the fact that the button was
        // once pressed: the new date goes out and the flag is false.
        QTest::newRow("removed then picked again: no clear flag") << 390 << "#8B45A3" << GroupEdits([](GroupFormSheet &s, SheetWorld &w) {
            pressWidget(s.removeDateButton());
            w.pickers.dates.push_back(QDate(2026, 12, 5));
            pressWidget(s.dateRow());
            QVERIFY(waitUntil([&] { return s.dateText() == QStringLiteral("05/12/2026"); }));
        }) << R"({"p_label":"Grupo 1","p_icon_name":"target","p_color_hex":"#8B45A3","p_weight":6,"p_target_date":"2026-12-05","p_clear_target_date":false,"p_mode":null})"
           << "";
        // Switching the stretch off is a phase call alone; p_mode stays null because the group's
        // mode has not changed.
        QTest::newRow("final stretch off") << 1440 << "#8B45A3" << GroupEdits([](GroupFormSheet &s, SheetWorld &) {
            QVERIFY(s.phasesSwitch()->isChecked());
            pressWidget(s.phasesSwitch());
        }) << R"({"p_label":"Grupo 1","p_icon_name":"target","p_color_hex":"#8B45A3","p_weight":6,"p_target_date":"2026-09-30","p_clear_target_date":false,"p_mode":null})"
           << "off";
        // The swatch is found without regard to case, yet the update sends "#3b82f6" as received:
        // opening the form must not rewrite the stored colour.
        QTest::newRow("a lower-case colour selects its swatch") << 390 << "#3b82f6" << GroupEdits([](GroupFormSheet &s, SheetWorld &) {
            QVERIFY(s.colorSwatch(QStringLiteral("#3B82F6"))->isSelected());
        }) << R"({"p_label":"Grupo 1","p_icon_name":"target","p_color_hex":"#3b82f6","p_weight":6,"p_target_date":"2026-09-30","p_clear_target_date":false,"p_mode":null})"
           << "";
        QTest::newRow("a colour outside the twelve is kept") << 390 << "#123456" << GroupEdits([](GroupFormSheet &s, SheetWorld &) {
            // With no swatch selected the form still has to hold the colour, and the update
            // repeats #123456 instead of falling back to a default.
            for (const QString &hex : GroupFormSheet::colorChoices())
                QVERIFY(!s.colorSwatch(hex)->isSelected());
        }) << R"({"p_label":"Grupo 1","p_icon_name":"target","p_color_hex":"#123456","p_weight":6,"p_target_date":"2026-09-30","p_clear_target_date":false,"p_mode":null})"
           << "";
    }
    void editsGroups()
    {
        QFETCH(int, width);
        QFETCH(QString, colorHex);
        QFETCH(GroupEdits, edits);
        QFETCH(QString, updated);
        QFETCH(QString, phaseMode);
        // A copy, so the colour set next reaches the form alone. The controller's group keeps its
        // colour until the update is saved.
        StudyCycleGroup group = m_world.controller().groups().front();
        group.colorHex = colorHex;
        QWidget *host = m_world.window(width);
        auto answer = startSheet(GroupFormSheet::show(host, &m_world.controller(), group));
        GroupFormSheet *sheet = m_world.waitForSheet<GroupFormSheet>();
        QVERIFY(sheet);
        QCOMPARE(sheet->title(), QStringLiteral("Editar grupo"));
        QVERIFY(!sheet->focusTile(QStringLiteral("olympiad"))); // the focus is not edited
        QVERIFY(!sheet->weightShown());                          // one active group
        edits(*sheet, m_world);
        if (QTest::currentTestFailed())
            return;
        snapshotWindow(host, QStringLiteral("group-edit"));
        pressWidget(sheet->saveButton());
        QVERIFY(waitUntil([&] { return answer.done(); }, 10000));
        // Unlike a creation, an edit answers with the id it was given.
        QCOMPARE(**answer.value, std::optional<QString>(group.id));
        const std::vector<Json> updates = m_world.sent(QStringLiteral("update_study_group"));
        QCOMPARE(updates.size(), std::size_t(1));
        QCOMPARE(keysOf(updates.front(), kUpdateKeys), toJsonText(Json::parse(updated.toStdString())));
        const std::vector<Json> phases = m_world.sent(QStringLiteral("set_study_group_phase_mode"));
        QCOMPARE(phases.size(), std::size_t(phaseMode.isEmpty() ? 0 : 1));
        if (!phaseMode.isEmpty()) {
            QCOMPARE(keysOf(phases.front(), {"p_mode"}), toJsonText(Json{{"p_mode", phaseMode.toStdString()}}));
            // The request alone does not prove the change took hold, so the test also waits until
            // the controller shows the group with the new phase mode.
            QVERIFY(waitUntil([&] { return m_world.controller().groups().front().phaseMode == phaseMode; }));
        }
    }

    void aRefusalKeepsTheFormsValues()
    {
        // Only the id differs from a real group, so the form opens filled in as usual and the
        // refusal comes from the backend when saving.
        StudyCycleGroup gone = m_world.controller().groups().front();
        gone.id = QStringLiteral("00000000-0000-4000-8000-000000000000");
        QWidget *host = m_world.window(390);
        auto answer = startSheet(GroupFormSheet::show(host, &m_world.controller(), gone));
        GroupFormSheet *sheet = m_world.waitForSheet<GroupFormSheet>();
        QVERIFY(sheet);
        typeName(*sheet, QStringLiteral("Outro nome"));
        pressWidget(sheet->iconTile(QStringLiteral("flame")));
        pressWidget(sheet->saveButton());
        QVERIFY(m_world.waitForToast());
        QCOMPARE(m_world.toasts(), QStringList{"erro: Grupo não encontrado."});
        QVERIFY(!answer.done());
        // After the refusal the form must be usable again: not saving, button enabled, and the new
        // name and icon still there for another try.
        QVERIFY(!sheet->saving());
        QCOMPARE(sheet->nameField()->text(), QStringLiteral("Outro nome"));
        QCOMPARE(sheet->iconName(), QStringLiteral("flame"));
        QVERIFY(sheet->saveButton()->isEnabled());
    }

    void theCatalogueFailingLeavesFreeNaming()
    {
        // The failure has to be in place before the form opens, because opening it is what asks
        // for the catalogue.
        QVERIFY(failNext(m_world.cycle().session(), QStringLiteral("/edge/olympiads"), 500, Json{{"error", "indisponível"}}, 5));
        QWidget *host = m_world.window(390);
        auto answer = startSheet(GroupFormSheet::show(host, &m_world.controller()));
        GroupFormSheet *sheet = m_world.waitForSheet<GroupFormSheet>();
        QVERIFY(sheet);
        QVERIFY(waitUntil([&] { return !sheet->loadingOlympiads(); }));
        QCOMPARE(sheet->olympiadNote(), QStringLiteral("Não foi possível carregar a lista agora. Use \"Livre\" e digite o nome."));
        QVERIFY(sheet->olympiadRows().isEmpty());
        // With no row to choose, a typed name is enough. The focus stays "olympiad" and the id
        // goes out as null.
        typeName(*sheet, QStringLiteral("OBF"));
        pressWidget(sheet->saveButton());
        QVERIFY(waitUntil([&] { return answer.done(); }, 10000));
        const std::vector<Json> creates = m_world.sent(QStringLiteral("create_study_group"));
        QCOMPARE(creates.size(), std::size_t(1));
        QCOMPARE(keysOf(creates.front(), {"p_focus_kind", "p_focus_olympiad_id"}), QStringLiteral(R"({"p_focus_kind":"olympiad","p_focus_olympiad_id":null})"));
    }

    void nameLimitAndWeightCondition()
    {
        // A second active group makes the weight matter, except in Lista.
        KELVRA_AWAIT(second, m_world.controller().createGroup(QStringLiteral("Escola"), QStringLiteral("custom"), std::nullopt,
                                                               QStringLiteral("book"), QStringLiteral("#4CAF50"), 6, std::nullopt));
        QVERIFY(second.value());
        // The form shows the weight by the number of active groups, so the controller's state must
        // count both before the form is opened.
        QVERIFY(waitUntil([&] { return m_world.controller().state()->activeGroups == 2; }));
        QWidget *host = m_world.window(1024);
        auto answer = startSheet(GroupFormSheet::show(host, &m_world.controller()));
        GroupFormSheet *sheet = m_world.waitForSheet<GroupFormSheet>();
        QVERIFY(sheet);
        QVERIFY(sheet->weightShown() && sheet->weightSelector()->isVisible());
        pressWidget(sheet->weightSelector()->chip(9));
        QCOMPARE(sheet->weightSelector()->value(), 9);
        pressWidget(sheet->modeOption(StudyGroupMode::lista));
        QVERIFY(!sheet->weightSelector()->isVisible());
        // Real key presses go to the inner editor here, one letter at a time, and the 45 letters
        // must stop at kNameMax.
        QTest::keyClicks(sheet->nameField()->editor(), QString(45, QLatin1Char('a')));
        QCOMPARE(sheet->nameField()->text().size(), GroupFormSheet::kNameMax);
        // The second group above was also made with create_study_group. Without clearing the log,
        // front() below would find that request, with weight 6, instead of the form's.
        m_world.clearLog();
        pressWidget(sheet->saveButton());
        QVERIFY(waitUntil([&] { return answer.done(); }, 10000));
        // The hidden weight is still sent.
        QCOMPARE(keysOf(m_world.sent(QStringLiteral("create_study_group")).front(), {"p_weight", "p_mode"}),
                 QStringLiteral(R"({"p_weight":9,"p_mode":"lista"})"));
    }

    void closingDuringTheSaveAnswersNone()
    {
        // The delay keeps the request under way long enough to look at the saving state and close
        // the form before the reply arrives.
        QVERIFY(m_world.cycle().delayProcedure(QStringLiteral("create_study_group"), 400)); // the backend holds its reply back
        QWidget *host = m_world.window(390);
        auto answer = startSheet(GroupFormSheet::show(host, &m_world.controller()));
        GroupFormSheet *sheet = m_world.waitForSheet<GroupFormSheet>();
        QVERIFY(sheet);
        typeName(*sheet, QStringLiteral("Fechado no meio"));
        pressWidget(sheet->saveButton());
        // Checked without waiting: the form must lock itself in the same press that starts the
        // save.
        QVERIFY(sheet->saving());
        QVERIFY(sheet->saveButton()->isBusy());
        QCOMPARE(sheet->saveButton()->shownLabel(), QStringLiteral("Salvando..."));
        QVERIFY(!sheet->nameField()->isEnabled());
        closePlanningSheet(sheet);
        QVERIFY(waitUntil([&] { return answer.done(); }));
        // The answer is "no group" although the creation succeeds, so a caller cannot take an
        // empty answer as proof that nothing was written.
        QCOMPARE(**answer.value, std::optional<QString>());
        // The write still completes on the server; the closed form shows nothing.
        QVERIFY(waitUntil([&] {
            // The new group must still reach the controller's list after the form is gone, which
            // is why this waits on the controller and not on the answer.
            const QList<StudyCycleGroup> groups = m_world.controller().groups();
            return std::any_of(groups.begin(), groups.end(), [](const StudyCycleGroup &g) { return g.label == QStringLiteral("Fechado no meio"); });
        }, 10000));
        QVERIFY(m_world.toasts().isEmpty());
    }

private:
    // One object serves the whole class; init and cleanup start and stop it around each row.
    SheetWorld m_world;
};

KELVRA_TEST_CLASS(TestGroupFormSheet)

#include "tst_group_form_sheet.moc"
