/*
 * Turns an olympiad's area, slug and short name into the labels, colours and icons the page shows,
 * and decides which olympiads pass the filter. The functions keep no state between calls.
 * olympiadAreaKey supplies the folded text that the icon choice and the general-label test compare
 * with, while olympiadAreaLabel supplies both the chip texts and the value olympiadPasses checks,
 * so a chosen chip matches exactly the olympiads it was made from.
 */
#include "features/user/onboarding/steps/olympiad_ui.h"

#include "core/theme/app_theme.h"
#include "features/user/onboarding/onboarding_controller.h"
#include "platform/ui/tokens.h"

#include <algorithm>

namespace kelvra {

namespace {
// Lucide code points, one per icon role.
constexpr char32_t kIconInformatics = 0xE093; // code
constexpr char32_t kIconMathematics = 0xE1BC; // calculator
constexpr char32_t kIconAstronomy = 0xE5C5;   // telescope
constexpr char32_t kIconHistory = 0xE23A;     // landmark
constexpr char32_t kIconSciences = 0xE0D5;    // flask-conical
constexpr char32_t kIconLanguages = 0xE0FE;   // languages
constexpr char32_t kIconArts = 0xE1DD;        // palette
constexpr char32_t kIconEconomics = 0xE191;   // trending-up
constexpr char32_t kIconGeography = 0xE0E8;   // globe
constexpr char32_t kIconTrophy = 0xE373;      // trophy
constexpr ui::Rgba kCounterIdle{0xFF808080};
} // namespace

QString olympiadAreaKey(const Olympiad &olympiad)
{
    // Lower-casing comes first because the fold table lists only lower-case letters: " Física "
    // becomes " física ", then " fisica ", and is trimmed to "fisica".
    QString key = olympiad.area.value_or(QString()).toLower();
    // Exactly these letters fold; any other accent stays.
    static const std::pair<QChar, QChar> folds[] = {
        {u'á', u'a'}, {u'à', u'a'}, {u'â', u'a'}, {u'ã', u'a'}, {u'é', u'e'}, {u'ê', u'e'}, {u'í', u'i'},
        {u'ó', u'o'}, {u'ô', u'o'}, {u'õ', u'o'}, {u'ú', u'u'}, {u'ç', u'c'},
    };
    for (const auto &[from, to] : folds)
        key.replace(from, to);
    return key.trimmed();
}

QString olympiadAreaLabel(const Olympiad &olympiad)
{
    const QString trimmed = olympiad.area.value_or(QString()).trimmed();
    // Comparing the folded key means "Olimpíada" and "OLIMPIADA" count as general too.
    if (trimmed.isEmpty() || olympiadAreaKey(olympiad) == QLatin1String("olimpiada"))
        return QStringLiteral("Geral");
    // Only the first letter changes, so "ciências humanas" becomes "Ciências humanas"; spellings
    // that differ later in the word stay separate labels.
    return trimmed.left(1).toUpper() + trimmed.mid(1);
}

QColor olympiadAreaColor(const Olympiad &olympiad)
{
    // The accent is looked up by short name, not by area.
    return AppTheme::olympiadAccent(olympiad.shortName);
}

char32_t olympiadIcon(const Olympiad &olympiad)
{
    const QString slug = olympiad.slug.toLower();
    // These slugs must match whole and win over whatever the area says.
    if (slug == QLatin1String("obi"))
        return kIconInformatics;
    if (slug == QLatin1String("obmep") || slug == QLatin1String("mandacaru"))
        return kIconMathematics;
    if (slug == QLatin1String("oba"))
        return kIconAstronomy;
    if (slug == QLatin1String("onhb"))
        return kIconHistory;
    const QString key = olympiadAreaKey(olympiad);
    // True when the key contains one of the given stems anywhere. The stems carry no accents
    // because the key has been folded.
    const auto has = [&key](std::initializer_list<const char *> words) {
        return std::any_of(words.begin(), words.end(), [&key](const char *w) { return key.contains(QLatin1String(w)); });
    };
    // The order of these tests decides areas that fit several. "Ciências humanas" contains both
    // "humana" and "ciencia" and gets the history icon only because this test runs before the
    // sciences one; in the same way "astrofísica" is caught by "astro" before "fisic".
    if (has({"humana", "historia"}))
        return kIconHistory;
    if (has({"matemat"}))
        return kIconMathematics;
    if (has({"astro"}))
        return kIconAstronomy;
    if (has({"informat", "robot"}))
        return kIconInformatics;
    if (has({"ciencia", "quimic", "fisic"}))
        return kIconSciences;
    if (has({"lingu", "portugu", "ingles"}))
        return kIconLanguages;
    if (has({"arte"}))
        return kIconArts;
    if (has({"econom", "financ"}))
        return kIconEconomics;
    if (has({"geogra"}))
        return kIconGeography;
    return kIconTrophy;
}

bool olympiadPasses(const Olympiad &olympiad, const QString &query, const QString &area)
{
    // The area is compared as a label, so "Geral" selects the olympiads without an area.
    if (!area.isEmpty() && olympiadAreaLabel(olympiad) != area)
        return false;
    // A match in one of the three fields is enough. Accents count here, since the area is only
    // lower-cased and not folded.
    return query.isEmpty() || olympiad.name.toLower().contains(query) || olympiad.shortName.toLower().contains(query)
           || olympiad.area.value_or(QString()).toLower().contains(query);
}

QStringList olympiadAreaLabels(const QList<Olympiad> &olympiads)
{
    QStringList labels;
    for (const Olympiad &o : olympiads) {
        const QString label = olympiadAreaLabel(o);
        if (!labels.contains(label))
            labels.append(label);
    }
    std::sort(labels.begin(), labels.end()); // by UTF-16 code, so accented capitals come after Z
    return labels;
}

QString olympiadCounterText(int marked)
{
    // The limit appears once the count reaches 15: 1 gives "1 marcada", 14 gives "14 marcadas",
    // and 15 gives "15 de " followed by the limit.
    if (marked >= 15)
        return QString::number(marked) + QStringLiteral(" de ") + QString::number(OnboardingController::kMaxOlympiads);
    return QString::number(marked) + (marked == 1 ? QStringLiteral(" marcada") : QStringLiteral(" marcadas"));
}

QColor olympiadCounterColor(int marked)
{
    if (marked <= 0)
        return kCounterIdle;
    // The warning tone starts at the limit itself, not past it; gold covers the counts from 1 up
    // to one below it.
    if (marked >= OnboardingController::kMaxOlympiads)
        return ui::color::Warning;
    return ui::color::Gold;
}

} // namespace kelvra
