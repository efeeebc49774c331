/*
 * Fills the edit screen's fields from several services, tracks changes against a JSON signature
 * and sends them back. load() reads profile and settings together, then the showcase, then the
 * emblem catalogue, and takes the clean signature last; isDirty() and saveAll() depend on that
 * step. Setters change local fields only, while changeName() goes out by itself. Coroutines that
 * touch fields after a co_await hold a QPointer and test it first, since the controller may be
 * destroyed while a request runs. Two subscriptions keep the numbers and the showcase options
 * current without replacing edited values.
 */
#include "features/user/profile/controllers/profile_edit_controller.h"

#include "core/user/avatar/avatar_cache_service.h"
#include "core/user/services/user_profile_service.h"
#include "core/services/ranking/ranking_service.h"
#include "core/services/achievements/achievement_service.h"
#include "features/user/profile/models/profile_showcase.h"
#include "features/user/profile/services/profile_page_service.h"
#include "features/user/profile/services/profile_showcase_service.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"

#include <QPointer>
#include <memory>

namespace kelvra {

namespace {

// The result goes into a shared slot because the tasks handed to whenAllSettled carry no value.
// The coroutine's own copy of the pointer keeps the slot alive even if the caller ends first, and
// a read that throws leaves it empty.
QCoro::Task<> profileEditReadProfile(std::shared_ptr<std::optional<UserProfile>> out)
{
    *out = co_await UserProfileService::instance().getProfile();
}

// An empty slot after this read is what load() turns into kLoadFailed.
QCoro::Task<> profileEditReadSettings(std::shared_ptr<std::optional<ProfileSettingsModel>> out)
{
    *out = co_await ProfilePageService::instance().getSettings();
}

QString profileEditSaveMessage(const QString &code)
{
    static const QHash<QString, QString> messages{
        {QStringLiteral("showcase_not_unlocked"), QStringLiteral("Um dos emblemas da vitrine não vale mais.")},
        {QStringLiteral("showcase_duplicate"), QStringLiteral("Um dos emblemas da vitrine não vale mais.")},
        {QStringLiteral("title_not_owned"), QStringLiteral("Esse título ainda não é seu.")},
        {QStringLiteral("invalid_olympiad"), QStringLiteral("Uma das olimpíadas escolhidas não está ativa.")},
        {QStringLiteral("too_long"), QStringLiteral("A bio passou de 200 caracteres.")},
        {QStringLiteral("bio_contact_info"), QStringLiteral("Tira o contato da bio: nada de telefone, @ de rede social ou link.")},
        {QStringLiteral("rate_limited"), QStringLiteral("Muitas mudanças em pouco tempo. Tenta daqui a pouco.")},
        {QStringLiteral("network_error"), QStringLiteral("Erro de conexão. Tenta de novo.")},
        {QStringLiteral("unauthenticated"), QStringLiteral("Sua sessão expirou. Entra de novo.")},
    };
    // A code outside the table still gives the student a message, the general one.
    return messages.value(code, QStringLiteral("Não deu pra salvar agora."));
}

} // namespace

// The numbers are heard from the start: a revalidation that lands while the load still
// waits for the showcase or the emblems is not missed.
ProfileEditController::ProfileEditController(QObject *parent) : QObject(parent)
{
    // The connection is stored so that dispose() can cut it before the object is destroyed.
    m_connections << connect(&UserProfileService::instance(), &UserProfileService::changed, this,
                             &ProfileEditController::onProfileChanged);
}

// After a rename or a save the held profile is fetched again, so that every screen that
// shows it (the sidebar, the profile, this editor) hears of the new row.
void ProfileEditController::republishProfile()
{
    // Not awaited, and its errors are swallowed: a rename or save that has already succeeded is
    // still reported as a success when this fetch fails.
    fireAndForget(ignoringErrors(UserProfileService::instance().refresh(), "profile refresh"), "profile refresh");
}

ProfileEditController::~ProfileEditController()
{
    // Harmless after an explicit dispose(), whose guard returns on the second call.
    dispose();
}

void ProfileEditController::notify()
{
    // Coroutines still running after dispose() may reach this point; the screen no longer hears
    // them.
    if (!m_disposed)
        Q_EMIT changed();
}

// Turns the savable values into one text, so two states compare as strings. A new editable value
// has to be added here as well as in applySettings() and saveAll(), or changing it would not make
// the edit dirty.
QString ProfileEditController::signature() const
{
    const Json style = m_nameStyle.toJson();
    Json sig = Json::object();
    // Trimmed as in saveAll(): "Oi" and "Oi  " give the same signature, so spaces at the ends
    // alone are no edit.
    sig["bio"] = m_bioText.trimmed();
    sig["style"] = style["name_style"];
    sig["speed"] = style["name_speed"];
    sig["state"] = m_showState;
    sig["goals"] = m_showGoals;
    sig["stats"] = m_showStats;
    sig["streak"] = m_showStreak;
    sig["showBio"] = m_showBio;
    sig["heatmap"] = m_showHeatmap;
    sig["achievements"] = m_showAchievements;
    sig["performance"] = m_showPerformance;
    sig["records"] = m_showRecords;
    sig["medals"] = m_showMedals;
    // Null stands for no accent chosen, which keeps it distinct from any colour text.
    sig["accent"] = m_accentColor ? Json(*m_accentColor) : Json(nullptr);
    sig["cover"] = m_coverTheme;
    sig["frame"] = avatarFrameInfo(m_frame).key;
    sig["frameTone"] = frameToneInfo(m_frameTone).key;
    sig["title"] = m_equippedTitle ? Json(*m_equippedTitle) : Json(nullptr);
    Json showcase = Json::array();
    // The array keeps the order, so moving an emblem from second to first place counts as an edit.
    for (const QString &id : m_showcaseIds)
        showcase.push_back(id);
    sig["showcase"] = showcase;
    Json olympiads = Json::array();
    // Only the id is compared; a changed label or other detail of the same olympiad does not make
    // the edit dirty.
    for (const OlympiadRef &o : m_featuredOlympiads)
        olympiads.push_back(o.id);
    sig["olympiads"] = olympiads;
    return toJsonText(sig);
}

// Overwrites each field backed by the settings, unsaved choices included, which is why only load()
// calls it and the background listeners do not.
void ProfileEditController::applySettings(const ProfileSettingsModel &s)
{
    m_showState = s.showState;
    m_showGoals = s.showGoals;
    m_showStats = s.showStats;
    m_showStreak = s.showStreak;
    m_showBio = s.showBio;
    m_showHeatmap = s.showHeatmap;
    m_showAchievements = s.showAchievements;
    m_showPerformance = s.showPerformance;
    m_showRecords = s.showRecords;
    m_showMedals = s.showMedals;
    m_accentColor = s.accentColor;
    m_coverTheme = s.coverTheme;
    // Settings hold the frame and its tone as text keys, the controller as enums; saveAll()
    // converts them back.
    m_frame = avatarFrameFromKey(s.avatarFrame);
    m_frameTone = frameToneFromKey(s.avatarFrameTone);
    m_equippedTitle = s.equippedTitle;
    m_showcaseIds = s.showcaseAchievements;
    m_nameStyle = s.nameStyle;
    // Both copies start equal, so saveAll() sends no name style until updateLocalNameStyle() makes
    // them differ.
    m_savedNameStyle = s.nameStyle;
}

// Takes what the student may choose from: titles, slots and olympics. The chosen olympiads are
// taken only when takeFeatured is set: load() wants the stored choice, while onRevision() must
// keep one not saved yet.
void ProfileEditController::applyShowcase(const ProfileShowcase &showcase, bool takeFeatured)
{
    m_titles = showcase.achievements ? showcase.achievements->titles : QList<TitleOption>{};
    // Without an achievements block the titles become empty, but the slot count keeps its last
    // value, 3 at the start.
    if (showcase.achievements)
        m_showcaseSlots = showcase.achievements->slots;
    m_olympics = showcase.olympics;
    if (takeFeatured)
        m_featuredOlympiads = showcase.olympics.featured;
}

QCoro::Task<> ProfileEditController::load()
{
    QPointer<ProfileEditController> self(this);
    m_loading = true;
    m_errorMessage.reset();
    notify();
    bool failed = false;
    try {
        auto profile = std::make_shared<std::optional<UserProfile>>();
        auto settings = std::make_shared<std::optional<ProfileSettingsModel>>();
        std::vector<QCoro::Task<>> both;
        both.push_back(profileEditReadProfile(profile));
        both.push_back(profileEditReadSettings(settings));
        // The two reads do not depend on each other, so they wait together; the showcase has to
        // come later because it needs the username from the profile.
        co_await whenAllSettled(std::move(both));
        if (!self || m_disposed)
            co_return;
        m_settings = *settings;
        // The copy answered may be older than the one held now (a revalidation ended
        // while the settings were read): the held one wins.
        const std::optional<UserProfile> &held = UserProfileService::instance().cachedProfile();
        // The user ids must match, so a row held for another account never replaces the one just
        // read.
        if (*profile && held && held->userId == (*profile)->userId)
            *profile = held;
        if (*profile) {
            const UserProfile &p = **profile;
            m_name = p.name;
            // An absent bio becomes an empty text, so an empty field compares as unchanged in
            // saveAll().
            m_bio = p.bio.value_or(QString());
            m_userId = p.userId;
            m_username = p.username;
            m_avatarConfig = p.avatarConfig.is_object() ? p.avatarConfig : Json::object();
            m_level = p.level;
            m_xp = p.xp;
            m_currentStreak = p.currentStreak;
            m_state = p.state;
        }
        // Without settings nothing true is known about what the profile shows: saving
        // would write the defaults over it.
        failed = !m_settings.has_value();
        if (m_settings)
            applySettings(*m_settings);
        if (!m_username.isEmpty()) {
            // The copy lives in the coroutine frame and stays valid if the controller is destroyed
            // during the request.
            const QString username = m_username;
            const std::optional<ProfileShowcase> showcase = co_await ProfileShowcaseService::instance().load(username);
            if (!self || m_disposed)
                co_return;
            if (showcase)
                applyShowcase(*showcase, true);
        }
        const std::vector<Achievement> catalogue = co_await AchievementService::instance().fetchWithProgress();
        if (!self || m_disposed)
            co_return;
        // Cleared only once the new catalogue is here, so the previous emblems stay readable
        // during the wait, and ones no longer unlocked do not linger.
        m_unlocked.clear();
        for (const Achievement &a : catalogue)
            if (a.isUnlocked)
                m_unlocked.insert(a.id, a);
        // The order matters: the signature reads m_bioText and the fields set by applySettings()
        // and applyShowcase(), so it comes after them, and m_loaded opens isDirty() and saveAll()
        // only once there is a signature to compare with.
        if (!failed) {
            m_bioText = m_bio;
            m_cleanSignature = signature();
            m_loaded = true;
            // A second load() must not connect again, or each revision would start onRevision()
            // twice.
            if (!m_listening)
                startListening();
        }
    } catch (const std::exception &) {
        // This writes a local of the coroutine, not a field, so it is valid even if the controller
        // is gone; the check below comes before any field is touched.
        failed = true;
    }
    if (!self)
        co_return;
    // When a first load fails, m_loaded is still false and saveAll() refuses.
    if (failed)
        m_errorMessage = kLoadFailed;
    m_loading = false;
    notify();
}

void ProfileEditController::startListening()
{
    m_listening = true;
    // A slot cannot be awaited, so the coroutine is started and left to run; passing this as
    // context drops the connection with the object.
    m_connections << connect(&ProfilePageService::instance(), &ProfilePageService::revisionChanged, this,
                             [this] { fireAndForget(onRevision(), "profile edit revision"); });
}

// Refreshes the titles, slots and olympics on offer after the page service reports a new revision,
// leaving the edited choices alone.
QCoro::Task<> ProfileEditController::onRevision()
{
    if (m_disposed || m_username.isEmpty())
        co_return;
    QPointer<ProfileEditController> self(this);
    const QString username = m_username;
    const std::optional<ProfileShowcase> showcase = co_await ProfileShowcaseService::instance().load(username);
    // No answer keeps the options already shown and emits nothing.
    if (!self || m_disposed || !showcase)
        co_return;
    applyShowcase(*showcase, false);
    notify();
}

// Follows level, XP and streak only. Name, bio and the other fields of the held row are left out,
// so a background refresh cannot replace what is being edited.
void ProfileEditController::onProfileChanged()
{
    if (m_disposed)
        return;
    const std::optional<UserProfile> &held = UserProfileService::instance().cachedProfile();
    // Before load() has set m_userId any held profile is accepted; afterwards a row of another
    // account is ignored.
    if (!held || (!m_userId.isEmpty() && held->userId != m_userId))
        return;
    // Emits only when a figure moved, so a refresh that brings the same numbers causes no redraw.
    if (held->level != m_level || held->xp != m_xp || held->currentStreak != m_currentStreak) {
        m_level = held->level;
        m_xp = held->xp;
        m_currentStreak = held->currentStreak;
        notify();
    }
}

// Renames at once, apart from the signature and saveAll(). The current name counts as success
// without a request, so it cannot start the waiting time.
QCoro::Task<bool> ProfileEditController::changeName(QString newName)
{
    const QString trimmed = newName.trimmed();
    if (trimmed == m_name)
        co_return true;
    QPointer<ProfileEditController> self(this);
    // Kept because m_name is overwritten on success and the old name may be needed as the way
    // back.
    const QString before = m_name;
    // saveAll() refuses while this is set, so no save starts in the middle of a rename.
    m_saving = true;
    m_errorMessage.reset();
    m_successMessage.reset();
    notify();
    const NameChangeResult result = co_await ProfilePageService::instance().changeName(trimmed);
    // The controller is gone but the request was answered, so the caller still learns the true
    // result.
    if (!self)
        co_return result.success;
    if (result.success) {
        m_name = trimmed;
        m_successMessage = QStringLiteral("Nome atualizado!");
        republishProfile();
        // The rename started the name's waiting time: the lock and the way back show now,
        // read from the server's row when it answers.
        const std::optional<ProfileSettingsModel> fresh = co_await ProfilePageService::instance().getSettings();
        if (!self)
            co_return true;
        if (m_settings) {
            // When the server's row is absent or lacks a value, local ones stand in: after a
            // rename from "Lua" to "Sol" with no answer, the change time is now and the previous
            // name is "Lua".
            m_settings->lastNameChange = fresh && fresh->lastNameChange ? fresh->lastNameChange : std::optional(Clock::now());
            m_settings->previousName = fresh && fresh->previousName ? fresh->previousName : std::optional(before);
        }
    } else if (result.error == QLatin1String("cooldown")) {
        // With 5 hours remaining the text reads "Aguarde 5h para trocar o nome."
        m_errorMessage = QStringLiteral("Aguarde %1h para trocar o nome.").arg(result.hoursRemaining.value_or(0));
    } else if (result.error == QLatin1String("invalid_name")) {
        m_errorMessage = QStringLiteral("Nome inválido (2-50 caracteres).");
    } else {
        m_errorMessage = QStringLiteral("Erro ao trocar nome.");
    }
    m_saving = false;
    notify();
    co_return result.success;
}

// Goes through changeName(), so the waiting time, the messages and the republishing apply to a
// revert as to any other rename. With no previous name it returns false without a request or a
// message.
QCoro::Task<bool> ProfileEditController::revertName()
{
    if (!m_settings || !m_settings->previousName || m_settings->previousName->isEmpty())
        co_return false;
    const QString previous = *m_settings->previousName;
    co_return co_await changeName(previous);
}

// Sends settings, bio and name style in one request. Refuses while another save or a rename runs,
// and before a load has succeeded.
QCoro::Task<bool> ProfileEditController::saveAll()
{
    if (m_saving || !m_loaded)
        co_return false;
    QPointer<ProfileEditController> self(this);
    m_saving = true;
    m_errorMessage.reset();
    m_successMessage.reset();
    notify();

    ProfileSettingsModel toSave;
    toSave.userId = m_userId;
    toSave.showState = m_showState;
    toSave.showGoals = m_showGoals;
    toSave.showStats = m_showStats;
    toSave.showStreak = m_showStreak;
    toSave.showBio = m_showBio;
    toSave.showHeatmap = m_showHeatmap;
    toSave.showAchievements = m_showAchievements;
    toSave.showPerformance = m_showPerformance;
    toSave.showRecords = m_showRecords;
    toSave.showMedals = m_showMedals;
    // toSave replaces m_settings after a success. Without these two values the rename lock and the
    // way back would disappear from the screen until the next load.
    if (m_settings) {
        toSave.lastNameChange = m_settings->lastNameChange;
        toSave.previousName = m_settings->previousName;
    }
    toSave.accentColor = m_accentColor;
    toSave.nameStyle = m_nameStyle;
    toSave.coverTheme = m_coverTheme;
    toSave.avatarFrame = QString::fromLatin1(avatarFrameInfo(m_frame).key);
    toSave.avatarFrameTone = QString::fromLatin1(frameToneInfo(m_frameTone).key);
    toSave.showcaseAchievements = m_showcaseIds;
    toSave.equippedTitle = m_equippedTitle;
    for (const OlympiadRef &o : std::as_const(m_featuredOlympiads))
        toSave.featuredOlympiads << o.id;
    // Stays empty when the style equals the saved one, so an unchanged style is not sent apart
    // from the settings.
    std::optional<NameStyleConfig> style;
    if (!(m_nameStyle == m_savedNameStyle))
        style = m_nameStyle;
    // An untouched bio is not sent, so a save of other choices never stands or falls by it.
    std::optional<QString> bioSent;
    if (m_bioText.trimmed() != m_bio)
        bioSent = m_bioText;

    const std::optional<QString> error = co_await ProfilePageService::instance().saveProfileEdits(bioSent, style, toSave);
    if (!self)
        co_return !error;
    if (!error) {
        // Stored trimmed, because the next save compares it with the trimmed field text.
        if (bioSent)
            m_bio = bioSent->trimmed();
        m_settings = toSave;
        m_savedNameStyle = toSave.nameStyle;
        m_cleanSignature = signature();
        // The cached ranking is dropped before the success is announced; the wait needs its own
        // check of self.
        co_await RankingService::clearCache();
        if (!self)
            co_return true;
        republishProfile();
        m_successMessage = QStringLiteral("Perfil salvo");
    } else {
        // The stored bio, settings and clean signature are untouched here, so the edit stays dirty
        // and can be saved again.
        m_errorMessage = profileEditSaveMessage(*error);
    }
    m_saving = false;
    notify();
    co_return !error;
}

// The avatar is not part of the signature, so taking a new one does not make the edit dirty.
QCoro::Task<> ProfileEditController::reloadAvatar()
{
    QPointer<ProfileEditController> self(this);
    const Json config = co_await AvatarCacheService::instance().getOwnConfig();
    if (!self)
        co_return;
    m_avatarConfig = config.is_object() ? config : Json::object();
    notify();
}

// Emits nothing; a view showing a message has to redraw by itself.
void ProfileEditController::clearMessages()
{
    m_errorMessage.reset();
    m_successMessage.reset();
}

// Cuts the subscriptions and silences changed(). Requests under way are not cancelled: they run on
// and stop at a check of m_disposed or write their fields without notice.
void ProfileEditController::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_listening = false;
}

// Flips one visibility switch by its key, for example "bio" from shown to hidden. An unknown key
// changes nothing but still emits changed().
void ProfileEditController::toggleVisibility(const QString &key)
{
    // Pointers to members let one table serve all switches; a new switch needs an entry here
    // besides its place in the signature, the load and the save.
    static const QHash<QString, bool ProfileEditController::*> switches{
        {QStringLiteral("state"), &ProfileEditController::m_showState},
        {QStringLiteral("goals"), &ProfileEditController::m_showGoals},
        {QStringLiteral("stats"), &ProfileEditController::m_showStats},
        {QStringLiteral("streak"), &ProfileEditController::m_showStreak},
        {QStringLiteral("bio"), &ProfileEditController::m_showBio},
        {QStringLiteral("heatmap"), &ProfileEditController::m_showHeatmap},
        {QStringLiteral("achievements"), &ProfileEditController::m_showAchievements},
        {QStringLiteral("performance"), &ProfileEditController::m_showPerformance},
        {QStringLiteral("records"), &ProfileEditController::m_showRecords},
        {QStringLiteral("medals"), &ProfileEditController::m_showMedals},
    };
    if (const auto it = switches.constFind(key); it != switches.constEnd())
        this->*(*it) = !(this->*(*it));
    notify();
}

void ProfileEditController::setCoverTheme(const QString &key)
{
    // An equal value returns early, so choosing the same theme again causes no redraw.
    if (key == m_coverTheme)
        return;
    m_coverTheme = key;
    notify();
}

// No value removes the accent. There is no comparison, so the same colour emits changed() again.
void ProfileEditController::setAccentColor(const std::optional<QString> &accent)
{
    m_accentColor = accent;
    notify();
}

void ProfileEditController::setFrame(AvatarFrame frame)
{
    if (frame == m_frame)
        return;
    m_frame = frame;
    notify();
}

void ProfileEditController::setFrameTone(FrameTone tone)
{
    if (tone == m_frameTone)
        return;
    m_frameTone = tone;
    notify();
}

// No value takes the title off.
void ProfileEditController::setTitle(const std::optional<QString> &code)
{
    if (code == m_equippedTitle)
        return;
    m_equippedTitle = code;
    notify();
}

// The order of the ids is kept: it is the order pinnedEmblems() shows and the one saved.
void ProfileEditController::setShowcase(const QStringList &ids)
{
    m_showcaseIds = ids;
    notify();
}

void ProfileEditController::setFeaturedOlympiads(const QList<OlympiadRef> &olympiads)
{
    m_featuredOlympiads = olympiads;
    notify();
}

// Changes the preview only; m_savedNameStyle stays behind so that saveAll() can see the
// difference.
void ProfileEditController::updateLocalNameStyle(const NameStyleConfig &style)
{
    m_nameStyle = style;
    notify();
}

// Builds the signature anew on each call, so setting a value back to what it was makes the edit
// clean again.
bool ProfileEditController::isDirty() const
{
    return m_loaded && signature() != m_cleanSignature;
}

// Without settings the answer is yes; a rename that comes too early is then refused by the service
// with "cooldown".
bool ProfileEditController::canChangeName() const
{
    return m_settings ? m_settings->canChangeName() : true;
}

int ProfileEditController::hoursUntilNameChange() const
{
    return m_settings ? m_settings->hoursUntilNameChange() : 0;
}

// The same condition revertName() tests, so the way back is offered only when it would send
// something.
bool ProfileEditController::canRevertName() const
{
    return m_settings && m_settings->previousName && !m_settings->previousName->isEmpty();
}

// Follows the order of the chosen ids and skips those not unlocked: "a", "x", "b" with "x" locked
// gives the emblems of "a" and "b".
QList<Achievement> ProfileEditController::pinnedEmblems() const
{
    QList<Achievement> out;
    for (const QString &id : m_showcaseIds)
        if (const auto it = m_unlocked.constFind(id); it != m_unlocked.constEnd())
            out << *it;
    return out;
}

// The "liga" title has no fixed label: it shows the league title the caller passes. Other codes
// are looked up in the loaded titles, and one not found there gives no label.
std::optional<QString> ProfileEditController::titleLabel(const QString &leagueTitle) const
{
    if (!m_equippedTitle)
        return std::nullopt;
    if (*m_equippedTitle == QLatin1String("liga"))
        return leagueTitle;
    for (const TitleOption &t : m_titles)
        if (t.code == *m_equippedTitle)
            return t.label;
    return std::nullopt;
}

} // namespace kelvra

#include "moc_profile_edit_controller.cpp"
