#pragma once
// Which answer quality level the student chose on this machine: the settings key
// "ai_quality_level_<user id>" ("ai_quality_level" signed out). The value is read at most
// once per key and held in memory for the user it was read for: another user's load
// reads their own key, and sign-out forgets what is held. A save is held in memory before
// it is written, so a load right after it sees it. Neither ever fails.

#include "core/models/ai_settings.h"

#include <QCoroTask>
#include <QString>
#include <optional>

namespace kelvra {

class AiQualityStore {
public:
    static constexpr char kKey[] = "ai_quality_level";

    static AiQualityStore &instance();

    QCoro::Task<std::optional<QString>> load();
    QCoro::Task<> save(QString levelId);
    // The level of levels whose id is chosen, else default, else the first; none when
    // levels is empty.
    [[nodiscard]] static std::optional<AiQualityLevel> resolve(const QList<AiQualityLevel> &levels,
                                                              const std::optional<QString> &chosen,
                                                              const std::optional<QString> &defaultId);
    // The key for the user signed in now.
    [[nodiscard]] static QString storageKey();
    void forget();

private:
    std::optional<QString> m_value;
    std::optional<QString> m_readKey; // the key the value in memory belongs to
};

} // namespace kelvra
