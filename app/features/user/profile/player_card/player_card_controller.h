#pragma once
// Assembles the signed-in student's player card: the profile, the four ranking positions
// the caches hold (never fetched) and the achievement catalogue, read together, then the
// featured achievement and the derived numbers. Owned by the card screen; a load never
// fails outward: it ends with data, or with one of two messages in error.

#include "core/models/player_card_data.h"

#include <QCoroTask>
#include <QObject>
#include <functional>
#include <optional>
#include <vector>

namespace kelvra {

struct UserProfile;

class PlayerCardController : public QObject {
    Q_OBJECT
public:
    static constexpr char kNoProfile[] = "Não foi possível carregar seu perfil.";
    static constexpr char kUnexpected[] = "Erro inesperado ao montar sua carta.";

    // Where the load reads from; the defaults are the application's services.
    struct Sources {
        std::function<QCoro::Task<std::optional<UserProfile>>()> profile;
        std::function<QCoro::Task<std::optional<int>>()> nationalXp;
        std::function<QCoro::Task<std::optional<int>>(QString)> stateXp;
        std::function<QCoro::Task<std::optional<int>>()> focusNational;
        std::function<QCoro::Task<std::optional<int>>(std::optional<QString>)> focusState;
        std::function<QCoro::Task<std::vector<Achievement>>()> achievements;
        [[nodiscard]] static Sources defaults();
    };

    explicit PlayerCardController(QObject *parent = nullptr);
    PlayerCardController(Sources sources, QObject *parent = nullptr);

    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] const std::optional<QString> &error() const { return m_error; }
    [[nodiscard]] const std::optional<PlayerCardData> &data() const { return m_data; }

    QCoro::Task<> load();

    // The featured achievement of a catalogue: the unlocked one with the highest XP
    // reward; on equal rewards the later unlock, one with a time before one without.
    [[nodiscard]] static std::optional<Achievement> featured(const std::vector<Achievement> &catalogue);

Q_SIGNALS:
    void changed();

private:
    // The XP places follow the held ones (OwnNumbers), so the card names the place the
    // league tab and the Today card name for the same all-time board.
    void followPlaces();

public:

private:
    Sources m_sources;
    bool m_loading = true;
    std::optional<QString> m_error;
    std::optional<PlayerCardData> m_data;
};

} // namespace kelvra
