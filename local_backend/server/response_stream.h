#pragma once
// The body of a streamed reply (server-sent events): written piece by piece while the
// reply is open, each piece sent at once as one chunk. Whoever produces it holds the
// stream and stops when the client goes away; the connection holds it until it ends.

#include <QByteArray>
#include <QObject>
#include <functional>

namespace kelvra::backend {

class ResponseStream : public QObject {
    Q_OBJECT
public:
    // Sent at once when the connection has taken the reply, else kept until it does.
    void write(const QByteArray &bytes);
    // The last piece has been written; the reply ends.
    void end();

    // False once ended or once the client went away.
    [[nodiscard]] bool isOpen() const { return !m_ended && !m_gone; }

    // For the connection: where the pieces go, and that its client went away.
    void attach(std::function<void(const QByteArray &)> sink, std::function<void()> ended);
    void clientWentAway();

Q_SIGNALS:
    void clientGone();

private:
    std::function<void(const QByteArray &)> m_sink;
    std::function<void()> m_onEnd;
    QByteArray m_pending;
    bool m_ended = false;
    bool m_gone = false;
};

} // namespace kelvra::backend
