#pragma once
// Helpers of the configuration panel tests: the packed fonts, a press on a widget the
// way a pointer makes it, and a chip row written as one line of text so that a table
// row can say what the whole row shows.

#include "features/screens/simulations/widgets/config/config_duration_picker.h"
#include "platform/ui/fonts.h"
#include "support/test_paths.h"

#include <QStringList>
#include <QTest>

namespace kelvra::test {

inline bool loadPanelFonts()
{
    return ui::loadKitFonts(buildDataPath(u"fonts"));
}

inline void tap(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// "10min" plus flags: * selected, ! suggested (gold border), ~ disabled, ✎ pencil, 🔒 lock.
inline QString chipText(const DurationChipState &s)
{
    QString out = s.label;
    if (s.selected)
        out += QLatin1Char('*');
    if (s.suggested)
        out += QLatin1Char('!');
    if (!s.enabled)
        out += QLatin1Char('~');
    if (s.icon == 0xE1F9)
        out += QStringLiteral("✎");
    if (s.icon == 0xE10B)
        out += QStringLiteral("🔒");
    return out;
}

inline QString chipRow(const QList<DurationChipState> &chips)
{
    QStringList parts;
    for (const DurationChipState &c : chips)
        parts << chipText(c);
    return parts.join(QLatin1Char(' '));
}

} // namespace kelvra::test

#include "features/screens/simulations/widgets/config/config_count_badge.h"
#include "features/screens/simulations/widgets/config/config_question_count_picker.h"

Q_DECLARE_METATYPE(kelvra::ConfigDurationValues)
Q_DECLARE_METATYPE(kelvra::ConfigCountValues)
Q_DECLARE_METATYPE(kelvra::ConfigCountBadgeValues)
