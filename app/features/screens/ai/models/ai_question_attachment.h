#pragma once
// A question attached to a message for the AI tutor: where it comes from ("olympiad" or
// "enem"), its id, a short label and a one-line preview. Two attachments are the same
// question when source and id agree.

#include "platform/json/json.h"

#include <QString>

namespace kelvra {

struct AiQuestionAttachment {
    QString source;
    QString id;
    QString label;
    QString preview;

    [[nodiscard]] Json toJson() const;
    // Missing keys read as empty texts; any "id" value is taken as its text.
    [[nodiscard]] static AiQuestionAttachment fromJson(const Json &json);

    friend bool operator==(const AiQuestionAttachment &a, const AiQuestionAttachment &b)
    {
        return a.source == b.source && a.id == b.id;
    }
};

} // namespace kelvra
