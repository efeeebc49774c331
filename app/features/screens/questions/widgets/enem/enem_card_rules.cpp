/*
 * Derives the texts, colours, marks and sizes of an ENEM question from its model and answer state.
 * The functions keep no state and can be called in any order; a few build on each other, as the
 * long area label and the header line do on the short label. Missing optional values count as
 * empty text or give no result.
 */
#include "features/screens/questions/widgets/enem/enem_card_rules.h"

#include "core/models/enem_question_model.h"
#include "features/screens/questions/models/question_filter_enums.h"

#include <algorithm>

namespace kelvra {

namespace {
// The leading FF is the alpha byte, which fromRgba() reads; without it the colour would be fully
// transparent.
constexpr QRgb kEnemEasyGreen = 0xFF5FD39A;
constexpr QRgb kEnemMediumGold = 0xFFECC855;
constexpr QRgb kEnemHardViolet = 0xFFD66BFF;
} // namespace

QString enemAreaShortLabel(const QString &slug)
{
    if (slug == QLatin1String("ciencias-humanas"))
        return QStringLiteral("C. Humanas");
    if (slug == QLatin1String("ciencias-natureza"))
        return QStringLiteral("C. Natureza");
    if (slug == QLatin1String("linguagens"))
        return QStringLiteral("Linguagens");
    if (slug == QLatin1String("matematica"))
        return QStringLiteral("Matemática");
    return slug;
}

QString enemAreaLongLabel(const QString &slug)
{
    if (slug == QLatin1String("ciencias-humanas"))
        return QStringLiteral("Ciências Humanas");
    if (slug == QLatin1String("ciencias-natureza"))
        return QStringLiteral("Ciências da Natureza");
    // Only two areas have a longer name; the rest, unknown slugs included, take the short label's
    // result.
    return enemAreaShortLabel(slug);
}

QString enemLanguageLabel(const QString &language)
{
    if (language == QLatin1String("ingles"))
        return QStringLiteral("Inglês");
    if (language == QLatin1String("espanhol"))
        return QStringLiteral("Espanhol");
    return language;
}

std::optional<EnemDifficultyBand> enemDifficultyBand(const std::optional<qint64> &difficulty)
{
    if (!difficulty)
        return std::nullopt;
    // The limits of the bands live in OlympiadDifficultyExt, shared with the other difficulty
    // filter, and are only translated here: a value banded medio comes back as medium, and one
    // without a band as nullopt.
    const std::optional<OlympiadDifficulty> band = OlympiadDifficultyExt::fromDbValue(*difficulty);
    if (!band)
        return std::nullopt;
    switch (*band) {
    case OlympiadDifficulty::facil: return EnemDifficultyBand::easy;
    case OlympiadDifficulty::medio: return EnemDifficultyBand::medium;
    case OlympiadDifficulty::dificil: return EnemDifficultyBand::hard;
    }
    return std::nullopt;
}

QString enemDifficultyLabel(EnemDifficultyBand band)
{
    switch (band) {
    case EnemDifficultyBand::easy: return QStringLiteral("Fácil");
    case EnemDifficultyBand::medium: return QStringLiteral("Médio");
    case EnemDifficultyBand::hard: return QStringLiteral("Difícil");
    }
    return {};
}

QColor enemDifficultyColor(EnemDifficultyBand band)
{
    switch (band) {
    case EnemDifficultyBand::easy: return QColor::fromRgba(kEnemEasyGreen);
    case EnemDifficultyBand::medium: return QColor::fromRgba(kEnemMediumGold);
    case EnemDifficultyBand::hard: return QColor::fromRgba(kEnemHardViolet);
    }
    return {};
}

QStringList enemExtraFiles(const EnemQuestionModel &q)
{
    if (q.files.isEmpty())
        return {};
    // The newline keeps a URL from matching across the end of the context and the start of the
    // introduction.
    const QString shown = q.context.value_or(QString()) + QLatin1Char('\n') + q.alternativesIntroduction.value_or(QString());
    QStringList out;
    for (const QString &url : q.files)
        if (!shown.contains(url))
            out.append(url);
    return out;
}

EnemNumberedTexts enemNumberedTexts(const EnemQuestionModel &q)
{
    const QString context = q.context.value_or(QString()).trimmed();
    const QString intro = q.alternativesIntroduction.value_or(QString()).trimmed();
    if (!context.isEmpty())
        return {context, intro};
    // The introduction moves up when there is no context, so main is empty only if both texts are
    // blank.
    return {intro, QString()};
}

AlternativeFeedback enemFeedbackFor(const QString &letter, const EnemAnswerState &state)
{
    if (!state.isConfirmed)
        return AlternativeFeedback::none;
    // The correct letter is tested before the selected one, so a right choice is not marked wrong.
    // With B correct and D selected, B gets correct, D gets wrong and the others none.
    if (state.result && state.result->correctLetter && *state.result->correctLetter == letter)
        return AlternativeFeedback::correct;
    if (state.selectedLetter && *state.selectedLetter == letter)
        return AlternativeFeedback::wrong;
    return AlternativeFeedback::none;
}

bool enemIsCorrect(const EnemAnswerState &state)
{
    return state.result && state.result->isCorrect;
}

qreal enemFigureWidth(qreal available)
{
    // A width of 500 gives (500 − 8) ÷ 2 = 246; 208 gives 100, raised to 120; 1000 gives 496,
    // lowered to 400.
    return std::clamp((available - kEnemFigureGap) / 2, kEnemFigureMin, kEnemFigureMax);
}

QString enemMetaLine(const EnemQuestionModel &q)
{
    // Each arg() fills the lowest marker left, so the year must come before the area.
    return QStringLiteral("ENEM · %1 · %2").arg(q.year).arg(enemAreaShortLabel(q.discipline));
}

} // namespace kelvra
