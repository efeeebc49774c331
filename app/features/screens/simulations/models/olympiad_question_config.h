#pragma once
// The question catalogue of one olympiad: which years, levels and stages exist and how
// many questions each combination holds, so the configuration form offers only sensible
// choices and counts without asking the backend on every tap. Immutable once read.

#include "features/screens/simulations/models/question_combo.h"
#include "platform/json/json.h"

#include <QList>
#include <optional>

namespace kelvra {

struct OlympiadQuestionConfig {
    qint64 totalQuestions = 0;
    QList<qint64> years;
    QList<qint64> levels; // 0 is not a real level
    QList<qint64> stages; // 0 is not a real stage
    QList<QuestionCombo> combos;

    // Any shape error (the olympiad id not text, a list element that is not a number,
    // combos not a list of objects) throws SimulationParseError: the reply fails whole.
    [[nodiscard]] static OlympiadQuestionConfig fromJson(const Json &json);
    // Used when the catalogue cannot be fetched.
    [[nodiscard]] static OlympiadQuestionConfig empty() { return {}; }

    // Questions matching the filters: level and stage 0 mean any, no year means any. A
    // combo of level 0 therefore counts only when no level is asked.
    [[nodiscard]] qint64 countLocal(qint64 level, qint64 stage, std::optional<qint64> year) const;
    // More than one non-zero entry (a repeated value counts twice).
    [[nodiscard]] bool hasMultipleLevels() const;
    [[nodiscard]] bool hasMultipleStages() const;
};

} // namespace kelvra
