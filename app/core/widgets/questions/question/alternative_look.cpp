/*
 * Works out the letter, verdict and colours of an alternative as free functions that keep no
 * state. The verdict from alternativeFeedback() feeds both colour functions, where it outranks the
 * selection. Colours of the idle box come from the display palette, those of the other states from
 * fixed tokens.
 */
#include "core/widgets/questions/question/alternative_look.h"

#include "core/services/questions/questions_display_notifier.h"

#include <array>

namespace kelvra {

namespace {
constexpr qreal kAltJudgedTint = 0.1;
constexpr qreal kAltSelectedTint = 0.12;
constexpr qreal kAltJudgedGlow = 0.2;
constexpr qreal kAltSelectedGlow = 0.25;
constexpr qreal kAltActiveBorder = 1.5;
constexpr qreal kAltIdleBorder = 1;
} // namespace

QString alternativeLetter(qint64 orderIndex)
{
    static constexpr std::array<char, 8> letters{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'};
    // The C++ remainder keeps the sign of orderIndex, hence the second step: -1 gives -1, then 7,
    // so "H"; 10 gives 2, so "C".
    const qint64 i = ((orderIndex % 8) + 8) % 8;
    return QString(QLatin1Char(letters[size_t(i)]));
}

AlternativeFeedback alternativeFeedback(const QString &id, bool isConfirmed, const std::optional<QString> &correctId,
                                        const std::optional<QString> &selectedId)
{
    if (!isConfirmed)
        return AlternativeFeedback::none;
    // Tested before the selection, so a right choice is never marked wrong. The correct
    // alternative is marked even when another was chosen; the remaining ones stay at none.
    if (correctId && *correctId == id)
        return AlternativeFeedback::correct;
    if (selectedId && *selectedId == id)
        return AlternativeFeedback::wrong;
    return AlternativeFeedback::none;
}

AltColors altColors(AlternativeFeedback feedback, bool selected, const QuestionsDisplayNotifier &palette)
{
    using namespace ui::color;
    switch (feedback) {
    case AlternativeFeedback::wrong:
        // AltColors is filled by position: background, border, border width, accent, glow.
        // Reordering its fields would swap colours without a compile error.
        return {Danger.withAlpha(kAltJudgedTint), Danger.color(), kAltActiveBorder, Danger.color(), Danger.withAlpha(kAltJudgedGlow)};
    case AlternativeFeedback::correct:
        return {Success.withAlpha(kAltJudgedTint), Success.color(), kAltActiveBorder, Success.color(),
                Success.withAlpha(kAltJudgedGlow)};
    case AlternativeFeedback::none: break;
    }
    // Reached only without a verdict. The box is in Accent while the badge and mark take Gold.
    if (selected)
        return {Accent.withAlpha(kAltSelectedTint), Accent.color(), kAltActiveBorder, Gold.color(), Accent.withAlpha(kAltSelectedGlow)};
    return {palette.surfaceLight(), palette.borderDefault(), kAltIdleBorder, palette.textSecondary(), QColor(Qt::transparent)};
}

QColor simpleStateColor(AlternativeFeedback feedback)
{
    switch (feedback) {
    case AlternativeFeedback::wrong: return ui::color::Danger;
    case AlternativeFeedback::correct: return ui::color::Success;
    case AlternativeFeedback::none: break;
    }
    return ui::color::Accent;
}

} // namespace kelvra
