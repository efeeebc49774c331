/*
 * Holds the birth date last read from AgeService beside the month and year being edited, and
 * decides from both what may be shown and saved. load fills the stored date and resets the
 * selection to it; the select methods change only the selection. save sends it and, on success,
 * loads again so that the date and the change rules come from the service. Each state change ends
 * in changed.
 */
#include "features/user/config/controllers/birth_date_controller.h"

#include "core/utils/counted_word.h"

#include "core/user/age/age_service.h"

#include <QPointer>

namespace kelvra {

BirthDateController::BirthDateController(QObject *parent) : QObject(parent) {}

QCoro::Task<> BirthDateController::load()
{
    QPointer<BirthDateController> self = this;
    std::optional<BirthDateInfo> info = co_await AgeService::instance().getBirthDateInfo();
    if (!self)
        co_return;
    m_info = std::move(info);
    // Without an answer m_info becomes empty but the selection stays; with one, the selection
    // takes the stored month and year, even when those are unset.
    if (m_info) {
        m_month = m_info->month;
        m_year = m_info->year;
    }
    m_loading = false;
    Q_EMIT changed();
}

void BirthDateController::toggleEditor()
{
    // While loading or during a cooldown the call does nothing; isEditorOpen applies the same
    // condition, so an editor left open also reads as closed then.
    if (!showsButton())
        return;
    m_editorOpen = !m_editorOpen;
    Q_EMIT changed();
}

void BirthDateController::selectMonth(int month)
{
    // The selection is frozen during a save, so what is shown stays equal to what was sent.
    if (m_saving)
        return;
    m_month = month;
    Q_EMIT changed();
}

void BirthDateController::selectYear(int year)
{
    if (m_saving)
        return;
    m_year = year;
    Q_EMIT changed();
}

QCoro::Task<> BirthDateController::save()
{
    // canSave also guarantees that month and year are both set, which the dereferences below rely
    // on.
    if (!canSave())
        co_return;
    m_saving = true;
    Q_EMIT changed();
    QPointer<BirthDateController> self = this;
    const BirthDateChangeResult result = co_await AgeService::instance().updateBirthDate(*m_month, *m_year);
    if (!self)
        co_return;
    if (result.success) {
        Q_EMIT message(true, QStringLiteral("Data de nascimento atualizada."));
        m_editorOpen = false;
        m_saving = false;
        Q_EMIT changed();
        // Brings in the new cooldown and remaining free changes. m_loading stays false, so the
        // subtitle does not go back to "Carregando...".
        co_await load();
        co_return;
    }
    // On a refusal the editor stays open with its selection, so the student can correct it and try
    // again.
    Q_EMIT message(false, AgeService::birthDateErrorMessage(result.errorCode, result.daysRemaining));
    m_saving = false;
    Q_EMIT changed();
}

QString BirthDateController::subtitleFor(bool loading, const std::optional<BirthDateInfo> &info)
{
    if (loading)
        return QStringLiteral("Carregando...");
    if (!info || !info->month || !info->year)
        return QStringLiteral("Não informada");
    // The month is padded to two digits: month 3 of 2008 gives "03/2008".
    return QStringLiteral("%1/%2").arg(*info->month, 2, 10, QLatin1Char('0')).arg(*info->year);
}

QString BirthDateController::hintFor(const std::optional<BirthDateInfo> &info)
{
    if (!info)
        return {};
    // The cooldown comes first: with 12 days remaining and no free changes left, the text gives
    // the wait, not the general 35-day rule.
    if (info->cooldownDaysRemaining > 0)
        return QStringLiteral("Você poderá alterar de novo em %1.").arg(counted(info->cooldownDaysRemaining, QStringLiteral("dia"), QStringLiteral("dias")));
    if (info->freeChangesLeft < 1)
        return QStringLiteral("Alterações passam a ter intervalo de 35 dias.");
    return QStringLiteral("Você ainda pode alterar %1 sem esperar.").arg(counted(info->freeChangesLeft, QStringLiteral("vez"), QStringLiteral("vezes")));
}

bool BirthDateController::selectionChanged(const std::optional<BirthDateInfo> &info, std::optional<int> month,
                                           std::optional<int> year)
{
    if (!month || !year)
        return false;
    if (!info)
        return true;
    // An unset stored month or year differs from a chosen one, so a first entry counts as a
    // change. With 3/2008 stored, choosing 4/2008 gives true and going back to 3/2008 gives false.
    return month != info->month || year != info->year;
}

const QStringList &BirthDateController::monthNames()
{
    // Built once and shared by later calls; the list starts at 0, so month m is at index m - 1.
    static const QStringList names{QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"),
                                   QStringLiteral("Abril"),   QStringLiteral("Maio"),      QStringLiteral("Junho"),
                                   QStringLiteral("Julho"),   QStringLiteral("Agosto"),    QStringLiteral("Setembro"),
                                   QStringLiteral("Outubro"), QStringLiteral("Novembro"),  QStringLiteral("Dezembro")};
    return names;
}

QList<int> BirthDateController::yearsFrom(int currentYear)
{
    QList<int> years;
    // The given year is included: from 2024 the list runs down to 2024 - 79 = 1945.
    for (int i = 0; i < kYearsShown; ++i)
        years << currentYear - i;
    return years;
}

} // namespace kelvra

#include "moc_birth_date_controller.cpp"
