#pragma once
// A refused league change, by the backend's code ("invalid_code", "league_full", …,
// "unknown" for anything else), with the Portuguese message the screens show.

#include <QString>
#include <stdexcept>

namespace kelvra {

class LeagueException : public std::runtime_error {
public:
    explicit LeagueException(QString code);
    [[nodiscard]] const QString &code() const { return m_code; }
    [[nodiscard]] QString message() const;
    // "LeagueException(" + code + ")".
    [[nodiscard]] QString toString() const;

private:
    QString m_code;
};

} // namespace kelvra
