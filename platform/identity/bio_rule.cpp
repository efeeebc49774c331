/*
 * Tests a bio in two independent checks, one for size and one for contact details, with patterns
 * compiled once and kept.
 */
#include "platform/identity/bio_rule.h"

#include <QRegularExpression>

namespace kelvra::identity {

bool bioTooLong(const QString &text)
{
    return text.size() > kBioMaxChars || text.count(QLatin1Char('\n')) > kBioMaxBreaks;
}

bool bioHasContactDetails(const QString &text)
{
    // Eight digits match even with spaces or punctuation between them, so "(11) 9876-5432", with
    // ten, counts.
    static const QRegularExpression phone(QStringLiteral("(?:\\d[\\s().+-]*){8,}"));
    static const QRegularExpression link(
        QStringLiteral("(?:https?://|www\\.|\\b[\\w-]+\\.(?:com|net|org|br|io|me|gg|tv|ly|app|link)\\b)"),
        QRegularExpression::CaseInsensitiveOption);
    // The @ must open the text or follow white space, so "ana@site" is no handle.
    static const QRegularExpression handle(QStringLiteral("(?:^|\\s)@[\\w.]{2,}"));
    static const QRegularExpression network(
        QStringLiteral("\\b(?:insta|instagram|whats|whatsapp|zap|wpp|tiktok|twitter|telegram|discord|facebook|face|snap|snapchat|youtube)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return phone.match(text).hasMatch() || link.match(text).hasMatch() || handle.match(text).hasMatch()
        || network.match(text).hasMatch();
}

} // namespace kelvra::identity
