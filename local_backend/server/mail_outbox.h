#pragma once
// No mail leaves this backend: every message it would send is kept in the outbox,
// which tests read through the test controls.

#include "local_backend/server/database.h"

#include <QDateTime>

namespace kelvra::backend {

struct OutgoingMail {
    QString to;
    QString kind;     // "signup", "recovery", "magiclink"
    QString subject;
    QString body;
    QString link;     // the link the message carries, if any
    QString code;     // the one-time code it carries, if any
};

class MailOutbox {
public:
    explicit MailOutbox(Database &db) : m_db(db) {}
    // Where each message is also written as a text file a person can read (empty: nowhere).
    void setFolder(QString folder) { m_folder = std::move(folder); }
    // False when a refusal asked for by the test controls took the message: nothing kept.
    bool send(const OutgoingMail &mail, const QDateTime &now);
    // The next count messages (of that kind, or of any kind when empty) are refused, as a
    // mail service that is down would.
    void refuseNext(int count, QString kind = {});
    // Newest last; only the messages to that address when one is given.
    [[nodiscard]] Json messages(const QString &email = {}) const;
    void clear();

private:
    void writeFile(const OutgoingMail &mail, const QDateTime &now) const;

    Database &m_db;
    QString m_folder;
    int m_refusals = 0;
    QString m_refusedKind;
};

} // namespace kelvra::backend
