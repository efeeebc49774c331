// The moderation record of "me_account_status": strict text fields against lenient
// timestamps and flags, what counts as a case, a warning and a notice, and the end instant.

#include "core/services/account_status.h"
#include "platform/async/clock.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;
using namespace std::chrono_literals;

namespace {

// ISODateWithMs takes texts with and without a fraction, so "12:00:00Z" and "11:59:59.999Z" both
// parse. The final toUTC gives each expected value the same time spec.
QDateTime utcAt(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs).toUTC();
}

// The flag has to be true here: a case that arrives with "suspended" false or missing is dropped
// when read, so its fields would never be reached.
Json suspendedWith(Json c)
{
    return Json{{"now", "2026-05-04T10:00:00Z"}, {"suspended", true}, {"case", std::move(c)}};
}

// One line that tells what a reply was read as.
QString summary(const AccountStatus &s)
{
    // The parts come in a fixed order (case, warning, return notice, appeal right, last appeal),
    // so one string comparison also proves that nothing unexpected was read. "now" is left out,
    // which is why the rows of replies() need no fixed clock.
    QStringList parts;
    // An empty code still prints "case:", which keeps a case without a code apart from "no case".
    parts << (s.suspensionCase ? QStringLiteral("case:") + s.suspensionCase->code : QStringLiteral("no case"));
    if (s.warning)
        parts << QStringLiteral("warning:") + s.warning->id;
    if (s.returned)
        parts << QStringLiteral("returned:") + s.returned->liftKind.value_or(QStringLiteral("-"));
    parts << (s.appeal.canAppeal ? QStringLiteral("can appeal") : QStringLiteral("no appeal"));
    // "last:-" means that an appeal was read but its status was not recognised. Without any last
    // appeal the part is missing altogether.
    if (s.appeal.last)
        parts << QStringLiteral("last:") + (s.appeal.last->status ? appealStatusName(*s.appeal.last->status) : QStringLiteral("-"));
    return parts.join(QLatin1Char(' '));
}

} // namespace

// Qt Test runs the private slots, and a slot ending in _data supplies the rows of the slot it is
// named after. The class holds no fields, so the tests share nothing through it and may run alone
// or in any order.
class TestAccountStatus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void replies_data();
    void replies();
    void caseFields();
    void endInstant();
    void returnNoticeMistakes_data();
    void returnNoticeMistakes();
    void copiesWithoutNotices();
    void names();
};

void TestAccountStatus::replies_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("read"); // summary, or "error" for an unreadable reply
    // The reply travels as text because the column is a QString; replies() parses it again before
    // reading it.
    const auto row = [](const char *name, const Json &reply, const char *read) {
        QTest::newRow(name) << toJsonText(reply) << QString::fromUtf8(read);
    };
    row("suspended without case", Json{{"suspended", true}}, "no case no appeal");
    row("case while not suspended", Json{{"suspended", false}, {"case", Json{{"code", "S-1"}}}}, "no case no appeal");
    row("suspended as text", Json{{"suspended", "true"}, {"case", Json{{"code", "S-1"}}}}, "no case no appeal");
    row("case as text", Json{{"suspended", true}, {"case", "S-1"}}, "no case no appeal");
    row("a case", suspendedWith(Json{{"code", "S-1"}}), "case:S-1 no appeal");
    // Null counts as an absent text and gives an empty code, while a number in the next row makes
    // the whole reply unreadable.
    row("code null", suspendedWith(Json{{"code", nullptr}}), "case: no appeal");
    row("code a number", suspendedWith(Json{{"code", 12}}), "error");
    row("public message a list", suspendedWith(Json{{"public_message", Json::array()}}), "error");
    row("reasons a text", suspendedWith(Json{{"reasons", "spam"}}), "error");
    // The unreadable "created_at" does not cost the warning: only the text fields are strict.
    row("warning", Json{{"warning", Json{{"id", "w1"}, {"message", "Cuidado"}, {"created_at", "x"}}}}, "no case warning:w1 no appeal");
    // An id of the wrong type means there is no warning at all, yet a wrong message beside a good
    // id, as in the next row, throws.
    row("warning id a number", Json{{"warning", Json{{"id", 5}, {"message", "Cuidado"}}}}, "no case no appeal");
    row("warning message a number", Json{{"warning", Json{{"id", "w1"}, {"message", 5}}}}, "error");
    row("returned", Json{{"returned", Json{{"lift_kind", "expired"}, {"code", "S-1"}, {"ended_at", 3}, {"lifted", "x"}}}},
        "no case returned:expired no appeal");
    row("returned code a number", Json{{"returned", Json{{"code", 9}}}}, "error");
    row("returned lift message an object", Json{{"returned", Json{{"lift_message", Json::object()}}}}, "error");
    row("returned not an object", Json{{"returned", true}}, "no case no appeal");
    row("appeal possible", Json{{"appeal", Json{{"can_appeal", true}}}}, "no case can appeal");
    row("appeal flag as text", Json{{"appeal", Json{{"can_appeal", "true"}}}}, "no case no appeal");
    // A status word this client does not know leaves the appeal in place with an empty status, so
    // a new server value cannot make the reply unreadable.
    row("last appeal with an unknown status", Json{{"appeal", Json{{"last", Json{{"status", "closed"}}}}}}, "no case no appeal last:-");
    row("last appeal partial", Json{{"appeal", Json{{"last", Json{{"status", "partial"}}}}}}, "no case no appeal last:AppealStatus.partial");
    row("last appeal channel a number", Json{{"appeal", Json{{"last", Json{{"channel", 1}}}}}}, "error");
    row("last appeal decision a bool", Json{{"appeal", Json{{"last", Json{{"decision_message", false}}}}}}, "error");
    row("last not an object", Json{{"appeal", Json{{"last", "open"}}}}, "no case no appeal");
}

void TestAccountStatus::replies()
{
    QFETCH(QString, json);
    QFETCH(QString, read);
    const Json reply = *parseJson(json);
    if (read == QLatin1String("error")) {
        QVERIFY_THROWS_EXCEPTION(AccountStatusReadError, (void)AccountStatus::fromJson(reply));
        // Leaving here matters: the comparison below would read the same reply again and let the
        // exception out of the slot.
        return;
    }
    QCOMPARE(summary(AccountStatus::fromJson(reply)), read);
}

void TestAccountStatus::caseFields()
{
    // The fallbacks below are compared with Clock::now() for equality, which holds only while the
    // clock stands still. The guard must live until the end of the function.
    ScopedFixedClock clock(utcAt("2026-05-04T10:00:00Z"));
    const auto s = AccountStatus::fromJson(
        suspendedWith(Json{{"code", "S-9"}, {"starts_at", "2026-05-01T09:00:00-03:00"}, {"ends_at", "2026-05-10T00:00:00Z"},
                           {"public_message", "Linguagem ofensiva"}, {"reasons", Json::array({1, "spam", nullptr})},
                           {"username_reset", true}}));
    QVERIFY(s.suspended);
    QCOMPARE(s.now, utcAt("2026-05-04T10:00:00Z"));
    const AccountSuspension &c = *s.suspensionCase;
    // 09:00 at offset -03:00 is 12:00 UTC, so the offset in the text is applied and not cut off.
    QCOMPARE(c.startsAt, utcAt("2026-05-01T12:00:00Z"));
    QCOMPARE(c.endsAt, std::optional(utcAt("2026-05-10T00:00:00Z")));
    QCOMPARE(c.publicMessage, QStringLiteral("Linguagem ofensiva"));
    // Entries that are not text are turned into text instead of being refused or skipped: 1
    // becomes "1" and null becomes "null". Only a "reasons" value that is no list at all is an
    // error.
    QCOMPARE(c.reasons, (QStringList{"1", "spam", "null"}));
    QVERIFY(c.usernameReset);

    // Lenient timestamps and flags: the client's clock stands in for a missing "now" and start.
    for (const Json &now : {Json(""), Json(nullptr), Json(5), Json("ontem")}) {
        // The 1 for "username_reset" and the 0 for "starts_at" are of the wrong type on purpose. A
        // flag counts only as a JSON true, so 1 reads as false.
        const auto lenient = AccountStatus::fromJson(Json{{"now", now}, {"suspended", true},
                                                          {"case", Json{{"starts_at", 0}, {"ends_at", ""}, {"username_reset", 1}}}});
        QCOMPARE(lenient.now, Clock::now());
        QCOMPARE(lenient.suspensionCase->startsAt, Clock::now());
        QVERIFY(!lenient.suspensionCase->endsAt);
        QVERIFY(!lenient.suspensionCase->usernameReset);
        QVERIFY(lenient.suspensionCase->reasons.isEmpty());
    }
    // An empty object is a valid reply, not an error: it reads as no suspension, no notices and no
    // right to appeal.
    const auto noNow = AccountStatus::fromJson(Json::object());
    QCOMPARE(noNow.now, Clock::now());
    QVERIFY(!noNow.appeal.canAppeal && !noNow.appeal.deadline && !noNow.appeal.nextReviewAt && !noNow.appeal.last);

    const auto appeal = AppealState::fromJson(Json{{"can_appeal", true}, {"deadline", "2026-05-06T00:00:00Z"}, {"next_review_at", 7},
                                                   {"last", Json{{"status", "open"}, {"channel", "app"}, {"created_at", "2026-05-04T09:00:00Z"}}}});
    QCOMPARE(appeal.deadline, std::optional(utcAt("2026-05-06T00:00:00Z")));
    // The 7 sent as "next_review_at" is no timestamp, so the field stays empty while the deadline
    // beside it is kept.
    QVERIFY(!appeal.nextReviewAt);
    QCOMPARE(appeal.last->channel, std::optional(QStringLiteral("app")));
    QCOMPARE(appeal.last->createdAt, std::optional(utcAt("2026-05-04T09:00:00Z")));
    QVERIFY(!appeal.last->decisionMessage);
}

void TestAccountStatus::endInstant()
{
    const auto timed = AccountSuspension::fromJson(Json{{"ends_at", "2026-05-04T12:00:00Z"}});
    // The end is exclusive: the case is active one millisecond before 12:00 and over at 12:00
    // exactly.
    QVERIFY(timed.isActiveAt(utcAt("2026-05-04T11:59:59.999Z")));
    QVERIFY(!timed.isActiveAt(utcAt("2026-05-04T12:00:00Z")));
    // From 11:00 to the end at 12:00 is one hour, 3,600,000 ms. Thirty seconds after the end the
    // same subtraction gives -30,000 ms.
    QCOMPARE(timed.remainingAt(utcAt("2026-05-04T11:00:00Z")), std::optional(3600000ms));
    QCOMPARE(timed.remainingAt(utcAt("2026-05-04T12:00:30Z")), std::optional(-30000ms)); // negative, not none

    // A null end means a permanent case. It is active at any instant tried and has no remaining
    // time, so callers must tell an empty result from a negative one.
    const auto permanent = AccountSuspension::fromJson(Json{{"ends_at", nullptr}});
    for (const char *t : {"1990-01-01T00:00:00Z", "2026-05-04T12:00:00Z", "2100-01-01T00:00:00Z"})
        QVERIFY(permanent.isActiveAt(utcAt(t)));
    QVERIFY(!permanent.remainingAt(utcAt("2026-05-04T12:00:00Z")));

    // The start is not consulted: a case that has not begun yet counts.
    const auto future = AccountSuspension::fromJson(Json{{"starts_at", "2027-01-01T00:00:00Z"}, {"ends_at", "2027-02-01T00:00:00Z"}});
    QVERIFY(future.isActiveAt(utcAt("2026-05-04T12:00:00Z")));
}

void TestAccountStatus::returnNoticeMistakes_data()
{
    QTest::addColumn<QString>("liftKind"); // empty: none
    QTest::addColumn<bool>("mistake");
    QTest::newRow("appeal accepted") << "appeal_accepted" << true;
    QTest::newRow("error") << "error" << true;
    QTest::newRow("expired") << "expired" << false;
    // The kind is matched exactly, so "Error" is an unknown kind and does not count as a mistake.
    QTest::newRow("Error in capitals") << "Error" << false;
    QTest::newRow("none") << "" << false;
}

void TestAccountStatus::returnNoticeMistakes()
{
    QFETCH(QString, liftKind);
    QFETCH(bool, mistake);
    Json r{{"lift_message", "Desculpe"}, {"username_reset", true}};
    // The key is left out for an empty column, so the "none" row tests a missing lift kind and not
    // an empty text.
    if (!liftKind.isEmpty())
        r["lift_kind"] = liftKind;
    const auto notice = AccountReturnNotice::fromJson(r);
    QCOMPARE(notice.wasMistake(), mistake);
    QCOMPARE(notice.liftMessage, std::optional(QStringLiteral("Desculpe")));
    QVERIFY(notice.usernameReset);
}

void TestAccountStatus::copiesWithoutNotices()
{
    // Every part that summary() can show, apart from a last appeal, is filled here, so a copy that
    // drops more than its own notice changes the compared string.
    const auto s = AccountStatus::fromJson(Json{{"now", "2026-05-04T10:00:00Z"}, {"suspended", true},
                                                {"case", Json{{"code", "S-1"}}},
                                                {"appeal", Json{{"can_appeal", true}}},
                                                {"returned", Json{{"lift_kind", "error"}}},
                                                {"warning", Json{{"id", "w1"}}}});
    const auto noWarning = s.withoutWarning();
    QVERIFY(!noWarning.warning);
    QCOMPARE(summary(noWarning), QStringLiteral("case:S-1 returned:error can appeal"));
    // Compared on its own because summary() does not include the time.
    QCOMPARE(noWarning.now, s.now);
    const auto noReturn = s.withoutReturnNotice();
    QVERIFY(!noReturn.returned);
    QCOMPARE(summary(noReturn), QStringLiteral("case:S-1 warning:w1 can appeal"));
    QVERIFY(s.warning && s.returned); // the original stays whole
}

void TestAccountStatus::names()
{
    QCOMPARE(appealStatusName(AppealStatus::open), QStringLiteral("AppealStatus.open"));
    QCOMPARE(appealStatusName(AppealStatus::rejected), QStringLiteral("AppealStatus.rejected"));
    QCOMPARE(appealSubmitErrorName(AppealSubmitError::notSuspended), QStringLiteral("AppealSubmitError.notSuspended"));
    QCOMPARE(appealSubmitErrorName(AppealSubmitError::network), QStringLiteral("AppealSubmitError.network"));
    // The wire word is matched by exact case, and an unknown one gives an empty optional instead
    // of some default status.
    QCOMPARE(appealStatusFromWire(QStringLiteral("accepted")), std::optional(AppealStatus::accepted));
    QVERIFY(!appealStatusFromWire(QStringLiteral("Accepted")));
}

KELVRA_TEST_CLASS(TestAccountStatus)
#include "tst_account_status.moc"
