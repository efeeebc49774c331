/*
 * Stores each student's own model address, name and key, and turns them into request headers for
 * the embedded backend. Address and name are read from the settings on each use, whereas the key
 * is loaded from the secret store once and then held with the id of the student it belongs to.
 * Saving checks the address, writes the key, and only then writes the settings. Building headers
 * runs the other way: whether the choice applies, the endpoint, then the key.
 */
#include "core/services/ai_model_choice.h"

#include "core/app/log_categories.h"
#include "core/db/app_storage.h"
#include "core/supabase/supabase_backend.h"
#include "platform/backend_client/preferred_session_secret_store.h"
#include "platform/identity/model_address_rule.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>

namespace kelvra {

namespace {

const QString kUrlKey = QStringLiteral("ai_model_url_");
const QString kNameKey = QStringLiteral("ai_model_name_");

QString signedInUid()
{
    return SupabaseBackend::isInitialized() ? SupabaseBackend::currentUserId() : QString();
}

// The student's id as it goes into the credential store's names.
QString keyName(const QString &uid)
{
    // A one-way digest keeps the id itself out of store and file names. The first 16 hexadecimal
    // digits are kept, and the same id always gives the same name, which is how a stored key is
    // found again.
    return QString::fromLatin1(QCryptographicHash::hash(uid.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
}

} // namespace

AiModelChoice &AiModelChoice::instance()
{
    static AiModelChoice choice;
    return choice;
}

bool AiModelChoice::applies() const
{
    // The override wins even when it holds false; only an unset one falls through to the real
    // rule.
    if (m_appliesOverride)
        return *m_appliesOverride;
    return SupabaseBackend::isInitialized() && SupabaseBackend::config().embedded;
}

AiModelEndpointChoice AiModelChoice::endpoint() const
{
    const QString uid = signedInUid();
    if (uid.isEmpty())
        return {};
    const SettingsStore &settings = AppStorage::settings();
    return {settings.getString(kUrlKey + uid).value_or(QString()), settings.getString(kNameKey + uid).value_or(QString())};
}

void AiModelChoice::setSecretStoreForTests(std::shared_ptr<backend_client::SessionSecretStore> store)
{
    m_storeOverride = std::move(store);
    // A key read from the previous store must not be served as if it came from the new one, so the
    // next read loads again.
    m_key.reset();
    m_keyUid.clear();
}

std::shared_ptr<backend_client::SessionSecretStore> AiModelChoice::secretStore(const QString &uid)
{
    if (m_storeOverride)
        return m_storeOverride;
    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return backend_client::PreferredSessionSecretStore::forThisMachine(
        QStringLiteral("com.kelvra.prod"), QStringLiteral("ai-model-key-") + keyName(uid),
        QDir(dataDir).filePath(QStringLiteral("ai_model_key_%1.secret").arg(keyName(uid))));
}

QCoro::Task<QByteArray> AiModelChoice::key(QString uid)
{
    // Both parts must match: after another student signs in, the held key has a different id and
    // is loaded anew. A held empty key also counts, so a student without one costs a single read
    // of the store.
    if (m_key && m_keyUid == uid) {
        const QByteArray held = *m_key;
        co_return held;
    }
    const std::shared_ptr<backend_client::SessionSecretStore> store = secretStore(uid);
    std::optional<QByteArray> read;
    try {
        read = co_await store->load();
    } catch (const std::exception &e) {
        qCWarning(lcAiChat) << "⚠️ AI: the model's key could not be read:" << e.what();
    }
    // A failed load ends up as an empty key and is held like one, so the store is not asked again
    // for this student until the held key is dropped, replaced by a save or displaced by another
    // student's.
    const QByteArray found = read.value_or(QByteArray());
    m_keyUid = uid;
    m_key = found;
    co_return found;
}

QCoro::Task<QByteArray> AiModelChoice::keptKey()
{
    const QString uid = signedInUid();
    if (uid.isEmpty())
        co_return QByteArray();
    const QByteArray held = co_await key(uid);
    co_return held;
}

QCoro::Task<QString> AiModelChoice::save(AiModelEndpointChoice choice, std::optional<QString> key)
{
    // The id is taken once, before the first suspension, so the key and the settings go under the
    // same student whatever happens to the session meanwhile.
    const QString uid = signedInUid();
    if (uid.isEmpty())
        co_return QStringLiteral("Entre na sua conta para escolher um modelo.");
    choice.url = choice.url.trimmed();
    choice.model = choice.model.trimmed();
    // Only both fields empty means no model. With just one filled in, the pair goes through the
    // address check like any other choice.
    const bool none = choice.url.isEmpty() && choice.model.isEmpty();
    if (!none) {
        if (const QString why = identity::modelAddressProblem(choice.url, choice.model); !why.isEmpty())
            co_return why;
    }
    // The key goes first because its store can fail: returning from here leaves the address and
    // name as they were. A key of only spaces trims to empty and removes the stored one, while
    // none skips this block and keeps it.
    if (key) {
        const QByteArray bytes = key->trimmed().toUtf8();
        const std::shared_ptr<backend_client::SessionSecretStore> store = secretStore(uid);
        try {
            if (bytes.isEmpty())
                co_await store->clear();
            else
                co_await store->save(bytes);
        } catch (const std::exception &e) {
            qCWarning(lcAiChat) << "⚠️ AI: the model's key could not be kept:" << e.what();
            co_return QStringLiteral("Não foi possível guardar a chave no cofre do sistema. Nada foi alterado.");
        }
        // The held copy is updated only after the store accepted the change, so the next request
        // uses the new key without another read.
        m_keyUid = uid;
        m_key = bytes;
    }
    SettingsStore &settings = AppStorage::settings();
    if (none) {
        settings.remove(kUrlKey + uid);
        settings.remove(kNameKey + uid);
    } else {
        settings.setString(kUrlKey + uid, choice.url);
        settings.setString(kNameKey + uid, choice.model);
    }
    co_return QString();
}

QList<net::Header> AiModelChoice::headersFor(const AiModelEndpointChoice &choice, const QByteArray &key)
{
    // An incomplete choice yields no headers at all, so an address never goes out without a model
    // name, nor a key without either.
    if (!choice.isSet())
        return {};
    QList<net::Header> out{{kUrlHeader, choice.url.toUtf8()}, {kModelHeader, choice.model.toUtf8()}};
    if (!key.isEmpty())
        out.append({kKeyHeader, key});
    return out;
}

QCoro::Task<QList<net::Header>> AiModelChoice::requestHeaders()
{
    if (!applies())
        co_return QList<net::Header>{};
    const AiModelEndpointChoice choice = endpoint();
    // Returning here avoids opening the secret store when there is no endpoint to send the key to.
    if (!choice.isSet())
        co_return QList<net::Header>{};
    const QString uid = signedInUid();
    const QByteArray held = co_await key(uid);
    co_return headersFor(choice, held);
}

} // namespace kelvra
