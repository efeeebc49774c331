/*
 * Turns the loosely typed extra of a navigation into typed optionals for the chat page. Each value
 * is checked by its stored type and dropped when it does not fit, so a bad key costs only itself.
 * The attachment takes a detour through JSON, which lets it share the reader used for stored JSON
 * objects.
 */
#include "features/screens/ai/screens/ai_chat_route_args.h"

#include "platform/json/json.h"

#include <QVariantMap>

namespace kelvra {

namespace {

std::optional<QString> aiExtraText(const QVariantMap &map, const char *key)
{
    // The type is compared, not converted: a conversationId given as the number 42 is unset rather
    // than "42". A missing key yields an invalid QVariant and ends the same way, while an empty
    // text is kept.
    const QVariant v = map.value(QString::fromLatin1(key));
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    return v.toString();
}

// The attachment's map as the JSON object its reader takes; values that are neither
// text, number nor flag are left out.
Json aiExtraJson(const QVariantMap &map)
{
    Json out = Json::object();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        const std::string key = it.key().toStdString();
        const QVariant &v = it.value();
        switch (v.typeId()) {
        case QMetaType::QString: out[key] = v.toString().toStdString(); break;
        case QMetaType::Bool: out[key] = v.toBool(); break;
        // Integer types share one 64-bit signed path, so the JSON does not depend on which width
        // the caller stored.
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong: out[key] = v.toLongLong(); break;
        case QMetaType::Double: out[key] = v.toDouble(); break;
        default: break;
        }
    }
    return out;
}

} // namespace

AiChatRouteArgs AiChatRouteArgs::fromExtra(const QVariant &extra)
{
    AiChatRouteArgs args;
    if (extra.typeId() != QMetaType::QVariantMap)
        return args;
    const QVariantMap map = extra.toMap();
    args.initialMessage = aiExtraText(map, "initialMessage");
    args.conversationId = aiExtraText(map, "conversationId");
    const QVariant attachment = map.value(QStringLiteral("questionAttachment"));
    if (attachment.typeId() == QMetaType::QVariantMap) {
        // Caught here so that a failing attachment leaves the message and conversation id read
        // above intact.
        try {
            args.questionAttachment = AiQuestionAttachment::fromJson(aiExtraJson(attachment.toMap()));
        } catch (const std::exception &) {
            args.questionAttachment.reset(); // a value of the wrong type: no attachment
        }
    }
    return args;
}

} // namespace kelvra
