#pragma once
// A request whose answer is read while it arrives (server-sent events and the like).
// open() sends it and waits for the answer's head under the head time-out; then lines()
// gives the body's lines in order to a single consumer, each line resetting the idle
// time-out (comment lines too, so a server's pings keep a slow answer alive). A status of
// 400 or more is not streamed: open() reads that whole body into errorBody().
//
// cancel() aborts at once; no line is given after it. The stream must outlive the
// consumer's loop over lines().

#include "platform/net/line_reader.h"
#include "platform/net/net_reply.h"

#include <QCoroAsyncGenerator>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>

class QNetworkReply;

namespace kelvra::net {

struct StreamRequest {
    QByteArray method = "POST";
    QUrl url;
    QList<Header> headers;
    QByteArray body;
    std::chrono::milliseconds headTimeout{std::chrono::seconds(30)};
    std::chrono::milliseconds idleTimeout{std::chrono::seconds(60)};
};

enum class StreamError {
    None,
    HeadTimeout,  // no answer head within the head time-out
    IdleTimeout,  // no line for longer than the idle time-out
    NoConnection, // refused, unreachable, or the connection broke off
    InvalidText,  // the body is not valid UTF-8
    Cancelled,
    Other,
};

class HttpStream : public QObject {
    Q_OBJECT
public:
    explicit HttpStream(StreamRequest request, QObject *parent = nullptr);
    ~HttpStream() override;

    // True once the head arrived (status(), headers()); false with error() set.
    QCoro::Task<bool> open();
    QCoro::AsyncGenerator<QString> lines();
    void cancel();

    [[nodiscard]] int status() const { return m_status; }
    [[nodiscard]] const QList<Header> &headers() const { return m_headers; }
    [[nodiscard]] const QByteArray &errorBody() const { return m_errorBody; }
    [[nodiscard]] StreamError error() const { return m_error; }
    [[nodiscard]] const QString &errorText() const { return m_errorText; } // diagnostics only

Q_SIGNALS:
    void changed(); // a head, lines or the end arrived

private:
    void onHead();
    void onReadyRead();
    void onFinished();
    void endWith(StreamError error, const QString &text);
    void takeLines(const QByteArray &bytes);

    StreamRequest m_request;
    QPointer<QNetworkReply> m_reply;
    QTimer m_timer; // the head time-out, then the idle time-out
    LineReader m_reader;
    QList<QString> m_lines; // read, not yet given
    QList<Header> m_headers;
    QByteArray m_errorBody;
    QString m_errorText;
    StreamError m_error = StreamError::None;
    int m_status = 0;
    bool m_headKnown = false;
    bool m_ended = false;
};

} // namespace kelvra::net
