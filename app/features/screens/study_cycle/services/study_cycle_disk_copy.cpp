/*
 * Keeps a cycle state as JSON text in the settings store, with a separate time stamp that decides
 * whether a read may use it. Saving takes two steps: encode builds the text on a worker, then
 * store writes it. Failures of the store are logged at debug level and not passed on, so a reader
 * just sees no copy.
 */
#include "features/screens/study_cycle/services/study_cycle_disk_copy.h"

#include "core/app/log_categories.h"
#include "core/db/app_storage.h"
#include "platform/async/clock.h"

#include <QCoroFuture>
#include <QDebug>
#include <QtConcurrent/QtConcurrentRun>

namespace kelvra {

QString StudyCycleDiskCopy::textKey(const QString &uid)
{
    return QStringLiteral("study_cycle_state_") + uid;
}

QString StudyCycleDiskCopy::stampKey(const QString &uid)
{
    return QStringLiteral("study_cycle_state_ts_") + uid;
}

std::optional<StudyCycleDiskCopy::Read> StudyCycleDiskCopy::read(const QString &uid, bool ignoreAge)
{
    try {
        SettingsStore &settings = AppStorage::settings();
        const std::optional<QString> text = settings.getString(textKey(uid));
        if (!text)
            return std::nullopt;
        Read out;
        // With the age ignored the stamp is not read at all, so a text without one still serves.
        if (!ignoreAge) {
            const std::optional<qint64> stamp = settings.getInt(stampKey(uid));
            if (!stamp)
                return std::nullopt;
            const qint64 ageMs = Clock::nowMs() - *stamp;
            if (ageMs > std::chrono::milliseconds(kFreshFor).count())
                return std::nullopt;
            out.stampedAt = QDateTime::fromMSecsSinceEpoch(*stamp, Qt::UTC);
        }
        const std::optional<Json> json = parseJson(*text);
        if (!json)
            return std::nullopt;
        out.state = std::make_shared<const StudyCycleState>(StudyCycleState::fromJson(*json));
        return out;
    } catch (const std::exception &e) {
        qCDebug(lcStudy) << "⚠️ study cycle copy unreadable:" << e.what();
    }
    return std::nullopt;
}

QCoro::Task<QString> StudyCycleDiskCopy::encode(StudyCycleStatePtr state)
{
    // The lambda holds its own shared pointer, which keeps the state alive until the worker is
    // done. The state must not be null.
    QFuture<QString> encoding = QtConcurrent::run([state] { return QString::fromStdString(state->toText()); });
    co_return co_await encoding;
}

void StudyCycleDiskCopy::store(const QString &uid, const QString &text)
{
    try {
        SettingsStore &settings = AppStorage::settings();
        // Text before stamp: if the second write fails, the new text is left with an older stamp
        // or none and merely expires early. The other way round, an old text could pass as fresh.
        settings.setString(textKey(uid), text);
        settings.setInt(stampKey(uid), Clock::nowMs());
    } catch (const std::exception &e) {
        qCDebug(lcStudy) << "⚠️ study cycle copy not written:" << e.what();
    }
}

void StudyCycleDiskCopy::remove(const QString &uid)
{
    try {
        SettingsStore &settings = AppStorage::settings();
        // Once the text is gone a leftover stamp does no harm, because read looks for the text
        // first.
        settings.remove(textKey(uid));
        settings.remove(stampKey(uid));
    } catch (const std::exception &e) {
        qCDebug(lcStudy) << "⚠️ study cycle copy not removed:" << e.what();
    }
}

} // namespace kelvra
