#pragma once
// The five enumerations of the olympiad bank's filter, with the value each sends to the
// backend, the key text of cache keys and links, and the label the filter screens show.

#include <QList>
#include <QString>
#include <optional>

namespace kelvra {

enum class OlympiadLevel { unico, nivel1, nivel2, nivel3, nivel4 };
enum class OlympiadDifficulty { facil, medio, dificil };
enum class QuestionType { objetiva, dissertativa };
enum class OlympiadStage { fase1, fase2, fase3 };
enum class QuestionStatus { unanswered, correct, incorrect };

struct OlympiadLevelExt {
    static constexpr OlympiadLevel all[] = {OlympiadLevel::unico, OlympiadLevel::nivel1, OlympiadLevel::nivel2,
                                            OlympiadLevel::nivel3, OlympiadLevel::nivel4};
    [[nodiscard]] static int dbValue(OlympiadLevel level) { return int(level); }
    [[nodiscard]] static QString keyText(OlympiadLevel level) { return QString::number(int(level)); }
    [[nodiscard]] static QString label(OlympiadLevel level);
    [[nodiscard]] static std::optional<OlympiadLevel> fromDbInt(qint64 value);
};

struct OlympiadDifficultyExt {
    static constexpr OlympiadDifficulty all[] = {OlympiadDifficulty::facil, OlympiadDifficulty::medio,
                                                 OlympiadDifficulty::dificil};
    // Every difficulty of the band, ascending.
    [[nodiscard]] static QList<int> dbValues(OlympiadDifficulty band);
    // One value inside the band, from which fromDbValue finds it again.
    [[nodiscard]] static QString keyText(OlympiadDifficulty band);
    [[nodiscard]] static QString label(OlympiadDifficulty band);
    // The band whose range holds the value; none outside 0..10.
    [[nodiscard]] static std::optional<OlympiadDifficulty> fromDbValue(qint64 value);
};

struct QuestionTypeExt {
    static constexpr QuestionType all[] = {QuestionType::objetiva, QuestionType::dissertativa};
    [[nodiscard]] static QString dbValue(QuestionType type);
    [[nodiscard]] static QString keyText(QuestionType type) { return dbValue(type); }
    [[nodiscard]] static QString label(QuestionType type);
    [[nodiscard]] static std::optional<QuestionType> fromKey(const QString &key);
};

struct OlympiadStageExt {
    static constexpr OlympiadStage all[] = {OlympiadStage::fase1, OlympiadStage::fase2, OlympiadStage::fase3};
    [[nodiscard]] static int dbValue(OlympiadStage stage) { return int(stage) + 1; }
    [[nodiscard]] static QString keyText(OlympiadStage stage) { return QString::number(dbValue(stage)); }
    [[nodiscard]] static QString label(OlympiadStage stage);
    [[nodiscard]] static std::optional<OlympiadStage> fromDbInt(qint64 value);
};

struct QuestionStatusExt {
    static constexpr QuestionStatus all[] = {QuestionStatus::unanswered, QuestionStatus::correct, QuestionStatus::incorrect};
    [[nodiscard]] static QString dbValue(QuestionStatus status);
    [[nodiscard]] static QString keyText(QuestionStatus status) { return dbValue(status); }
    [[nodiscard]] static QString label(QuestionStatus status);
    // Case-sensitive.
    [[nodiscard]] static std::optional<QuestionStatus> fromKey(const QString &key);
};

} // namespace kelvra
