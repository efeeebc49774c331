// The guardian side's records read from their replies, the message table and the test
// that tells a guardian account apart, as tables of small fixtures.

#include "features/user/guardian/services/guardian_panel_service.h"
#include "support/json_metatype.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;

namespace {

// Builds the smallest detail that decodes, a teen id and a link start, and then lets extra replace
// parts of it. A row of wrongTypesFailDecoding can therefore break one field while the rest stays
// valid.
Json detailWith(const Json &extra)
{
    Json d{{"teen", {{"teen_id", "t1"}}}, {"link", {{"since", "2026-06-01T10:00:00.000+00:00"}}}};
    // The replacement is shallow: a top-level key in extra takes the place of the whole base
    // value. Passing {"teen": {"bracket": "14_15"}} would lose teen_id, which is why callers that
    // change the teen repeat the id.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        d[it.key()] = it.value();
    return d;
}

} // namespace

// Qt Test pairs each slot with the "_data" slot of the same name and runs it once per row. QTEST
// compares a value with the current row's column of the given name, so renaming a column means
// changing its QTEST or QFETCH too.
class TestGuardianRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void inviteView_data();
    void inviteView();
    void teenDetail();
    void suspensionShapes_data();
    void suspensionShapes();
    void wrongTypesFailDecoding_data();
    void wrongTypesFailDecoding();
    void overviewSkipsNonObjects();
    void messages_data();
    void messages();
    void guardianUserByAppMetadataOnly_data();
    void guardianUserByAppMetadataOnly();
};

void TestGuardianRecords::inviteView_data()
{
    QTest::addColumn<Json>("reply");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("account");
    QTest::addColumn<bool>("linked");
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("hasExpiry");
    // A missing status reads as "expired", so an empty reply gives an invitation that is not open.
    QTest::newRow("empty object") << Json::object() << "expired" << "none" << false << false << false;
    QTest::newRow("pending") << Json{{"status", "pending"}, {"expires_at", "2026-07-08T12:00:00.000+00:00"}, {"account", "guardian"},
                                     {"terms_version", "2026-03"}}
                             << "pending" << "guardian" << false << true << true;
    // The status alone does not decide isOpen(): a teen who is already linked closes an invitation
    // that still says "pending".
    QTest::newRow("pending but linked") << Json{{"status", "pending"}, {"teen_linked", true}} << "pending" << "none" << true << false
                                        << false;
    // The invitation view is lenient. Nulls act like missing keys, a date that does not parse
    // gives no expiry, and the text "true" does not count as the boolean.
    QTest::newRow("nulls take defaults") << Json{{"status", nullptr}, {"account", nullptr}, {"expires_at", "amanhã"}, {"teen_linked", "true"}}
                                         << "expired" << "none" << false << false << false;
    QTest::newRow("accepted") << Json{{"status", "accepted"}, {"teen_linked", true}} << "accepted" << "none" << true << false << false;
}

void TestGuardianRecords::inviteView()
{
    QFETCH(Json, reply);
    const GuardianInviteView v = GuardianInviteView::fromJson(reply);
    QTEST(v.status, "status");
    QTEST(v.account, "account");
    QTEST(v.teenLinked, "linked");
    QTEST(v.isOpen(), "open");
    QTEST(v.expiresAt.has_value(), "hasExpiry");
}

void TestGuardianRecords::teenDetail()
{
    // The expected 1800 fixes two rules at once. The later day counts alone, not the sum with the
    // 60 seconds of the day before, and the fraction of 1800.9 is cut off, not rounded up to 1801.
    const Json usage = Json::array({Json{{"day", "2026-06-30"}, {"seconds", 60}}, Json{{"day", "2026-07-01"}, {"seconds", 1800.9}}});
    const GuardianTeenDetail d = GuardianTeenDetail::fromJson(detailWith(
        Json{{"controls", {{"allow_ai", true}, {"daily_limit_minutes", 45.0}}},
             {"usage", usage},
             {"adults", Json::array({Json{{"username", "rafa"}, {"kinds", Json::array({"follows", "follows", 3})}}, 7})},
             {"events", Json::array({Json{{"kind", "linked"}, {"at", "2026-06-01T10:00:00Z"}, {"actor", "guardian"}}})}}));
    QCOMPARE(d.teenId, QStringLiteral("t1"));
    // The base fixture has no bracket, so this is the default for a missing one.
    QCOMPARE(d.bracket, AgeBracket::under14);
    QCOMPARE(d.controls.allowAi, true);
    QCOMPARE(d.controls.allowRankings, false);
    // A limit sent as 45.0 is accepted as the whole number 45.
    QCOMPARE(d.controls.dailyLimitMinutes, std::optional<qint64>(45));
    QCOMPARE(d.usageTodaySeconds(), qint64(1800));
    // The bare 7 in the adults list is dropped without failing the decoding.
    QCOMPARE(d.adults.size(), 1);
    // The kinds form a set, so the repeated "follows" counts once, and the number 3 is kept as the
    // text "3".
    QCOMPARE(d.adults[0].kinds, (QSet<QString>{"follows", "3"}));
    QCOMPARE(d.events.size(), 1);
    QCOMPARE(d.events[0].details, Json::object());
    QVERIFY(!d.suspended);
    // Only the controls change in a copy.
    GuardianControls c;
    c.allowRankings = true;
    const GuardianTeenDetail copy = d.copyWith(c);
    // The controls are replaced as a whole and not merged: the limit of 45 minutes in d does not
    // carry over into the copy.
    QCOMPARE(copy.controls, c);
    QCOMPARE(copy.usage.size(), 2);
    QCOMPARE(copy.teenId, d.teenId);
    // An empty usage list is no use today; an unknown bracket is the most restrictive.
    const GuardianTeenDetail bare = GuardianTeenDetail::fromJson(detailWith(Json{{"teen", {{"teen_id", "t2"}, {"bracket", "adulto"}}}}));
    QCOMPARE(bare.usageTodaySeconds(), qint64(0));
    QCOMPARE(bare.bracket, AgeBracket::under14);
    // Without controls there is no limit at all, which is different from a limit of 0 minutes.
    QVERIFY(!bare.controls.dailyLimitMinutes);
    QCOMPARE(GuardianTeenDetail::fromJson(detailWith(Json{{"teen", {{"teen_id", "t3"}, {"bracket", "14_15"}}}})).bracket,
             AgeBracket::age14to15);
}

void TestGuardianRecords::suspensionShapes_data()
{
    QTest::addColumn<Json>("suspension");
    QTest::addColumn<bool>("suspended");
    QTest::addColumn<bool>("hasEnd");
    QTest::newRow("null") << Json(nullptr) << false << false;
    // The presence of an object is what suspends, even with nothing in it. The end is read
    // separately, so a suspension can have none.
    QTest::newRow("empty object") << Json::object() << true << false;
    // An end that does not parse leaves the suspension in force without an end. The link's start
    // is stricter: there a bad date fails the whole decoding.
    QTest::newRow("end that does not parse") << Json{{"ends_at", "logo"}} << true << false;
    QTest::newRow("end") << Json{{"ends_at", "2026-07-03T12:00:00Z"}} << true << true;
    QTest::newRow("not an object") << Json("sim") << false << false;
}

void TestGuardianRecords::suspensionShapes()
{
    QFETCH(Json, suspension);
    const GuardianTeenDetail d = GuardianTeenDetail::fromJson(detailWith(Json{{"suspension", suspension}}));
    QTEST(d.suspended, "suspended");
    QTEST(d.suspensionEndsAt.has_value(), "hasEnd");
}

void TestGuardianRecords::wrongTypesFailDecoding_data()
{
    QTest::addColumn<Json>("detail");
    // This row and the next are written out in full because detailWith would put the missing part
    // back.
    QTest::newRow("no teen id") << Json{{"link", {{"since", "2026-06-01T10:00:00Z"}}}};
    QTest::newRow("no link start") << Json{{"teen", {{"teen_id", "t1"}}}};
    QTest::newRow("link start that does not parse") << detailWith(Json{{"link", {{"since", "ontem"}}}});
    // Unlike the invitation view, the detail does not swap a wrong type for a default: 12 is not
    // turned into a name, nor "60" into a limit in the next row.
    QTest::newRow("number for a text") << detailWith(Json{{"teen", {{"teen_id", "t1"}, {"username", 12}}}});
    QTest::newRow("text for a number") << detailWith(Json{{"controls", {{"daily_limit_minutes", "60"}}}});
    QTest::newRow("usage not a list") << detailWith(Json{{"usage", Json::object()}});
    QTest::newRow("usage day missing") << detailWith(Json{{"usage", Json::array({Json{{"seconds", 5}}})}});
    QTest::newRow("event without time") << detailWith(Json{{"events", Json::array({Json{{"kind", "linked"}}})}});
}

void TestGuardianRecords::wrongTypesFailDecoding()
{
    QFETCH(Json, detail);
    // Stays false when fromJson returns normally, so a fixture that decodes after all fails the
    // final check.
    bool decodeError = false;
    try {
        (void)GuardianTeenDetail::fromJson(detail);
    } catch (const GuardianDecodeError &) {
        decodeError = true;
    } catch (const GuardianPanelException &) {
        QFAIL("a decoding failure must not read as an expected refusal");
    }
    QVERIFY(decodeError);
}

void TestGuardianRecords::overviewSkipsNonObjects()
{
    // The 42 stands between two valid teens, so finding "b" at index 1 shows that the entry was
    // skipped and the reading went on after it.
    const Json reply{{"name", "Marta"},
                     {"teens", Json::array({Json{{"teen_id", "a"}, {"since", "2026-06-01T10:00:00Z"}, {"usage_today_seconds", 61.7}},
                                            42, Json{{"teen_id", "b"}, {"since", "2026-06-02T10:00:00Z"}, {"suspended", true}}})},
                     {"recently_ended", Json::array({Json{{"username", "bruna"}, {"ended_at", "2026-06-28T10:00:00Z"}, {"reason", "birth_date"}}})}};
    const GuardianMe me = GuardianMe::fromJson(reply);
    QCOMPARE(me.name, QStringLiteral("Marta"));
    QCOMPARE(me.email, QString());
    QCOMPARE(me.teens.size(), 2);
    QCOMPARE(me.teens[0].usageTodaySeconds, qint64(61));
    QCOMPARE(me.teens[1].teenId, QStringLiteral("b"));
    QCOMPARE(me.teens[1].suspended, true);
    QCOMPARE(me.recentlyEnded[0].reason, QStringLiteral("birth_date"));
    // A teen without its start is refused whole.
    QVERIFY_THROWS_EXCEPTION(GuardianDecodeError, (void)GuardianMe::fromJson(Json{{"teens", Json::array({Json{{"teen_id", "a"}}})}}));
}

void TestGuardianRecords::messages_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("rate limited") << "rate_limited" << "Muitos pedidos de código seguidos. Espera um pouco e tenta de novo.";
    QTest::newRow("already linked") << "already_linked"
                                    << "Essa conta já tem um responsável vinculado. Se não foi você, fale com o suporte.";
    QTest::newRow("link gone") << "link_not_found" << "Essa conta não está mais ligada a você. Atualize o painel.";
    QTest::newRow("network") << "network" << "Sem conexão agora. Tenta de novo em instantes.";
    QTest::newRow("maintenance") << "maintenance_active" << "Estamos em manutenção. Volta em instantes.";
    // An empty code, "unknown" and a code without its own text all end in the same general
    // message, so the person is not shown a raw code.
    QTest::newRow("empty") << "" << "Não deu certo agora. Tenta de novo.";
    QTest::newRow("unknown") << "unknown" << "Não deu certo agora. Tenta de novo.";
    QTest::newRow("unlisted") << "guardian_email_blocked" << "Não deu certo agora. Tenta de novo.";
    // Codes are matched exactly, so upper case falls through to the general message.
    QTest::newRow("case matters") << "RATE_LIMITED" << "Não deu certo agora. Tenta de novo.";
}

void TestGuardianRecords::messages()
{
    QFETCH(QString, code);
    QTEST(GuardianPanelService::messageFor(code), "message");
}

void TestGuardianRecords::guardianUserByAppMetadataOnly_data()
{
    QTest::addColumn<Json>("appMetadata");
    QTest::addColumn<Json>("userMetadata");
    QTest::addColumn<bool>("guardian");
    QTest::newRow("guardian") << Json{{"account_kind", "guardian"}} << Json::object() << true;
    // In Supabase a signed-in user can change their own user metadata but not their app metadata,
    // so an account kind found only in the former must not make a guardian.
    QTest::newRow("in user metadata only") << Json::object() << Json{{"account_kind", "guardian"}} << false;
    // The kind is compared with its case, so "Guardian" is another kind.
    QTest::newRow("another kind") << Json{{"account_kind", "Guardian"}} << Json::object() << false;
    QTest::newRow("not a text") << Json{{"account_kind", true}} << Json::object() << false;
    QTest::newRow("missing") << Json{{"provider", "email"}} << Json::object() << false;
}

void TestGuardianRecords::guardianUserByAppMetadataOnly()
{
    QFETCH(Json, appMetadata);
    QFETCH(Json, userMetadata);
    backend_client::AuthUser user;
    user.id = QStringLiteral("u1");
    user.appMetadata = appMetadata;
    user.userMetadata = userMetadata;
    QTEST(isGuardianUser(user), "guardian");
    // A missing user is no guardian. This does not depend on the row and simply runs with each.
    QVERIFY(!isGuardianUser(std::nullopt));
}

KELVRA_TEST_CLASS(TestGuardianRecords)
#include "tst_guardian_records.moc"
