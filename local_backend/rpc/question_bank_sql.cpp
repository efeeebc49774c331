/*
 * Converts what the bank procedures receive and return. On the way in, search text is folded and
 * escaped into a LIKE pattern, lists are type-checked into JSON text, and an attempt id is
 * normalised so that storedAttemptReply finds the reply to an earlier send. On the way out, figure
 * names and marks are joined to the call's base URL, also inside a question's nested parts.
 */
#include "local_backend/rpc/question_bank_sql.h"

#include "local_backend/local_backend.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/services/question_bank_seed.h"

#include <QRegularExpression>
#include <QUuid>

namespace kelvra::backend {

QString figuresBase(const QUrl &serverBase)
{
    return serverBase.toString() + QLatin1String(kFiguresBasePath) + QLatin1Char('/');
}

// NFD splits an accented letter into its base letter and a combining mark, and the loop drops the
// mark: "Ação" becomes "acao".
QString searchFolded(const QString &text)
{
    QString out;
    const QString nfd = text.normalized(QString::NormalizationForm_D);
    out.reserve(nfd.size());
    for (const QChar c : nfd) {
        if (c.category() != QChar::Mark_NonSpacing)
            out += c.toLower();
    }
    return out;
}

QString likeEscaped(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

// Folding and escaping come before the outer "%" are added, so those two stay wildcards: "Ação 5%"
// gives "%acao 5\%%". Empty text gives "%%", which matches any text.
QString containsPattern(const QString &text)
{
    return QStringLiteral("%") + likeEscaped(searchFolded(text)) + QStringLiteral("%");
}

QString figureUrl(const QString &base, const QString &name)
{
    // An empty name stays empty; otherwise a missing picture would turn into the URL of the bare
    // folder.
    if (name.isEmpty() || name.startsWith(QLatin1String("http://")) || name.startsWith(QLatin1String("https://")))
        return name;
    return base + name;
}

QString figureUrl(const RpcCall &call, const QString &name)
{
    return figureUrl(figuresBase(call.baseUrl), name);
}

QString withFigureUrls(const QString &base, QString text)
{
    return text.replace(QLatin1String(QuestionBankSeed::kFigureScheme), base);
}

QString withFigureUrls(const RpcCall &call, QString text)
{
    return withFigureUrls(figuresBase(call.baseUrl), std::move(text));
}

Json withFigureAddresses(const RpcCall &call, Json question)
{
    if (!question.is_object())
        return question;
    for (auto it = question.begin(); it != question.end(); ++it) {
        const std::string &key = it.key();
        Json &value = it.value();
        if (value.is_string()) {
            if (key == "image_url" || key == "asset_url" || key == "url")
                value = figureUrl(call, value.get<QString>());
            else if (key == "statement" || key == "context" || key == "text" || key == "alternatives_introduction")
                value = withFigureUrls(call, value.get<QString>());
        } else if (value.is_array() && key == "files") {
            for (Json &f : value)
                if (f.is_string())
                    f = figureUrl(call, f.get<QString>());
        } else if (value.is_array() && (key == "alternatives" || key == "assets")) {
            // The same key tests reach an alternative's or asset's own "image_url" or "text"; an
            // element that is no object comes back unchanged.
            for (Json &part : value)
                part = withFigureAddresses(call, std::move(part));
        }
    }
    return question;
}

QString withoutMarkdownEmphasis(const QString &markdown)
{
    // The marked text must start and end with a non-space, so "2 ** 3 ** 4" is kept. One group
    // captures per match and the other adds nothing to the replacement.
    static const QRegularExpression strong(QStringLiteral(R"(\*\*(\S(?:.*?\S)?)\*\*|__(\S(?:.*?\S)?)__)"));
    const auto plain = [](QString prose) {
        return prose.replace(strong, QStringLiteral("\\1\\2"));
    };
    QString out;
    qsizetype from = 0;
    bool math = false;
    for (qsizetype i = 0; i < markdown.size(); ++i) {
        // An escaped "\$" opens no formula and stays in the current piece.
        if (markdown.at(i) != QLatin1Char('$') || (i > 0 && markdown.at(i - 1) == QLatin1Char('\\')))
            continue;
        const QString piece = markdown.mid(from, i - from);
        out += math ? piece : plain(piece);
        out += QLatin1Char('$');
        from = i + 1;
        // "$$" opens or closes a display formula as one mark.
        if (i + 1 < markdown.size() && markdown.at(i + 1) == QLatin1Char('$')) {
            out += QLatin1Char('$');
            ++from;
            ++i;
        }
        math = !math;
    }
    // Text after the last "$" is still pending here. If a formula was never closed, it is copied
    // untouched.
    const QString rest = markdown.mid(from);
    out += math ? rest : plain(rest);
    return out;
}

std::optional<QString> bankListParam(const RpcCall &call, const char *key, bool integers)
{
    const auto it = call.params.find(key);
    if (it == call.params.end() || it->is_null())
        return std::nullopt;
    if (!it->is_array())
        throw RpcError(QStringLiteral("%1 must be a list").arg(QLatin1String(key)), QStringLiteral("22023"));
    for (const Json &v : *it) {
        if (integers ? !v.is_number_integer() : !v.is_string())
            throw RpcError(QStringLiteral("%1 holds a value of the wrong type").arg(QLatin1String(key)), QStringLiteral("22023"));
    }
    if (it->empty())
        return std::nullopt;
    return toJsonText(*it);
}

QString attemptIdParam(const RpcCall &call)
{
    const auto it = call.params.find("p_attempt_id");
    if (it == call.params.end() || it->is_null())
        return {};
    const QUuid id = it->is_string() ? QUuid::fromString(it->get<QString>()) : QUuid();
    if (id.isNull())
        throw RpcError(QStringLiteral("invalid input syntax for type uuid"), QStringLiteral("22P02"));
    // Rewriting the parsed id gives one spelling, so a retry in upper case or with braces finds
    // the same stored row.
    return id.toString(QUuid::WithoutBraces);
}

std::optional<Json> storedAttemptReply(const RpcCall &call, const char *table, const QString &uid, const QString &attemptId)
{
    if (attemptId.isEmpty())
        return std::nullopt;
    // A table name cannot be a bound value, so it is put into the SQL text and must be a constant
    // of the code, never caller input.
    const auto row = call.db.one(QStringLiteral("SELECT reply FROM %1 WHERE user_id = ? AND attempt_id = ?").arg(QLatin1String(table)),
                                 {uid, attemptId});
    if (!row)
        return std::nullopt;
    // A stored reply that does not parse becomes an empty object, not "none": the attempt still
    // counts as answered.
    return parseJson(readString(*row, "reply")).value_or(Json::object());
}

} // namespace kelvra::backend
