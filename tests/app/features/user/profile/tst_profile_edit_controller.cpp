// The profile edit controller over the local backend: the clean signature and what makes an
// edit dirty, what a save sends, the message tables of renaming and saving, a save during a
// save, a failed load that must not let defaults be saved, and the reload on a revision.

#include "core/services/achievements/achievement_service.h"
#include "features/user/profile/controllers/profile_edit_controller.h"
#include "features/user/profile/services/profile_page_service.h"
#include "features/user/profile/services/profile_showcase_service.h"
#include "profile_world.h"
#include "support/multi_test.h"

#include <QSignalSpy>
#include <QTest>

using namespace kelvra;
using namespace kelvra::test;

namespace {

// The bare procedure name, which the request log counts by. failEditRpc puts the REST path in
// front of it.
const QString kSaveRpc = QStringLiteral("save_profile_edits");

// True means that the task ended without an exception, not that the settings were read. After a
// failed read it still returns true and the failure stands in errorMessage(), so a test that needs
// loaded data should check that as well.
bool loadEditor(ProfileEditController &c)
{
    auto r = runTask(c.load());
    return r.finished() && !r.failed();
}

// Replaces the reply to the next call of this procedure. The status can also be 200, because the
// backend reports some refusals in the body of a successful reply.
bool failEditRpc(ProfileWorld &w, const QString &procedure, int status, const Json &body)
{
    return failNext(w.session, QStringLiteral("/rest/v1/rpc/") + procedure, status, body);
}

} // namespace

// Each test starts its own ProfileWorld and declares it before the controller, so the controller
// is destroyed while its backend still exists. The services reached through instance() are shared,
// which is why revisions and notifications are compared with a value taken just before, not with a
// fixed number.
class TestProfileEditController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Dirty is a comparison of the present choices with the loaded ones, not a flag set by the
    // setters. Undoing an edit by hand therefore makes the editor clean again, which is tested
    // here for a visibility switch and for the cover.
    void signatureDecidesDirty()
    {
        ProfileWorld w;
        QVERIFY(w.start());
        ProfileEditController c;
        QVERIFY(loadEditor(c));
        QCOMPARE(c.errorMessage(), std::nullopt);
        QCOMPARE(c.name(), QStringLiteral("Aluno eu_mesmo"));
        QCOMPARE(c.bioText(), QStringLiteral("Estudando."));
        QVERIFY(!c.isDirty());
        c.toggleVisibility(QStringLiteral("heatmap"));
        QVERIFY(c.isDirty());
        c.toggleVisibility(QStringLiteral("heatmap"));
        QVERIFY(!c.isDirty());
        // Trailing spaces are ignored in the comparison, so typing one does not offer a save that
        // would change nothing.
        c.setBioText(QStringLiteral("Estudando.   "));
        QVERIFY(!c.isDirty());
        QSignalSpy notified(&c, &ProfileEditController::changed);
        // An unknown key still notifies the listeners once but must not enter the signature.
        c.toggleVisibility(QStringLiteral("nada"));
        QCOMPARE(notified.size(), 1);
        QVERIFY(!c.isDirty());
        c.toggleVisibility(QStringLiteral("bio"));
        QVERIFY(!c.showBio());
        // Switches the bio back on, so that the cover is the one difference when isDirty() is
        // checked next.
        c.toggleVisibility(QStringLiteral("bio"));
        c.setCoverTheme(QStringLiteral("ondas"));
        QVERIFY(c.isDirty());
        c.setCoverTheme(QStringLiteral("malha"));
        QVERIFY(!c.isDirty());
        c.updateLocalNameStyle(NameStyleConfig{NameStyle::gold, NameSpeed::normal});
        QVERIFY(c.isDirty());
    }

    // What a save sends: the style only when it changed, the bio as typed and only when
    // it changed.
    void whatASaveSends_data()
    {
        QTest::addColumn<bool>("changeStyle");
        QTest::addColumn<QString>("bio");
        QTest::newRow("only the name style") << true << "Estudando.";
        QTest::newRow("a bio with trailing spaces") << false << "Nova bio  ";
    }
    // The first row sets the stored bio again, so p_bio must be absent. The second sends "Nova bio
    // " with both spaces, while c.bio() afterwards holds the trimmed "Nova bio".
    void whatASaveSends()
    {
        QFETCH(bool, changeStyle);
        QFETCH(QString, bio);
        ProfileWorld w;
        QVERIFY(w.start());
        ProfileEditController c;
        QVERIFY(loadEditor(c));
        if (changeStyle)
            c.updateLocalNameStyle(NameStyleConfig{NameStyle::gold, NameSpeed::fast});
        c.setBioText(bio);
        // Created after the load, so front() below is the first save and not a request from the
        // setup.
        RequestLog log(w.session.backend());
        const int revision = ProfilePageService::instance().revision();
        QVERIFY(runTask(c.saveAll()).value());
        const Json sent = log.bodies(kSaveRpc).front();
        // Compares trimmed text, by the same rule that decides whether the bio is dirty.
        const bool bioChanged = bio.trimmed() != QStringLiteral("Estudando.");
        QCOMPARE(sent.contains("p_bio"), bioChanged);
        if (bioChanged)
            QCOMPARE(readString(sent, "p_bio"), bio);
        // Style and speed travel together: either both are in the request or neither is.
        QCOMPARE(sent.contains("p_name_style"), changeStyle);
        QCOMPARE(sent.contains("p_name_speed"), changeStyle);
        if (changeStyle)
            QCOMPARE(readString(sent, "p_name_speed"), QStringLiteral("fast"));
        QCOMPARE(c.successMessage(), std::optional<QString>(QStringLiteral("Perfil salvo")));
        QCOMPARE(c.bio(), bio.trimmed());
        QVERIFY(!c.isDirty());
        QVERIFY(ProfilePageService::instance().revision() > revision);
        // The saved style is the new baseline: saving again sends none.
        log.clear();
        // Another change gives the second save something to send. Its request must then carry the
        // cover without repeating the style.
        c.setCoverTheme(QStringLiteral("ondas"));
        QVERIFY(runTask(c.saveAll()).value());
        QVERIFY(!log.bodies(kSaveRpc).front().contains("p_name_style"));
    }

    // One bio rule for the onboarding and the editor: a bio the onboarding took (200
    // characters over 5 lines) never blocks a save of other choices, a new bio up to that
    // length saves, and only a bio past it or with a contact is refused, by the server.
    void theBioRuleOfTheOnboardingHoldsInTheEditor_data()
    {
        QTest::addColumn<QString>("bio"); // empty: the stored bio left untouched
        QTest::addColumn<QString>("message");
        QTest::newRow("stored bio untouched") << "" << "";
        QTest::newRow("a new bio of 180") << QString(180, QLatin1Char('b')) << "";
        QTest::newRow("a new bio of 201") << QString(201, QLatin1Char('b')) << "A bio passou de 200 caracteres.";
        // Six breaks make seven lines. At 13 characters the text is far below the limit, yet it
        // gets the same message as one that is too long, because the server's reply does not tell
        // the two apart for the user.
        QTest::newRow("six line breaks") << QStringLiteral("a\nb\nc\nd\ne\nf\ng") << "A bio passou de 200 caracteres.";
        QTest::newRow("a phone number") << QStringLiteral("me chama no 11 98765 4321")
                                        << "Tira o contato da bio: nada de telefone, @ de rede social ou link.";
    }
    void theBioRuleOfTheOnboardingHoldsInTheEditor()
    {
        QFETCH(QString, bio);
        QFETCH(QString, message);
        ProfileWorld w;
        QVERIFY(w.start());
        QString stored(200, QLatin1Char('x'));
        // Puts breaks at 33, 66, 99, 132 and 165. They replace characters, so the length stays
        // exactly 200 with five breaks, the largest bio the rule allows.
        for (int line = 1; line <= 5; ++line)
            stored[line * 33] = QLatin1Char('\n');
        QCOMPARE(w.session.control(QStringLiteral("user_profile"), Json{{"user_id", w.uid}, {"bio", stored}}), 204);
        QVERIFY(w.holdProfile());
        ProfileEditController c;
        QVERIFY(loadEditor(c));
        QCOMPARE(c.bioText(), stored);
        // The cover is changed in every row, so there is something to save even where the bio
        // stays as it was.
        c.setCoverTheme(QStringLiteral("ondas"));
        if (!bio.isEmpty())
            c.setBioText(bio);
        const bool saved = runTask(c.saveAll()).value();
        QCOMPARE(c.errorMessage().value_or(QString()), message);
        QCOMPARE(saved, message.isEmpty());
        // A refused save must leave bio() at the stored text, since that is what the next
        // comparison starts from. The rejected text must not become the baseline.
        const QString expected = saved && !bio.isEmpty() ? bio : stored;
        QCOMPARE(c.bio(), expected);
    }

    // The first task is started but not awaited. saving() has to be true as soon as saveAll()
    // returns its task, otherwise the second call could slip in before the first request is on its
    // way.
    void aSaveDuringASaveIsRefused()
    {
        ProfileWorld w;
        QVERIFY(w.start());
        ProfileEditController c;
        QVERIFY(loadEditor(c));
        c.setCoverTheme(QStringLiteral("ondas"));
        RequestLog log(w.session.backend());
        auto first = startTask(c.saveAll());
        QVERIFY(c.saving());
        auto second = startTask(c.saveAll());
        // The second call ends at once with false. It neither waits for the first save nor queues
        // another, and the count of one request below confirms it.
        QVERIFY(second.finished());
        QVERIFY(!second.value());
        QTRY_VERIFY(first.finished());
        QVERIFY(first.value());
        QCOMPARE(log.count(kSaveRpc), 1);
        QVERIFY(!c.saving());
    }

    // Settings that could not be read must never be replaced by the defaults.
    void aFailedLoadSavesNothing()
    {
        ProfileWorld w;
        QVERIFY(w.start());
        // Set after the start of the world and before the load, so that the editor's own read of
        // the settings gets the error.
        QVERIFY(failNext(w.session, QStringLiteral("/rest/v1/profile_settings"), 500, Json()));
        ProfileEditController c;
        QVERIFY(loadEditor(c));
        QCOMPARE(c.errorMessage(), std::optional<QString>(ProfileEditController::kLoadFailed));
        QVERIFY(!c.loading());
        // With nothing loaded there is no baseline to compare with, so even a real edit must not
        // make the editor dirty.
        c.toggleVisibility(QStringLiteral("stats"));
        QVERIFY(!c.isDirty());
        RequestLog log(w.session.backend());
        // saveAll() itself has to refuse. A button disabled through isDirty() would not stop a
        // direct call, and the defaults would overwrite the stored settings.
        QVERIFY(!runTask(c.saveAll()).value());
        QCOMPARE(log.count(kSaveRpc), 0);
        // A later load that succeeds makes the edit real again.
        QVERIFY(loadEditor(c));
        QCOMPARE(c.errorMessage(), std::nullopt);
        // The reload must start from the stored value. If the toggle made before it had survived,
        // this second one would cancel it and leave the editor clean.
        c.toggleVisibility(QStringLiteral("stats"));
        QVERIFY(c.isDirty());
    }

    void renameMessages_data()
    {
        QTest::addColumn<QString>("reply"); // empty: the backend itself answers
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("renamed");
        QTest::addColumn<QString>("message");
        QTest::newRow("renamed") << "" << "  Ana Nova " << true << "Nome atualizado!";
        QTest::newRow("cooldown") << R"({"success": false, "error": "cooldown", "hours_remaining": 5})" << "Ana Nova" << false
                                  << "Aguarde 5h para trocar o nome.";
        QTest::newRow("too short, by the backend") << "" << "A" << false << "Nome inválido (2-50 caracteres).";
        QTest::newRow("another code") << R"({"success": false, "error": "banned_word"})" << "Ana Nova" << false << "Erro ao trocar nome.";
        QTest::newRow("a failure") << R"({"code": "XX000", "message": "boom"})" << "Ana Nova" << false << "Erro ao trocar nome.";
    }
    void renameMessages()
    {
        QFETCH(QString, reply);
        QFETCH(QString, name);
        QFETCH(bool, renamed);
        QFETCH(QString, message);
        ProfileWorld w;
        QVERIFY(w.start());
        ProfileEditController c;
        QVERIFY(loadEditor(c));
        if (!reply.isEmpty()) {
            // A body with a code stands for a database error and goes out with status 500. The
            // other canned replies are refusals inside a normal 200 reply.
            const Json body = parsedJson(reply.toUtf8().constData());
            QVERIFY(failEditRpc(w, QStringLiteral("update_profile_name"), body.contains("code") ? 500 : 200, body));
        }
        QCOMPARE(runTask(c.changeName(name)).value(), renamed);
        // The new name is taken over trimmed, and a refusal leaves the old one in place, so the
        // page does not show a name the server rejected.
        QCOMPARE(c.name(), renamed ? name.trimmed() : QStringLiteral("Aluno eu_mesmo"));
        QCOMPARE(renamed ? c.successMessage() : c.errorMessage(), std::optional<QString>(message));
        QVERIFY(!c.saving());
    }

    // The name is trimmed before it is compared, so extra spaces do not count as a rename. The
    // call still reports success, but without a request, which could start the cooldown, and
    // without a message.
    void renamingToTheSameNameSendsNothing()
    {
        ProfileWorld w;
        QVERIFY(w.start());
        ProfileEditController c;
        QVERIFY(loadEditor(c));
        RequestLog log(w.session.backend());
        QVERIFY(runTask(c.changeName(QStringLiteral(" Aluno eu_mesmo "))).value());
        QCOMPARE(log.count(QStringLiteral("update_profile_name")), 0);
        QCOMPARE(c.successMessage(), std::nullopt);
        QVERIFY(!runTask(c.revertName()).value()); // no previous name yet
    }

    // Refusals arrive in two forms, a database error with its reason in message, or a 200 reply
    // with success false and its reason in error. Both must reach the same table of messages.
    void saveMessages_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("duplicate emblem") << 400 << R"({"code": "P0001", "message": "showcase_duplicate"})"
                                          << "Um dos emblemas da vitrine não vale mais.";
        QTest::newRow("title") << 400 << R"({"code": "P0001", "message": "title_not_owned"})" << "Esse título ainda não é seu.";
        QTest::newRow("olympiad") << 400 << R"({"code": "P0001", "message": "invalid_olympiad"})"
                                  << "Uma das olimpíadas escolhidas não está ativa.";
        QTest::newRow("too long") << 200 << R"({"success": false, "error": "too_long"})" << "A bio passou de 200 caracteres.";
        QTest::newRow("contact") << 400 << R"({"code": "P0001", "message": "bio_contact_info"})"
                                 << "Tira o contato da bio: nada de telefone, @ de rede social ou link.";
        QTest::newRow("rate") << 200 << R"({"success": false, "error": "rate_limited"})"
                              << "Muitas mudanças em pouco tempo. Tenta daqui a pouco.";
        QTest::newRow("session") << 200 << R"({"success": false, "error": "unauthenticated"})" << "Sua sessão expirou. Entra de novo.";
        // A constraint name is not a reason the user can act on, so it gets the general message.
        // So does the last row, which gives no reason at all.
        QTest::newRow("tone check") << 400 << R"({"code": "23514", "message": "profile_settings_avatar_frame_tone_check"})"
                                    << "Não deu pra salvar agora.";
        QTest::newRow("unknown") << 200 << R"({"success": false})" << "Não deu pra salvar agora.";
    }
    void saveMessages()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, message);
        ProfileWorld w;
        QVERIFY(w.start());
        ProfileEditController c;
        QVERIFY(loadEditor(c));
        // A pending change is needed for a save to have something to send and so to meet the
        // canned failure.
        c.setCoverTheme(QStringLiteral("ondas"));
        QVERIFY(failEditRpc(w, kSaveRpc, status, parsedJson(body.toUtf8().constData())));
        QVERIFY(!runTask(c.saveAll()).value());
        QCOMPARE(c.errorMessage(), std::optional<QString>(message));
        QVERIFY(c.isDirty()); // still dirty: it can be saved again
        QCOMPARE(c.coverTheme(), QStringLiteral("ondas"));
    }

    // A medal editor's save elsewhere reloads the showcase blocks, never the edited choice
    // of featured olympiads; disposing stops it.
    void revisionReloadsTheShowcaseBlocks()
    {
        ProfileWorld w;
        QVERIFY(w.start());
        ProfileEditController c;
        QVERIFY(loadEditor(c));
        QVERIFY(c.titleLabel(QStringLiteral("Aspirante")) == std::nullopt);
        c.setTitle(QStringLiteral("liga"));
        // The argument is the label for a title of this kind. It comes back once a title is
        // chosen, and nullopt before that.
        QCOMPARE(c.titleLabel(QStringLiteral("Aspirante")), std::optional<QString>(QStringLiteral("Aspirante")));
        // This choice is left unsaved on purpose, to see whether the reload below overwrites it.
        c.setFeaturedOlympiads({OlympiadRef{QStringLiteral("escolhida"), QStringLiteral("X"), QStringLiteral("X"), QStringLiteral("x")}});
        QVERIFY(c.olympics().goals && c.olympics().goals->isEmpty());
        QSignalSpy notified(&c, &ProfileEditController::changed);
        const Json goal{{"kind", "metric"}, {"year", 2026}, {"metric", "xp"}, {"target_value", 5000}};
        QCOMPARE(runTask(ProfileShowcaseService::instance().saveGoal(goal)).value(), std::nullopt);
        // The reload runs after saveGoal has returned, so the test waits for it instead of
        // checking at once.
        QTRY_VERIFY(c.olympics().goals && c.olympics().goals->size() == 1);
        // The goals were replaced while the unsaved choice stayed. Reloading the whole editor here
        // would throw away the user's work.
        QCOMPARE(c.featuredOlympiads().front().id, QStringLiteral("escolhida"));
        c.dispose();
        // Counted after dispose(), so that the second goal is measured against a controller that
        // should no longer listen.
        const int before = int(notified.size());
        const Json another{{"kind", "metric"}, {"year", 2026}, {"metric", "streak"}, {"target_value", 30}};
        QCOMPARE(runTask(ProfileShowcaseService::instance().saveGoal(another)).value(), std::nullopt);
        QCOMPARE(int(notified.size()), before);
    }

    void pinnedEmblemsSkipWhatIsNotUnlocked()
    {
        ProfileWorld w;
        QVERIFY(w.start());
        QCOMPARE(w.session.control(QStringLiteral("league_xp"), Json{{"user_id", w.uid}, {"amount", 30}}), 200);
        (void)callRpc(QStringLiteral("trigger_achievement_check"), Json{{"p_trigger_type", "level_reached"}, {"p_value", 2}});
        // The sign-in's hydration read the catalogue before the unlock.
        (void)runTask(AchievementService::instance().clearCache(w.uid));
        ProfileEditController c;
        QVERIFY(loadEditor(c));
        QCOMPARE(c.unlockedAchievements().size(), 1);
        const QString unlocked = c.unlockedAchievements().keys().front();
        // The locked emblem comes first on purpose: skipping it must not hide the unlocked one
        // behind it.
        c.setShowcase({QStringLiteral("nao-desbloqueado"), unlocked});
        QCOMPARE(c.pinnedEmblems().size(), 1);
        QCOMPARE(c.pinnedEmblems().front().id, unlocked);
        // The backend takes the unlocked one and refuses the other.
        QVERIFY(!runTask(c.saveAll()).value());
        QCOMPARE(c.errorMessage(), std::optional<QString>(QStringLiteral("Um dos emblemas da vitrine não vale mais.")));
        // Without the locked id the same controller can save, so the refusal above has not left it
        // stuck.
        c.setShowcase({unlocked});
        QVERIFY(runTask(c.saveAll()).value());
    }
};

// As in any .cpp that declares its own Q_OBJECT class, the matching .moc include has to follow the
// class, or its meta-object code is missing at link time.
KELVRA_TEST_CLASS(TestProfileEditController)
#include "tst_profile_edit_controller.moc"
