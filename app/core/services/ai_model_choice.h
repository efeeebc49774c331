#pragma once
// The AI model a student runs at home (llama.cpp's server, Ollama, LM Studio: an
// OpenAI-compatible address and a model name), chosen on the settings page for the
// embedded backend's tutor and grader. Each signed-in student has their own: the address
// and the name in the settings store ("ai_model_url_<uid>", "ai_model_name_<uid>"), the
// optional key in the system's credential store (its owner-only file where there is
// none), held in memory once read and never logged or shown.
//
// The chat and the grading name it to the embedded backend in three request headers;
// nothing is sent when the backend is another one (a hosted project or a kelvra-backend
// run by hand, which choose their own model), so the student's messages go only to the
// endpoint the student chose or to the backend's own.

#include "platform/net/net_reply.h"

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>

namespace kelvra {

namespace backend_client {
class SessionSecretStore;
}

struct AiModelEndpointChoice {
    QString url;
    QString model;
    [[nodiscard]] bool isSet() const { return !url.isEmpty() && !model.isEmpty(); }
};

class AiModelChoice {
public:
    static constexpr char kUrlHeader[] = "X-Kelvra-Model-Url";
    static constexpr char kModelHeader[] = "X-Kelvra-Model";
    static constexpr char kKeyHeader[] = "X-Kelvra-Model-Key";

    static AiModelChoice &instance();

    // Whether this backend takes the student's choice: the host's embedded one.
    [[nodiscard]] bool applies() const;
    // The signed-in student's choice; empty when none or signed out.
    [[nodiscard]] AiModelEndpointChoice endpoint() const;
    // The key kept for the signed-in student (read once from the credential store);
    // empty when none.
    QCoro::Task<QByteArray> keptKey();

    // Keeps the choice of the signed-in student: url and model (both empty: none, the
    // scripted tutor answers), and the key unless it is none (an empty one removes it).
    // The reason in Portuguese when it is not kept; empty when it is.
    QCoro::Task<QString> save(AiModelEndpointChoice choice, std::optional<QString> key);

    // The headers that name the choice to the embedded backend; none when it does not
    // apply or nothing is chosen.
    QCoro::Task<QList<net::Header>> requestHeaders();
    [[nodiscard]] static QList<net::Header> headersFor(const AiModelEndpointChoice &choice, const QByteArray &key);

    // The key held in memory goes (sign-out); the stored one stays for the next sign-in.
    void forgetHeldKey()
    {
        m_key.reset();
        m_keyUid.clear();
    }

    // Tests: whether the choice applies (the real rule again with none), and the store
    // its keys go to (the machine's when null).
    void setAppliesForTests(std::optional<bool> applies) { m_appliesOverride = applies; }
    void setSecretStoreForTests(std::shared_ptr<backend_client::SessionSecretStore> store);

private:
    AiModelChoice() = default;
    [[nodiscard]] std::shared_ptr<backend_client::SessionSecretStore> secretStore(const QString &uid);
    QCoro::Task<QByteArray> key(QString uid);

    std::optional<bool> m_appliesOverride;
    std::shared_ptr<backend_client::SessionSecretStore> m_storeOverride;
    // The key read for one student; another student's sign-in reads theirs.
    QString m_keyUid;
    std::optional<QByteArray> m_key;
};

} // namespace kelvra
