#pragma once
// The id that makes a confirmed answer count once on the server. It is made when the
// student confirms a choice and sent with that submission and with every retry of the
// same choice, so a submission whose reply was lost, sent again however late, gets the
// verdict the server already gave. Another choice is another answer, with a new id.

#include <QString>
#include <QUuid>

namespace kelvra {

struct AnswerAttempt {
    QString choice;
    QString id;

    // The id of a submission of choice: the one kept while the choice stays, else new.
    [[nodiscard]] AnswerAttempt forChoice(const QString &chosen) const
    {
        if (!id.isEmpty() && chosen == choice)
            return *this;
        return {chosen, QUuid::createUuid().toString(QUuid::WithoutBraces)};
    }

    friend bool operator==(const AnswerAttempt &, const AnswerAttempt &) = default;
};

} // namespace kelvra
