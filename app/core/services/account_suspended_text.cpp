/*
 * Builds the Portuguese texts about a suspension, its appeal and its end. Nothing is stored: each
 * text depends only on its arguments. A missing end selects the wording for a permanent
 * suspension, and wasMistake selects the wording for a revoked one. Times pass through
 * MaintenanceText::toBrasilia before they are split into day, month, hour and minute, so the
 * device's own zone does not decide what is shown.
 */
#include "core/services/account_suspended_text.h"

#include "core/services/maintenance_text.h"

#include <array>

namespace kelvra {

namespace {

// Indexed by month minus one, so the calendar order matters; the names do not follow the device's
// language.
const std::array<const char *, 12> kSuspensionMonths{"jan", "fev", "mar", "abr", "mai", "jun",
                                                     "jul", "ago", "set", "out", "nov", "dez"};

QString suspensionTwoDigits(int n)
{
    // Pads with a zero on the left: 7 becomes "07", and 12 stays as it is.
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

QString AccountSuspendedText::title(const AccountSuspension &suspension)
{
    return suspension.endsAt ? QStringLiteral("Sua conta está suspensa") : QStringLiteral("Sua conta foi suspensa de vez");
}

QString AccountSuspendedText::subtitle(const AccountSuspension &suspension)
{
    if (!suspension.endsAt)
        return QStringLiteral("Essa suspensão não tem data para acabar. Se você acha que foi um engano, faça uma apelação: "
                              "uma pessoa da equipe lê cada uma.");
    return QStringLiteral("Ela acaba sozinha na data abaixo e o app volta ao normal. Você não precisa fazer nada.");
}

QString AccountSuspendedText::caseLine(const AccountSuspension &suspension)
{
    return QStringLiteral("Código ") + suspension.code + QStringLiteral(" · desde ") + dateTime(suspension.startsAt);
}

QString AccountSuspendedText::date(const QDateTime &instant)
{
    // The day is taken after the conversion because it can differ from the UTC day near midnight.
    // A converted 5 March uses index 2 and gives "5 mar".
    const QDate day = MaintenanceText::toBrasilia(instant).date();
    return QString::number(day.day()) + QLatin1Char(' ') + QLatin1String(kSuspensionMonths[size_t(day.month() - 1)]);
}

QString AccountSuspendedText::dateTime(const QDateTime &instant)
{
    const QTime t = MaintenanceText::toBrasilia(instant).time();
    // date converts for itself, so it gets the original instant, not the converted one. A
    // converted 5 March at 9:07 reads "5 mar, 09:07".
    return date(instant) + QStringLiteral(", ") + suspensionTwoDigits(t.hour()) + QLatin1Char(':') + suspensionTwoDigits(t.minute());
}

QString AccountSuspendedText::endsLine(const AccountSuspension &suspension)
{
    // A permanent suspension has no line here; the caller gets an empty text.
    if (!suspension.endsAt)
        return {};
    return QStringLiteral("Volta em ") + dateTime(*suspension.endsAt) + QStringLiteral(", horário de Brasília");
}

QString AccountSuspendedText::countdown(std::chrono::milliseconds remaining)
{
    using namespace std::chrono;
    // Only negative values stop here; exactly zero goes on to MaintenanceText::countdown.
    if (remaining < milliseconds(0))
        return QStringLiteral("00:00");
    // Both steps round down to whole days: 49 h 30 min counts 49 hours, hence 2 days, and the 1 h
    // 30 min left over is formatted after "2d ".
    const auto days = duration_cast<hours>(remaining).count() / 24;
    if (days == 0)
        return MaintenanceText::countdown(remaining);
    return QString::number(days) + QStringLiteral("d ") + MaintenanceText::countdown(remaining - hours(24 * days));
}

QString AccountSuspendedText::appealOpen(const std::optional<QDateTime> &receivedAt)
{
    QString text = QStringLiteral("Recebemos sua apelação");
    // Without a time of receipt the sentence simply closes without a date.
    if (receivedAt)
        text += QStringLiteral(" em ") + dateTime(*receivedAt);
    return text + QStringLiteral(". A resposta aparece aqui em até 3 dias úteis.");
}

QString AccountSuspendedText::appealDeadline(const QDateTime &deadline)
{
    return QStringLiteral("Dá para apelar até ") + date(deadline) + QLatin1Char('.');
}

QString AccountSuspendedText::appealNextReview(const QDateTime &nextReview)
{
    return QStringLiteral("Você pode pedir uma nova revisão a partir de ") + date(nextReview) + QLatin1Char('.');
}

QString AccountSuspendedText::appealSubject(const QString &code)
{
    return QStringLiteral("Apelação de suspensão (") + code + QLatin1Char(')');
}

QString AccountSuspendedText::deleteSubject(const QString &code)
{
    return QStringLiteral("Exclusão de conta (") + code + QLatin1Char(')');
}

QString AccountSuspendedText::returnTitle(const AccountReturnNotice &notice)
{
    return notice.wasMistake() ? QStringLiteral("Sua suspensão foi revogada") : QStringLiteral("Sua conta voltou");
}

QString AccountSuspendedText::returnBody(const AccountReturnNotice &notice)
{
    // Branches on the same test as returnTitle, so title and body agree. A notice with no lift
    // kind gets the ordinary wording.
    if (notice.wasMistake())
        return QStringLiteral("Revisamos o seu caso e a suspensão não devia ter acontecido. Desculpa pelo transtorno.");
    return QStringLiteral("Tudo liberado de novo. Bons estudos, e lembre que as regras valem para todo mundo.");
}

} // namespace kelvra
