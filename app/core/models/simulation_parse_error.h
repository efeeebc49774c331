#pragma once
// The failure of a simulation record parser: a required key missing, or a key holding a
// value of another JSON type. The service turns it into the failure of its operation.

#include <QString>
#include <stdexcept>

namespace kelvra {

class SimulationParseError : public std::runtime_error {
public:
    explicit SimulationParseError(const QString &what) : std::runtime_error(what.toStdString()) {}
    [[nodiscard]] QString message() const { return QString::fromStdString(what()); }
};

} // namespace kelvra
