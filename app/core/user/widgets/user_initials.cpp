/*
 * Cuts a trimmed name at runs of blanks and joins the first graphemes of its outer words,
 * upper-cased.
 */
#include "core/user/widgets/user_initials.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace kelvra {

QString firstGrapheme(const QString &text)
{
    if (text.isEmpty())
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    return text.left(end > 0 ? end : text.size());
}

QString userInitials(const QString &name)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList parts = name.trimmed().split(blanks, Qt::KeepEmptyParts);
    // Splitting an empty string here still gives one empty part, so it is the second test that
    // catches a blank name.
    if (parts.isEmpty() || parts.first().isEmpty())
        return QStringLiteral("?");
    QString out = firstGrapheme(parts.first());
    if (parts.size() > 1)
        out += firstGrapheme(parts.last());
    return out.toUpper();
}

} // namespace kelvra
