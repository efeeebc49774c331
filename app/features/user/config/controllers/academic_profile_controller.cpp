/*
 * Reads the profile snapshot asynchronously and turns it into the card data and the short texts
 * shown on the tiles. load replaces m_snapshot and emits changed; card and subtitle then compute
 * their results from it on each call, so nothing derived has to be kept in step. The text
 * functions are static and depend only on their arguments.
 */
#include "features/user/config/controllers/academic_profile_controller.h"

#include <QLoggingCategory>
#include <QPointer>

namespace kelvra {

namespace {
Q_LOGGING_CATEGORY(lcAcademicProfile, "kelvra.config.academic_profile")
} // namespace

AcademicProfileController::AcademicProfileController(QObject *parent) : QObject(parent) {}

QCoro::Task<> AcademicProfileController::load()
{
    // The controller may be destroyed while the read is suspended, so self is checked before any
    // member is touched.
    QPointer<AcademicProfileController> self = this;
    std::optional<ProfileUpdateSnapshot> snapshot;
    try {
        snapshot = co_await ProfileUpdateService::instance().loadSnapshot();
    } catch (const std::exception &e) {
        // A failed read is only logged. snapshot stays empty, so the code below returns without
        // emitting changed and an earlier m_snapshot stays in use.
        qCWarning(lcAcademicProfile) << "⚠️ academic profile not read:" << e.what();
    }
    if (!self || !snapshot)
        co_return;
    m_snapshot = std::move(snapshot);
    Q_EMIT changed();
}

std::optional<AthleteCardData> AcademicProfileController::card() const
{
    if (!m_snapshot)
        return std::nullopt;
    return AthleteCardData::from(m_snapshot->data, m_snapshot->olympics);
}

QList<ProfileUpdateSection> AcademicProfileController::tileSections()
{
    return {ProfileUpdateSection::location, ProfileUpdateSection::olympics, ProfileUpdateSection::experience,
            ProfileUpdateSection::goals, ProfileUpdateSection::availability};
}

QString AcademicProfileController::olympiadSummary(const QStringList &names)
{
    const qsizetype n = names.size();
    if (n == 0)
        return QStringLiteral("Nenhuma competição");
    if (n == 1)
        return names.first();
    // For three names, mid(0, 2) gives "A, B" and the last is joined with " e ": "A, B e C". For
    // two, the join has a single element and adds no comma.
    if (n <= 3)
        return names.mid(0, n - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") + names.last();
    // Five names show the first three and then 5 - 3 = 2: "A, B, C e mais 2".
    return names.mid(0, 3).join(QStringLiteral(", ")) + QStringLiteral(" e mais ") + QString::number(n - 3);
}

QString AcademicProfileController::subtitleFor(ProfileUpdateSection section, const std::optional<ProfileUpdateSnapshot> &snapshot)
{
    // Before the first successful load the tiles show fixed texts that describe each section, not
    // the "nothing chosen" texts used further down.
    if (!snapshot) {
        switch (section) {
        case ProfileUpdateSection::location: return QStringLiteral("Para o ranking estadual (opcional)");
        case ProfileUpdateSection::olympics: return QStringLiteral("As olimpíadas que você treina");
        case ProfileUpdateSection::experience: return QStringLiteral("Seu ponto de partida");
        case ProfileUpdateSection::goals: return QStringLiteral("O que te move");
        case ProfileUpdateSection::availability: return QStringLiteral("Quanto você treina por dia");
        case ProfileUpdateSection::full: return QStringLiteral("Refaça o cartão do começo, menos nome e @");
        }
        // Reached only for a value outside the listed sections; the switch has no default, so
        // compilers can warn when a new section is left out.
        return {};
    }
    // Goes through the same conversion as card(), so tiles and card draw on the same data.
    const AthleteCardData card = AthleteCardData::from(snapshot->data, snapshot->olympics);
    switch (section) {
    case ProfileUpdateSection::location:
        // A missing state and an empty state name are treated alike.
        if (card.stateName && !card.stateName->isEmpty())
            return *card.stateName;
        return QStringLiteral("Nenhum estado. Você fica fora do ranking estadual.");
    case ProfileUpdateSection::olympics: {
        QStringList names;
        for (const AthleteCardChip &chip : card.olympiads)
            names << chip.label;
        return olympiadSummary(names);
    }
    case ProfileUpdateSection::experience:
        if (!card.experience)
            return QStringLiteral("Não definido");
        // The subtitle is lowercased because it continues the phrase after the colon.
        return card.experience->title + QStringLiteral(": ") + card.experience->subtitle.toLower();
    case ProfileUpdateSection::goals: {
        if (card.goals.isEmpty())
            return QStringLiteral("Nenhum objetivo");
        QStringList titles;
        for (const OnboardingOption &goal : card.goals)
            titles << goal.title;
        return titles.join(QStringLiteral(", "));
    }
    case ProfileUpdateSection::availability:
        if (!card.dailyTime)
            return QStringLiteral("Não definida");
        return card.dailyTime->title + QStringLiteral(", ") + card.dailyTime->subtitle + QStringLiteral(" por dia");
    case ProfileUpdateSection::full: return QStringLiteral("Refaça o cartão do começo, menos nome e @");
    }
    return {};
}

} // namespace kelvra

#include "moc_academic_profile_controller.cpp"
