#pragma once
// One row of the backend table "announcements": a title, a Markdown body, an optional
// picture and an optional action (a page of the application or a web link), with the
// texts the list derives from it. Two records are the same announcement when they have
// the same id and update time; nothing else takes part.

#include "platform/json/json.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QString>
#include <optional>

namespace kelvra {

enum class AnnouncementActionType { urlLauncher, router, noAction };

[[nodiscard]] AnnouncementActionType announcementActionTypeFromString(const std::optional<QString> &text);
[[nodiscard]] QString announcementActionTypeWire(AnnouncementActionType type);

struct AnnouncementModel {
    QString id;
    QString title;
    QString content;
    std::optional<QString> imageUrl;
    AnnouncementActionType actionType = AnnouncementActionType::noAction;
    std::optional<QString> actionValue;
    bool isActive = true;
    std::optional<QString> createdBy;
    QDateTime createdAt;
    QDateTime updatedAt;

    // Throws std::invalid_argument when a required key is missing, of another type, or a
    // date does not parse.
    [[nodiscard]] static AnnouncementModel fromJson(const Json &json);
    [[nodiscard]] Json toJson() const;

    [[nodiscard]] bool hasAction() const;
    [[nodiscard]] bool hasImage() const;
    // Relative to the device clock: "Agora", "há 5min", "há 3h", "Ontem", "há 4 dias",
    // then "7 mar" (with the year when it is not the current one).
    [[nodiscard]] QString formattedDate() const;
    // The content without its Markdown marks, on one line.
    [[nodiscard]] QString contentPreview() const;

    friend bool operator==(const AnnouncementModel &a, const AnnouncementModel &b)
    {
        return a.id == b.id && a.updatedAt == b.updatedAt
            && (a.updatedAt.timeSpec() == Qt::UTC) == (b.updatedAt.timeSpec() == Qt::UTC);
    }
};

[[nodiscard]] inline size_t qHash(const AnnouncementModel &a, size_t seed = 0)
{
    return qHash(a.id, seed) ^ qHash(a.updatedAt, seed);
}

// The whole list of a reply or a cached copy; throws when any element fails.
[[nodiscard]] QList<AnnouncementModel> announcementsFromJson(const Json &array);
[[nodiscard]] Json announcementsToJson(const QList<AnnouncementModel> &list);

// The card's preview on its own (the list's cards call it through contentPreview): the
// words the news page shows, on one line.
[[nodiscard]] QString markdownPreview(const QString &content);

} // namespace kelvra
