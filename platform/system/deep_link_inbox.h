#pragma once
// Links into the application, addresses of its own scheme ("com.kelvra.prod:"): given on
// the command line, handed over by a second start of the program, or delivered by a test.
// deliver() is the one way in, so a test injects a link exactly as the system would;
// links wait until the application takes them, in the order they came.

#include <QList>
#include <QObject>
#include <QUrl>

namespace kelvra::system {

class DeepLinkInbox : public QObject {
    Q_OBJECT
public:
    static constexpr char kScheme[] = "com.kelvra.prod";
    static constexpr int kMaxLinkLength = 8192;

    [[nodiscard]] static DeepLinkInbox &instance();

    // Only our own scheme, of a sane length; anything else is ignored.
    [[nodiscard]] static bool isAppLink(const QUrl &url);
    void deliver(const QUrl &url);
    void deliverText(const QString &text) { deliver(QUrl(text, QUrl::StrictMode)); }
    // The links waiting, oldest first; the inbox is empty afterwards.
    [[nodiscard]] QList<QUrl> takePending();
    [[nodiscard]] bool hasPending() const { return !m_pending.isEmpty(); }
    // A relay is any object with an invokable `QStringList takeLinks()`: the host's, which
    // holds the links of the command line and of later starts. Its links come in here.
    void collectFrom(QObject *relay);

public Q_SLOTS:
    // For a relay's signal (connected by name): collects from the sender.
    void collectFromSender();

Q_SIGNALS:
    // A link is waiting.
    void linkArrived();

private:
    DeepLinkInbox() = default;
    QList<QUrl> m_pending;
};

} // namespace kelvra::system
