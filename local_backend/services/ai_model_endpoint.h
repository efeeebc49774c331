#pragma once
// The model the AI host asks instead of its scripted tutor: an OpenAI-compatible
// chat-completions endpoint (llama.cpp's server, Ollama, LM Studio), its model name and an
// optional key. The key goes only into the "Authorization" header of the requests to that
// endpoint; it is never logged, printed or stored by the backend.

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace kelvra::backend {

struct AiModelEndpoint {
    QUrl url;      // the API's base, e.g. http://127.0.0.1:8080/v1
    QString model; // the "model" of each request
    QByteArray key;

    [[nodiscard]] bool isSet() const { return !url.isEmpty() && !model.isEmpty(); }
    // <url>/chat/completions
    [[nodiscard]] QUrl completionsUrl() const;
    // The address without a key, user or query, for messages and the start line.
    [[nodiscard]] QString shownAddress() const;

    // Why url and model cannot name an endpoint, in Portuguese; empty when they can.
    [[nodiscard]] static QString problemWith(const QString &url, const QString &model);
};

// What one reply may cost: the longest the host waits for the model's next piece (the
// first one included) and the most tokens a reply may have.
struct AiModelLimits {
    int silenceMs = 60'000;
    int maxTokens = 1024;
    int gradingMaxTokens = 700;
};

} // namespace kelvra::backend
