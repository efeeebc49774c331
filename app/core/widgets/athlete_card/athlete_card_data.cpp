#include "core/widgets/athlete_card/athlete_card_data.h"

#include "core/theme/app_theme.h"
#include "core/user/widgets/user_initials.h"

#include <QHash>
#include <QRegularExpression>

namespace kelvra {

namespace {
const QRegularExpression &cardBlanks()
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return blanks;
}

bool nonEmpty(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}
} // namespace

AthleteCardData AthleteCardData::from(const OnboardingData &answers, const QList<Olympiad> &olympiads)
{
    AthleteCardData d;
    QHash<QString, const Olympiad *> byId;
    for (const Olympiad &o : olympiads)
        byId.insert(o.id, &o);
    for (const QString &id : answers.selectedOlympics) {
        // An id the list does not (yet) hold makes no chip.
        if (const Olympiad *o = byId.value(id))
            d.olympiads.append({AppTheme::olympiadAccent(o->shortName), o->shortName});
    }
    d.experience = OnboardingOptions::find(OnboardingOptions::experience(), answers.experience);
    d.dailyTime = OnboardingOptions::find(OnboardingOptions::dailyTime(), answers.dailyTime);
    for (const OnboardingOption &goal : OnboardingOptions::goals()) {
        if (answers.mainGoals.contains(goal.key))
            d.goals.append(goal);
    }
    d.name = answers.name;
    d.username = answers.username;
    d.stateCode = answers.stateCode;
    d.stateName = answers.state;
    d.avatarConfig = answers.avatarConfig;
    return d;
}

QString AthleteCardData::firstName() const
{
    const QStringList words = name.value_or(QString()).trimmed().split(cardBlanks(), Qt::SkipEmptyParts);
    return words.isEmpty() ? QString() : words.first();
}

QString AthleteCardData::initials() const
{
    // The avatar view's letters, so a name reads the same on the card and on the portrait;
    // it stands "?" for no name, which the card shows as the step's icon instead.
    if (name.value_or(QString()).trimmed().isEmpty())
        return {};
    return userInitials(*name);
}

bool AthleteCardData::hasIdentity() const
{
    return nonEmpty(name) && nonEmpty(username);
}

int AthleteCardData::filled() const
{
    return int(hasIdentity()) + int(hasState()) + int(!olympiads.isEmpty()) + int(experience.has_value())
           + int(!goals.isEmpty()) + int(dailyTime.has_value());
}

bool AthleteCardData::ready() const
{
    return hasIdentity() && !olympiads.isEmpty() && experience && !goals.isEmpty() && dailyTime;
}

} // namespace kelvra
