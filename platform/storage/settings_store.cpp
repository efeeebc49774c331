#include "platform/storage/settings_store.h"

#include "platform/async/log_categories.h"
#include "platform/storage/damaged_file.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kelvra {

namespace {
std::string keyOf(const QString &key)
{
    return key.toStdString();
}
} // namespace

SettingsStore::SettingsStore(QString filePath) : m_filePath(std::move(filePath))
{
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(0);
    QObject::connect(&m_saveTimer, &QTimer::timeout, &m_saveTimer, [this] { flush(); });
    load();
}

SettingsStore::~SettingsStore()
{
    if (m_dirty)
        flush();
}

void SettingsStore::load()
{
    QFile file(m_filePath);
    if (!file.exists())
        return;
    QString problem;
    if (!file.open(QIODevice::ReadOnly)) {
        problem = file.errorString();
    } else {
        const auto parsed = parseJson(file.readAll());
        if (!parsed)
            problem = QStringLiteral("not valid JSON");
        else if (!parsed->is_object())
            problem = QStringLiteral("not a JSON object");
        else
            m_values = *parsed;
    }
    if (problem.isEmpty())
        return;
    m_damaged = true;
    qCWarning(lcStorage) << "⚠️ Settings file could not be read (" << problem << "); starting with empty settings and keeping the file";
}

bool SettingsStore::contains(const QString &key) const
{
    return m_values.contains(keyOf(key));
}

QStringList SettingsStore::keys() const
{
    QStringList out;
    out.reserve(qsizetype(m_values.size()));
    for (auto it = m_values.begin(); it != m_values.end(); ++it)
        out.append(QString::fromStdString(it.key()));
    return out;
}

std::optional<Json> SettingsStore::getJson(const QString &key) const
{
    const auto it = m_values.find(keyOf(key));
    if (it == m_values.end())
        return std::nullopt;
    return *it;
}

std::optional<QString> SettingsStore::getString(const QString &key) const
{
    const auto it = m_values.find(keyOf(key));
    if (it == m_values.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get_ref<const std::string &>());
}

std::optional<qint64> SettingsStore::getInt(const QString &key) const
{
    const auto it = m_values.find(keyOf(key));
    if (it == m_values.end() || !it->is_number_integer())
        return std::nullopt;
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return it->get<qint64>();
}

std::optional<double> SettingsStore::getDouble(const QString &key) const
{
    const auto it = m_values.find(keyOf(key));
    if (it == m_values.end() || !it->is_number())
        return std::nullopt;
    return it->get<double>();
}

std::optional<bool> SettingsStore::getBool(const QString &key) const
{
    const auto it = m_values.find(keyOf(key));
    if (it == m_values.end() || !it->is_boolean())
        return std::nullopt;
    return it->get<bool>();
}

std::optional<QStringList> SettingsStore::getStringList(const QString &key) const
{
    const auto it = m_values.find(keyOf(key));
    if (it == m_values.end() || !it->is_array())
        return std::nullopt;
    QStringList out;
    for (const auto &e : *it) {
        if (!e.is_string())
            return std::nullopt;
        out.append(QString::fromStdString(e.get_ref<const std::string &>()));
    }
    return out;
}

void SettingsStore::set(const QString &key, Json value)
{
    m_values[keyOf(key)] = std::move(value);
    scheduleSave();
}

void SettingsStore::setString(const QString &key, const QString &value)
{
    set(key, value.toStdString());
}

void SettingsStore::setInt(const QString &key, qint64 value)
{
    set(key, std::int64_t(value));
}

void SettingsStore::setDouble(const QString &key, double value)
{
    set(key, value);
}

void SettingsStore::setBool(const QString &key, bool value)
{
    set(key, value);
}

void SettingsStore::setStringList(const QString &key, const QStringList &value)
{
    Json array = Json::array();
    for (const auto &s : value)
        array.push_back(s.toStdString());
    set(key, std::move(array));
}

void SettingsStore::setJson(const QString &key, const Json &value)
{
    set(key, value);
}

bool SettingsStore::remove(const QString &key)
{
    if (m_values.erase(keyOf(key)) == 0)
        return false;
    scheduleSave();
    return true;
}

void SettingsStore::clear(const QStringList &keep)
{
    Json kept = Json::object();
    for (auto it = m_values.begin(); it != m_values.end(); ++it) {
        if (keep.contains(QString::fromStdString(it.key())))
            kept[it.key()] = it.value();
    }
    if (kept.size() == m_values.size())
        return;
    m_values = std::move(kept);
    scheduleSave();
}

void SettingsStore::scheduleSave()
{
    m_dirty = true;
    if (!m_saveTimer.isActive())
        m_saveTimer.start();
}

bool SettingsStore::flush()
{
    m_saveTimer.stop();
    if (!m_dirty)
        return true;
    if (m_damaged && m_damagedCopyPath.isEmpty() && QFile::exists(m_filePath)) {
        const QString moved = moveDamagedFileAside(m_filePath);
        if (moved.isEmpty()) {
            qCWarning(lcStorage) << "❌ Damaged settings file could not be moved aside; settings stay in memory only";
            return false;
        }
        m_damagedCopyPath = moved;
        qCWarning(lcStorage) << "⚠️ Damaged settings file kept as" << moved;
    }
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    QSaveFile file(m_filePath);
    const QByteArray bytes = toJsonBytes(m_values);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qCWarning(lcStorage) << "❌ Settings could not be saved:" << file.errorString();
        file.cancelWriting();
        return false;
    }
    m_dirty = false;
    return true;
}

} // namespace kelvra
