// The onboarding answers: their JSON form and restore, the option tables, the draft's
// load rules (another account's draft, broken drafts, the earlier format) and the
// controller's rules (caps, advance per page, clamping, debounced drafts, subclasses).

#include "core/db/app_storage.h"
#include "features/user/onboarding/onboarding_controller.h"
#include "core/models/onboarding_data.h"
#include "features/user/onboarding/onboarding_draft_service.h"
#include "core/models/onboarding_options.h"
#include "platform/ui/page_switcher.h"
#include "platform/ui/page_view.h"
#include "support/multi_test.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvra;

namespace {

// Account id given to the draft services and controllers here, so that a draft saved through one
// can be loaded through another. The cases about another account use the literal someone-else
// instead.
const QString kOwner = QStringLiteral("owner-1");

// Builds count consecutive ids starting at from: ids(0, 20) gives o0 to o19, which equals the
// first twenty entries of ids(0, 25). The cap test relies on that.
QStringList ids(int from, int count)
{
    QStringList out;
    for (int i = from; i < from + count; ++i)
        out << QStringLiteral("o%1").arg(i);
    return out;
}

// The academic-profile update's shape: its own steps, no drafts.
class ProfileUpdateController : public OnboardingController {
public:
    using OnboardingController::OnboardingController;
    // mid(1) drops the first step and keeps the other five, so the page indexes of this controller
    // run from 0 to 4 instead of 0 to 5.
    [[nodiscard]] QList<OnboardingStepMeta> steps() const override { return OnboardingOptions::steps().mid(1); }
};

} // namespace

// Qt Test runs each private slot as a test, feeds a test from the slot of the same name ending in
// _data, and calls init() and cleanup() around every data row as well as every plain test.
class TestOnboardingAnswers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void jsonFormHasElevenKeysInOrder();
    void restoreReadsDraftMaps();
    void optionLookups();

    void draftLoadRules_data();
    void draftLoadRules();
    void draftSavesReplaceInCallOrder();

    void olympiadCapRefusesTheTwentyFirst();
    void birthDatePartsAndAvatarConfig();
    void advanceRulePerPage_data();
    void advanceRulePerPage();
    void navigationClampsAndMovesAttachedSwitcher();
    void restoreClampsPageAndTrustsAFinishedIdentity();
    void typingIsSavedAfterTheDebounce();
    void aSubclassWritesNoDraft();

private:
    // Asks AppStorage on each call instead of keeping a reference, because
    // draftSavesReplaceInCallOrder() configures the storage a second time in the middle of the
    // test.
    [[nodiscard]] SettingsStore &store() const { return AppStorage::settings(); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestOnboardingAnswers::init()
{
    // A new directory for each run means that a draft left by one test or data row cannot be found
    // by the next.
    m_dir = std::make_unique<QTemporaryDir>();
    AppStorage::configure(m_dir->path());
}

void TestOnboardingAnswers::cleanup()
{
    // The storage is shut down before the directory it was configured with is deleted; the other
    // order would remove the files under a store still in use.
    AppStorage::shutdown();
    m_dir.reset();
}

void TestOnboardingAnswers::jsonFormHasElevenKeysInOrder()
{
    OnboardingData data;
    // Set only to show that the avatar stays out of the JSON form: no key for it may appear in the
    // list below.
    data.avatarConfig = Json{{"skin", "a"}};
    const Json fresh = data.toJson();
    QStringList keys;
    // The expected list is not alphabetical, so the comparison holds only while toJson() writes
    // the keys in this order and Json iterates them in insertion order.
    for (const auto &[key, value] : fresh.items())
        keys << QString::fromStdString(key);
    QCOMPARE(keys, (QStringList{"name", "username", "bio", "birth_month", "birth_year", "state", "state_code",
                                "selected_olympics", "experience", "main_goals", "daily_time"}));
    int nulls = 0;
    for (const auto &[key, value] : fresh.items())
        nulls += value.is_null() ? 1 : 0;
    // Eleven keys less the two lists leaves nine single answers. An unanswered one is written as
    // null, while an empty list is written as an empty array.
    QCOMPARE(nulls, 9);
    QCOMPARE(fresh["selected_olympics"], Json::array());
    QCOMPARE(fresh["main_goals"], Json::array());

    data.name = QStringLiteral("Ana");
    data.birthMonth = 7;
    // Given as b, a so that a round trip that sorted the selection would fail.
    data.selectedOlympics = {QStringLiteral("b"), QStringLiteral("a")};
    OnboardingData back;
    back.restoreFromDraft(data.toJson());
    QCOMPARE(back.toJson(), data.toJson());
    QVERIFY(!back.avatarConfig);
}

void TestOnboardingAnswers::restoreReadsDraftMaps()
{
    OnboardingData data;
    data.avatarConfig = Json{{"skin", "a"}};
    data.mainGoals = {QStringLiteral("medal")};
    // Numbers may arrive as doubles and are cut to whole ones, not rounded: 2009.9 becomes 2009. A
    // null value (state) and a missing key (username) both end as no answer.
    data.restoreFromDraft(Json{{"name", "Bia"}, {"birth_month", 7.0}, {"birth_year", 2009.9}, {"state", nullptr},
                               {"selected_olympics", {"x", "y"}}});
    QCOMPARE(data.name, std::optional<QString>(QStringLiteral("Bia")));
    QCOMPARE(data.birthMonth, std::optional<int>(7));
    QCOMPARE(data.birthYear, std::optional<int>(2009));
    QVERIFY(!data.state && !data.username);
    QCOMPARE(data.selectedOlympics, (QStringList{"x", "y"}));
    QVERIFY(data.mainGoals.isEmpty()); // absent: an empty list, not the old one
    QVERIFY(data.avatarConfig);        // not part of the draft
}

void TestOnboardingAnswers::optionLookups()
{
    QCOMPARE(OnboardingOptions::find(OnboardingOptions::goals(), QStringLiteral("learn"))->title, QStringLiteral("Dominar a teoria"));
    QVERIFY(!OnboardingOptions::find(OnboardingOptions::goals(), std::nullopt));
    // The key exists, but in the daily-time table; find() looks only in the table it is given.
    QVERIFY(!OnboardingOptions::find(OnboardingOptions::goals(), QStringLiteral("60+")));
    // The intensity is a rank, not the number in the key: 2+ gives 4 and 60+ gives 3. No answer,
    // or a key from another table such as medal, gives 0.
    QCOMPARE(OnboardingOptions::intensityOf(QStringLiteral("15-30")), 1);
    QCOMPARE(OnboardingOptions::intensityOf(QStringLiteral("60+")), 3);
    QCOMPARE(OnboardingOptions::intensityOf(QStringLiteral("2+")), 4);
    QCOMPARE(OnboardingOptions::intensityOf(std::nullopt), 0);
    QCOMPARE(OnboardingOptions::intensityOf(QStringLiteral("medal")), 0);
}

void TestOnboardingAnswers::draftLoadRules_data()
{
    QTest::addColumn<Json>("stored"); // key → value, written straight into the store
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("keptAfter"); // the draft keys are still there after loading

    QTest::newRow("own draft") << Json{{"onboarding_draft_v2", R"({"name":"Ana"})"}, {"onboarding_draft_step_v2", 3},
                                       {"onboarding_draft_owner_v2", kOwner.toStdString()}}
                               << true << 3 << true;
    // A draft with a different owner is not only refused: load() also removes it from the store.
    QTest::newRow("another account's draft")
        << Json{{"onboarding_draft_v2", R"({"name":"Ana"})"}, {"onboarding_draft_step_v2", 3},
                {"onboarding_draft_owner_v2", "someone-else"}}
        << false << 0 << false;
    // A missing owner does not block the draft, and a missing step is read as page 0.
    QTest::newRow("written without an owner") << Json{{"onboarding_draft_v2", "{}"}} << true << 0 << true;
    // This text parses but is not an object, so it is no draft. Like the unparsable text in the
    // next row, it stays in the store after load().
    QTest::newRow("a JSON array") << Json{{"onboarding_draft_v2", "[1,2]"}} << false << 0 << true;
    QTest::newRow("not JSON") << Json{{"onboarding_draft_v2", "{name"}} << false << 0 << true;
    // The earlier format is not converted. load() deletes its two keys and reports no draft,
    // although the stored text is a valid object.
    QTest::newRow("earlier format only") << Json{{"onboarding_draft_v1", R"({"name":"Ana"})"}, {"onboarding_draft_step_v1", 2}}
                                         << false << 0 << false;
}

void TestOnboardingAnswers::draftLoadRules()
{
    QFETCH(Json, stored);
    QFETCH(bool, found);
    QFETCH(int, page);
    QFETCH(bool, keptAfter);
    // The draft is stored as a string that holds JSON text, not as a nested object, which is why a
    // row can hold text that does not parse.
    for (const auto &[key, value] : stored.items())
        store().setJson(QString::fromStdString(key), value);

    const OnboardingDraftService drafts(kOwner);
    const auto draft = drafts.load();
    QCOMPARE(draft.has_value(), found);
    if (found) {
        QCOMPARE(draft->page, page);
        QVERIFY(draft->data.is_object());
    }
    QVERIFY(!store().contains(QStringLiteral("onboarding_draft_v1")));
    QVERIFY(!store().contains(QStringLiteral("onboarding_draft_step_v1")));
    QCOMPARE(store().contains(QStringLiteral("onboarding_draft_v2")), keptAfter && stored.contains("onboarding_draft_v2"));

    // clear() has to leave none of the three keys, whether load() kept the draft, had already
    // removed it or never found one.
    drafts.clear();
    for (const char *key : {"onboarding_draft_v2", "onboarding_draft_step_v2", "onboarding_draft_owner_v2"})
        QVERIFY(!store().contains(QString::fromLatin1(key)));
}

void TestOnboardingAnswers::draftSavesReplaceInCallOrder()
{
    const OnboardingDraftService drafts(kOwner);
    drafts.save(1, Json{{"name", "old"}});
    drafts.save(2, Json{{"name", "new"}});
    // Puts the saves on disk before the storage is configured again from the same directory;
    // without it the reload could miss them.
    QVERIFY(store().flush());
    AppStorage::configure(m_dir->path()); // read back from the file
    const auto draft = OnboardingDraftService(kOwner).load();
    QVERIFY(draft);
    QCOMPARE(draft->page, 2);
    QCOMPARE(readString(draft->data, "name"), QStringLiteral("new"));
    // The Part's two keys keep their content; the owner sits beside them.
    QCOMPARE(store().getString(QStringLiteral("onboarding_draft_owner_v2")), std::optional<QString>(kOwner));
    QCOMPARE(store().getInt(QStringLiteral("onboarding_draft_step_v2")), std::optional<qint64>(2));
}

void TestOnboardingAnswers::olympiadCapRefusesTheTwentyFirst()
{
    ui::PageSwitcher switcher;
    OnboardingController c(&switcher, kOwner);
    // Setting a longer list does not fail: it is cut to the first twenty, so o20 to o24 are
    // dropped.
    c.setSelectedOlympics(ids(0, 25));
    QCOMPARE(c.data().selectedOlympics, ids(0, 20));
    // Clears whatever the setter saved, so that the key's absence further down proves the refused
    // toggle wrote nothing.
    store().remove(QStringLiteral("onboarding_draft_v2"));

    QSignalSpy changed(&c, &OnboardingController::changed);
    QVERIFY(!c.toggleOlympic(QStringLiteral("new")));
    QCOMPARE(c.data().selectedOlympics, ids(0, 20));
    QCOMPARE(changed.count(), 0);
    QVERIFY(!store().contains(QStringLiteral("onboarding_draft_v2")));

    // At the cap a toggle can still remove. Dropping o4 leaves 19, so the next toggle has room and
    // appends its id at the end.
    QVERIFY(c.toggleOlympic(QStringLiteral("o4")));
    QCOMPARE(c.data().selectedOlympics.size(), 19);
    QCOMPARE(changed.count(), 1);
    QVERIFY(c.toggleOlympic(QStringLiteral("new")));
    QCOMPARE(c.data().selectedOlympics.last(), QStringLiteral("new"));
}

void TestOnboardingAnswers::birthDatePartsAndAvatarConfig()
{
    ui::PageSwitcher switcher;
    OnboardingController c(&switcher, kOwner);
    c.setBirthDate(5, 2010);
    // A null part means leave it as it is, not clear it: the month stays 5 while the year moves
    // from 2010 to 2011.
    c.setBirthDate(std::nullopt, 2011);
    QCOMPARE(c.data().birthMonth, std::optional<int>(5));
    QCOMPARE(c.data().birthYear, std::optional<int>(2011));
    c.setBirthDate(std::nullopt, std::nullopt);
    QCOMPARE(c.data().birthMonth, std::optional<int>(5));

    store().remove(QStringLiteral("onboarding_draft_v2"));
    // An empty object is ignored altogether: no configuration is set and no draft is written.
    c.setAvatarConfig(Json::object());
    QVERIFY(!c.data().avatarConfig);
    QVERIFY(!store().contains(QStringLiteral("onboarding_draft_v2")));
    c.setAvatarConfig(Json{{"skin", "b"}});
    QVERIFY(c.data().avatarConfig);
}

void TestOnboardingAnswers::advanceRulePerPage_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("before"); // with nothing answered
    QTest::addColumn<bool>("after");  // once the page's answer is given

    QTest::newRow("você") << 0 << false << true;
    QTest::newRow("estado: optional") << 1 << true << true;
    QTest::newRow("competições") << 2 << false << true;
    QTest::newRow("nível") << 3 << false << true;
    QTest::newRow("objetivos") << 4 << false << true;
    QTest::newRow("meta") << 5 << false << true;
}

void TestOnboardingAnswers::advanceRulePerPage()
{
    QFETCH(int, page);
    QFETCH(bool, before);
    QFETCH(bool, after);
    ui::PageSwitcher switcher;
    OnboardingController c(&switcher, kOwner);
    // goToStep() does not require the earlier pages to be answered, so each row can start on its
    // own page, and canAdvance() judges that page alone.
    c.goToStep(page);
    QCOMPARE(c.canAdvance(), before);
    switch (page) {
    case 0:
        c.setNameUsernameAndBio(QStringLiteral("Ana"), QStringLiteral("ana"), std::nullopt, true);
        QVERIFY(!c.canAdvance()); // the birth date is still missing
        c.setBirthDate(3, 2010);
        break;
    case 2: c.toggleOlympic(QStringLiteral("obmep")); break;
    case 3: c.setExperience(QStringLiteral("zero")); break;
    case 4: c.toggleMainGoal(QStringLiteral("learn")); break;
    case 5: c.setDailyTime(QStringLiteral("2+")); break;
    // Page 1 is optional, so there is no answer to give and before equals after.
    default: break;
    }
    QCOMPARE(c.canAdvance(), after);

    c.nextPage();
    QCOMPARE(c.currentPage(), page == 5 ? 5 : page + 1); // the last page never moves on
}

void TestOnboardingAnswers::navigationClampsAndMovesAttachedSwitcher()
{
    ui::PageSwitcher switcher;
    OnboardingController c(&switcher, kOwner);
    // Six steps give the indexes 0 to 5, so 9 lands on 5 and -2 on 0.
    c.goToStep(9);
    QCOMPARE(c.currentPage(), 5);
    c.goToStep(-2);
    QCOMPARE(c.currentPage(), 0);
    QCOMPARE(switcher.page(), 0.0); // detached: only the index moved
    c.goToStep(3);
    QCOMPARE(switcher.page(), 0.0);

    ui::PageView view;
    view.resize(390, 600);
    for (int i = 0; i < 6; ++i)
        view.addPage(new QWidget);
    view.setSwitcher(&switcher);
    // From here a view is attached to the switcher, so the same call moves the view too and not
    // just the index. Without the second argument the position changes at once.
    c.goToStep(4);
    QCOMPARE(view.position(), 4.0); // a jump
    c.goToStep(2, true);
    QVERIFY(view.position() > 2.0); // on its way
    QTRY_COMPARE(view.position(), 2.0);
    QCOMPARE(view.currentPage(), 2);
    // The index is 1 as soon as the call returns, but the view slides there, so its position has
    // to be waited for.
    c.previousPage();
    QCOMPARE(c.currentPage(), 1);
    QTRY_COMPARE(view.position(), 1.0);
    // Navigation saves the step as well; the stored value is that of the last move.
    QCOMPARE(store().getInt(QStringLiteral("onboarding_draft_step_v2")), std::optional<qint64>(1));
}

void TestOnboardingAnswers::restoreClampsPageAndTrustsAFinishedIdentity()
{
    const OnboardingDraftService drafts(kOwner);
    // Page 8 is past the last index, as in a draft written when there were more steps, and the
    // controller must open on 5.
    drafts.save(8, Json{{"name", "Ana"}, {"username", "ana"}, {"birth_month", 4}, {"birth_year", 2010}});
    {
        ui::PageSwitcher switcher;
        OnboardingController c(&switcher, kOwner);
        QSignalSpy changed(&c, &OnboardingController::changed);
        QVERIFY(c.restoreFromDraft());
        QCOMPARE(c.currentPage(), 5);
        QVERIFY(c.identityValid());
        // Several answers and the page are restored, yet listeners are told once.
        QCOMPARE(changed.count(), 1);
    }
    // The username is present but empty, which is not enough for a finished identity even though
    // all the other parts are there.
    drafts.save(0, Json{{"name", "Ana"}, {"username", ""}, {"birth_month", 4}, {"birth_year", 2010}});
    {
        ui::PageSwitcher switcher;
        OnboardingController c(&switcher, kOwner);
        QVERIFY(c.restoreFromDraft());
        QVERIFY(!c.identityValid());
    }
    ui::PageSwitcher switcher;
    OnboardingController stranger(&switcher, QStringLiteral("someone-else"));
    // A refused draft leaves the answers untouched, so no name from the other account shows up.
    QVERIFY(!stranger.restoreFromDraft());
    QVERIFY(!stranger.data().name);
}

void TestOnboardingAnswers::typingIsSavedAfterTheDebounce()
{
    ui::PageSwitcher switcher;
    OnboardingController c(&switcher, kOwner);
    c.setNameUsernameAndBio(QStringLiteral("A"), std::nullopt, std::nullopt, false);
    c.setNameUsernameAndBio(QStringLiteral("An"), std::nullopt, std::nullopt, false);
    // Nothing has run the event loop since the two calls, so the timer cannot have fired yet.
    // QTRY_VERIFY below runs the loop, and the single stored text is the later one, An.
    QVERIFY(c.hasPendingDraftSave());
    QVERIFY(!store().contains(QStringLiteral("onboarding_draft_v2"))); // not yet: typing is debounced
    QTRY_VERIFY(store().contains(QStringLiteral("onboarding_draft_v2")));
    QCOMPARE(readString(*parseJson(*store().getString(QStringLiteral("onboarding_draft_v2"))), "name"), QStringLiteral("An"));
    QVERIFY(!c.hasPendingDraftSave());

    // An immediate save leaves the pending one running; it still saves the last text.
    c.setNameUsernameAndBio(QStringLiteral("Ana"), std::nullopt, std::nullopt, false);
    c.setExperience(QStringLiteral("zero"));
    QVERIFY(c.hasPendingDraftSave());
}

void TestOnboardingAnswers::aSubclassWritesNoDraft()
{
    ui::PageSwitcher switcher;
    ProfileUpdateController c(&switcher, kOwner);
    QCOMPARE(c.pageCount(), 5);
    // Text entry, a direct choice and a page move are the three ways a draft gets written
    // elsewhere in these tests; each is used here before the store is checked.
    c.setNameUsernameAndBio(QStringLiteral("Ana"), QStringLiteral("ana"), std::nullopt, true);
    QVERIFY(!c.hasPendingDraftSave());
    c.setExperience(QStringLiteral("zero"));
    c.goToStep(7);
    QCOMPARE(c.currentPage(), 4);
    QVERIFY(!store().contains(QStringLiteral("onboarding_draft_v2")));
    QVERIFY(!store().contains(QStringLiteral("onboarding_draft_step_v2")));
    // Without drafts the answers are still collected and handed over by getFinalData().
    QCOMPARE(c.getFinalData()["experience"], Json("zero"));
}

KELVRA_TEST_CLASS(TestOnboardingAnswers)
#include "tst_onboarding_answers.moc"
