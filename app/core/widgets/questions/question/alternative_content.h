#pragma once
// What an alternative holds: its text (formulas allowed), its image, both (text above), or
// a dash when it has neither.

#include "core/widgets/questions/shared/questions_themed_view.h"

#include <optional>

namespace kelvra {

struct AlternativeModel;

class AlternativeContent : public QuestionsThemedView {
    Q_OBJECT
public:
    AlternativeContent(const AlternativeModel &alternative, bool isMarkdown, QWidget *parent = nullptr);

    // What a screen reader hears of it.
    [[nodiscard]] static QString spokenText(const AlternativeModel &alternative);

    static constexpr qreal kTextSize = 14;
    static constexpr int kImageHeight = 160;
    static constexpr char kEmpty[] = "—";
};

} // namespace kelvra
