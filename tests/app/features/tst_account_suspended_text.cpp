// The wording of the suspended-account page on fixed instants, in three machine zones
// (times are always Brasília's): titles, case and end lines, the countdown with days, the
// appeal lines and subjects, the return notice's texts, the mail link's encoded subject,
// the appeal form's error texts, and the appeal card's body for each appeal state.

#include "core/services/account_suspended_text.h"
#include "features/screens/account_suspended/suspension_mail.h"
#include "features/screens/account_suspended/widgets/appeal_form.h"
#include "features/screens/account_suspended/widgets/suspension_cards.h"
#include "support/multi_test.h"
#include "support/scoped_time_zone.h"

#include <QTest>

using namespace kelvra;
using namespace std::chrono_literals;

namespace {

// Takes an ISO text ending in Z. A malformed one gives an invalid date without any error, so a
// typo here shows up as a wrong text in a comparison.
QDateTime utc(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toUTC();
}

// Builds the least a case needs for its texts. A null end leaves endsAt unset, which is what makes
// the case permanent.
AccountSuspension caseFrom(const char *starts, const char *ends)
{
    AccountSuspension c;
    c.code = QStringLiteral("SUS-204");
    c.startsAt = utc(starts);
    if (ends)
        c.endsAt = utc(ends);
    return c;
}

} // namespace

// Lets AppealState be a test-data column. It must stand at global scope with the full name, and
// before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(kelvra::AppealState)

class TestAccountSuspendedText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void caseTexts_data();
    void caseTexts();
    void countdown_data();
    void countdown();
    void appealAndReturnTexts();
    void mailLinkEncodesTheSubject();
    void formErrorTexts();
    void appealCardBody_data();
    void appealCardBody();
};

// The rows differ in the machine's zone alone and share their expected texts, so a line formatted
// in local time would pass in the São Paulo row and fail in the others.
void TestAccountSuspendedText::caseTexts_data()
{
    QTest::addColumn<QByteArray>("zone");
    for (const char *zone : {"UTC", "America/Sao_Paulo", "Asia/Tokyo"})
        QTest::newRow(zone) << QByteArray(zone);
}

void TestAccountSuspendedText::caseTexts()
{
    QFETCH(QByteArray, zone);
    // Set before any text is made and kept until the function returns.
    test::ScopedTimeZone tz(zone.constData());
    // 12:07 UTC is 09:07 in Brasília; 02:30 UTC on 1 Jan is still 31 Dec there.
    const AccountSuspension timed = caseFrom("2026-03-05T12:07:00Z", "2026-01-01T02:30:00Z");
    // Both cases start at the same instant. The timed one even ends before it starts, which does
    // not matter here: each line formats its own instant and compares nothing.
    const AccountSuspension permanent = caseFrom("2026-03-05T12:07:00Z", nullptr);
    QCOMPARE(AccountSuspendedText::title(permanent), QStringLiteral("Sua conta foi suspensa de vez"));
    QCOMPARE(AccountSuspendedText::title(timed), QStringLiteral("Sua conta está suspensa"));
    QVERIFY(AccountSuspendedText::subtitle(permanent).startsWith(QStringLiteral("Essa suspensão não tem data para acabar.")));
    QCOMPARE(AccountSuspendedText::subtitle(timed),
             QStringLiteral("Ela acaba sozinha na data abaixo e o app volta ao normal. Você não precisa fazer nada."));
    QCOMPARE(AccountSuspendedText::caseLine(timed), QStringLiteral("Código SUS-204 · desde 5 mar, 09:07"));
    QCOMPARE(AccountSuspendedText::endsLine(timed), QStringLiteral("Volta em 31 dez, 23:30, horário de Brasília"));
    // With no end there is no line at all, not a placeholder.
    QCOMPARE(AccountSuspendedText::endsLine(permanent), QString());
    // 03:00 UTC is midnight in Brasília, the first instant of 9 May. The next check sits a minute
    // before midnight, where the UTC date is already 10 August and the text must still say 9.
    QCOMPARE(AccountSuspendedText::date(utc("2026-05-09T03:00:00Z")), QStringLiteral("9 mai"));
    QCOMPARE(AccountSuspendedText::dateTime(utc("2026-08-10T02:59:00Z")), QStringLiteral("9 ago, 23:59"));
}

// The rules in these rows: part seconds are dropped, hours appear when there are any, days go in
// front, and nothing goes below 00:00.
void TestAccountSuspendedText::countdown_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    // 26 h and 3 min is 1563 min, and with 4 s 93784 s: one day of 86400 s, then 7384 s, which is
    // 02:03:04.
    QTest::newRow("1 day 2 h 3 min 4 s") << qint64((((24 + 2) * 60 + 3) * 60 + 4) * 1000) << "1d 02:03:04";
    QTest::newRow("59 min 5 s") << qint64((59 * 60 + 5) * 1000) << "59:05";
    QTest::newRow("2 h") << qint64(2 * 3600 * 1000) << "02:00:00";
    // One millisecond short of a day: rounding up would already show "1d 00:00".
    QTest::newRow("just under a day") << qint64(86'399'999) << "23:59:59";
    // The hours are left out when zero even after days, so the 00:00 here is minutes and seconds.
    QTest::newRow("exactly a day") << qint64(86'400'000) << "1d 00:00";
    // 300 s past three days: 05:00 is five minutes, not five hours.
    QTest::newRow("3 days and 5 min") << qint64((3 * 86400 + 300) * 1000) << "3d 05:00";
    QTest::newRow("half a second") << qint64(500) << "00:00";
    // A case already past its end reads as zero instead of a negative time.
    QTest::newRow("negative") << qint64(-1) << "00:00";
}

void TestAccountSuspendedText::countdown()
{
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    QCOMPARE(AccountSuspendedText::countdown(std::chrono::milliseconds(ms)), text);
}

// Lisbon is on UTC in early March, so a text in local time would say 12:07 where 09:07 is
// expected.
void TestAccountSuspendedText::appealAndReturnTexts()
{
    test::ScopedTimeZone tz("Europe/Lisbon");
    QCOMPARE(AccountSuspendedText::appealOpen(utc("2026-03-05T12:07:00Z")),
             QStringLiteral("Recebemos sua apelação em 5 mar, 09:07. A resposta aparece aqui em até 3 dias úteis."));
    // Without the time of the appeal the sentence closes before the date and leaves no gap.
    QCOMPARE(AccountSuspendedText::appealOpen(std::nullopt),
             QStringLiteral("Recebemos sua apelação. A resposta aparece aqui em até 3 dias úteis."));
    // 02:00 UTC on 1 April is 23:00 on 31 March in Brasília, so the deadline shown is the earlier
    // day.
    QCOMPARE(AccountSuspendedText::appealDeadline(utc("2026-04-01T02:00:00Z")), QStringLiteral("Dá para apelar até 31 mar."));
    QCOMPARE(AccountSuspendedText::appealNextReview(utc("2026-11-20T15:00:00Z")),
             QStringLiteral("Você pode pedir uma nova revisão a partir de 20 nov."));
    QCOMPARE(AccountSuspendedText::appealSubject(QStringLiteral("SUS-9")), QStringLiteral("Apelação de suspensão (SUS-9)"));
    QCOMPARE(AccountSuspendedText::deleteSubject(QStringLiteral("SUS-9")), QStringLiteral("Exclusão de conta (SUS-9)"));
    // Both kinds mean the suspension was taken back, so they share a title, unlike a case that
    // simply ran out.
    for (const char *kind : {"error", "appeal_accepted"})
        QCOMPARE(AccountSuspendedText::returnTitle({.liftKind = QString::fromLatin1(kind), .liftMessage = std::nullopt, .usernameReset = false}), QStringLiteral("Sua suspensão foi revogada"));
    // A missing kind is treated like an expired one, so the notice still has a title and a body
    // when the reason is unknown.
    for (const std::optional<QString> &kind : {std::optional<QString>(QStringLiteral("expired")), std::optional<QString>()}) {
        const AccountReturnNotice n{.liftKind = kind, .liftMessage = std::nullopt, .usernameReset = false};
        QCOMPARE(AccountSuspendedText::returnTitle(n), QStringLiteral("Sua conta voltou"));
        QVERIFY(AccountSuspendedText::returnBody(n).startsWith(QStringLiteral("Tudo liberado de novo.")));
    }
}

void TestAccountSuspendedText::mailLinkEncodesTheSubject()
{
    // Letters outside ASCII go as their UTF-8 bytes, so ç becomes %C3%A7, and spaces as %20 rather
    // than a plus sign. The parentheses stay as they are.
    QCOMPARE(mailLink(QStringLiteral("apelacao@kelvra.com.br"), QStringLiteral("Apelação de suspensão (SUS-1)")),
             QStringLiteral("mailto:apelacao@kelvra.com.br?subject=Apela%C3%A7%C3%A3o%20de%20suspens%C3%A3o%20(SUS-1)"));
    // Characters that would end or split the query are encoded, never passed on.
    QCOMPARE(mailLink(QStringLiteral("a@b.c"), QStringLiteral("x&cc=y?#")), QStringLiteral("mailto:a@b.c?subject=x%26cc%3Dy%3F%23"));
}

// Checks the mapping on the static function, with no form built.
void TestAccountSuspendedText::formErrorTexts()
{
    const QList<std::pair<AppealSubmitError, const char *>> table{
        {AppealSubmitError::tooShort, "Escreve um pouco mais: pelo menos 30 caracteres."},
        {AppealSubmitError::tooLong, "Está longo demais. O limite é 2000 caracteres."},
        {AppealSubmitError::notAllowed, "Essa suspensão já tem uma apelação ou o prazo terminou."},
        {AppealSubmitError::notSuspended, "Sua conta já não está suspensa."},
        {AppealSubmitError::network, "Não deu para enviar agora. Confere a internet e tenta de novo."}};
    for (const auto &[error, text] : table)
        QCOMPARE(AppealForm::messageFor(error), QString::fromUtf8(text));
}

// Rows are grouped by the state of the last appeal; the flags around it decide which lines follow
// and whether the card falls back to the general text.
void TestAccountSuspendedText::appealCardBody_data()
{
    QTest::addColumn<AppealState>("appeal");
    QTest::addColumn<QStringList>("texts");
    // Noon in Brasília for both, so the day is the same in UTC and the rows do not depend on a
    // date change.
    const QDateTime review = utc("2026-06-10T15:00:00Z");
    const QDateTime deadline = utc("2026-06-01T15:00:00Z");
    // Builds a last appeal with a fixed creation time, 13:30 UTC or 10:30 in Brasília. An empty
    // status stands for one the app does not know, and the decision message is optional.
    const auto last = [](std::optional<AppealStatus> status, std::optional<QString> message = std::nullopt) {
        return AppealLast{.status = status, .channel = QStringLiteral("app"), .createdAt = utc("2026-05-20T13:30:00Z"),
                          .decisionMessage = std::move(message)};
    };
    const QString rejected = QStringLiteral("Sua apelação foi analisada e a suspensão foi mantida.");
    const QString nextLine = QStringLiteral("Você pode pedir uma nova revisão a partir de 10 jun.");
    QTest::newRow("open") << AppealState{.canAppeal = false, .deadline = std::nullopt, .nextReviewAt = std::nullopt, .last = last(AppealStatus::open)}
                          << QStringList{QStringLiteral("Recebemos sua apelação em 20 mai, 10:30. A resposta aparece aqui em até 3 dias úteis.")};
    // The order is fixed: the verdict, the team's message in quotes, then when a new review can be
    // asked for.
    QTest::newRow("rejected, message, review, no appeal")
        << AppealState{.canAppeal = false, .deadline = std::nullopt, .nextReviewAt = review, .last = last(AppealStatus::rejected, QStringLiteral("Uso de bot."))}
        << QStringList{rejected, QStringLiteral("\"Uso de bot.\""), nextLine};
    // The review date is still set, but someone who can appeal now is not told to wait, so that
    // line is dropped.
    QTest::newRow("rejected, review, can appeal")
        << AppealState{.canAppeal = true, .deadline = std::nullopt, .nextReviewAt = review, .last = last(AppealStatus::rejected, QStringLiteral("Uso de bot."))}
        << QStringList{rejected, QStringLiteral("\"Uso de bot.\"")};
    // The message is present but empty: it must be left out, not shown as a pair of quotes.
    QTest::newRow("partial, empty message")
        << AppealState{.canAppeal = false, .deadline = std::nullopt, .nextReviewAt = std::nullopt, .last = last(AppealStatus::partial, QString())}
        << QStringList{QStringLiteral("Sua apelação foi aceita em parte: a suspensão ficou mais curta.")};
    QTest::newRow("none, can appeal, deadline")
        << AppealState{.canAppeal = true, .deadline = deadline, .nextReviewAt = std::nullopt, .last = std::nullopt}
        << QStringList{QStringLiteral("Conta pra gente o que aconteceu. Uma pessoa da equipe lê e responde aqui mesmo em até 3 dias úteis."),
                       QStringLiteral("Dá para apelar até 1 jun.")};
    // An accepted appeal has no text of its own here, so the card shows what it would with no
    // appeal possible, even though no deadline is set.
    QTest::newRow("accepted, no appeal") << AppealState{.canAppeal = false, .deadline = std::nullopt, .nextReviewAt = std::nullopt, .last = last(AppealStatus::accepted)}
                                         << QStringList{QStringLiteral("O prazo para apelar pelo app terminou. Se precisar, escreva para o e-mail abaixo.")};
    // An unknown status must not hide the way to appeal: the card invites as if there had been no
    // earlier one, and without a deadline it stops at that line.
    QTest::newRow("unknown status, can appeal")
        << AppealState{.canAppeal = true, .deadline = std::nullopt, .nextReviewAt = std::nullopt, .last = last(std::nullopt)}
        << QStringList{QStringLiteral("Conta pra gente o que aconteceu. Uma pessoa da equipe lê e responde aqui mesmo em até 3 dias úteis.")};
}

// Compares the whole list, so an extra line or another order fails too. The e-mail line is not
// part of these body texts.
void TestAccountSuspendedText::appealCardBody()
{
    QFETCH(AppealState, appeal);
    QFETCH(QStringList, texts);
    QCOMPARE(SuspensionAppealCard::bodyTexts(appeal), texts);
}

KELVRA_TEST_CLASS(TestAccountSuspendedText)
#include "tst_account_suspended_text.moc"
