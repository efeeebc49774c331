#pragma once
// What the ENEM card and its menu show of a question, worked out apart from the views:
// the area and language labels, the difficulty band, the figures the statement does not
// already show, which text is the numbered one, the verdict mark of a letter and the
// width of a figure in the two-per-row grid.

#include "features/screens/questions/controllers/enem_answer_state.h"
#include "core/widgets/questions/question/alternative_look.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelvra {

struct EnemQuestionModel;

enum class EnemDifficultyBand { easy, medium, hard };

// "C. Humanas", "C. Natureza", "Linguagens", "Matemática"; any other slug unchanged.
[[nodiscard]] QString enemAreaShortLabel(const QString &slug);
// "Ciências Humanas", "Ciências da Natureza", "Linguagens", "Matemática"; others unchanged.
[[nodiscard]] QString enemAreaLongLabel(const QString &slug);
// "Inglês" for "ingles", "Espanhol" for "espanhol", any other value unchanged.
[[nodiscard]] QString enemLanguageLabel(const QString &language);

// 0 to 3 easy, 4 to 6 medium, 7 to 10 hard; none without a difficulty or outside 0 to 10.
[[nodiscard]] std::optional<EnemDifficultyBand> enemDifficultyBand(const std::optional<qint64> &difficulty);
[[nodiscard]] QString enemDifficultyLabel(EnemDifficultyBand band);
[[nodiscard]] QColor enemDifficultyColor(EnemDifficultyBand band);

// The file URLs, in order, that occur neither in the context nor in the introduction.
[[nodiscard]] QStringList enemExtraFiles(const EnemQuestionModel &question);

// The numbered text and the text below it: the trimmed context with the trimmed
// introduction below, or, when the context is blank, the introduction alone.
struct EnemNumberedTexts {
    QString main;
    QString below;
};
[[nodiscard]] EnemNumberedTexts enemNumberedTexts(const EnemQuestionModel &question);

// A letter's mark: none before confirming; correct for the result's correct letter; wrong
// for the selected one; none otherwise.
[[nodiscard]] AlternativeFeedback enemFeedbackFor(const QString &letter, const EnemAnswerState &state);

// The verdict the card and the page view show: correct only with a result that says so.
[[nodiscard]] bool enemIsCorrect(const EnemAnswerState &state);

// One figure of several: (available − 8) ÷ 2, kept between 120 and 400.
[[nodiscard]] qreal enemFigureWidth(qreal available);
inline constexpr int kEnemFigureGap = 8;
inline constexpr qreal kEnemFigureMin = 120;
inline constexpr qreal kEnemFigureMax = 400;

// The simple card's header line: "ENEM · 2021 · C. Natureza".
[[nodiscard]] QString enemMetaLine(const EnemQuestionModel &question);

} // namespace kelvra
