#pragma once
// Box record of AiConversation. Fields: 0 id, 1 title, 2 created and 3 updated (ISO-8601
// texts), all required; 4 simulation-draft flag (absent: false); 5 messages, a list of
// maps in the messages' storage form (absent: none; elements that are not maps are
// skipped, a map that does not read as a message fails the record); 6 userId (absent: "").

#include "core/models/ai_conversation.h"
#include "platform/storage/box_adapter.h"

namespace kelvra {

class AiConversationAdapter : public TypedBoxAdapter<AiConversation> {
public:
    static constexpr quint8 kTypeId = 4;
    [[nodiscard]] quint8 typeId() const override { return kTypeId; }

protected:
    [[nodiscard]] AiConversation readRecord(BoxReader &reader) const override;
    void writeRecord(BoxWriter &writer, const AiConversation &conversation) const override;
};

} // namespace kelvra
