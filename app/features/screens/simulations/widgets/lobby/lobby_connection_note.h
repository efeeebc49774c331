#pragma once
// The strip under the lobby's title bar while the room cannot be read (the backend is down
// or does not answer): what is shown is the last room read, the host keeps the host's
// controls, and an action that needs the server says why it failed when tried.

#include <QWidget>

namespace kelvra {

class LobbyConnectionNote : public QWidget {
    Q_OBJECT
public:
    static constexpr char kText[] = "Conexão perdida: mostrando a sala como estava. Tentando reconectar…";
    explicit LobbyConnectionNote(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace kelvra
