#pragma once
// What one alternative shows, worked out apart from its views: its letter (by order index,
// never by place in the list), its verdict once the answer is confirmed, and the colours
// of its box from the verdict first, then from the selection.

#include "platform/ui/tokens.h"

#include <QColor>
#include <QString>
#include <optional>

namespace kelvra {

class QuestionsDisplayNotifier;

enum class AlternativeFeedback { none, correct, wrong };

struct AltColors {
    QColor background;
    QColor border;
    qreal borderWidth = 1;
    QColor accent;  // letter badge and icons
    QColor glow;    // shadow of a selected or judged branded tile
};

// "A" to "H" by the order index modulo 8, the remainder taken as non-negative.
[[nodiscard]] QString alternativeLetter(qint64 orderIndex);

[[nodiscard]] AlternativeFeedback alternativeFeedback(const QString &id, bool isConfirmed,
                                                      const std::optional<QString> &correctId,
                                                      const std::optional<QString> &selectedId);

[[nodiscard]] AltColors altColors(AlternativeFeedback feedback, bool selected, const QuestionsDisplayNotifier &palette);

// The colour of a simple row's state: red wrong, green correct, purple otherwise.
[[nodiscard]] QColor simpleStateColor(AlternativeFeedback feedback);

namespace alternative_glyph {
inline constexpr char32_t Correct = 0xE07C;   // circle-check-big
inline constexpr char32_t Wrong = 0xE084;     // circle-x
inline constexpr char32_t Selected = 0xE345;  // circle-dot
inline constexpr char32_t Strike = 0xE177;    // strikethrough
inline constexpr char32_t Undo = 0xE2A1;      // undo-2
inline constexpr char32_t Zoom = 0xE1B6;      // zoom-in
} // namespace alternative_glyph

} // namespace kelvra
