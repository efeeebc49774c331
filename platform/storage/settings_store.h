#pragma once
// The settings store: named keys of typed values (text, integer, real, boolean, list of
// texts, any JSON value) kept in one JSON object file.
//
// Writes change the in-memory values at once and are saved together on the next turn of
// the event loop (a zero-delay timer), so a burst of changes costs one save; flush()
// saves at once, and the destructor saves what is pending. Each save replaces the whole
// file through QSaveFile: after a crash the file holds either the old or the new
// content, never a mix. A save that fails keeps the old file and leaves the changes
// pending for the next attempt.
//
// A file that cannot be read as a JSON object is reported and the store starts empty;
// the file itself is moved aside to "<name>.damaged-<timestamp>" before the first save,
// never overwritten or deleted.

#include "platform/json/json.h"

#include <QString>
#include <QStringList>
#include <QTimer>
#include <optional>

namespace kelvra {

class SettingsStore {
public:
    explicit SettingsStore(QString filePath);
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    [[nodiscard]] const QString &filePath() const { return m_filePath; }
    // The file could not be read when the store was opened.
    [[nodiscard]] bool loadedDamagedFile() const { return m_damaged; }
    // Where the damaged file went; empty until it was moved aside.
    [[nodiscard]] const QString &damagedCopyPath() const { return m_damagedCopyPath; }

    [[nodiscard]] bool contains(const QString &key) const;
    // In the order the keys were first written.
    [[nodiscard]] QStringList keys() const;

    // Typed reads: nullopt when the key is absent or holds another kind of value.
    // getInt takes only integers (7, not 7.0); getDouble takes any number.
    [[nodiscard]] std::optional<QString> getString(const QString &key) const;
    [[nodiscard]] std::optional<qint64> getInt(const QString &key) const;
    [[nodiscard]] std::optional<double> getDouble(const QString &key) const;
    [[nodiscard]] std::optional<bool> getBool(const QString &key) const;
    [[nodiscard]] std::optional<QStringList> getStringList(const QString &key) const;
    // The stored value whatever its kind.
    [[nodiscard]] std::optional<Json> getJson(const QString &key) const;

    void setString(const QString &key, const QString &value);
    void setInt(const QString &key, qint64 value);
    void setDouble(const QString &key, double value);
    void setBool(const QString &key, bool value);
    void setStringList(const QString &key, const QStringList &value);
    void setJson(const QString &key, const Json &value);

    // True when the key was present.
    bool remove(const QString &key);
    // Removes every key except those in keep (installation-wide flags that outlive an
    // account, for instance).
    void clear(const QStringList &keep = {});

    // Saves pending changes now; false when the save failed (they stay pending).
    bool flush();
    [[nodiscard]] bool hasPendingChanges() const { return m_dirty; }

private:
    void load();
    void set(const QString &key, Json value);
    void scheduleSave();

    QString m_filePath;
    Json m_values = Json::object();
    bool m_dirty = false;
    bool m_damaged = false;
    QString m_damagedCopyPath;
    QTimer m_saveTimer;
};

} // namespace kelvra
