#pragma once
// One streamed chat completion from an OpenAI-compatible endpoint: POST
// <url>/chat/completions {model, messages, stream: true, max_tokens}, read as server-sent
// events of {"choices": [{"delta": {"content"}}]} ending with "data: [DONE]". Each piece of
// text is handed on as it arrives; the end is told once, as one of the kinds below.
//
// Self-contained: its own network access manager on the thread it lives on, no proxy
// (the student's messages go to the endpoint named and nowhere else), no redirects
// followed. Its one time-out is the longest silence of the endpoint, the wait for the
// first piece included, on a TimerSource. Nothing of the messages, the reply or the key
// reaches a log line.

#include "local_backend/services/ai_model_endpoint.h"
#include "platform/async/timer_source.h"
#include "platform/json/json.h"

#include <QObject>
#include <QPointer>

class QNetworkAccessManager;
class QNetworkReply;

namespace kelvra::backend {

class AiModelStream : public QObject {
    Q_OBJECT
public:
    enum class End {
        complete, // "[DONE]" or a finish reason, then the body's end
        refused,  // an answer of 400 or more
        timedOut, // silent for longer than the limit
        cut,      // the connection ended before the reply did
        failed,   // no answer at all (refused connection, unknown host), or an error in the body
        aborted,  // abort(): nothing is told after it
    };

    AiModelStream(AiModelEndpoint endpoint, Json messages, int maxTokens, int silenceMs, TimerSource &timers,
                  QObject *parent = nullptr);
    ~AiModelStream() override;

    void start();
    // Stops at once; ended() is not emitted.
    void abort();

    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] int status() const { return m_status; }
    [[nodiscard]] bool hasEnded() const { return m_ended; }
    // Why a reply that did not complete stopped, in Portuguese, for the student.
    [[nodiscard]] QString failureText(End end) const;

    // The request body, for tests and the check of an endpoint.
    [[nodiscard]] static QByteArray requestBody(const QString &model, const Json &messages, int maxTokens);

Q_SIGNALS:
    void piece(const QString &text);
    void ended(kelvra::backend::AiModelStream::End end);

private:
    void onReadyRead();
    void onFinished();
    void readLines(bool atEnd);
    void readData(const QByteArray &data);
    void finish(End end);
    void armSilence();

    AiModelEndpoint m_endpoint;
    QByteArray m_body;
    int m_silenceMs;
    TimerSource &m_timers;
    TimerSlot m_silence;
    QNetworkAccessManager *m_nam = nullptr;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_buffer;
    QByteArray m_errorBody;
    QString m_text;
    QString m_bodyError; // an "error" object inside the stream
    int m_status = 0;
    bool m_done = false;
    bool m_finishReason = false;
    bool m_sawEvents = false;      // a "data:" line, or one whole completion object
    bool m_notTheProtocol = false; // a whole body with neither
    bool m_ended = false;
};

} // namespace kelvra::backend
