#pragma once
// What the olympiad and ENEM bank procedures share: the folded text that search compares,
// LIKE patterns with the caller's "%" and "_" taken literally, figure names written as
// this run's URLs, list parameters checked and handed to json_each as bound text, and
// the client's attempt ids, which make an answer count once however often it is sent.

#include "platform/json/json.h"

#include <QString>
#include <optional>

namespace kelvra::backend {

struct RpcCall;

// Lower case without accents: what search compares on both sides.
[[nodiscard]] QString searchFolded(const QString &text);
// The text with "%", "_" and "\" escaped for LIKE ... ESCAPE '\'.
[[nodiscard]] QString likeEscaped(const QString &text);
// "%<folded text, escaped>%".
[[nodiscard]] QString containsPattern(const QString &text);

// The figures' folder of this run, with its closing "/".
[[nodiscard]] QString figuresBase(const QUrl &serverBase);
// A stored figure name as this run's URL; a name that already is one stays.
[[nodiscard]] QString figureUrl(const QString &figuresBase, const QString &name);
[[nodiscard]] QString figureUrl(const RpcCall &call, const QString &name);
// Every "figura:<name>" of a text as this run's URL.
[[nodiscard]] QString withFigureUrls(const QString &figuresBase, QString text);
[[nodiscard]] QString withFigureUrls(const RpcCall &call, QString text);
// A question as every procedure returns it, bank or simulation: its alternatives' and
// assets' pictures, its ENEM files and the figures inside its texts as this run's URLs.
// Stored questions keep bare names, so an address never outlives the run that wrote it.
[[nodiscard]] Json withFigureAddresses(const RpcCall &call, Json question);

// A Markdown statement as text shown without Markdown: "**bold**" and "__bold__" lose
// their marks, formulas between "$" are left as they are.
[[nodiscard]] QString withoutMarkdownEmphasis(const QString &markdown);

// A list parameter as the JSON text bound to json_each; none when it is absent, null or
// empty. A value that is not a list, or elements of another type, are refused (22023).
[[nodiscard]] std::optional<QString> bankListParam(const RpcCall &call, const char *key, bool integers);

// "p_attempt_id": the id the client made for one answer and sends with every retry of it,
// in lower case; empty when the call has none. A text that is no UUID is refused as the
// hosted database refuses it (22P02).
[[nodiscard]] QString attemptIdParam(const RpcCall &call);
// The reply the caller got when that attempt was first answered, from the attempts table
// (user_id, attempt_id, reply); none for an attempt not seen yet.
[[nodiscard]] std::optional<Json> storedAttemptReply(const RpcCall &call, const char *table, const QString &uid,
                                                     const QString &attemptId);

// One olympiad question as "get_question_by_id" answers it (no solution, no right
// answer); none for an unknown id.
[[nodiscard]] std::optional<Json> bankQuestionRow(RpcCall &call, const QString &questionId);
// What answering a bank question changes besides its own record: the profile's
// answered and right counters.
void countBankAnswer(RpcCall &call, const QString &uid, bool correct);

} // namespace kelvra::backend
