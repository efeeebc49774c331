/*
 * Reads one library item from JSON and words its figures for the cards. fromJson() insists on an
 * object with an id and raises StudyCycleParseError otherwise; a category or mode it does not know
 * falls back to a default instead. The label methods and color() then work from the stored fields
 * alone, and downloadsLabel() shortens its number through compactCount().
 */
#include "features/screens/study_cycle/models/library_item.h"

#include "features/screens/study_cycle/models/library_json.h"

namespace kelvra {

namespace {

constexpr ui::Rgba kLibraryDefaultColor = ui::color::Accent;

// Tenths written with a decimal comma, ",0" dropped.
QString tenthsText(qint64 tenths)
{
    // 13 gives "1,3" and 20 gives "2,0", cut to "2". Only one digit follows the comma, so the
    // replacement can touch nothing else.
    QString out = QString::number(tenths / 10) + QLatin1Char(',') + QString::number(tenths % 10);
    out.replace(QLatin1String(",0"), QString());
    return out;
}

} // namespace

LibraryItem LibraryItem::fromJson(const Json &o)
{
    using namespace libjson;
    if (!o.is_object())
        throw StudyCycleParseError(QStringLiteral("library item is not an object"));
    const std::optional<QString> id = optText(o, "id");
    if (!id)
        throw StudyCycleParseError(QStringLiteral("library item without an id"));
    LibraryItem item;
    item.id = *id;
    (void)optText(o, "slug");
    (void)optText(o, "status");
    item.title = text(o, "title");
    item.description = text(o, "description");
    item.category = libraryCategoryFromWire(optText(o, "category"));
    // A tag that is not text is left out, and the rest of the item is still read.
    for (const Json &tag : list(o, "tags"))
        if (tag.is_string())
            item.tags << QString::fromStdString(tag.get<std::string>());
    // A missing author_kind compares unequal, so the item is not official.
    item.official = optText(o, "author_kind") == QStringLiteral("kelvra");
    item.authorName = text(o, "author_name", QStringLiteral("Kelvra"));
    item.verified = isTrue(o, "is_verified");
    const QString mode = text(o, "mode");
    // Any text other than the two named modes gives planejado.
    item.mode = mode == QLatin1String("lista")     ? StudyGroupMode::lista
                : mode == QLatin1String("rodizio") ? StudyGroupMode::rodizio
                                                   : StudyGroupMode::planejado;
    item.iconName = optText(o, "icon_name");
    item.colorHex = optText(o, "color_hex");
    item.subjectsCount = integer(o, "subjects_count", 0);
    item.topicsCount = integer(o, "topics_count", 0);
    item.hasRoutine = isTrue(o, "has_routine");
    item.downloadsCount = integer(o, "downloads_count", 0);
    item.installed = isTrue(o, "installed");
    return item;
}

QString LibraryItem::sizeLabel() const
{
    // Zero subjects are still written, as "0 matérias", while zero topics drop the second part: "1
    // matéria · 12 conteúdos" or just "1 matéria".
    QString out = QString::number(subjectsCount) + (subjectsCount == 1 ? QStringLiteral(" matéria") : QStringLiteral(" matérias"));
    if (topicsCount != 0)
        out += QStringLiteral(" · ") + QString::number(topicsCount)
            + (topicsCount == 1 ? QStringLiteral(" conteúdo") : QStringLiteral(" conteúdos"));
    return out;
}

QString LibraryItem::downloadsLabel() const
{
    return compactCount(downloadsCount) + (downloadsCount == 1 ? QStringLiteral(" download") : QStringLiteral(" downloads"));
}

ui::Rgba LibraryItem::color() const
{
    if (!colorHex || colorHex->size() != 7)
        return kLibraryDefaultColor;
    if (colorHex->mid(1).contains(QLatin1Char('x'), Qt::CaseInsensitive))
        return kLibraryDefaultColor; // digits only, no "0x" prefix
    bool ok = false;
    const qlonglong value = colorHex->mid(1).toLongLong(&ok, 16);
    if (!ok)
        return kLibraryDefaultColor;
    // The mask keeps the six colour digits and the alpha is set to opaque: "#1A2B3C" becomes
    // 0xFF1A2B3C.
    return ui::Rgba{0xFF000000u | (QRgb(value) & 0x00FFFFFFu)};
}

// Half a unit is added before each whole-number division, so no floating point is involved: 1,250
// becomes 13 tenths, "1,3 mil", and 123,456 becomes "123 mil".
QString LibraryItem::compactCount(qint64 n)
{
    if (n < 1000)
        return QString::number(n);
    if (n < 1'000'000) {
        if (n < 100'000) // one decimal below 100 thousand
            return tenthsText((n + 50) / 100) + QStringLiteral(" mil");
        return QString::number((n + 500) / 1000) + QStringLiteral(" mil");
    }
    // 2,250,000 becomes 23 tenths, "2,3 mi"; 2,000,000 is written "2 mi".
    return tenthsText((n + 50'000) / 100'000) + QStringLiteral(" mi");
}

} // namespace kelvra
