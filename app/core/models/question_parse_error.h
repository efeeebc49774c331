#pragma once
// The failure of a question-bank record parser: a row without its identifier or with a
// key of the wrong type. List readers skip the row; single reads give nothing.

#include <QString>
#include <stdexcept>

namespace kelvra {

class QuestionParseError : public std::runtime_error {
public:
    explicit QuestionParseError(const QString &what) : std::runtime_error(what.toStdString()) {}
    [[nodiscard]] QString message() const { return QString::fromStdString(what()); }
};

} // namespace kelvra
