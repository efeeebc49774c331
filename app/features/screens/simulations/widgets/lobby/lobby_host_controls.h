#pragma once
// The bar along the lobby's bottom edge. The host gets the start button ("Iniciar
// Simulado" alone, "Iniciar para Todos" in a group, "Iniciando..." with a spinner while
// the start runs; enabled only with can-start and no start running) and, in a group room
// that can start, the hint that nobody else has to be in. Everybody else gets the
// waiting notice. The lobby leaves the whole bar out while the room counts down.
//
//   ─────────────────────────────────────────────  top border, shadow upwards
//        [ ▶  Iniciar para Todos              ]     at most 560 wide, 52 high
//        ⓘ Você pode iniciar a qualquer momento, mesmo sozinho

#include <QWidget>
#include <functional>

class QLabel;

namespace kelvra {

class JoinPrimaryButton;

struct LobbyHostControlsValues {
    bool isHost = false;
    bool canStart = false;
    bool solo = false;
    bool starting = false;
};

class LobbyHostControls : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 560;
    static constexpr char kHint[] = "Você pode iniciar a qualquer momento, mesmo sozinho";
    static constexpr char kWaiting[] = "Aguardando o host iniciar...";

    LobbyHostControls(std::function<void()> onStart, QWidget *parent = nullptr);

    void setValues(const LobbyHostControlsValues &values);
    // The hint line's rule: a group room's host who can start and is not starting.
    [[nodiscard]] static bool showsHint(const LobbyHostControlsValues &values);

    [[nodiscard]] JoinPrimaryButton *startButton() const { return m_start; }
    [[nodiscard]] bool hintShown() const;
    [[nodiscard]] bool waitingShown() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<void()> m_onStart;
    LobbyHostControlsValues m_values;
    JoinPrimaryButton *m_start = nullptr;
    QWidget *m_hint = nullptr;
    QWidget *m_waiting = nullptr;
};

} // namespace kelvra
