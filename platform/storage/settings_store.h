#pragma once
// The settings store: named keys of typed values (text, integer, real, boolean, list of
// texts, any JSON value), one row per key in an SQLite file beside the path it is given
// ("settings.json" keeps its rows in "settings.sqlite").
//
// Writes change the in-memory values at once and are saved together on the next turn of
// the event loop (a zero-delay timer), so a burst of changes costs one save; flush()
// saves at once, and the destructor saves what is pending. A save writes only the keys
// that changed since the last one, in one transaction of the write-ahead log: after a
// crash the file holds each key's old or new value, never a mix, and the keys a save did
// not touch are not rewritten. A save that fails leaves the file as it was and the
// changes pending for the next attempt.
//
// Older builds kept the store as one JSON object in the given ".json" file: when the
// database does not exist yet that file is read, its keys are written to the database in
// one transaction, and it is removed. A file that cannot be read (the JSON object or the
// database) is reported and the store starts empty; the file itself is moved aside to
// "<name>.damaged-<timestamp>" before the first save, never overwritten or deleted.

#include "platform/json/json.h"

#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace kelvra {

class SettingsStore {
public:
    explicit SettingsStore(QString filePath);
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    // The database file.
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
    struct Db;
    // What a save does with a changed key: write its value (after deleting its row when it
    // was removed and written again, so that it goes to the end of the order) or delete it.
    enum class Change { write, rewrite, remove };

    void load();
    bool loadDatabase();
    void loadLegacyFile();
    bool openDatabase();
    void closeDatabase();
    bool moveDamagedFileOut();
    bool writeChanges();
    void set(const QString &key, Json value);
    void noteRemoved(const std::string &key);
    void scheduleSave();

    QString m_filePath;
    QString m_legacyPath;
    Json m_values = Json::object();
    std::unordered_map<std::string, Change> m_changes;
    bool m_dirty = false;
    bool m_damaged = false;
    // The unreadable file that the first save moves aside; empty once it is gone.
    QString m_damagedPath;
    QString m_damagedCopyPath;
    std::unique_ptr<Db> m_db;
    QTimer m_saveTimer;
};

} // namespace kelvra
