/*
 * Cuts a text into text, formula and image segments with one regular expression, walking its
 * matches from left to right and keeping what lies between them as text. A formula that is only a
 * number goes back into the text and joins its neighbours, so two text segments never stand side
 * by side. Results are kept in one process-wide memo behind a mutex, and the list of image
 * addresses is drawn from the same parse.
 */
#include "core/utils/rich_content_parser.h"

#include "core/utils/memo_cache.h"

#include <QMutex>
#include <QRegularExpression>

namespace kelvra {

namespace {

// Display formula | inline formula (a dollar not escaped and either not after R or S, or
// followed by something other than a digit, so «R$ 5,00» stays text) | image link.
// Unicode properties make \s match what authors paste, such as a no-break space in
// «R$ 5,00».
const QRegularExpression &segmentPattern()
{
    // parseUncached tells the cases apart by group number: 1 display, 2 inline, 3 and 4 an image's
    // alternative text and address. A display formula ends at the first closing pair and may span
    // lines; an inline one may not.
    static const QRegularExpression pattern(
        QStringLiteral(R"(\$\$([\s\S]+?)\$\$|(?<!\\)(?:(?<![RS])|(?=\$\s*[^\s\d]))\$([^\$\n]+?)(?<!\\)\$|!\[([^\]]*)\]\(([^)]+)\))"),
        QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

// Escaped dollars lose their backslash only here, after matching; unescaped any earlier, they
// would count as delimiters.
RichContentSegment textSegment(QStringView text)
{
    QString content = text.toString();
    content.replace(QLatin1String("\\$"), QLatin1String("$"));
    return {RichContentSegmentType::text, std::move(content), {}};
}

// «$7$h$45$» gives one text segment, «7h45»: each number and the «h» are added to the text segment
// before them. An empty text gives an empty list.
QList<RichContentSegment> parseUncached(const QString &text)
{
    QList<RichContentSegment> out;
    qsizetype at = 0;
    auto it = segmentPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedStart() > at) {
            RichContentSegment before = textSegment(QStringView(text).mid(at, m.capturedStart() - at));
            if (!out.isEmpty() && out.last().type == RichContentSegmentType::text)
                out.last().content += before.content;
            else
                out.append(std::move(before));
        }
        if (m.capturedStart(1) >= 0)
            out.append({RichContentSegmentType::latexBlock, m.capturedView(1).trimmed().toString(), {}});
        else if (m.capturedStart(2) >= 0) {
            if (const auto number = RichContentParser::plainNumber(m.capturedView(2))) {
                // A number reads on with the text around it, as one run.
                if (!out.isEmpty() && out.last().type == RichContentSegmentType::text)
                    out.last().content += *number;
                else
                    out.append({RichContentSegmentType::text, *number, {}});
                // The continue skips the update at the end of the loop, so the position moves past
                // the formula here.
                at = m.capturedEnd();
                continue;
            }
            out.append({RichContentSegmentType::latexInline, m.capturedView(2).trimmed().toString(), {}});
        }
        else if (m.capturedStart(4) >= 0)
            out.append({RichContentSegmentType::image, m.capturedView(4).trimmed().toString(),
                        m.capturedView(3).trimmed().toString()});
        at = m.capturedEnd();
    }
    if (at < text.size()) {
        RichContentSegment rest = textSegment(QStringView(text).mid(at));
        if (!out.isEmpty() && out.last().type == RichContentSegmentType::text)
            out.last().content += rest.content;
        else
            out.append(std::move(rest));
    }
    return out;
}

struct ParseMemo {
    QMutex mutex;
    MemoCache<QString, QList<RichContentSegment>> cache{RichContentParser::kMemoCapacity};
};

ParseMemo &parseMemo()
{
    static ParseMemo memo;
    return memo;
}

} // namespace

QList<RichContentSegment> RichContentParser::parse(const QString &text)
{
    ParseMemo &memo = parseMemo();
    // The lock is held while a missing entry is parsed, so parseUncached must not call parse():
    // QMutex is not recursive.
    const QMutexLocker lock(&memo.mutex);
    return memo.cache.putIfAbsent(text, [&text] { return parseUncached(text); });
}

std::optional<QString> RichContentParser::plainNumber(QStringView formula)
{
    static const QRegularExpression number(QStringLiteral(
        R"(^\s*([-+]?)\s*(\d{1,3}(?:(?:\.|\\,)\d{3})+|\d+)(?:(?:\{,\}|,)(\d+))?\s*(\\%|%|\^\s*\{?\s*\\circ\s*\}?|°)?\s*$)"));
    const auto m = number.match(formula.toString());
    if (!m.hasMatch())
        return std::nullopt;
    // «1\,234{,}5\%» gives «1 234,5%», with a no-break space that keeps the number on one line.
    // «3.14» does not match, since a point must be followed by groups of three digits, and stays a
    // formula.
    QString out = m.captured(1) + m.captured(2);
    out.replace(QStringLiteral("\\,"), QStringLiteral("\u00A0"));
    if (m.capturedLength(3) > 0)
        out += QLatin1Char(',') + m.captured(3);
    const QString unit = m.captured(4);
    if (unit.contains(QLatin1Char('%')))
        out += QLatin1Char('%');
    else if (!unit.isEmpty())
        out += QChar(0x00B0);
    return out;
}

QStringList RichContentParser::extractImageUrls(const QString &text)
{
    QStringList urls;
    for (const RichContentSegment &s : parse(text)) {
        if (s.type == RichContentSegmentType::image)
            urls << s.content;
    }
    return urls;
}

} // namespace kelvra
