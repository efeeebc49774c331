#pragma once
// What "Sobre a questão" shows of a question, worked out apart from its cards: one item
// per known fact (olympiad, year, subject, level, difficulty, type, alternatives,
// number), each with its icon, label, value and colour.

#include <QColor>
#include <QList>
#include <QString>

namespace kelvra {

struct QuestionModel;
class QuestionsDisplayNotifier;

struct QuestionStatItem {
    char32_t icon = 0;
    QString label;
    QString value;
    QColor color;
};

[[nodiscard]] QList<QuestionStatItem> questionStatItems(const QuestionModel &question,
                                                        const QuestionsDisplayNotifier &palette);
// The custom term when it is not blank, else "Nível Único" for level 0 and "Nível n".
[[nodiscard]] QString questionLevelLabel(const QuestionModel &question);
[[nodiscard]] QColor questionLevelColor(int level);
[[nodiscard]] QString questionDifficultyLabel(int difficulty);
[[nodiscard]] QColor questionDifficultyColor(int difficulty);

} // namespace kelvra
