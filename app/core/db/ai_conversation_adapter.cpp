/*
 * Turns a stored conversation into numbered box fields and back. Reading rebuilds each message
 * from its JSON form through ChatMessage and writing produces that form again, so both directions
 * have to agree on the field numbers and on the message form.
 */
#include "core/db/ai_conversation_adapter.h"

#include "core/db/record_fields.h"
#include "platform/storage/box_codec.h"
#include "platform/storage/box_errors.h"

namespace kelvra {

AiConversation AiConversationAdapter::readRecord(BoxReader &reader) const
{
    const BoxFields f = BoxFields::read(reader);
    AiConversation c;
    c.id = f.requireString(0);
    c.title = f.requireString(1);
    c.createdAt = requireIsoTime(f, 2);
    c.updatedAt = requireIsoTime(f, 3);
    c.hasSimulationDraft = f.optionalBool(4, false);
    // Absence is tested first, so a record without field 5 loads with an empty message list while
    // a value of another kind still fails.
    if (!f.isAbsent(5)) {
        const BoxList *list = f.find(5)->asList();
        if (!list)
            throw BoxTypeError("field 5 is not a list");
        for (const BoxValue &element : *list) {
            if (!element.isMap())
                continue;
            try {
                c.messages.push_back(ChatMessage::fromHistoryJson(element.toJson()));
            } catch (const std::exception &e) {
                // Whatever standard exception the message parser threw leaves here as a
                // BoxTypeError, with the parser's own text kept at the end.
                throw BoxTypeError(std::string("field 5 holds a message that does not read: ") + e.what());
            }
        }
    }
    c.userId = f.optionalString(6).value_or(QString());
    return c;
}

void AiConversationAdapter::writeRecord(BoxWriter &writer, const AiConversation &c) const
{
    BoxList messages;
    messages.reserve(c.messages.size());
    for (const ChatMessage &m : c.messages)
        messages.push_back(BoxValue::fromJson(m.toStorageJson()));
    writeBoxFields(writer, {{0, c.id},
                            {1, c.title},
                            {2, isoLocalText(c.createdAt)},
                            {3, isoLocalText(c.updatedAt)},
                            {4, c.hasSimulationDraft},
                            {5, std::move(messages)},
                            {6, c.userId}});
}

} // namespace kelvra
