/*
 * Turns a signed change or a plain label into a coloured pill with an icon. Both chip types build
 * their pill through StatsPill::labelled and hold it as their single child; the delta chip first
 * derives text, colour and icon in lookOf().
 */
#include "features/screens/simulations/widgets/history/ui/stats_chips.h"

#include "features/screens/simulations/widgets/history/ui/stats_scale.h"
#include "features/screens/simulations/widgets/history/ui/stats_palette.h"
#include "features/screens/simulations/widgets/history/ui/stats_pill.h"

#include <QHBoxLayout>

namespace kelvra {

namespace {
constexpr QChar kChipMinus(0x2212);

void chipHoldOne(QWidget *host, QWidget *child)
{
    auto *box = new QHBoxLayout(host);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(child);
    // Maximum makes the size hint the upper limit on width, so a layout cannot stretch the chip
    // beyond its pill.
    host->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}
} // namespace

StatsDeltaChip::Look StatsDeltaChip::lookOf(int delta, const QString &suffix, bool invert)
{
    // Inverting affects the colour alone; the icon and sign follow the raw delta. A delta of -3
    // with invert set is drawn in the Good colour, still with the Fall icon and "−3".
    const int signedDelta = invert ? -delta : delta;
    const QColor color = signedDelta >= 1 ? QColor(stats::Good) : signedDelta <= -1 ? QColor(stats::Bad) : QColor(stats::Zero);
    const char32_t icon = delta > 0 ? stats::glyph::Rise : delta < 0 ? stats::glyph::Fall : stats::glyph::Flat;
    QString number = delta == 0  ? QStringLiteral("0")
                     : delta > 0 ? QStringLiteral("+") + QString::number(delta)
                                 : QString(kChipMinus) + QString::number(-qint64(delta));
    return {number + suffix, color, icon};
}

StatsDeltaChip::StatsDeltaChip(int delta, QString suffix, bool invert, bool compact, QWidget *parent)
    : QWidget(parent), m_look(lookOf(delta, suffix, invert))
{
    const Responsive rs = stats::rs(this);
    const double px = rs.text(compact ? 10.5 : 12);
    chipHoldOne(this, StatsPill::labelled(m_look.icon, m_look.text, m_look.color, px, rs.icon(compact ? 11 : 13)));
    setAccessibleName(m_look.text);
}

StatsChip::StatsChip(const QString &label, QColor color, char32_t icon, QWidget *parent) : QWidget(parent)
{
    const Responsive rs = stats::rs(this);
    chipHoldOne(this, StatsPill::labelled(icon, label, color, rs.text(11.5), rs.icon(12)));
    setAccessibleName(label);
}

} // namespace kelvra

#include "moc_stats_chips.cpp"
