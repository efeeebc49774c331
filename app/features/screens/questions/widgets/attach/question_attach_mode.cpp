/*
 * Joins source and id into one key and looks it up in the attached keys, matching case exactly.
 */
#include "features/screens/questions/widgets/attach/question_attach_mode.h"

namespace kelvra {

QString QuestionAttachMode::keyOf(const QString &source, const QString &id)
{
    return source + QLatin1Char(':') + id;
}

bool QuestionAttachMode::isSelected(const QString &source, const QString &id) const
{
    return selectedKeys.contains(keyOf(source, id));
}

} // namespace kelvra
