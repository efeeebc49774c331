/*
 * Converts a notification's content to JSON and back, so that the schedule file can hold it. The
 * two methods share their key names, which have to change together. Reading insists on id, channel
 * and title and lets the other fields fall back to defaults, so one odd optional value does not
 * cost the whole notification.
 */
#include "platform/system/notification_content.h"

namespace kelvra::system {

Json NotificationContent::toJson() const
{
    Json o = Json::object();
    o["id"] = id;
    o["channel"] = channelKey;
    o["title"] = title;
    o["body"] = body;
    o["summary"] = summary;
    o["ticker"] = ticker;
    // Widened to 64 bits because an opaque colour does not fit a signed 32-bit integer: 0xFF112233
    // is 4279312947. An unset colour is written as null and reads back as unset.
    o["color"] = color ? Json(qint64(*color)) : Json(nullptr);
    o["progress"] = progress ? Json(*progress) : Json(nullptr);
    o["ongoing"] = ongoing;
    o["auto_dismiss"] = autoDismiss;
    Json p = Json::object();
    for (auto it = payload.cbegin(); it != payload.cend(); ++it)
        p[it.key().toStdString()] = it.value();
    o["payload"] = std::move(p);
    o["category"] = category;
    o["wake_up_screen"] = wakeUpScreen;
    o["badge"] = badge;
    Json b = Json::array();
    for (const auto &button : buttons)
        b.push_back(Json{{"key", button.key}, {"label", button.label}, {"opens_app", button.opensApp}});
    o["buttons"] = std::move(b);
    return o;
}

std::optional<NotificationContent> NotificationContent::fromJson(const Json &object)
{
    if (!object.is_object())
        return std::nullopt;
    const auto id = optInt(object, "id");
    const auto channel = optString(object, "channel");
    const auto title = optString(object, "title");
    if (!id || !channel || !title)
        return std::nullopt;
    NotificationContent c;
    c.id = int(*id);
    c.channelKey = *channel;
    c.title = *title;
    c.body = readString(object, "body");
    c.summary = readString(object, "summary");
    c.ticker = readString(object, "ticker");
    // Checked before the cast to QRgb, which would wrap: 0x100000000 would turn into 0. An
    // out-of-range colour stays unset, as does a progress of 150 below.
    if (const auto color = optInt(object, "color"); color && *color >= 0 && *color <= 0xFFFFFFFFll)
        c.color = QRgb(*color);
    if (const auto progress = optInt(object, "progress"); progress && *progress >= 0 && *progress <= 100)
        c.progress = int(*progress);
    c.ongoing = readBool(object, "ongoing");
    c.autoDismiss = readBool(object, "auto_dismiss", true);
    const Json payload = readObject(object, "payload");
    for (auto it = payload.begin(); it != payload.end(); ++it) {
        // Payload values are text; an entry of another type is skipped and the rest are kept.
        if (it.value().is_string())
            c.payload.insert(QString::fromStdString(it.key()), QString::fromStdString(it.value().get<std::string>()));
    }
    c.category = readString(object, "category");
    c.wakeUpScreen = readBool(object, "wake_up_screen");
    c.badge = int(readInt(object, "badge"));
    for (const Json &b : readArray(object, "buttons")) {
        // A button without a key is left out, since the key is what a press is reported and looked
        // up by.
        if (b.is_object() && optString(b, "key"))
            c.buttons.append({readString(b, "key"), readString(b, "label"), readBool(b, "opens_app", true)});
    }
    return c;
}

} // namespace kelvra::system
