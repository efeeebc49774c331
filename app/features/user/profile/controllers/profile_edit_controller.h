/*
 * Holds the edit screen's values in memory between a load and a save. Some exist twice, as stored
 * and as edited (m_bio and m_bioText, m_savedNameStyle and m_nameStyle), so that a save sends the
 * bio and style only when they differ. A screen connects to changed(), calls load(), reads the
 * getters again on each signal and passes input to the setters. Getters returning references
 * expose the live fields, whose content may change on the next load, save or signal.
 */
#pragma once
// The edited values of the signed-in user's profile while the edit screen is open: loads
// profile, settings, showcase and unlocked emblems; tracks whether the edit differs from
// what was last loaded or saved (a signature of the edited values, the name apart); renames
// at once through its own request and saves everything else in one request.
//
// Until a load has succeeded nothing is dirty and saveAll refuses: defaults must never be
// written over settings that could not be read.

#include "core/user/models/name_style_config.h"
#include "core/models/achievement.h"
#include "features/user/profile/models/avatar_frame.h"
#include "features/user/profile/models/olympiad_ref.h"
#include "features/user/profile/models/profile_settings_model.h"
#include "features/user/profile/models/showcase_olympics.h"
#include "features/user/profile/models/showcase_title.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <optional>

namespace kelvra {

// A forward declaration is enough because the type appears here only as a reference parameter; the
// source file includes its full definition.
struct ProfileShowcase;

class ProfileEditController : public QObject {
    Q_OBJECT
public:
    static inline const QString kLoadFailed = QStringLiteral("Não deu pra carregar suas configurações.");

    // Subscribes to the profile service at once but requests nothing; the fields hold defaults
    // until load().
    explicit ProfileEditController(QObject *parent = nullptr);
    ~ProfileEditController() override;

    QCoro::Task<> load();
    // True also when the trimmed name equals the current one. On failure the reason is in
    // errorMessage().
    QCoro::Task<bool> changeName(QString newName);
    QCoro::Task<bool> revertName();
    // A refused call returns false and leaves both messages as they were; a failed one sets
    // errorMessage().
    QCoro::Task<bool> saveAll();
    QCoro::Task<> reloadAvatar();
    void clearMessages();
    // May be called more than once; the destructor calls it too.
    void dispose();

    // Setters of the showcase editors; each notifies.
    void toggleVisibility(const QString &key);
    void setCoverTheme(const QString &key);
    void setAccentColor(const std::optional<QString> &accent);
    void setFrame(AvatarFrame frame);
    void setFrameTone(FrameTone tone);
    void setTitle(const std::optional<QString> &code);
    void setShowcase(const QStringList &ids);
    void setFeaturedOlympiads(const QList<OlympiadRef> &olympiads);
    void updateLocalNameStyle(const NameStyleConfig &style);
    // The bio field's text on every keystroke; no notification.
    void setBioText(const QString &text) { m_bioText = text; }

    // The name is left out: it is saved by its own request.
    [[nodiscard]] bool isDirty() const;
    [[nodiscard]] bool canChangeName() const;
    [[nodiscard]] int hoursUntilNameChange() const;
    [[nodiscard]] bool canRevertName() const;
    [[nodiscard]] QList<Achievement> pinnedEmblems() const;
    // Empty when no title is equipped or its code is not among the loaded titles.
    [[nodiscard]] std::optional<QString> titleLabel(const QString &leagueTitle) const;

    // True from construction, so a screen drawn before load() starts shows the waiting state.
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] bool saving() const { return m_saving; }
    [[nodiscard]] const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    [[nodiscard]] const std::optional<QString> &successMessage() const { return m_successMessage; }
    [[nodiscard]] const std::optional<ProfileSettingsModel> &settings() const { return m_settings; }
    [[nodiscard]] const QString &name() const { return m_name; }
    // The bio as last loaded or saved; the text being typed is bioText().
    [[nodiscard]] const QString &bio() const { return m_bio; }
    [[nodiscard]] const QString &bioText() const { return m_bioText; }
    [[nodiscard]] const QString &userId() const { return m_userId; }
    [[nodiscard]] const QString &username() const { return m_username; }
    [[nodiscard]] const Json &avatarConfig() const { return m_avatarConfig; }
    [[nodiscard]] int level() const { return m_level; }
    [[nodiscard]] qint64 xp() const { return m_xp; }
    [[nodiscard]] int currentStreak() const { return m_currentStreak; }
    [[nodiscard]] const std::optional<QString> &state() const { return m_state; }
    [[nodiscard]] bool showState() const { return m_showState; }
    [[nodiscard]] bool showGoals() const { return m_showGoals; }
    [[nodiscard]] bool showStats() const { return m_showStats; }
    [[nodiscard]] bool showStreak() const { return m_showStreak; }
    [[nodiscard]] bool showBio() const { return m_showBio; }
    [[nodiscard]] bool showHeatmap() const { return m_showHeatmap; }
    [[nodiscard]] bool showAchievements() const { return m_showAchievements; }
    [[nodiscard]] bool showPerformance() const { return m_showPerformance; }
    [[nodiscard]] bool showRecords() const { return m_showRecords; }
    [[nodiscard]] bool showMedals() const { return m_showMedals; }
    [[nodiscard]] const std::optional<QString> &accentColor() const { return m_accentColor; }
    [[nodiscard]] const QString &coverTheme() const { return m_coverTheme; }
    [[nodiscard]] AvatarFrame frame() const { return m_frame; }
    [[nodiscard]] FrameTone frameTone() const { return m_frameTone; }
    [[nodiscard]] const std::optional<QString> &equippedTitle() const { return m_equippedTitle; }
    [[nodiscard]] const QStringList &showcaseIds() const { return m_showcaseIds; }
    [[nodiscard]] const QList<OlympiadRef> &featuredOlympiads() const { return m_featuredOlympiads; }
    [[nodiscard]] const NameStyleConfig &nameStyle() const { return m_nameStyle; }
    [[nodiscard]] const NameStyleConfig &savedNameStyle() const { return m_savedNameStyle; }
    [[nodiscard]] const QList<TitleOption> &titles() const { return m_titles; }
    [[nodiscard]] qint64 showcaseSlots() const { return m_showcaseSlots; }
    [[nodiscard]] const QHash<QString, Achievement> &unlockedAchievements() const { return m_unlocked; }
    [[nodiscard]] const ShowcaseOlympics &olympics() const { return m_olympics; }

Q_SIGNALS:
    void changed();

private:
    void notify();
    // Text of the edited values, compared with m_cleanSignature.
    [[nodiscard]] QString signature() const;
    void applyShowcase(const ProfileShowcase &showcase, bool takeFeatured);
    void applySettings(const ProfileSettingsModel &settings);
    void startListening();
    QCoro::Task<> onRevision();
    void onProfileChanged();
    // Static: it touches no field, and the refreshed row comes back through the profile service's
    // signal.
    static void republishProfile();

    bool m_loading = true;
    // Set by both saveAll() and changeName().
    bool m_saving = false;
    std::optional<QString> m_errorMessage;
    std::optional<QString> m_successMessage;
    // Empty until the settings were read; after a save it holds what was sent. The rename lock and
    // the previous name are read from here.
    std::optional<ProfileSettingsModel> m_settings;
    QString m_name;
    QString m_bio;
    QString m_bioText;
    // Empty until a profile was read; while empty, onProfileChanged() accepts any held profile.
    QString m_userId;
    // Empty until a profile was read; the showcase is neither loaded nor refreshed without it.
    QString m_username;
    Json m_avatarConfig = Json::object();
    int m_level = 1;
    qint64 m_xp = 0;
    int m_currentStreak = 0;
    std::optional<QString> m_state;
    // The visibility defaults apply only until applySettings(); m_loaded keeps them from being
    // saved.
    bool m_showState = true;
    bool m_showGoals = true;
    bool m_showStats = true;
    bool m_showStreak = true;
    bool m_showBio = true;
    bool m_showHeatmap = true;
    bool m_showAchievements = true;
    bool m_showPerformance = true;
    bool m_showRecords = true;
    bool m_showMedals = true;
    // No value means no accent was chosen.
    std::optional<QString> m_accentColor;
    QString m_coverTheme = QStringLiteral("malha");
    AvatarFrame m_frame = AvatarFrame::nivel;
    FrameTone m_frameTone = FrameTone::padrao;
    std::optional<QString> m_equippedTitle;
    QStringList m_showcaseIds;
    QList<OlympiadRef> m_featuredOlympiads;
    NameStyleConfig m_nameStyle;
    // The style as last loaded or saved; saveAll() sends m_nameStyle only when it differs from
    // this.
    NameStyleConfig m_savedNameStyle;
    QList<TitleOption> m_titles;
    // Used until a showcase with an achievements block brings the real count.
    qint64 m_showcaseSlots = 3;
    // Unlocked emblems by id, so pinnedEmblems() finds each chosen id directly.
    QHash<QString, Achievement> m_unlocked;
    ShowcaseOlympics m_olympics;
    // Signature of the values as last loaded or saved.
    QString m_cleanSignature;
    bool m_loaded = false; // a load has succeeded: the clean signature is real
    bool m_disposed = false;
    // Keeps a repeated load() from connecting to the page service twice.
    bool m_listening = false;
    // Connections to services reached through instance(), which are not owned here; dispose() cuts
    // them.
    QList<QMetaObject::Connection> m_connections;
};

} // namespace kelvra
