/*
 * Turns the olympiad filter's enumerators into backend values, key texts and screen labels, and
 * reads them back. The readers undo the matching writers, and unknown input gives nullopt instead
 * of a default. Level and stage convert by arithmetic on the enumerator's position, so reordering
 * those enumerators would change what they mean to the backend.
 */
#include "features/screens/questions/models/question_filter_enums.h"

namespace kelvra {

QString OlympiadLevelExt::label(OlympiadLevel level)
{
    return level == OlympiadLevel::unico ? QStringLiteral("Nível Único") : QStringLiteral("Nível %1").arg(int(level));
}

std::optional<OlympiadLevel> OlympiadLevelExt::fromDbInt(qint64 value)
{
    // Checked while still 64-bit: narrowing first could turn 4294967297 into 1, a valid level.
    if (value < 0 || value > 4)
        return std::nullopt;
    return OlympiadLevel(int(value));
}

QList<int> OlympiadDifficultyExt::dbValues(OlympiadDifficulty band)
{
    // The three bands share no number and together cover 0 to 10, so fromDbValue can match at most
    // one.
    switch (band) {
    case OlympiadDifficulty::facil:
        return {0, 1, 2, 3};
    case OlympiadDifficulty::medio:
        return {4, 5, 6};
    case OlympiadDifficulty::dificil:
        return {7, 8, 9, 10};
    }
    return {};
}

QString OlympiadDifficultyExt::keyText(OlympiadDifficulty band)
{
    // Each number must stay inside its own band's dbValues: a link carrying 5 reads back as medio,
    // but a 7 here would come back as dificil.
    switch (band) {
    case OlympiadDifficulty::facil:
        return QStringLiteral("3");
    case OlympiadDifficulty::medio:
        return QStringLiteral("5");
    case OlympiadDifficulty::dificil:
        return QStringLiteral("7");
    }
    return {};
}

QString OlympiadDifficultyExt::label(OlympiadDifficulty band)
{
    switch (band) {
    case OlympiadDifficulty::facil:
        return QStringLiteral("Fácil");
    case OlympiadDifficulty::medio:
        return QStringLiteral("Médio");
    case OlympiadDifficulty::dificil:
        return QStringLiteral("Difícil");
    }
    return {};
}

std::optional<OlympiadDifficulty> OlympiadDifficultyExt::fromDbValue(qint64 value)
{
    for (OlympiadDifficulty band : all) {
        // The range test matters because int(value) may wrap: 4294967299 narrows to 3 and would
        // otherwise match facil.
        if (dbValues(band).contains(int(value)) && value >= 0 && value <= 10)
            return band;
    }
    return std::nullopt;
}

QString QuestionTypeExt::dbValue(QuestionType type)
{
    return type == QuestionType::objetiva ? QStringLiteral("objetiva") : QStringLiteral("dissertativa");
}

QString QuestionTypeExt::label(QuestionType type)
{
    return type == QuestionType::objetiva ? QStringLiteral("Objetiva") : QStringLiteral("Dissertativa");
}

std::optional<QuestionType> QuestionTypeExt::fromKey(const QString &key)
{
    for (QuestionType t : all) {
        // An exact, case-sensitive match on the text keyText writes, so "Objetiva" finds nothing.
        if (keyText(t) == key)
            return t;
    }
    return std::nullopt;
}

QString OlympiadStageExt::label(OlympiadStage stage)
{
    return QStringLiteral("Fase %1").arg(dbValue(stage));
}

std::optional<OlympiadStage> OlympiadStageExt::fromDbInt(qint64 value)
{
    if (value < 1 || value > 3)
        return std::nullopt;
    // Enumerators count from 0 but stored stages from 1: 3 becomes position 2, fase3.
    return OlympiadStage(int(value) - 1);
}

QString QuestionStatusExt::dbValue(QuestionStatus status)
{
    // keyText returns these strings too, so changing one also changes cache keys and links.
    switch (status) {
    case QuestionStatus::unanswered:
        return QStringLiteral("unanswered");
    case QuestionStatus::correct:
        return QStringLiteral("correct");
    case QuestionStatus::incorrect:
        return QStringLiteral("incorrect");
    }
    return {};
}

QString QuestionStatusExt::label(QuestionStatus status)
{
    switch (status) {
    case QuestionStatus::unanswered:
        return QStringLiteral("Não respondidas");
    case QuestionStatus::correct:
        return QStringLiteral("Respondidas (acerto)");
    case QuestionStatus::incorrect:
        return QStringLiteral("Respondidas (erro)");
    }
    return {};
}

std::optional<QuestionStatus> QuestionStatusExt::fromKey(const QString &key)
{
    for (QuestionStatus s : all) {
        if (keyText(s) == key)
            return s;
    }
    return std::nullopt;
}

} // namespace kelvra
