/*
 * Turns a question into an ordered list of facts with texts and colours, without touching any
 * widget. questionStatItems goes through the fields in display order and asks the level and
 * difficulty helpers for wording and colour. Year, difficulty and type are always listed, the rest
 * only when the question has them. Type and number copy their colours from the palette, so a list
 * must be built again to pick up new ones.
 */
#include "core/widgets/questions/stats/question_stat_items.h"

#include "core/models/question_model.h"
#include "core/services/questions/questions_display_notifier.h"

namespace kelvra {

namespace {
// A QColor made from a QRgb ignores the alpha byte, so a translucent value here would still come
// out opaque.
constexpr QRgb kStatGold = 0xFFECC855;
constexpr QRgb kStatBlue = 0xFF29B6F6;
constexpr QRgb kStatLilac = 0xFFAB68C4;
constexpr QRgb kStatGreen = 0xFF4CAF50;
constexpr QRgb kStatPurple = 0xFF8B45A3;
constexpr QRgb kStatOrange = 0xFFFFA726;
constexpr QRgb kStatRed = 0xFFEF5350;
constexpr QRgb kStatMint = 0xFF5FD39A;
constexpr QRgb kStatViolet = 0xFFD66BFF;

namespace stat_glyph {
constexpr char32_t Olympiad = 0xE373;  // trophy
constexpr char32_t Year = 0xE063;      // calendar
constexpr char32_t Subject = 0xE05F;   // book-open
constexpr char32_t Level = 0xE068;     // bar-chart-2
constexpr char32_t Difficulty = 0xE1BF;  // gauge
constexpr char32_t Type = 0xE0CC;      // file-text
constexpr char32_t Alternatives = 0xE106;  // list
constexpr char32_t Number = 0xE0EF;    // hash
} // namespace stat_glyph
} // namespace

// A blank term falls through to the number: "  " on level 2 gives "Nível 2".
QString questionLevelLabel(const QuestionModel &q)
{
    if (q.customTerm && !q.customTerm->trimmed().isEmpty())
        return q.customTerm->trimmed();
    const int n = q.levelNumber();
    return n == 0 ? QStringLiteral("Nível Único") : QStringLiteral("Nível %1").arg(n);
}

// Levels outside 0 to 3, negative ones included, get gold.
QColor questionLevelColor(int level)
{
    switch (level) {
    case 0: return QColor(kStatPurple);
    case 1: return QColor(kStatGreen);
    case 2: return QColor(kStatOrange);
    case 3: return QColor(kStatRed);
    default: return QColor(kStatGold);
    }
}

// The end bands are open: 0 or less is still the easiest, 9 and up the hardest.
QString questionDifficultyLabel(int d)
{
    if (d <= 2)
        return QStringLiteral("Muito Fácil");
    if (d <= 4)
        return QStringLiteral("Fácil");
    if (d <= 6)
        return QStringLiteral("Médio");
    if (d <= 8)
        return QStringLiteral("Difícil");
    return QStringLiteral("Muito Difícil");
}

// These three bands do not line up with the five labels: 3 and 4 both read "Fácil", yet 3 is mint
// and 4 gold.
QColor questionDifficultyColor(int d)
{
    if (d <= 3)
        return QColor(kStatMint);
    if (d <= 6)
        return QColor(kStatGold);
    return QColor(kStatViolet);
}

QList<QuestionStatItem> questionStatItems(const QuestionModel &q, const QuestionsDisplayNotifier &palette)
{
    QList<QuestionStatItem> items;
    if (q.olympiadName)
        items.append({stat_glyph::Olympiad, QStringLiteral("Olimpíada"), *q.olympiadName, QColor(kStatGold)});
    items.append({stat_glyph::Year, QStringLiteral("Ano"), QString::number(q.year), QColor(kStatBlue)});
    if (q.subjectName)
        items.append({stat_glyph::Subject, QStringLiteral("Matéria"), *q.subjectName, QColor(kStatLilac)});
    // A custom term alone does not add this item; the level must be set. The term changes only the
    // text, as the colour still follows the number.
    if (q.level)
        items.append({stat_glyph::Level, QStringLiteral("Nível"), questionLevelLabel(q), questionLevelColor(q.levelNumber())});
    items.append({stat_glyph::Difficulty, QStringLiteral("Dificuldade"), questionDifficultyLabel(q.difficulty),
                  questionDifficultyColor(q.difficulty)});
    items.append({stat_glyph::Type, QStringLiteral("Tipo"),
                  q.isObjective() ? QStringLiteral("Objetiva") : QStringLiteral("Discursiva"), palette.textSecondary()});
    // Depends on the list and not on the type, so an objective question with no alternatives gets
    // no count.
    if (!q.alternatives.isEmpty())
        items.append({stat_glyph::Alternatives, QStringLiteral("Alternativas"), QString::number(q.alternatives.size()),
                      QColor(kStatGreen)});
    // Tests presence, not value, so a number of 0 is listed too.
    if (q.questionNumber)
        items.append({stat_glyph::Number, QStringLiteral("Número"), QString::number(*q.questionNumber),
                      palette.textTertiary()});
    return items;
}

} // namespace kelvra
