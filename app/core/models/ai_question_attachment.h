#pragma once
// A question attached to a message for the AI tutor: where it comes from ("olympiad" or
// "enem"), its id, a short label and a one-line preview. Two attachments are the same
// question when source and id agree; the hash agrees with that.

#include "platform/json/json.h"

#include <QHash>
#include <QString>

namespace kelvra {

struct AiQuestionAttachment {
    QString source;
    QString id;
    QString label;
    QString preview;

    // "source", "id", "label", "preview".
    [[nodiscard]] Json toJson() const;
    // "source" and "id" only: what a chat request carries.
    [[nodiscard]] Json toRequestJson() const;
    // Absent or null keys read as empty texts; any "id" value is taken in its text form
    // (the number 123 gives "123"); a non-text source, label or preview raises
    // AiRecordError.
    [[nodiscard]] static AiQuestionAttachment fromJson(const Json &json);

    friend bool operator==(const AiQuestionAttachment &a, const AiQuestionAttachment &b)
    {
        return a.source == b.source && a.id == b.id;
    }
};

[[nodiscard]] inline size_t qHash(const AiQuestionAttachment &a, size_t seed = 0)
{
    return qHashMulti(seed, a.source, a.id);
}

} // namespace kelvra
