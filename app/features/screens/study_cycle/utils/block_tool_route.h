#pragma once
// The study tool a block's intent points to: the question bank searching for the block's
// topic (the ENEM bank when the block's group prepares for the ENEM), the mock-exam hub,
// or none for the intents studied without a tool.

#include "core/models/study_block.h"

#include <QString>
#include <optional>

namespace kelvra {

// groupFocusKind: the focus kind of the block's group ("enem", "custom", …).
[[nodiscard]] std::optional<QString> blockToolRoute(const StudyBlock &block, const QString &groupFocusKind);
// The same with the group looked up in the cycle the service holds now (not "enem" without one).
[[nodiscard]] std::optional<QString> blockToolRoute(const StudyBlock &block);

} // namespace kelvra
