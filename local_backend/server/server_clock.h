#pragma once
// The backend's "now": the shared clock, unless a test has set the server's own time.

#include <QDateTime>
#include <optional>

namespace kelvra::backend {

class ServerClock {
public:
    [[nodiscard]] QDateTime now() const; // UTC
    [[nodiscard]] qint64 nowSecs() const { return now().toSecsSinceEpoch(); }

    void setFixed(const QDateTime &utc) { m_fixed = utc.toUTC(); }
    void advance(qint64 ms);
    void reset() { m_fixed.reset(); m_offsetMs = 0; }
    [[nodiscard]] bool isSet() const { return m_fixed.has_value() || m_offsetMs != 0; }

private:
    std::optional<QDateTime> m_fixed;
    qint64 m_offsetMs = 0;
};

// "2025-03-10T12:00:00.000Z": the form the auth replies carry.
[[nodiscard]] QString isoUtc(const QDateTime &t);
// "2025-03-10T12:00:00.000+00:00": the stored and returned form of timestamp columns;
// fixed width, so text order is time order.
[[nodiscard]] QString timestampText(const QDateTime &t);
// ISO-8601 text with or without zone (none means UTC); invalid on failure.
[[nodiscard]] QDateTime parseTimestamp(const QString &text);

} // namespace kelvra::backend
