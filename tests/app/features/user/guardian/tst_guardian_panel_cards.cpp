// The guardian panel's cards as tables of details: the bracket and protections give the
// toggles and notes, the limits give the chips, today's use its caption and bar, the
// usage days the bars, the line and the summary. Then the toggles and the limit picker
// over a scripted controller: the busy key, a change during a save ignored, a failed
// save toasted and restored by the reload.

#include "features/user/guardian/controllers/guardian_panel_controller.h"
#include "features/user/guardian/screens/guardian_panel_cards.h"
#include "core/user/guardian/guardian_ui.h"
#include <algorithm>
#include "guardian_scripted_service.h"
#include "guardian_screen_support.h"
#include "support/coro_test.h"
#include "support/multi_test.h"
#include "support/toast_log.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace kelvra;

namespace kelvra::test {
// The height that the bars table expects for a day without use. The animation part uses it to tell
// whether the last bar is already at its lowest.
constexpr qreal kBarsFloor = 3;
}

namespace {

// Builds the JSON that GuardianTeenDetail::fromJson reads. The id is fixed to t1, the same id
// under which the tests register the teen with the scripted service. There is no suspension key;
// the header test adds it where it needs one.
Json panelDetailJson(const QString &bracket, const Json &controls, bool showInRankings = false, const Json &usage = Json::array())
{
    return Json{{"teen", {{"teen_id", "t1"}, {"username", "bia"}, {"name", "Bia"}, {"bracket", bracket}}},
                {"link", {{"since", "2026-06-01T10:00:00Z"}}},
                {"controls", controls},
                {"privacy", {{"show_in_rankings", showInRankings}}},
                {"usage", usage}};
}

// Gives consecutive days with the last one on 17 December 2026, in the order of the list: three
// values become the 15th, 16th and 17th. An empty list gives an empty array.
Json usageDays(const QList<qint64> &seconds)
{
    Json out = Json::array();
    QDate day(2026, 12, 17);
    day = day.addDays(-(seconds.size() - 1));
    for (qint64 s : seconds) {
        out.push_back(Json{{"day", day.toString(Qt::ISODate).toStdString()}, {"seconds", s}});
        day = day.addDays(1);
    }
    return out;
}

// The tests address toggles by position: 0 rankings, 1 profile, 2 Kelvra AI, 3 reminders. A widget
// waiting for its deferred deletion is still a child and would shift these positions, so such
// deletions are run before a new lookup.
QList<GuardianToggle *> togglesOf(QWidget *root)
{
    return root->findChildren<GuardianToggle *>();
}

// A panel screen in miniature: it keeps one controls card, refreshed in place on every
// notification, and is the context its toasts go to.
class ControlsHolder : public QWidget {
public:
    explicit ControlsHolder(GuardianPanelController &controller) : m_controller(controller)
    {
        setProperty(kGuardianPanelScreenProperty, true);
        new QVBoxLayout(this);
        // With the holder as context the connection ends when the holder is destroyed.
        connect(&controller, &GuardianPanelController::changed, this, &ControlsHolder::refresh);
        // The controller may have loaded before the holder was made, as it has in the test below,
        // and then no notification is left to build the first card.
        refresh();
    }
    void refresh()
    {
        // Before a detail is loaded there is nothing to show, so no card is made.
        if (!m_controller.detail())
            return;
        // The card is made once and then only refreshed. The controller test depends on this when
        // it checks that a toggle is the same object after a save.
        if (!m_card) {
            m_card = new GuardianControlsCard(m_controller);
            layout()->addWidget(m_card);
        } else {
            m_card->refresh();
        }
    }
    // Turns null by itself if the card is destroyed, in which case the next refresh would make a
    // new one.
    QPointer<GuardianControlsCard> m_card;

private:
    // Not owned: the controller has to outlive the holder.
    GuardianPanelController &m_controller;
};

} // namespace

// Nearly all tests come in pairs, a _data slot with the rows and a slot of the same name that Qt
// Test runs once for each row. They check either static text functions or a widget built from the
// row's data. togglesAndPickerOverTheController has no table: it walks one window through a save
// that succeeds and one that fails, and its steps depend on each other.
class TestGuardianPanelCards : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the other slots, so the widgets they build find the fonts loaded.
    void initTestCase() { test::loadGuardianFonts(); }

    void controlsToToggles_data();
    void controlsToToggles();
    void limitChips_data();
    void limitChips();
    void todayUsage_data();
    void todayUsage();
    void usageBars_data();
    void usageBars();
    void togglesAndPickerOverTheController();
    void historyDescriptions_data();
    void historyDescriptions();
    void adultsKinds_data();
    void adultsKinds();
    void birthYears_data();
    void birthYears();
    void endedLinks_data();
    void endedLinks();
    void headerBandsAndPills_data();
    void headerBandsAndPills();
};

void TestGuardianPanelCards::historyDescriptions_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("text");
    QTest::newRow("linked") << R"({"kind": "linked"})" << "Vínculo confirmado";
    QTest::newRow("birth date") << R"({"kind": "birth_date_changed"})" << "Data de nascimento corrigida";
    QTest::newRow("suspended") << R"({"kind": "teen_suspended"})" << "Conta suspensa";
    // A kind without a text of its own is shown as it came.
    QTest::newRow("unknown kind") << R"({"kind": "algo_novo"})" << "algo_novo";
    // Empty details still give the prefix, with its trailing space and nothing after it.
    QTest::newRow("controls without details") << R"({"kind": "controls_changed", "details": {}})" << "Controles: ";
    // Sorted by key, allow_rankings would come first. The expected text starts with the limit, so
    // the order of the JSON has to survive parsing. The 90 minutes are written as 1 h 30 min.
    QTest::newRow("controls in the order of details")
        << R"({"kind": "controls_changed", "details": {"daily_limit_minutes": 90, "allow_rankings": true}})"
        << "Controles: limite diário: 1 h 30 min, ranking: liberado";
    // A null limit means that the limit was removed, which is not the same as the key being
    // absent. A key without a label keeps its raw name and value.
    QTest::newRow("no limit, protected, unknown key")
        << R"({"kind": "controls_changed", "details": {"daily_limit_minutes": null, "allow_ai": false, "outra": "x"}})"
        << "Controles: limite diário: sem limite, Kelvra AI: protegido, outra: x";
    QTest::newRow("profile and reminders")
        << R"({"kind": "controls_changed", "details": {"allow_profile_details": true, "allow_reminders": false}})"
        << "Controles: estado e mapa no perfil: liberado, lembretes: protegido";
}

void TestGuardianPanelCards::historyDescriptions()
{
    QFETCH(QString, event);
    QFETCH(QString, text);
    // The parse result is dereferenced unchecked, so each row must hold valid JSON.
    Json json = *parseJson(event.toUtf8());
    // The time is the same for all rows and does not appear in the described text.
    json["at"] = "2026-12-01T12:00:00Z";
    QCOMPARE(GuardianHistory::describe(GuardianLinkEvent::fromJson(json)), text);
}

void TestGuardianPanelCards::adultsKinds_data()
{
    QTest::addColumn<QString>("adult");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("line");
    // The kinds arrive as room, follows but are told as follows, room: the line has an order of
    // its own and does not copy the data's.
    QTest::newRow("room then follows, in the fixed order")
        << R"({"username": "prof", "name": "Prof. Lima", "kinds": ["room", "follows"]})" << "Prof. Lima"
        << "@prof · segue · esteve na mesma sala";
    QTest::newRow("all three") << R"({"username": "ana", "name": "Ana", "kinds": ["followed_by", "room", "follows"]})" << "Ana"
                               << "@ana · segue · é seguido por · esteve na mesma sala";
    // Without a name the username with its @ stands in for it. A kind that is not known adds
    // nothing, so the line ends right after the separator.
    QTest::newRow("no name, none of the kinds") << R"({"username": "zeca", "kinds": ["other"]})" << "@zeca" << "@zeca · ";
}

void TestGuardianPanelCards::adultsKinds()
{
    QFETCH(QString, adult);
    QFETCH(QString, name);
    QFETCH(QString, line);
    const GuardianAdultContact contact = GuardianAdultContact::fromJson(*parseJson(adult.toUtf8()));
    QCOMPARE(GuardianAdultsList::displayName(contact), name);
    QCOMPARE(GuardianAdultsList::lineFor(contact), line);
    // One contact must give exactly one name label.
    GuardianAdultsList list({contact});
    QCOMPARE(list.findChildren<QLabel *>(QStringLiteral("GuardianAdultName")).size(), 1);
    // With no contacts the list shows a sentence in place of rows, and that sentence is its first
    // label.
    GuardianAdultsList empty({});
    QVERIFY(empty.findChild<QLabel *>()->text().startsWith(QStringLiteral("Nenhum perfil de adulto segue")));
}

// The rows assume the year 2026, for which the regular choices run from 2014 down to 2001,
// fourteen years with the newest first. The columns give the card's text, the values the pickers
// start from, the length of the year list and the place of the start year in it.
void TestGuardianPanelCards::birthYears_data()
{
    QTest::addColumn<std::optional<qint64>>("month");
    QTest::addColumn<std::optional<qint64>>("year");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("startMonth");
    QTest::addColumn<int>("startYear");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("storedAt"); // index of the start year in the list

    // The first entry is 2026 - 12 = 2014, so 2011 sits at 2014 - 2011 = 3.
    QTest::newRow("in range") << std::optional<qint64>(3) << std::optional<qint64>(2011) << "03/2011" << 3 << 2011 << 14 << 2026 - 12 - 2011;
    // The text needs both month and year, but the pickers keep the half that is known: the month
    // falls back to 1 and the stored 2012 stays, at index 2.
    QTest::newRow("missing month") << std::optional<qint64>() << std::optional<qint64>(2012) << "Não informada" << 1 << 2012 << 14
                                   << 2;
    // Here the year falls back to 2013, which is 2026 - 13 and the second entry of the list.
    QTest::newRow("missing year") << std::optional<qint64>(7) << std::optional<qint64>() << "Não informada" << 7 << 2013 << 14 << 1;
    // A stored year outside the regular range is added to the list so that it can still be
    // selected. 2016 is newer than 2014 and goes in front, making fifteen entries.
    QTest::newRow("stored year too recent goes first") << std::optional<qint64>(5) << std::optional<qint64>(2016) << "05/2016" << 5
                                                       << 2016 << 15 << 0;
    // 1990 is older than 2001, so it is added behind the fourteen regular years, at index 14.
    QTest::newRow("stored year too old goes last") << std::optional<qint64>(5) << std::optional<qint64>(1990) << "05/1990" << 5
                                                   << 1990 << 15 << 14;
}

void TestGuardianPanelCards::birthYears()
{
    QFETCH(std::optional<qint64>, month);
    QFETCH(std::optional<qint64>, year);
    QFETCH(QString, text);
    QFETCH(int, startMonth);
    QFETCH(int, startYear);
    QFETCH(int, count);
    QFETCH(int, storedAt);
    QCOMPARE(GuardianBirthCard::dateText(month, year), text);
    // The current year is passed in, so the results do not depend on the day on which the test
    // runs.
    const auto [m, y] = GuardianBirthCard::startValues(2026, month, year);
    QCOMPARE(m, startMonth);
    QCOMPARE(y, startYear);
    const QList<int> years = GuardianBirthCard::yearOptions(2026, year);
    QCOMPARE(years.size(), count);
    QCOMPARE(years.indexOf(startYear), storedAt);
    // Both ends of the regular range are pinned, 2014 and 2001 inside, 2015 and 2000 outside. This
    // holds for each row because no row stores 2015 or 2000.
    QVERIFY(years.contains(2014) && years.contains(2001) && !years.contains(2015) && !years.contains(2000));
    // Read from the back the years must rise, which means that the list itself falls from newest
    // to oldest.
    QVERIFY(std::is_sorted(years.crbegin(), years.crend()));
}

void TestGuardianPanelCards::endedLinks_data()
{
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("text");
    QTest::newRow("aged out") << "aged_out" << "fez 16 anos";
    QTest::newRow("birth date") << "birth_date" << "a data corrigida passou de 16";
    QTest::newRow("admin") << "admin" << "encerrado pela equipe";
    QTest::newRow("guardian") << "guardian" << "encerrado por você";
    // A reason that is not known reads like one ended by the guardian.
    QTest::newRow("anything else") << "xyz" << "encerrado por você";
}

void TestGuardianPanelCards::endedLinks()
{
    QFETCH(QString, reason);
    QFETCH(QString, text);
    const GuardianEndedLink link = GuardianEndedLink::fromJson(
        Json{{"username", "caio"}, {"ended_at", "2026-12-01T15:00:00Z"}, {"reason", reason.toStdString()}});
    // The date goes through formatDay here as well, so this test fixes the sentence around the
    // date and not the date's own format.
    QCOMPARE(GuardianEmptyState::endedLine(link), QStringLiteral("@caio: ") + text + QStringLiteral(", em ") + formatDay(link.endedAt));
}

// An empty suspension cell leaves the key out, which means not suspended. An object means
// suspended, with or without an end. The first pill tells since when the supervision runs, and a
// suspension adds a second.
void TestGuardianPanelCards::headerBandsAndPills_data()
{
    QTest::addColumn<QString>("bracket");
    QTest::addColumn<QString>("suspension"); // JSON or empty
    QTest::addColumn<QString>("band");
    QTest::addColumn<int>("pills");
    QTest::newRow("under 14") << "under_14" << "" << "12 ou 13 anos" << 1;
    QTest::newRow("14 to 15, suspended until") << "14_15" << R"({"ends_at": "2026-12-20T12:00:00Z"})" << "14 ou 15 anos" << 2;
    // An empty object still counts as a suspension; it only lacks the end date, so the pill names
    // no day.
    QTest::newRow("16 to 17, suspended without end") << "16_17" << "{}" << "16 ou 17 anos" << 2;
    QTest::newRow("adult") << "18_plus" << "" << "18 anos ou mais" << 1;
}

void TestGuardianPanelCards::headerBandsAndPills()
{
    QFETCH(QString, bracket);
    QFETCH(QString, suspension);
    QFETCH(QString, band);
    QFETCH(int, pills);
    Json json = panelDetailJson(bracket, Json::object());
    // The key is added only when the row has one, because its mere presence already marks the
    // account as suspended.
    if (!suspension.isEmpty())
        json["suspension"] = *parseJson(suspension.toUtf8());
    const GuardianTeenDetail detail = GuardianTeenDetail::fromJson(json);
    QCOMPARE(GuardianTeenHeader::ageBand(detail.bracket), band);
    const QStringList texts = GuardianTeenHeader::pillTexts(detail);
    QCOMPARE(texts.size(), pills);
    QCOMPARE(texts.front(), QStringLiteral("Supervisão desde ") + formatShortDay(detail.since));
    if (pills == 2)
        QCOMPARE(texts.back(), detail.suspensionEndsAt ? QStringLiteral("Suspensa até ") + formatShortDay(*detail.suspensionEndsAt)
                                                       : QStringLiteral("Conta suspensa"));
    GuardianTeenHeader header(detail);
    // Lists the pills that would be seen if the header were shown. The header never is, so
    // isVisibleTo is asked instead of isVisible, and a pill hidden by the header is left out.
    const auto shownPills = [&header] {
        QStringList out;
        for (GuardianPill *pill : header.findChildren<GuardianPill *>())
            if (pill->isVisibleTo(&header))
                out << pill->accessibleName();
        return out;
    };
    QCOMPARE(shownPills(), texts);
    // The same header given another teen's detail in place: the other's pills.
    Json other = panelDetailJson(QStringLiteral("14_15"), Json::object());
    // The second teen is given the opposite state: suspended when the row's teen is not, and free
    // when the row's teen is.
    if (suspension.isEmpty())
        other["suspension"] = Json::object();
    header.setDetail(GuardianTeenDetail::fromJson(other));
    // Two pills must become one and one must become two. A suspension pill left over from the
    // first teen would show up here.
    QCOMPARE(shownPills().size(), pills == 2 ? 1 : 2);
}

// The strings values and enabled hold one digit per toggle, in the order rankings, profile, Kelvra
// AI, reminders. "1101" thus means that only the AI toggle is disabled.
void TestGuardianPanelCards::controlsToToggles_data()
{
    QTest::addColumn<QString>("bracket");
    QTest::addColumn<QString>("controls");
    QTest::addColumn<bool>("showInRankings");
    QTest::addColumn<QString>("values");      // per toggle: 1 on, 0 off
    QTest::addColumn<QString>("enabled");     // per toggle
    QTest::addColumn<QStringList>("texts");   // per toggle
    QTest::addColumn<bool>("profileNote");

    const QString rankOff = QStringLiteral("A conta não aparece nos rankings de XP e do Modo Foco.");
    const QString profileOff = QStringLiteral("O perfil não mostra o estado nem os dias estudados.");
    const QString remindersOff = QStringLiteral("Nenhum lembrete chama a conta de volta ao app.");
    // The data allows the AI, yet the bracket wins: the third toggle is off, disabled and explains
    // the age. This is also the only row in which the profile toggle carries its note.
    QTest::newRow("under 14 with AI on in the data")
        << "under_14" << R"({"allow_ai": true})" << false << "0000" << "1101"
        << QStringList{rankOff, profileOff, QStringLiteral("A Kelvra AI só abre aos 14 anos."), remindersOff} << true;
    // The toggle is the guardian's permission, while showInRankings is the teen's own choice. With
    // the first on and the second off, the toggle is on and its text says that the account still
    // decides.
    QTest::newRow("rankings on, the teen not showing")
        << "14_15" << R"({"allow_rankings": true})" << false << "1000" << "1111"
        << QStringList{QStringLiteral("Liberado. A conta ainda escolhe se quer aparecer."), profileOff,
                       QStringLiteral("A assistente de estudos fica desligada."), remindersOff}
        << false;
    QTest::newRow("everything released, the teen showing")
        << "14_15"
        << R"({"allow_rankings": true, "allow_profile_details": true, "allow_ai": true, "allow_reminders": true})" << true
        << "1111" << "1111"
        << QStringList{QStringLiteral("Liberado, e a conta está aparecendo."),
                       QStringLiteral("Liberado. A conta escolhe se mostra o estado e os dias estudados no perfil."),
                       QStringLiteral("A assistente de estudos está liberada."),
                       QStringLiteral("O celular pode avisar sobre ofensiva, meta e Ciclo.")}
        << false;
}

void TestGuardianPanelCards::controlsToToggles()
{
    QFETCH(QString, bracket);
    QFETCH(QString, controls);
    QFETCH(bool, showInRankings);
    QFETCH(QString, values);
    QFETCH(QString, enabled);
    QFETCH(QStringList, texts);
    QFETCH(bool, profileNote);

    test::ScriptedPanelService service;
    // The teen has to be known to the service twice under the same id, in the guardian's list here
    // and with the full detail below.
    service.me.teens << test::summaryOf(QStringLiteral("t1"));
    service.details.insert(QStringLiteral("t1"), GuardianTeenDetail::fromJson(panelDetailJson(
                                                     bracket, *parseJson(controls.toUtf8()), showInRankings)));
    auto controller = GuardianPanelController::create(service, []() -> QCoro::Task<> { co_return; });
    // The card is built from the controller's loaded detail, so the load has to finish first.
    QVERIFY(test::runTask(controller->load()).finished());
    GuardianControlsCard card(*controller);
    const auto toggles = togglesOf(&card);
    QCOMPARE(toggles.size(), 4);
    const QStringList titles{QStringLiteral("Aparecer nos rankings"), QStringLiteral("Estado e mapa de estudos no perfil"),
                             QStringLiteral("Kelvra AI"), QStringLiteral("Lembretes para estudar")};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(toggles[i]->accessibleName(), titles[i]);
        QCOMPARE(toggles[i]->value(), values[i] == QLatin1Char('1'));
        QCOMPARE(toggles[i]->isChecked(), values[i] == QLatin1Char('1'));
        QCOMPARE(toggles[i]->isEnabled(), enabled[i] == QLatin1Char('1'));
        QCOMPARE(toggles[i]->explanation(), texts[i]);
        QCOMPARE(toggles[i]->stateWord(), values[i] == QLatin1Char('1') ? QStringLiteral("Liberado") : QStringLiteral("Protegido"));
        // Only the profile toggle may have a note, and only in the rows that expect it.
        QCOMPARE(!toggles[i]->note().isEmpty(), i == 1 && profileNote);
        // What the row shows: the title, the explanation, the note when there is one, the state word.
        QStringList shown;
        // Hidden labels are skipped, so an empty note that still has a label does not count as
        // shown. The comparison with expected also fixes the order of the labels.
        for (QLabel *label : toggles[i]->findChildren<QLabel *>())
            if (label->isVisibleTo(toggles[i]))
                shown << label->text();
        QStringList expected{titles[i], texts[i]};
        if (!toggles[i]->note().isEmpty())
            expected << toggles[i]->note();
        // The state word comes last, after the note when there is one.
        expected << toggles[i]->stateWord();
        QCOMPARE(shown, expected);
    }
    if (profileNote)
        QCOMPARE(toggles[1]->note(), QStringLiteral("Aos 12 e 13 o estado nunca aparece; vale só o mapa."));
    controller->dispose();
}

void TestGuardianPanelCards::limitChips_data()
{
    QTest::addColumn<std::optional<qint64>>("current");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<int>("selected");

    const QStringList listed{QStringLiteral("Sem limite"), QStringLiteral("30 min"), QStringLiteral("1 h"),
                             QStringLiteral("1 h 30 min"), QStringLiteral("2 h"), QStringLiteral("3 h"), QStringLiteral("4 h")};
    QTest::newRow("no limit") << std::optional<qint64>() << listed << 0;
    QTest::newRow("a listed limit") << std::optional<qint64>(90) << listed << 3;
    // 45 minutes is not put between 30 min and 1 h. It is added behind the seven listed choices,
    // at index 7, so their positions stay the same.
    QTest::newRow("an unlisted limit goes last") << std::optional<qint64>(45) << (listed + QStringList{QStringLiteral("45 min")}) << 7;
}

void TestGuardianPanelCards::limitChips()
{
    QFETCH(std::optional<qint64>, current);
    QFETCH(QStringList, labels);
    QFETCH(int, selected);

    QList<std::optional<qint64>> chosen;
    // Made for another limit (an unlisted one, or none), then given this one in place:
    // the chips follow, made again only when the options differ.
    const std::optional<qint64> start = current == 45 ? std::nullopt : std::optional<qint64>(45);
    // The callback writes down each choice, so the list shows both what was chosen and how often
    // the picker reported.
    GuardianLimitPicker picker(start, [&chosen](std::optional<qint64> m) { chosen << m; }, false);
    // The idle pass comes first and does the clicking. The busy pass then expects the current
    // limit to be the checked one, although another chip was clicked in between.
    for (bool busy : {false, true}) {
        picker.setState(current, busy);
        const auto chips = picker.chips();
        QCOMPARE(chips.size(), labels.size());
        for (int i = 0; i < chips.size(); ++i) {
            QCOMPARE(chips[i]->text(), labels[i]);
            QCOMPARE(chips[i]->isChecked(), i == selected);
            // The chosen chip is disabled even when idle, since choosing it again would change
            // nothing. While busy, all chips are.
            QCOMPARE(chips[i]->isEnabled(), !busy && i != selected);
        }
        if (!busy) {
            // Any chip but the selected one will do: the first, "Sem limite", unless that is the
            // current one, and then the second, 30 min.
            const int other = selected == 0 ? 1 : 0;
            chips[other]->click();
            chips[selected]->click(); // disabled: nothing
        }
    }
    // One report in total: neither the click on the selected chip nor the two setState calls may
    // count as a choice.
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.front(), selected == 0 ? std::optional<qint64>(30) : std::nullopt);
}

// The use is in seconds and the limit in minutes, so a limit of 30 is compared as 1800 seconds.
void TestGuardianPanelCards::todayUsage_data()
{
    QTest::addColumn<qint64>("used");
    QTest::addColumn<std::optional<qint64>>("limit");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<qreal>("fill"); // negative: no bar
    QTest::addColumn<bool>("orange");

    // Without a limit there is nothing to measure against, so no bar is made.
    QTest::newRow("no limit") << qint64(4000) << std::optional<qint64>() << "hoje, sem limite definido" << -1.0 << false;
    // 900 of 1800 seconds fill half of the bar.
    QTest::newRow("below the limit") << qint64(900) << std::optional<qint64>(30) << "hoje, de 30 min por dia" << 0.5 << false;
    // Using exactly the limit already counts as reached: 1800 of 1800 seconds gives the full bar,
    // the other colour and the locked caption.
    QTest::newRow("reached at equality") << qint64(1800) << std::optional<qint64>(30)
                                         << "hoje. O limite de 30 min acabou e o app está travado até amanhã." << 1.0 << true;
    // 9000 of 3600 seconds would be 2.5 bars; the fill stops at 1.
    QTest::newRow("past the limit, clamped") << qint64(9000) << std::optional<qint64>(60)
                                             << "hoje. O limite de 1 h acabou e o app está travado até amanhã." << 1.0 << true;
}

void TestGuardianPanelCards::todayUsage()
{
    QFETCH(qint64, used);
    QFETCH(std::optional<qint64>, limit);
    QFETCH(QString, caption);
    QFETCH(qreal, fill);
    QFETCH(bool, orange);

    GuardianTodayUsage usage(used, limit);
    QCOMPARE(usage.findChild<QLabel *>(QStringLiteral("GuardianTodayCaption"))->text(), caption);
    QCOMPARE(usage.findChild<QLabel *>(QStringLiteral("GuardianTodayFigure"))->text(), formatUsage(used));
    QCOMPARE(usage.hasBar(), fill >= 0);
    if (fill >= 0) {
        QCOMPARE(usage.barFill(), fill);
        QCOMPARE(usage.barColour(), orange ? guardian_color::LimitReached.color() : guardian_color::Teal.color());
    }
}

// The heights are for a plot 140 high. The top of the scale is the largest of ten minutes, the
// limit and the longest day, and a day without use still gets a bar of 3. The alpha is 1.0 for the
// last day, 0.5 for an earlier day with use and 0.15 for an earlier day without. The line is given
// on the same scale as the bars.
void TestGuardianPanelCards::usageBars_data()
{
    QTest::addColumn<QList<qint64>>("seconds");
    QTest::addColumn<std::optional<qint64>>("limit");
    QTest::addColumn<QList<qreal>>("heights");
    QTest::addColumn<QList<qreal>>("alphas");
    QTest::addColumn<qreal>("limitY"); // negative: no line
    QTest::addColumn<QString>("summary");

    // With so little use the scale stays at 600 seconds, so 30 seconds give 140 * 30 / 600 = 7.
    // The average covers only days with use, here a single one of less than a minute.
    QTest::newRow("30 s, no limit: scale of ten minutes")
        << QList<qint64>{0, 30, 0} << std::optional<qint64>() << QList<qreal>{3, 7, 3} << QList<qreal>{0.15, 0.5, 1.0} << -1.0
        << "Média de menos de 1 min no único dia com uso.";
    // The limit of 1800 seconds is above both days and sets the scale, which puts its line at the
    // full 140. The average is (300 + 450) / 2 = 375 seconds, told as 6 min.
    QTest::newRow("a 30-minute limit over short days")
        << QList<qint64>{300, 450} << std::optional<qint64>(30) << QList<qreal>{140.0 * 300 / 1800, 140.0 * 450 / 1800}
        << QList<qreal>{0.5, 1.0} << 140.0 << "Média de 6 min nos 2 dias com uso. A linha laranja é o limite.";
    // The 1200 seconds of the last day exceed the limit of 600, so that day reaches 140 and the
    // line drops to 70. The empty first day is left out of the average: (600 + 1200) / 2 = 900
    // seconds, or 15 min.
    QTest::newRow("the largest day sets the scale")
        << QList<qint64>{0, 600, 1200} << std::optional<qint64>(10) << QList<qreal>{3, 70, 140} << QList<qreal>{0.15, 0.5, 1.0}
        << 70.0 << "Média de 15 min nos 2 dias com uso. A linha laranja é o limite.";
    // The last day keeps its full alpha even without use.
    QTest::newRow("no use at all") << QList<qint64>{0, 0} << std::optional<qint64>() << QList<qreal>{3, 3}
                                   << QList<qreal>{0.15, 1.0} << -1.0 << "Nenhum uso nos últimos 14 dias.";
    // With no bars at all the line is still placed, on a scale set by the limit itself.
    QTest::newRow("no days") << QList<qint64>{} << std::optional<qint64>(60) << QList<qreal>{} << QList<qreal>{} << 140.0 * 3600 / 3600
                             << "Ainda sem uso registrado.";
}

void TestGuardianPanelCards::usageBars()
{
    QFETCH(QList<qint64>, seconds);
    QFETCH(std::optional<qint64>, limit);
    QFETCH(QList<qreal>, heights);
    QFETCH(QList<qreal>, alphas);
    QFETCH(qreal, limitY);
    QFETCH(QString, summary);

    const GuardianTeenDetail detail =
        GuardianTeenDetail::fromJson(panelDetailJson(QStringLiteral("14_15"), Json::object(), false, usageDays(seconds)));
    GuardianUsageBars bars(detail.usage, limit, 140);
    const auto &g = bars.geometry();
    QCOMPARE(g.heights.size(), heights.size());
    for (int i = 0; i < heights.size(); ++i) {
        QVERIFY2(qAbs(g.heights[i] - heights[i]) < 0.01, qPrintable(QStringLiteral("bar %1: %2").arg(i).arg(g.heights[i])));
        // Colours hold their alpha in whole steps, so 0.15 does not come back exactly and needs a
        // tolerance.
        QVERIFY(qAbs(g.colours[i].alphaF() - alphas[i]) < 0.01);
        // rgb() leaves the alpha out, so this compares the colour alone.
        QCOMPARE(g.colours[i].rgb(), guardian_color::Teal.color().rgb());
    }
    QCOMPARE(g.limitY.has_value(), limitY >= 0);
    if (g.limitY)
        QVERIFY(qAbs(*g.limitY - limitY) < 0.01);
    QCOMPARE(bars.summary(), summary);
    // The first data is shown at its full height at once; only later changes are animated.
    QCOMPARE(bars.shownHeights(), g.heights);

    // New data grows the bars over 300 ms on the animation clock.
    if (!seconds.isEmpty()) {
        qint64 now = 0;
        // The driver reads its time from this variable, so the animation moves only when the test
        // changes the value and calls tick().
        ui::AnimationDriver::instance().setTimeSource([&now] { return now; });
        QList<GuardianUsageDay> changed = detail.usage;
        const qreal before = bars.shownHeights().last();
        // The last day is sent to the other end of the scale so that its bar surely moves: a bar
        // above the floor drops to no use, and a bar on the floor gets 100000 seconds, which then
        // set the scale and reach the top.
        changed.last().seconds = before > kelvra::test::kBarsFloor ? 0 : 100000;
        bars.setData(changed, limit);
        // geometry() gives the target as soon as the data is set, while shownHeights() gives what
        // is on the way to it.
        const qreal after = bars.geometry().heights.last();
        QVERIFY(after != before);
        // At time 0 the animation has begun but not advanced, so the old height must still be
        // shown.
        ui::AnimationDriver::instance().tick();
        QCOMPARE(bars.shownHeights().last(), before);
        // Halfway through the 300 ms the bar must be strictly between the two heights. The exact
        // value is left open, so the easing curve is free.
        now = 150;
        ui::AnimationDriver::instance().tick();
        QVERIFY(bars.shownHeights().last() != before && bars.shownHeights().last() != after);
        // Past the end of the animation, where the bar must rest on its target and not overshoot.
        now = 400;
        ui::AnimationDriver::instance().tick();
        QCOMPARE(bars.shownHeights().last(), after);
        // The driver is shared and outlives this block, while the time source refers to a local
        // variable. It has to be taken out before that variable is gone.
        ui::AnimationDriver::instance().setTimeSource({});
    }
    // Tooltips and initials: 17/12/2026 is a Thursday.
    QCOMPARE(GuardianUsageBars::weekdayInitial(QDate(2026, 12, 17)), QStringLiteral("Q"));
    // Three days after that Thursday, a Sunday: D for domingo, as Q is for quinta.
    QCOMPARE(GuardianUsageBars::weekdayInitial(QDate(2026, 12, 20)), QStringLiteral("D"));
    QCOMPARE(GuardianUsageBars::tooltipFor({QDate(2026, 12, 17), 5400}), QStringLiteral("17 de dezembro de 2026: 1 h 30 min"));
}

// Uses the holder in place of the real screen. Calls to the service can be held and released,
// which lets the test look at the card in the middle of a save. After each change the widgets are
// looked up again, once deferred deletions have run.
void TestGuardianPanelCards::togglesAndPickerOverTheController()
{
    test::ScriptedPanelService service;
    service.me.teens << test::summaryOf(QStringLiteral("t1"));
    service.details.insert(QStringLiteral("t1"), GuardianTeenDetail::fromJson(panelDetailJson(
                                                     QStringLiteral("14_15"), Json::object())));
    auto controller = GuardianPanelController::create(service, []() -> QCoro::Task<> { co_return; });
    QVERIFY(test::runTask(controller->load()).finished());

    // Declared after the controller and so destroyed before it, together with the holder, which
    // keeps a reference to the controller.
    QWidget window;
    window.resize(390, 844);
    auto *holder = new ControlsHolder(*controller);
    (new QVBoxLayout(&window))->addWidget(holder);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    test::ToastLog toasts(&window);

    // The save of the rankings is held: its toggle is busy, the others still tappable.
    service.held << QStringLiteral("updateControls");
    // What the server will have stored once the save is through. It is copied into the service's
    // detail further down, just before the held call is released.
    service.savedControls.allowRankings = true;
    togglesOf(holder)[0]->click();
    // The key is set by the click itself, without a turn of the event loop, so a second tap right
    // after the first already finds the save under way.
    QCOMPARE(controller->savingKey(), std::optional<QString>(QStringLiteral("allow_rankings")));
    // Runs the deletions that deleteLater() has only queued, so that the lookup by position does
    // not meet widgets on their way out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto toggles = togglesOf(holder);
    QVERIFY(toggles[0]->isBusy() && !toggles[0]->isEnabled());
    QVERIFY(!toggles[0]->value()); // the data still says off
    QVERIFY(toggles[3]->isEnabled());
    // A save of a toggle does not lock the picker. The only chip that may be disabled is the
    // checked one, which is disabled in any case.
    QVERIFY(std::all_of(holder->findChildren<GuardianLimitPicker *>()[0]->chips().cbegin(),
                        holder->findChildren<GuardianLimitPicker *>()[0]->chips().cend(),
                        [](QAbstractButton *c) { return c->isEnabled() || c->isChecked(); }));
    // A change during the save is ignored.
    toggles[3]->click();
    holder->findChildren<GuardianLimitPicker *>()[0]->chips()[1]->click();
    // Neither the reminders toggle nor the 30 min chip reached the service, though both could be
    // clicked: the only call is still the rankings save.
    QCOMPARE(service.callNames().filter(QStringLiteral("updateControls")).size(), 1);
    // Remembered to compare after the save. The pointer turns null if the toggle is deleted, so a
    // card made anew would fail the comparison.
    const QPointer<GuardianToggle> firstToggle = togglesOf(holder)[0];
    // The service's copy has to agree with the save before the call is released, so that a detail
    // fetched from then on has the rankings on.
    service.details[QStringLiteral("t1")] = service.details[QStringLiteral("t1")].copyWith(service.savedControls);
    service.release(QStringLiteral("updateControls"));
    // Releasing the call resumes the waiting save, which may need further turns of the event loop
    // before it clears the key.
    QTRY_VERIFY(!controller->savingKey());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(togglesOf(holder)[0]->value());
    QVERIFY(togglesOf(holder)[0]->isEnabled());
    QCOMPARE(togglesOf(holder)[0], firstToggle.data()); // shown in place, not made again
    QVERIFY(toasts.shown.isEmpty());

    // A failed limit change: the chips are disabled while it saves, the failure toasts,
    // and the reload shows the server's value again.
    service.failWith.insert(QStringLiteral("updateControls"), QStringLiteral("network"));
    holder->findChildren<GuardianLimitPicker *>()[0]->chips()[2]->click();
    // Only the changed key is sent, with the third chip's 1 h as 60 minutes. The call is already
    // recorded while its answer is still due.
    QCOMPARE(service.callNames().last(), QStringLiteral("updateControls:t1 {\"daily_limit_minutes\":60}"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto *picker = holder->findChildren<GuardianLimitPicker *>()[0];
    // Unlike the save of a toggle, a save of the limit disables the whole picker, the unselected
    // chips included.
    QVERIFY(std::none_of(picker->chips().cbegin(), picker->chips().cend(), [](QAbstractButton *c) { return c->isEnabled(); }));
    service.release(QStringLiteral("updateControls"));
    QTRY_COMPARE(toasts.shown, QStringList{QStringLiteral("erro: Sem conexão agora. Tenta de novo em instantes.")});
    // The failed save is followed by a fetch of the same teen, so the card goes back to the stored
    // value and not to a guess of its own.
    QCOMPARE(service.callNames().last(), QStringLiteral("fetchTeen:t1"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Looked up again after the reload, since the earlier pointer is not relied on to survive it.
    picker = holder->findChildren<GuardianLimitPicker *>()[0];
    QVERIFY(picker->chips()[0]->isChecked()); // still "Sem limite"
    test::snapshotAt(&window, QStringLiteral("guardian-controls-card-390"));
    controller->dispose();
}

KELVRA_TEST_CLASS(TestGuardianPanelCards)
#include "tst_guardian_panel_cards.moc"
