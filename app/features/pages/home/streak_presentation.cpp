/*
 * Turns an optional streak into the status, count, colour, picture and subtitle to display, with
 * one switch on the status; the result is a snapshot, so it has to be requested again after the
 * streak changes.
 */
#include "features/pages/home/streak_presentation.h"

#include "core/user/streak/streak_notifier.h"
#include "core/utils/counted_word.h"
#include "platform/ui/tokens.h"

namespace kelvra {

StreakPresentation StreakPresentation::of(const std::optional<StreakData> &value)
{
    StreakPresentation p;
    p.status = value ? value->status() : StreakStatus::desativado;
    // A deactivated streak counts as 0 even if the data still carries a number: currentStreak 5
    // with status desativado gives 0. An inactive one keeps its count, although its subtitle does
    // not mention it.
    p.count = value && p.status != StreakStatus::desativado ? value->currentStreak : 0;
    switch (p.status) {
    case StreakStatus::ativo:
        p.color = ui::color::Gold;
        p.picture = QStringLiteral("icons/streak_ativo.svg");
        p.subtitle = QString::number(p.count) + QLatin1Char(' ')
                     + countedWord(p.count, QStringLiteral("dia de ofensiva"), QStringLiteral("dias de ofensiva"));
        break;
    case StreakStatus::inativo:
        p.color = ui::color::TextBody;
        p.picture = QStringLiteral("icons/streak_inativo.svg");
        p.subtitle = QStringLiteral("Responda uma questão pra manter.");
        break;
    case StreakStatus::desativado:
        p.color = ui::color::TextMuted;
        p.picture = QStringLiteral("icons/streak_desativado.svg");
        p.subtitle = QStringLiteral("Comece hoje. Sua ofensiva tá zerada.");
        break;
    }
    return p;
}

StreakPresentation StreakPresentation::current()
{
    return of(StreakNotifier::instance().value());
}

} // namespace kelvra
