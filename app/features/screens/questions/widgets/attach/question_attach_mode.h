#pragma once
// The attach state the bank screen hands down while the AI tutor chat is picking
// questions: the keys attached so far, the most that may be attached, and the toggle.
// Built anew on every build of the bank screen; it holds no state of its own.

#include "core/models/ai_question_attachment.h"

#include <QSet>
#include <functional>

namespace kelvra {

struct QuestionAttachMode {
    QSet<QString> selectedKeys;
    int limit = 1;
    std::function<void(const AiQuestionAttachment &)> onToggle;

    // "<source>:<id>": the identity of an attached question everywhere in attach mode, so
    // an ENEM question and an olympiad one never share a key.
    [[nodiscard]] static QString keyOf(const QString &source, const QString &id);
    [[nodiscard]] bool isSelected(const QString &source, const QString &id) const;
    [[nodiscard]] bool isFull() const { return selectedKeys.size() >= limit; }
};

} // namespace kelvra
