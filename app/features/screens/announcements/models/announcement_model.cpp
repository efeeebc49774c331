/*
 * Turns backend JSON into announcement records and back, and derives the short texts a card shows.
 * Reading is strict: a missing required text, a wrong type or an unreadable date throws, and one
 * bad row fails the whole list, while an absent or null optional value stays empty or keeps its
 * default. The age text is counted from the device clock, and the preview joins the plain text of
 * the Markdown blocks one by one.
 */
#include "features/screens/announcements/models/announcement_model.h"

#include "core/utils/iso_date_time.h"
#include "core/utils/study_day.h"
#include "platform/async/clock.h"
#include "platform/text/markdown_document.h"

#include <QRegularExpression>
#include <stdexcept>

namespace kelvra {

namespace {

constexpr qint64 kMinuteMs = 60'000;
constexpr qint64 kHourMs = 60 * kMinuteMs;
constexpr qint64 kDayMs = 24 * kHourMs;
constexpr qint64 kWeekDays = 7;

const char *const kMonthAbbreviations[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                           "jul", "ago", "set", "out", "nov", "dez"};

QString announcementRequiredText(const Json &json, const char *key)
{
    // Absent, null and non-text values all throw; an empty text passes.
    const auto it = json.find(key);
    if (it == json.end() || !it->is_string())
        throw std::invalid_argument(std::string("announcement: \"") + key + "\" is required");
    return QString::fromStdString(it->get<std::string>());
}

std::optional<QString> announcementOptionalText(const Json &json, const char *key)
{
    // Null is read like an absent key, which matches what announcementTextOrNull writes.
    const auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        throw std::invalid_argument(std::string("announcement: \"") + key + "\" is not a text");
    return QString::fromStdString(it->get<std::string>());
}

QDateTime requiredTime(const Json &json, const char *key)
{
    const QDateTime time = parseIsoText(announcementRequiredText(json, key));
    if (!time.isValid())
        throw std::invalid_argument(std::string("announcement: \"") + key + "\" is not a date");
    return time;
}

Json announcementTextOrNull(const std::optional<QString> &text)
{
    return text ? Json(*text) : Json(nullptr);
}

} // namespace

AnnouncementActionType announcementActionTypeFromString(const std::optional<QString> &text)
{
    // Case does not matter, and a missing or unknown type becomes noAction instead of failing the
    // row: "router" gives router, "POPUP" gives noAction.
    const QString upper = text.value_or(QString()).toUpper();
    if (upper == QLatin1String("URL_LAUNCHER"))
        return AnnouncementActionType::urlLauncher;
    if (upper == QLatin1String("ROUTER"))
        return AnnouncementActionType::router;
    return AnnouncementActionType::noAction;
}

QString announcementActionTypeWire(AnnouncementActionType type)
{
    switch (type) {
    case AnnouncementActionType::urlLauncher: return QStringLiteral("URL_LAUNCHER");
    case AnnouncementActionType::router: return QStringLiteral("ROUTER");
    // Leaves the switch for the shared return below. With no default label, compilers that check
    // enum switches can report a type added later.
    case AnnouncementActionType::noAction: break;
    }
    return QStringLiteral("NO_ACTION");
}

AnnouncementModel AnnouncementModel::fromJson(const Json &json)
{
    if (!json.is_object())
        throw std::invalid_argument("announcement: not an object");
    AnnouncementModel a;
    a.id = announcementRequiredText(json, "id");
    a.title = announcementRequiredText(json, "title");
    a.content = announcementRequiredText(json, "content");
    a.imageUrl = announcementOptionalText(json, "image_url");
    a.actionType = announcementActionTypeFromString(announcementOptionalText(json, "action_type"));
    a.actionValue = announcementOptionalText(json, "action_value");
    // Absent or null keeps the struct's default, true.
    if (const auto active = json.find("is_active"); active != json.end() && !active->is_null()) {
        if (!active->is_boolean())
            throw std::invalid_argument("announcement: \"is_active\" is not a boolean");
        a.isActive = active->get<bool>();
    }
    a.createdBy = announcementOptionalText(json, "created_by");
    a.createdAt = requiredTime(json, "created_at");
    a.updatedAt = requiredTime(json, "updated_at");
    return a;
}

Json AnnouncementModel::toJson() const
{
    // Milliseconds are written because updatedAt takes part in equality: without them a record
    // read back could differ from the one stored.
    return Json{{"id", id},
                {"title", title},
                {"content", content},
                {"image_url", announcementTextOrNull(imageUrl)},
                {"action_type", announcementActionTypeWire(actionType)},
                {"action_value", announcementTextOrNull(actionValue)},
                {"is_active", isActive},
                {"created_by", announcementTextOrNull(createdBy)},
                {"created_at", createdAt.toString(Qt::ISODateWithMs)},
                {"updated_at", updatedAt.toString(Qt::ISODateWithMs)}};
}

bool AnnouncementModel::hasAction() const
{
    // A type without a value, or with an empty one, counts as no action.
    return actionType != AnnouncementActionType::noAction && actionValue && !actionValue->isEmpty();
}

bool AnnouncementModel::hasImage() const
{
    return imageUrl && !imageUrl->isEmpty();
}

QString AnnouncementModel::formattedDate() const
{
    const QDateTime now = Clock::now();
    const qint64 elapsedMs = createdAt.msecsTo(now);
    // Whole units, fractions dropped toward zero: a creation time after the device clock
    // counts as less than a minute ago.
    const qint64 days = elapsedMs / kDayMs;
    // Ages are elapsed time, not calendar days: 90 minutes gives "há 1h", 23 hours gives "há 23h"
    // even across midnight, and 30 hours is one whole day, "Ontem".
    if (days < 1) {
        if (const qint64 hours = elapsedMs / kHourMs; hours >= 1)
            return QStringLiteral("há %1h").arg(hours);
        if (const qint64 minutes = elapsedMs / kMinuteMs; minutes >= 1)
            return QStringLiteral("há %1min").arg(minutes);
        return QStringLiteral("Agora");
    }
    if (days == 1)
        return QStringLiteral("Ontem");
    // 6 days still gives "há 6 dias"; from 7 on the date is shown.
    if (days < kWeekDays)
        return QStringLiteral("há %1 dias").arg(days);
    // The study day of the notice: a zoned time names its Brasília day, a time without a
    // zone the date its fields read.
    const QDate day = StudyDay::dayOf(createdAt);
    // QDate counts months from 1 and the table from 0, so March, month 3, reads index 2, "mar".
    QString text = QStringLiteral("%1 %2").arg(day.day()).arg(QLatin1String(kMonthAbbreviations[day.month() - 1]));
    if (day.year() != StudyDay::dateOf(now).year())
        text += QStringLiteral(" %1").arg(day.year());
    return text;
}

QString markdownPreview(const QString &content)
{
    // Read by the same Markdown reader as the news page, so that the card shows the words
    // the page shows: no marks left over (pictures, quotes, numbered lists) and none of
    // the text lost (code spans, underscores inside words).
    // A heading is set off from what follows, so that it does not read as the first words
    // of the next sentence ("Mais provas para treinar — Acabamos de incluir…").
    static const QRegularExpression breaks(QStringLiteral("\\s*\\n\\s*"));
    // Tells whether the text so far already ends in punctuation; a heading that does is followed
    // by a space alone.
    static const QRegularExpression closed(QStringLiteral("[.!?:;…]$"));
    MarkdownDocument doc = MarkdownDocument::parse(content);
    QString text;
    bool afterHeading = false;
    for (MarkdownBlock &block : doc.blocks) {
        // Read before the block is moved away below.
        const bool heading = block.kind == MarkdownBlockKind::Heading;
        // Each block gets a document of its own, so that plainText gives its words alone and the
        // separator can be chosen between blocks.
        MarkdownDocument one;
        one.blocks.push_back(std::move(block));
        QString piece = one.plainText();
        piece.replace(breaks, QStringLiteral(" "));
        piece = piece.trimmed();
        // A block without words is skipped before afterHeading changes, so a heading followed by
        // one still gets its dash before the next text.
        if (piece.isEmpty())
            continue;
        // A heading "Novidades" before "Mais provas." gives "Novidades — Mais provas."; the
        // heading "Pronto?" gives "Pronto? Mais provas."
        if (!text.isEmpty())
            text += afterHeading && !closed.match(text).hasMatch() ? QStringLiteral(" — ") : QStringLiteral(" ");
        text += piece;
        afterHeading = heading;
    }
    return text;
}

QString AnnouncementModel::contentPreview() const
{
    return markdownPreview(content);
}

QList<AnnouncementModel> announcementsFromJson(const Json &array)
{
    if (!array.is_array())
        throw std::invalid_argument("announcements: not a list");
    QList<AnnouncementModel> list;
    list.reserve(qsizetype(array.size()));
    for (const Json &row : array)
        list.append(AnnouncementModel::fromJson(row));
    return list;
}

Json announcementsToJson(const QList<AnnouncementModel> &list)
{
    // Started as an array so that an empty list is written as an empty array and not as null,
    // which announcementsFromJson would refuse.
    Json array = Json::array();
    for (const AnnouncementModel &a : list)
        array.push_back(a.toJson());
    return array;
}

} // namespace kelvra
