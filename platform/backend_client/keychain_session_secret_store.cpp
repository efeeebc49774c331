/*
 * Loads, saves and deletes one secret, named by service and key, as QtKeychain jobs. Each
 * operation configures a job and awaits runJob(), which turns the finished signal into a
 * JobOutcome or throws at the deadline. The operation then decides which errors count as a normal
 * result and passes the others to raise().
 */
#include "platform/backend_client/keychain_session_secret_store.h"

#include "platform/async/async.h"

#include <memory>
#include <qt6keychain/keychain.h>

namespace kelvra::backend_client {

namespace {
struct JobOutcome : AsyncNotifier {
    bool done = false;
    QKeychain::Error error = QKeychain::NoError;
    QString errorString;
    QByteArray data;
};

// Runs a configured job to its end or its deadline. The job deletes itself once finished,
// also when the deadline passed first (a credential service may still be busy with it).
// The outcome is recorded through a connection made before start(), which may finish at once.
QCoro::Task<std::shared_ptr<JobOutcome>> runJob(QKeychain::Job *job, std::chrono::milliseconds deadline)
{
    auto outcome = std::make_shared<JobOutcome>();
    // The lambda holds a share of the outcome, so a job that finishes after the deadline still
    // writes to a live object, even though the waiting coroutine has already thrown.
    QObject::connect(job, &QKeychain::Job::finished, outcome.get(), [outcome](QKeychain::Job *finished) {
        outcome->done = true;
        outcome->error = finished->error();
        outcome->errorString = finished->errorString();
        // Only read jobs carry data; for writes and deletes it stays empty.
        if (auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(finished))
            outcome->data = read->binaryData();
        Q_EMIT outcome->finished();
    });
    job->setAutoDelete(true);
    job->setInsecureFallback(false); // never a clear-text QSettings copy
    job->start();
    // If start() finished the job at once, the signal has already fired and waiting for it would
    // last until the deadline.
    if (!outcome->done)
        (void)co_await waitForSignal(static_cast<AsyncNotifier *>(outcome.get()), &AsyncNotifier::finished, deadline);
    if (!outcome->done)
        throw SecretStoreError("the credential store did not answer in time", true);
    co_return outcome;
}

// Marks the error as unavailable when the store itself is missing or refuses access; other errors,
// such as a denial by the user, are thrown with the flag false.
[[noreturn]] void raise(const JobOutcome &outcome, const char *what)
{
    const QKeychain::Error error = outcome.error;
    const bool unavailable = error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented
        || error == QKeychain::OtherError || error == QKeychain::AccessDenied;
    throw SecretStoreError(std::string(what) + ": " + outcome.errorString.toStdString(), unavailable);
}
} // namespace

KeychainSessionSecretStore::KeychainSessionSecretStore(QString service, QString key,
                                                       std::chrono::milliseconds deadline)
    : m_service(std::move(service))
    , m_key(std::move(key))
    , m_deadline(deadline)
{
}

QCoro::Task<std::optional<QByteArray>> KeychainSessionSecretStore::load()
{
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(m_key);
    const auto outcome = co_await runJob(job, m_deadline);
    if (outcome->error == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (outcome->error != QKeychain::NoError)
        raise(*outcome, "credential store read failed");
    // An empty entry counts as no secret, so saving an empty array and loading it gives nullopt.
    if (outcome->data.isEmpty())
        co_return std::nullopt;
    co_return outcome->data;
}

QCoro::Task<> KeychainSessionSecretStore::save(QByteArray secret)
{
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(m_key);
    job->setBinaryData(secret);
    const auto outcome = co_await runJob(job, m_deadline);
    if (outcome->error != QKeychain::NoError)
        raise(*outcome, "credential store write failed");
}

QCoro::Task<> KeychainSessionSecretStore::clear()
{
    auto *job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(m_key);
    const auto outcome = co_await runJob(job, m_deadline);
    // A missing entry is already the wanted end state, so clearing twice succeeds.
    if (outcome->error != QKeychain::NoError && outcome->error != QKeychain::EntryNotFound)
        raise(*outcome, "credential store delete failed");
}

} // namespace kelvra::backend_client
