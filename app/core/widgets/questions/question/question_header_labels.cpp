/*
 * Turns a question's stored fields into the Portuguese words of its header, with no widget
 * involved. The header's level label and the one-line form share one reading of the level, so they
 * agree unless a custom term takes its place.
 */
#include "core/widgets/questions/question/question_header_labels.h"

#include "core/models/question_model.h"
#include "core/utils/study_day.h"

#include <QStringList>

namespace kelvra {

QString simpleLevelLabel(const QString &level)
{
    const QString trimmed = level.trimmed();
    bool ok = false;
    // The whole trimmed text has to be a number: " 03 " gives "Nível 3", while "3A" fails and
    // comes back as stored, spaces included.
    const qint64 n = trimmed.toLongLong(&ok);
    if (!ok)
        return level;
    return n == 0 ? QStringLiteral("Nível Único") : QStringLiteral("Nível %1").arg(n);
}

QString headerLevelLabel(const QString &level, const std::optional<QString> &customTerm)
{
    if (customTerm && !customTerm->trimmed().isEmpty())
        return customTerm->trimmed();
    return simpleLevelLabel(level);
}

QString answeredLabel(bool lastCorrect, const std::optional<QDateTime> &answeredAt)
{
    if (!lastCorrect)
        return QStringLiteral("Você errou, tente de novo");
    if (!answeredAt || !answeredAt->isValid())
        return QStringLiteral("Você acertou");
    const QDate local = StudyDay::dateOf(*answeredAt);
    // Day and month are padded to two digits, so 5 March reads "05/03".
    return QStringLiteral("Você acertou em %1/%2")
        .arg(local.day(), 2, 10, QLatin1Char('0'))
        .arg(local.month(), 2, 10, QLatin1Char('0'));
}

QString simpleMetaText(const QuestionModel &q)
{
    QStringList parts;
    if (q.olympiadShortName && !q.olympiadShortName->isEmpty())
        parts << *q.olympiadShortName;
    if (q.level && !q.level->isEmpty())
        parts << simpleLevelLabel(*q.level);
    // The year has no condition, so the line is never empty.
    parts << QString::number(q.year);
    if (q.subjectName && !q.subjectName->isEmpty())
        parts << *q.subjectName;
    return parts.join(QStringLiteral(" · "));
}

} // namespace kelvra
