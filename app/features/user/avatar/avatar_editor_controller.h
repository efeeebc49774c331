#pragma once
// What the avatar editor edits: the working configuration shown in the preview beside
// the configuration as last loaded or saved, one operation per editable aspect, a random
// new portrait, a return to the saved state, and the save and removal of the own avatar
// through the profile service. Every change builds a new configuration object and emits
// changed() once, synchronously; the objects handed to or taken from the services are
// never the ones edited. Changes are told apart by the printed form, so a key switched
// on and off again (it stays, holding 0) still counts as a change.

#include "platform/json/json.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <optional>

namespace kelvra {

class AvatarEditorController : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultRadius = 50;
    static constexpr int kSeedBytes = 6;

    explicit AvatarEditorController(QString userId, QObject *parent = nullptr);

    [[nodiscard]] const QString &userId() const { return m_userId; }
    [[nodiscard]] const Json &config() const { return m_config; }
    [[nodiscard]] const Json &savedConfig() const { return m_savedConfig; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool isSaving() const { return m_saving; }
    [[nodiscard]] const std::optional<QString> &error() const { return m_error; }

    [[nodiscard]] bool hasChanges() const;
    [[nodiscard]] QString currentStyle() const;
    [[nodiscard]] Json currentOptions() const;
    [[nodiscard]] int currentRadius() const;
    [[nodiscard]] std::optional<QString> currentBgColor() const;

    // Never fail: a failure leaves its text in error().
    QCoro::Task<> load();
    // False at once, changing nothing, while a save or removal runs.
    QCoro::Task<bool> save();
    QCoro::Task<bool> removeAvatar();

    void resetToSaved();
    void randomize();
    void setStyle(const QString &style);
    // A choice key takes a list of one text, an on/off key 0 or 100; neither is checked.
    void setOption(const QString &key, const Json &value);
    void setRadius(int radius);
    void setBackgroundColor(const QString &color);

Q_SIGNALS:
    void changed();

private:
    // The working copy replaced by a copy with key set to value.
    void replaceKey(const char *key, Json value);

    QString m_userId;
    Json m_config = Json::object();
    Json m_savedConfig = Json::object();
    bool m_loading = true;
    bool m_saving = false;
    std::optional<QString> m_error;
};

} // namespace kelvra
