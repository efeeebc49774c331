// The identity page's rules: which names and @s pass and what the others read, the
// availability reasons, the bio limits, and the age preview around its edge days.

#include "features/user/onboarding/steps/identity_rules.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;

// Checks the identity page's rules as plain function calls, with no session or backend. Qt Test
// runs each slot once per row of the table built by the slot of the same name ending in _data, so
// a new case is normally just a new row. The text rules give back an optional message, where no
// value means the input passes, and the expected Portuguese texts are compared whole, so a change
// of wording has to be made here too. The age rows carry their own "today", which keeps the
// results independent of the day the tests run.
class TestOnboardingIdentityRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void names_data();
    void names();
    void usernames_data();
    void usernames();
    void reasons_data();
    void reasons();
    void bios_data();
    void bios();
    void agePreview_data();
    void agePreview();
};

void TestOnboardingIdentityRules::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message"); // empty: passes
    QTest::newRow("accented, apostrophe and hyphen") << "Ana D'Ávila-Souza" << "";
    // A single dot and a single blank each stand between letters or digits, so both are accepted,
    // as is a digit at the end.
    QTest::newRow("dot and digit runs") << "Dr.Silva 2" << "";
    QTest::newRow("dot then blank is two separators") << "Jr. Lima" << "Use letras e números, com espaço, ponto, ' ou -";
    QTest::newRow("two letters") << "Al" << "Mínimo de 3 caracteres";
    QTest::newRow("two blanks in a row") << "Ana  Lima" << "Use letras e números, com espaço, ponto, ' ou -";
    // Digits are allowed characters, as "Dr.Silva 2" shows, but a name made of nothing else is
    // refused.
    QTest::newRow("digits only") << "12345" << "Use letras e números, com espaço, ponto, ' ou -";
    QTest::newRow("separator at the end") << "Ana-" << "Use letras e números, com espaço, ponto, ' ou -";
    QTest::newRow("outside Latin-1") << "Łukasz" << "Use letras e números, com espaço, ponto, ' ou -";
    QTest::newRow("forty characters") << QString(40, QLatin1Char('a')) << "";
    QTest::newRow("forty-one characters") << QString(41, QLatin1Char('a')) << "Máximo de 40 caracteres";
}

void TestOnboardingIdentityRules::names()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    // A missing message turns into an empty string, which equals the empty text of a passing row.
    QCOMPARE(IdentityRules::nameMessage(name).value_or(QString()), message);
}

void TestOnboardingIdentityRules::usernames_data()
{
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("message");
    QTest::newRow("plain") << "ana_lima.2" << "";
    // Capitals bring no message here; the completion stores the name lower-cased.
    QTest::newRow("capitals pass") << "AnaLima" << "";
    QTest::newRow("two letters") << "ab" << "Mínimo de 3 caracteres";
    QTest::newRow("starts with a digit") << "1ana" << "Comece com letra. Use letras, números, . e _ sem repetir";
    QTest::newRow("two dots") << "ana..lima" << "Comece com letra. Use letras, números, . e _ sem repetir";
    QTest::newRow("dot then underscore") << "ana._lima" << "Comece com letra. Use letras, números, . e _ sem repetir";
    QTest::newRow("ends with an underscore") << "ana_" << "Comece com letra. Use letras, números, . e _ sem repetir";
    QTest::newRow("accented") << "joão" << "Comece com letra. Use letras, números, . e _ sem repetir";
    // One "a" and twenty "b" make 21 characters, one over the limit, in an otherwise valid name.
    QTest::newRow("twenty-one") << QStringLiteral("a") + QString(20, QLatin1Char('b')) << "Máximo de 20 caracteres";
}

void TestOnboardingIdentityRules::usernames()
{
    QFETCH(QString, username);
    QFETCH(QString, message);
    QCOMPARE(IdentityRules::usernameMessage(username).value_or(QString()), message);
}

void TestOnboardingIdentityRules::reasons_data()
{
    QTest::addColumn<QString>("reason"); // "-" for none
    QTest::addColumn<QString>("message");
    QTest::newRow("reserved") << "reserved" << "Esse nome de usuário é reservado";
    QTest::newRow("taken") << "taken" << "Nome de usuário já em uso";
    QTest::newRow("format") << "invalid_format" << "Letras, números, . e _ (sem repetição)";
    QTest::newRow("session") << "not_authenticated" << "Sessão expirada. Entre novamente";
    QTest::newRow("error") << "error" << "Erro ao verificar disponibilidade";
    // No reason at all reads the same as the "error" reason.
    QTest::newRow("none") << "-" << "Erro ao verificar disponibilidade";
}

void TestOnboardingIdentityRules::reasons()
{
    QFETCH(QString, reason);
    QFETCH(QString, message);
    // A string column cannot hold "no value", so "-" stands in for it and becomes nullopt here.
    QCOMPARE(IdentityRules::reasonMessage(reason == QLatin1String("-") ? std::nullopt : std::optional<QString>(reason)), message);
}

void TestOnboardingIdentityRules::bios_data()
{
    QTest::addColumn<QString>("bio");
    QTest::addColumn<QString>("message");
    // 195 letters and 5 line breaks make exactly 200 characters, so this bio sits on both limits
    // at once.
    const QString fiveBreaks = QString(195, QLatin1Char('a')) + QString(5, QLatin1Char('\n'));
    QTest::newRow("200 with 5 breaks") << fiveBreaks << "";
    QTest::newRow("six breaks") << QStringLiteral("a\nb\nc\nd\ne\nf\ng") << "Máximo de 5 quebras de linha";
    // One more break makes 201 characters and 6 breaks; both limits are broken and the length
    // message is the one given.
    QTest::newRow("201 wins over breaks") << fiveBreaks + QStringLiteral("\n") << "Máximo de 200 caracteres";
    // The leading blank brings 200 letters to 201 characters, so the bio is not trimmed before it
    // is counted.
    QTest::newRow("blanks count") << QStringLiteral(" ") + QString(200, QLatin1Char('a')) << "Máximo de 200 caracteres";
    QTest::newRow("a phone") << QStringLiteral("zap (11) 98765-4321") << "Sem telefone, rede social ou link na bio";
    QTest::newRow("a handle") << QStringLiteral("segue @nina.s") << "Sem telefone, rede social ou link na bio";
}

void TestOnboardingIdentityRules::bios()
{
    QFETCH(QString, bio);
    QFETCH(QString, message);
    QCOMPARE(IdentityRules::bioMessage(bio).value_or(QString()), message);
}

void TestOnboardingIdentityRules::agePreview_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("month"); // 0: not chosen
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("age");   // -1: none
    QTest::addColumn<bool>("tooYoung");
    // Only month and year are known, so an age counts once the birth month's last day is reached:
    // on 14 December 2026 someone born in December 2014 is still 11, and turns 12 on the 31st.
    QTest::newRow("before the last day") << QDate(2026, 12, 14) << 12 << 2014 << 11 << true;
    QTest::newRow("month before") << QDate(2026, 12, 14) << 11 << 2014 << 12 << false;
    QTest::newRow("on the last day") << QDate(2026, 12, 31) << 12 << 2014 << 12 << false;
    // February 2012 ends on the 29th, so on 28 February 2028 the age is still 15; the next row, a
    // day later, gives 16.
    QTest::newRow("February of a leap year") << QDate(2028, 2, 28) << 2 << 2012 << 15 << false;
    QTest::newRow("February's last day") << QDate(2028, 2, 29) << 2 << 2012 << 16 << false;
    // Without a year there is no age, and a missing age does not count as too young.
    QTest::newRow("month only") << QDate(2026, 12, 14) << 5 << 0 << -1 << false;
}

void TestOnboardingIdentityRules::agePreview()
{
    QFETCH(QDate, today);
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(int, age);
    QFETCH(bool, tooYoung);
    // The table's 0 becomes an absent month or year, as when nothing is chosen on the page.
    const auto preview = IdentityRules::agePreview(month ? std::optional<int>(month) : std::nullopt,
                                                   year ? std::optional<int>(year) : std::nullopt, today);
    QCOMPARE(preview.value_or(-1), age);
    QCOMPARE(IdentityRules::tooYoung(preview), tooYoung);
    // The bracket is compared just for ages 15, 16 and 11; rows with age 12 or none skip it, so a
    // row with another age needs its own check here to cover its bracket.
    if (age == 15)
        QCOMPARE(IdentityRules::bracketOf(preview), std::optional<AgeBracket>(AgeBracket::age14to15));
    if (age == 16)
        QCOMPARE(IdentityRules::bracketOf(preview), std::optional<AgeBracket>(AgeBracket::age16to17));
    if (age == 11)
        QCOMPARE(IdentityRules::bracketOf(preview), std::optional<AgeBracket>(AgeBracket::under14));
}

// The class with Q_OBJECT is declared in a .cpp file, so the generated .moc has to be included
// after it.
KELVRA_TEST_CLASS(TestOnboardingIdentityRules)

#include "tst_onboarding_identity.moc"
