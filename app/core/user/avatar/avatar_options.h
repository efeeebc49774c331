#pragma once
// The value tables of the avatar configuration: the three styles, the background colours
// and, per style, the values each part may take. The request builder accepts a choice
// only when it is listed here, and the avatar editor offers exactly these lists.

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace kelvra::avatar {

inline constexpr char kStyleTovik[] = "tovik";
inline constexpr char kStyleOpenPeeps[] = "openPeeps";
inline constexpr char kStyleLorelei[] = "lorelei";

// Style → the values of one part, for the styles that have that part.
using ValuesByStyle = QMap<QString, QStringList>;

extern const ValuesByStyle kEyesByStyle;
extern const ValuesByStyle kEyebrowsByStyle;
extern const ValuesByStyle kNoseByStyle;
extern const ValuesByStyle kMouthByStyle;
extern const ValuesByStyle kHairByStyle;      // "hair"; "head" (the hairstyle) of openPeeps
extern const ValuesByStyle kGlassesByStyle;   // "glasses"; "accessories" of openPeeps
extern const ValuesByStyle kHeadShapeByStyle; // "head" of lorelei
extern const ValuesByStyle kBeardByStyle;     // "facialHair"; "beard" of lorelei
extern const ValuesByStyle kEarringsByStyle;

// The styles in the editor's order, and the nine background colours in theirs.
[[nodiscard]] const QStringList &styles();
[[nodiscard]] const QStringList &backgroundColors();

// Style → choice key → the values accepted in a request.
[[nodiscard]] const QHash<QString, QHash<QString, QSet<QString>>> &allowedChoices();
// Style → its on/off keys (each ends in "Probability"; 0 hides the part, 100 shows it).
[[nodiscard]] const QHash<QString, QSet<QString>> &switchKeys();

// "variant01" … "variant<count>", and the same for another prefix.
[[nodiscard]] QStringList loreleiVariants(int count);
[[nodiscard]] QStringList loreleiPrefixedVariants(const QString &prefix, int count);

// The service's path segment of a style ("open-peeps" for "openPeeps").
[[nodiscard]] QString pathSegmentOf(const QString &style);

} // namespace kelvra::avatar
