// The athlete card: its data built from the answers and the olympiad list, the name's
// first word and initials, the six items and readiness, the strip's summary, and what
// the card and the strip read for empty, partial and full answers.

#include "core/widgets/athlete_card/athlete_card.h"
#include "core/widgets/athlete_card/athlete_card_data.h"
#include "core/widgets/athlete_card/athlete_card_row.h"
#include "features/user/onboarding/card/athlete_card_strip.h"
#include "core/widgets/athlete_card/athlete_medallion.h"
#include "core/widgets/athlete_card/athlete_strength_dots.h"
#include "core/widgets/athlete_card/cross_fade.h"
#include "support/manual_animation_clock.h"
#include "platform/ui/animation.h"
#include "platform/ui/fonts.h"
#include "platform/ui/tokens.h"
#include "support/multi_test.h"
#include "support/snapshot.h"
#include "support/test_paths.h"

#include <QTest>

using namespace kelvra;

namespace {

// The full name is made different from the short one, so a chip that showed the full name would
// not match the expected labels.
Olympiad olympiad(const QString &id, const QString &shortName)
{
    Olympiad o;
    o.id = id;
    o.shortName = shortName;
    o.name = QStringLiteral("Olimpíada ") + shortName;
    return o;
}

// Built on the first call and shared by the tests afterwards. Its seven entries are enough to
// overflow both the card's row, which names five, and the strip, which names two.
const QList<Olympiad> &catalogue()
{
    static const QList<Olympiad> list{olympiad("o1", "OBM"),   olympiad("o2", "OBF"), olympiad("o3", "OBQ"),
                                      olympiad("o4", "OBI"),   olympiad("o5", "OBB"), olympiad("o6", "OBA"),
                                      olympiad("o7", "OBMEP")};
    return list;
}

// Every answer given; the state left to each case.
OnboardingData fullAnswers()
{
    // These answers fill five of the six items: identity, olympiads, level, goals and daily time.
    // The tests that count items start from that number.
    OnboardingData a;
    a.name = QStringLiteral("Ana Lima");
    a.username = QStringLiteral("ana_l");
    a.selectedOlympics = {QStringLiteral("o2")};
    a.experience = QStringLiteral("base");
    a.mainGoals = {QStringLiteral("learn")};
    a.dailyTime = QStringLiteral("60+");
    return a;
}

QStringList chipLabels(const AthleteCardData &d)
{
    QStringList out;
    for (const AthleteCardChip &c : d.olympiads)
        out << c.label;
    return out;
}

} // namespace

class TestOnboardingAthleteCard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void fromAnswers_data();
    void fromAnswers();
    void names_data();
    void names();
    void itemsAndReadiness_data();
    void itemsAndReadiness();
    void stripSummary_data();
    void stripSummary();
    void emptyCardShowsItsPlaceholders();
    void cardFollowsTheAnswers();
    void activeStepLightsItsPart_data();
    void activeStepLightsItsPart();
    void placeholdersCrossFade_data();
    void placeholdersCrossFade();
    void pictures();
};

void TestOnboardingAthleteCard::initTestCase()
{
    // Runs once before the other tests. If the fonts fail to load, Qt Test skips the rest of the
    // class instead of running it with other fonts.
    QVERIFY(ui::loadKitFonts(kelvra::test::buildDataPath(u"fonts")));
}

void TestOnboardingAthleteCard::fromAnswers_data()
{
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QStringList>("goals");
    QTest::addColumn<QStringList>("chips");
    QTest::addColumn<QStringList>("goalLabels");
    // Chips follow the order of selection, not that of the list: o3 before o1 gives OBQ before
    // OBM.
    QTest::newRow("selection order kept") << QStringList{"o3", "o1"} << QStringList{} << QStringList{"OBQ", "OBM"} << QStringList{};
    // An unknown id leaves no gap and no blank chip; of x9, o2 and gone only OBF remains.
    QTest::newRow("ids not in the list skipped") << QStringList{"x9", "o2", "gone"} << QStringList{} << QStringList{"OBF"}
                                                 << QStringList{};
    // Goals work the other way round from chips: the option table sets the order. The unknown key
    // and the second medal disappear, and medal comes before university although it was chosen
    // later.
    QTest::newRow("goals in table order, once")
        << QStringList{} << QStringList{"university", "medal", "nonsense", "medal"} << QStringList{}
        << QStringList{"Pódio", "Vestibular"};
}

void TestOnboardingAthleteCard::fromAnswers()
{
    QFETCH(QStringList, selected);
    QFETCH(QStringList, goals);
    QFETCH(QStringList, chips);
    QFETCH(QStringList, goalLabels);
    OnboardingData a;
    a.selectedOlympics = selected;
    a.mainGoals = goals;
    // One key outside its table and one inside it, to show that from() looks each answer up and
    // does not pass raw keys on.
    a.experience = QStringLiteral("unknown-key");
    a.dailyTime = QStringLiteral("2+");
    const AthleteCardData d = AthleteCardData::from(a, catalogue());
    QCOMPARE(chipLabels(d), chips);
    QStringList labels;
    for (const OnboardingOption &g : d.goals)
        labels << g.shortLabel;
    QCOMPARE(labels, goalLabels);
    QVERIFY(!d.experience); // a key outside the table is no answer
    QCOMPARE(d.dailyTime->shortLabel, QStringLiteral("2 h ou mais"));
}

void TestOnboardingAthleteCard::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("initials");
    // Any run of blanks or tabs separates words. The initials are taken from the first and last
    // words and put in upper case, so maria is skipped, while firstName() keeps the case as typed.
    QTest::newRow("three words, ragged blanks") << "  ana   maria\tlima  " << "ana" << "AL";
    // With a single word there is one initial, not the same letter twice.
    QTest::newRow("one word") << "Zé" << "Zé" << "Z";
    QTest::newRow("blanks only") << "   " << "" << "";
    // The letter is an e followed by a separate accent mark, two code units in a QString. The
    // initial must keep both, so taking only the first QChar would lose the accent.
    QTest::newRow("accent as a combining mark stays whole") << QStringLiteral("e\u0301lio souza") << QStringLiteral("e\u0301lio")
                                                            << QStringLiteral("E\u0301S");
    // Each of these letters takes two UTF-16 units, so an initial cut at one QChar would be half a
    // surrogate pair.
    QTest::newRow("outside the basic plane") << QStringLiteral("\U0001D4D0na \U0001D4D1ia") << QStringLiteral("\U0001D4D0na")
                                             << QStringLiteral("\U0001D4D0\U0001D4D1");
}

void TestOnboardingAthleteCard::names()
{
    QFETCH(QString, name);
    QFETCH(QString, first);
    QFETCH(QString, initials);
    AthleteCardData d;
    d.name = name;
    QCOMPARE(d.firstName(), first);
    QCOMPARE(d.initials(), initials);
}

void TestOnboardingAthleteCard::itemsAndReadiness_data()
{
    // Names the edit that the test makes to fullAnswers(); an empty text changes nothing.
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("filled");
    QTest::addColumn<bool>("ready");
    // The state is the one item that readiness does not need: five of six is ready here, and the
    // sixth changes only the count.
    QTest::newRow("everything but the state") << "" << 5 << true;
    QTest::newRow("with the state") << "state" << 6 << true;
    // The state item is counted by its code, so a name alone adds nothing to the five.
    QTest::newRow("a state name without its code") << "stateName" << 5 << true;
    // Name and username make up one item together. Losing either one takes the count from 5 to 4,
    // as this row and the next show.
    QTest::newRow("no username") << "noUsername" << 4 << false;
    QTest::newRow("no name") << "noName" << 4 << false;
    // The count uses the chips found in the list, not the selected ids, so a selection that
    // matches nothing counts as no olympiad.
    QTest::newRow("olympiad not in the list yet") << "unknownOlympiad" << 4 << false;
    QTest::newRow("no goal") << "noGoal" << 4 << false;
}

void TestOnboardingAthleteCard::itemsAndReadiness()
{
    QFETCH(QString, change);
    QFETCH(int, filled);
    QFETCH(bool, ready);
    OnboardingData a = fullAnswers();
    if (change == QLatin1String("state")) {
        a.state = QStringLiteral("Bahia");
        a.stateCode = QStringLiteral("BA");
    } else if (change == QLatin1String("stateName")) {
        a.state = QStringLiteral("Bahia");
    } else if (change == QLatin1String("noUsername")) {
        a.username.reset();
    } else if (change == QLatin1String("noName")) {
        // The name is present but empty, unlike the username above, which is reset to no value;
        // both must count as missing.
        a.name = QString();
    } else if (change == QLatin1String("unknownOlympiad")) {
        a.selectedOlympics = {QStringLiteral("later")};
    } else if (change == QLatin1String("noGoal")) {
        a.mainGoals.clear();
    }
    const AthleteCardData d = AthleteCardData::from(a, catalogue());
    QCOMPARE(d.filled(), filled);
    QCOMPARE(d.ready(), ready);
}

void TestOnboardingAthleteCard::stripSummary_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QString>("experience");
    QTest::addColumn<QString>("summary");
    // With nothing to show, the summary is a fixed text and not an empty line.
    QTest::newRow("nothing") << "" << QStringList{} << "" << "Montando seu cartão";
    QTest::newRow("state only") << "PE" << QStringList{} << "" << "PE";
    QTest::newRow("two chips and the level") << "" << QStringList{"o1", "o2"} << "advanced" << "OBM · OBF · Medalhista";
    // The parts come in the order state, chips, level. Only two chips are named and the others are
    // counted: 7 - 2 gives +5.
    QTest::newRow("seven chips") << "SP" << QStringList{"o1", "o2", "o3", "o4", "o5", "o6", "o7"} << ""
                                 << "SP · OBM · OBF · +5";
}

void TestOnboardingAthleteCard::stripSummary()
{
    QFETCH(QString, code);
    QFETCH(QStringList, selected);
    QFETCH(QString, experience);
    QFETCH(QString, summary);
    OnboardingData a;
    // An empty column leaves the answer unset, as it is before the user has answered, instead of
    // storing an empty text.
    if (!code.isEmpty())
        a.stateCode = code;
    a.selectedOlympics = selected;
    if (!experience.isEmpty())
        a.experience = experience;
    QCOMPARE(AthleteCardStrip::summaryOf(AthleteCardData::from(a, catalogue())), summary);
}

void TestOnboardingAthleteCard::emptyCardShowsItsPlaceholders()
{
    // No setData() is made on purpose: the constructor alone has to give the placeholder look.
    AthleteCard card;
    QCOMPARE(card.nameText(), QStringLiteral("Seu nome aqui"));
    QCOMPARE(card.usernameText(), QStringLiteral("@seu_usuario"));
    QCOMPARE(card.medallion()->shows(), AthleteMedallion::Shows::Icon);
    QCOMPARE(card.badgeText(), QString());
    QStringList rows;
    // Rows are numbered by their onboarding step, 1 to 5. Step 0 is the identity, which has its
    // own place above the rows.
    for (int step = 1; step <= 5; ++step) {
        QVERIFY(card.row(step)->isPending());
        rows << card.row(step)->valueText();
    }
    QCOMPARE(rows, (QStringList{"Brasil todo", "Escolha pelo menos uma", "A definir", "A definir", "A definir"}));
    QCOMPARE(card.dots()->accessibleName(), QStringLiteral("0 de 6 itens do cartão preenchidos"));

    AthleteCardStrip strip;
    QCOMPARE(strip.titleText(), QStringLiteral("Seu cartão"));
    QCOMPARE(strip.summaryText(), QStringLiteral("Montando seu cartão"));
}

void TestOnboardingAthleteCard::cardFollowsTheAnswers()
{
    AthleteCard card;
    OnboardingData a = fullAnswers();
    a.stateCode = QStringLiteral("RN"); // a code without its name
    // The row names the first five chips and counts the others: 7 - 5 gives +2.
    a.selectedOlympics = {"o1", "o2", "o3", "o4", "o5", "o6", "o7"};
    // Chosen as practice, medal but shown as medal, practice, because goals are put in table
    // order.
    a.mainGoals = {QStringLiteral("practice"), QStringLiteral("medal")};
    card.setData(AthleteCardData::from(a, catalogue()));
    QCOMPARE(card.nameText(), QStringLiteral("Ana Lima"));
    QCOMPARE(card.usernameText(), QStringLiteral("@ana_l"));
    QCOMPARE(card.medallion()->shows(), AthleteMedallion::Shows::Initials);
    QCOMPARE(card.medallion()->initials(), QStringLiteral("AL"));
    QCOMPARE(card.badgeText(), QStringLiteral("RN"));
    // The row falls back to the code when the state's name is not given.
    QCOMPARE(card.row(1)->valueText(), QStringLiteral("RN"));
    QCOMPARE(card.row(2)->valueText(), QStringLiteral("OBM OBF OBQ OBI OBB +2"));
    QCOMPARE(card.row(3)->valueText(), QStringLiteral("Competidor"));
    QCOMPARE(card.row(4)->valueText(), QStringLiteral("Pódio · Prática"));
    QCOMPARE(card.row(5)->valueText(), QStringLiteral("1 a 2 h"));
    QCOMPARE(card.dots()->accessibleName(), QStringLiteral("6 de 6 itens do cartão preenchidos"));

    // Taking an answer back brings its placeholder back.
    a.dailyTime.reset();
    a.stateCode.reset();
    card.setData(AthleteCardData::from(a, catalogue()));
    QVERIFY(card.row(5)->isPending());
    QCOMPARE(card.row(1)->valueText(), QStringLiteral("Brasil todo"));
    QCOMPARE(card.badgeText(), QString());
    // Six items were filled; without the daily time and the state, 6 - 2 leaves 4.
    QCOMPARE(card.dots()->filled(), 4);
}

void TestOnboardingAthleteCard::activeStepLightsItsPart_data()
{
    QTest::addColumn<int>("step"); // -1: none
    QTest::addColumn<bool>("identity");
    QTest::addColumn<int>("litRow"); // 0: none
    QTest::newRow("none") << -1 << false << 0;
    // Step 0 lights the identity and none of the rows.
    QTest::newRow("identity") << 0 << true << 0;
    QTest::newRow("olympiads") << 2 << false << 2;
    QTest::newRow("daily time") << 5 << false << 5;
    // The last step is 5, so 6 must light nothing, and must not light the nearest row either.
    QTest::newRow("outside the steps") << 6 << false << 0;
}

void TestOnboardingAthleteCard::activeStepLightsItsPart()
{
    QFETCH(int, step);
    QFETCH(bool, identity);
    QFETCH(int, litRow);
    AthleteCard card;
    // Row 3 is lit first, so the second call also has to turn a light off; on a fresh card the
    // rows expecting nothing would pass without any work.
    card.setData(AthleteCardData{}, 3); // something lit before
    card.setData(AthleteCardData{}, step < 0 ? std::nullopt : std::optional<int>(step));
    QCOMPARE(card.identityLit(), identity);
    // Checks all five rows, so a second lit row fails the test just as a missing one does.
    for (int r = 1; r <= 5; ++r)
        QCOMPARE(card.row(r)->isLit(), r == litRow);
}

void TestOnboardingAthleteCard::placeholdersCrossFade_data()
{
    // Answers before and after; where a picture of the old look fades out (the name, or
    // the row of that step), and in how long; none where only a text changes.
    QTest::addColumn<QString>("part"); // "name", "row N" or ""
    QTest::addColumn<int>("fadeMs");
    QTest::addColumn<QString>("fromName");
    QTest::addColumn<QString>("toName");
    QTest::addColumn<QString>("fromState");
    QTest::addColumn<QString>("toState");
    QTest::newRow("a name replaces the placeholder") << "name" << 200 << "" << "Ana" << "" << "";
    QTest::newRow("the name erased") << "name" << 200 << "Ana" << "" << "" << "";
    // Both names are non-empty, so no placeholder comes or goes and the text changes without a
    // picture.
    QTest::newRow("typing inside a name") << "" << 0 << "Ana" << "Ana L" << "" << "";
    // The name is the same before and after, so the only fade can come from the state's row, which
    // takes 220 ms instead of the name's 200.
    QTest::newRow("a state replaces its placeholder") << "row 1" << 220 << "Ana" << "Ana" << "" << "PE";
    QTest::newRow("the state taken back") << "row 1" << 220 << "Ana" << "Ana" << "PE" << "";
    // One state for another is a plain text change, like typing inside a name.
    QTest::newRow("another state") << "" << 0 << "Ana" << "Ana" << "PE" << "PB";
}

void TestOnboardingAthleteCard::placeholdersCrossFade()
{
    QFETCH(QString, part);
    QFETCH(int, fadeMs);
    QFETCH(QString, fromName);
    QFETCH(QString, toName);
    QFETCH(QString, fromState);
    QFETCH(QString, toState);
    const auto answers = [](const QString &name, const QString &state) {
        OnboardingData a;
        if (!name.isEmpty())
            a.name = name;
        if (!state.isEmpty()) {
            a.stateCode = state;
            // Any code but PE is given the second name, which is enough for the two codes used in
            // the rows.
            a.state = state == QLatin1String("PE") ? QStringLiteral("Pernambuco") : QStringLiteral("Paraíba");
        }
        return AthleteCardData::from(a, catalogue());
    };
    // Time moves only when the test advances this clock, so the opacity can be read at exact
    // points of the fade. Being declared before the card, it is destroyed after it.
    kelvra::test::ManualAnimationClock clock;
    AthleteCard card;
    card.resize(460, 640);
    card.setData(answers(fromName, fromState));
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    // Setting the first answers may itself start a fade from the placeholders. 1000 ms outlasts
    // both 200 and 220, and the wait lets the event loop finish removing the pictures, so those
    // found later belong to the change under test.
    clock.advance(1000); // earlier fades over
    QTRY_VERIFY(card.findChildren<ui::FadeOutPicture *>().isEmpty());

    card.setData(answers(toName, toState));
    const QList<ui::FadeOutPicture *> fades = card.findChildren<ui::FadeOutPicture *>();
    // Rows without a part expect no picture at all, and they must return here because the code
    // below reads fades[0].
    if (part.isEmpty()) {
        QVERIFY(fades.isEmpty());
        return;
    }
    QCOMPARE(fades.size(), 1);
    // The picture lies over the part that changed: the name above the rows, or the row.
    const QPoint centre = fades[0]->parentWidget()->mapTo(&card, fades[0]->geometry().center());
    // The centre was mapped to the card's coordinates above. For a row, mid(4) skips the word and
    // the blank, so "row 1" gives 1.
    if (part == QLatin1String("name"))
        QVERIFY(centre.y() < card.row(1)->geometry().top());
    else
        QVERIFY(card.row(part.mid(4).toInt())->geometry().contains(centre));
    // The clock has not moved since setData(), so the old look still covers the new one fully.
    QCOMPARE(fades[0]->opacity(), 1.0);
    // Half of 200 or 220 ms is 100 or 110. The range from 0.3 to 0.7 accepts an eased fade as well
    // as a linear one, which would read 0.5.
    clock.advance(fadeMs / 2);
    QVERIFY(fades[0]->opacity() > 0.3 && fades[0]->opacity() < 0.7);
    clock.advance(fadeMs / 2);
    // Looks the children up again instead of using fades[0], since the finished picture may
    // already be deleted.
    QTRY_VERIFY(card.findChildren<ui::FadeOutPicture *>().isEmpty());
}

void TestOnboardingAthleteCard::pictures()
{
    QWidget frame;
    QPalette pal = frame.palette();
    pal.setColor(QPalette::Window, ui::color::PageBackground);
    frame.setPalette(pal);
    frame.setAutoFillBackground(true);
    frame.resize(460, 720);
    // The frame is the parent of both the card and the strip, so they are deleted with it at the
    // end of the test.
    auto *card = new AthleteCard(QString(), &frame);
    card->setGeometry(0, 0, 460, 640);
    auto *strip = new AthleteCardStrip(QString(), &frame);
    // Starts 16 pixels under the card, which ends at 640, and ends at 708, inside the frame's 720.
    strip->setGeometry(16, 656, 358, 52);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    // Ends running animations at once, so the picture shows the settled look and not a moment
    // inside a fade.
    ui::AnimationDriver::instance().finishAll();
    kelvra::test::saveSnapshot(&frame, QStringLiteral("onboarding-card-empty"));
    OnboardingData a = fullAnswers();
    a.state = QStringLiteral("Pernambuco");
    a.stateCode = QStringLiteral("PE");
    a.selectedOlympics = {"o1", "o2", "o3", "o4", "o5", "o6", "o7"};
    a.mainGoals = {QStringLiteral("medal"), QStringLiteral("learn"), QStringLiteral("university")};
    const AthleteCardData d = AthleteCardData::from(a, catalogue());
    // Passing step 2 lights the olympiads row, so this picture shows the active look along with
    // the full answers. The strip takes the same data without a step.
    card->setData(d, 2);
    strip->setData(d);
    // The new data can start fades again, so they are ended here too, and pending events are
    // handled before the second picture is taken.
    ui::AnimationDriver::instance().finishAll();
    QCoreApplication::processEvents();
    kelvra::test::saveSnapshot(&frame, QStringLiteral("onboarding-card-full"));
    QVERIFY(d.ready());
}

KELVRA_TEST_CLASS(TestOnboardingAthleteCard)

#include "tst_onboarding_athlete_card.moc"
