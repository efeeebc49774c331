#pragma once
// The three enumerations of the ENEM filter: the exam areas, the foreign language and the
// answer status, each with the value the backend calls and cache keys carry; language
// and status also with the label the filter views show.

#include <QString>
#include <optional>

namespace kelvra {

enum class EnemDiscipline { cienciasHumanas, cienciasNatureza, linguagens, matematica };
enum class EnemLanguage { ingles, espanhol };
enum class EnemQuestionStatus { unanswered, correct, incorrect };

struct EnemDisciplineExt {
    static constexpr EnemDiscipline all[] = {EnemDiscipline::cienciasHumanas, EnemDiscipline::cienciasNatureza,
                                             EnemDiscipline::linguagens, EnemDiscipline::matematica};
    // The area slug the question rows carry in "discipline".
    [[nodiscard]] static QString wireValue(EnemDiscipline discipline);
    [[nodiscard]] static std::optional<EnemDiscipline> fromWire(const QString &slug);
};

struct EnemLanguageExt {
    static constexpr EnemLanguage all[] = {EnemLanguage::ingles, EnemLanguage::espanhol};
    [[nodiscard]] static QString wireValue(EnemLanguage language);
    [[nodiscard]] static QString label(EnemLanguage language);
};

struct EnemQuestionStatusExt {
    static constexpr EnemQuestionStatus all[] = {EnemQuestionStatus::unanswered, EnemQuestionStatus::correct,
                                                 EnemQuestionStatus::incorrect};
    [[nodiscard]] static QString wireValue(EnemQuestionStatus status);
    [[nodiscard]] static QString label(EnemQuestionStatus status);
};

} // namespace kelvra
