#pragma once
// Qt reports painting faults (a second painter on a device, a recursive repaint, an
// invalid paint device) only as warnings; a test that calls this from init() fails on
// any of them instead of passing with a broken frame.

#include <QRegularExpression>
#include <QTest>

namespace kelvra::test {

inline void failOnPaintWarnings()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("QPainter|paint|QBackingStore"),
                                            QRegularExpression::CaseInsensitiveOption));
}

} // namespace kelvra::test
