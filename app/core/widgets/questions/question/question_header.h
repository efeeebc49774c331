#pragma once
// The branded header of a question: the olympiad badge and chips for level, exam, year and
// the student's last attempt, flowing onto more lines when they need to, and the subject
// pill below.

#include "core/widgets/questions/shared/questions_themed_view.h"

#include <QList>

namespace kelvra {

struct QuestionModel;
class InfoChip;

class QuestionHeader : public QuestionsThemedView {
    Q_OBJECT
public:
    explicit QuestionHeader(const QuestionModel &question, QWidget *parent = nullptr);

    // The chips in order (badge first), then the subject pill when there is one.
    [[nodiscard]] QStringList labels() const;
    [[nodiscard]] const QList<InfoChip *> &chips() const { return m_chips; }

protected:
    void themeChanged() override;

private:
    QList<InfoChip *> m_chips;
};

namespace header_glyph {
inline constexpr char32_t Level = 0xE068;      // bar-chart-2
inline constexpr char32_t Exam = 0xE529;       // layers
inline constexpr char32_t Year = 0xE063;       // calendar
inline constexpr char32_t LastRight = 0xE226;  // circle-check
inline constexpr char32_t LastWrong = 0xE145;  // refresh-cw
} // namespace header_glyph

} // namespace kelvra
