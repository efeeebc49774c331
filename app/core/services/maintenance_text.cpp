/*
 * Builds the Portuguese phrases for maintenance times, durations and scopes out of the values
 * passed in, keeping no state. Instants are shifted by toBrasilia before a clock time or a date is
 * taken from them, and the longer phrases join those pieces. Durations are cut down to whole
 * units, except in approximateLength, which rounds. Feature lists pass through coversEverything
 * first, so the list and the title agree on when to speak of the whole application.
 */
#include "core/services/maintenance_text.h"

#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {

using std::chrono::milliseconds;

// Pads but never cuts: 7 gives "07", 120 gives "120", which countdown needs for long hour counts.
QString brasiliaTwoDigits(qint64 n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

bool coversEverything(const QList<MaintenanceFeature> &features)
{
    // No features means no narrower scope to name, so it counts as everything; callers may then
    // rely on a non-empty list after a false result.
    if (features.isEmpty())
        return true;
    for (MaintenanceFeature f : allMaintenanceFeatures())
        if (!features.contains(f))
            return false;
    return true;
}

QString counted(qint64 n, const char *singular, const char *plural)
{
    return QStringLiteral("daqui a %1 %2").arg(n).arg(QLatin1String(n == 1 ? singular : plural));
}

QString capitalised(const QString &text)
{
    return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

} // namespace

QDateTime MaintenanceText::toBrasilia(const QDateTime &instant)
{
    return instant.toOffsetFromUtc(kBrasiliaOffsetSeconds);
}

QString MaintenanceText::clock(const QDateTime &instant)
{
    const QTime t = toBrasilia(instant).time();
    return brasiliaTwoDigits(t.hour()) + QLatin1Char(':') + brasiliaTwoDigits(t.minute());
}

QString MaintenanceText::spokenClock(const QDateTime &instant)
{
    const QTime t = toBrasilia(instant).time();
    QString text = QString::number(t.hour()) + QLatin1Char('h');
    if (t.minute() != 0)
        text += brasiliaTwoDigits(t.minute());
    return text;
}

QString MaintenanceText::dayLabel(const QDateTime &instant, const QDateTime &now)
{
    const QDate day = toBrasilia(instant).date();
    // Calendar dates are compared after the shift, not elapsed hours: from 23:50 to 00:10 on the
    // Brasília clock is "amanhã", though only 20 minutes apart.
    const qint64 days = toBrasilia(now).date().daysTo(day);
    if (days == 0)
        return QStringLiteral("hoje");
    if (days == 1)
        return QStringLiteral("amanhã");
    if (days == -1)
        return QStringLiteral("ontem");
    return brasiliaTwoDigits(day.day()) + QLatin1Char('/') + brasiliaTwoDigits(day.month());
}

QString MaintenanceText::absolute(const QDateTime &instant, const QDateTime &now)
{
    return dayLabel(instant, now) + QStringLiteral(" às ") + spokenClock(instant);
}

QString MaintenanceText::relative(milliseconds duration)
{
    if (duration < milliseconds(0))
        return QStringLiteral("agora");
    // The cast and the divisions below drop the remainder: 59 s is "em instantes", 119 minutes is
    // 1 hour, 47 hours is 1 day.
    const qint64 minutes = std::chrono::duration_cast<std::chrono::minutes>(duration).count();
    if (minutes < 1)
        return QStringLiteral("em instantes");
    if (minutes <= 59)
        return counted(minutes, "minuto", "minutos");
    const qint64 hours = minutes / 60;
    if (hours <= 23)
        return counted(hours, "hora", "horas");
    return counted(hours / 24, "dia", "dias");
}

QString MaintenanceText::range(const MaintenanceWindow &window, const QDateTime &now)
{
    return dayLabel(window.startsAt, now) + QStringLiteral(", ") + clock(window.startsAt) + QStringLiteral(" → ")
           + clock(window.endsAt);
}

QString MaintenanceText::countdown(milliseconds duration)
{
    if (duration < milliseconds(0))
        return QStringLiteral("00:00");
    const qint64 total = std::chrono::duration_cast<std::chrono::seconds>(duration).count();
    // Hours are not wrapped into days, so 90000 s gives "25:00:00"; part seconds are dropped, so
    // 59999 ms gives "00:59".
    const qint64 hours = total / 3600;
    const QString minutesSeconds = brasiliaTwoDigits((total / 60) % 60) + QLatin1Char(':') + brasiliaTwoDigits(total % 60);
    if (hours == 0)
        return minutesSeconds;
    return brasiliaTwoDigits(hours) + QLatin1Char(':') + minutesSeconds;
}

QString MaintenanceText::approximateLength(milliseconds duration)
{
    const qint64 minutes = std::chrono::duration_cast<std::chrono::minutes>(duration).count();
    if (minutes < 45) {
        // Rounds to the nearest quarter: 37 / 15 is 2.47 and gives 30, 38 / 15 is 2.53 and gives
        // 45. The clamp lifts 5 minutes, which round to 0, and negative lengths to 15.
        const qint64 quarters = qint64(std::round(double(minutes) / 15.0));
        return QStringLiteral("cerca de %1 minutos").arg(std::clamp<qint64>(quarters * 15, 15, 45));
    }
    // From 45 minutes on, 89 rounds to 1 hour and 90 to 2, since std::round takes halves away from
    // zero; 30 hours are held at 24.
    const qint64 hours = std::clamp<qint64>(qint64(std::round(double(minutes) / 60.0)), 1, 24);
    return QStringLiteral("cerca de %1 %2").arg(hours).arg(hours == 1 ? QStringLiteral("hora") : QStringLiteral("horas"));
}

QString MaintenanceText::featureList(const QList<MaintenanceFeature> &features)
{
    if (coversEverything(features))
        return QStringLiteral("o Kelvra");
    QStringList labels;
    for (MaintenanceFeature f : features)
        labels << maintenanceFeatureLabel(f);
    if (labels.size() == 1)
        return labels.first();
    // The list is not empty here, as coversEverything has caught that case, so takeLast has an
    // element to take. With two labels the join is just the first, giving "a e b".
    const QString last = labels.takeLast();
    return labels.join(QStringLiteral(", ")) + QStringLiteral(" e ") + last;
}

QString MaintenanceText::defaultTitle(const QList<MaintenanceFeature> &features)
{
    if (coversEverything(features))
        return QStringLiteral("Estamos arrumando uma coisa");
    if (features.size() == 1) {
        // The verb must agree with the label: simulations takes the plural "estão", the other
        // features the singular.
        const MaintenanceFeature f = features.first();
        return capitalised(maintenanceFeatureLabel(f))
               + (f == MaintenanceFeature::simulations ? QStringLiteral(" estão") : QStringLiteral(" está"))
               + QStringLiteral(" em manutenção");
    }
    return QStringLiteral("Algumas partes do app estão em manutenção");
}

QString MaintenanceText::defaultSummary(const std::optional<QDateTime> &returnsAt, bool wholeApp)
{
    if (!returnsAt)
        return wholeApp ? QStringLiteral("Voltamos em breve. Seu progresso está salvo.")
                        : QStringLiteral("Volta em breve. O resto do app continua funcionando.");
    // Starts in lower case to follow "O Kelvra "; standing alone it is capitalised. A return at
    // 17:00 UTC gives "volta às 14h.", without a day.
    const QString at = QStringLiteral("volta às ") + spokenClock(*returnsAt) + QLatin1Char('.');
    if (wholeApp)
        return QStringLiteral("O Kelvra ") + at + QStringLiteral(" Seu progresso está salvo.");
    return capitalised(at) + QStringLiteral(" O resto do app continua funcionando.");
}

} // namespace kelvra
