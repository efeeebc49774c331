#pragma once
// One change item of a batch: a question's whole current answer with its sequence
// number, as the save and finish procedures take it.

#include "platform/json/json.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelvra {

struct ExamAnswerChange {
    qint64 order = 0;
    std::optional<QString> choice;
    QStringList elim;
    bool flag = false;
    qint64 seq = 0;
    qint64 secs = 0;

    // {"order", "choice", "elim", "flag", "seq", "secs"}.
    [[nodiscard]] Json toJson() const;
    // The p_changes list.
    [[nodiscard]] static Json toJson(const QList<ExamAnswerChange> &batch);

    friend bool operator==(const ExamAnswerChange &, const ExamAnswerChange &) = default;
};

} // namespace kelvra
