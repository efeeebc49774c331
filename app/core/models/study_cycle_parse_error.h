#pragma once
// The failure of a cycle record parser: a required id missing or not text, or a text key
// holding another JSON type. The whole reply is then unreadable; no partial record is kept.

#include <QString>
#include <stdexcept>

namespace kelvra {

class StudyCycleParseError : public std::runtime_error {
public:
    explicit StudyCycleParseError(const QString &what) : std::runtime_error(what.toStdString()) {}
    [[nodiscard]] QString message() const { return QString::fromStdString(what()); }
};

} // namespace kelvra
