#pragma once
// The card at the top of the lobby's column (and alone in a solo room's desktop layout):
// the room's style icon in a softly pulsing circle, the mode chip (not for classic
// rooms), the title, one status line, the host's note, the rule chips and, in group
// rooms, how full the room is. It has no controls. Everything but the pulse follows the
// values given at each redraw; the pulse repaints only the icon circle.
//
//          ╭──────╮
//          │  ☆   │      icon circle (56, pulsing)
//          ╰──────╯
//         [⚡ Relâmpago]  mode chip
//        Título da sala
//   Aguarde todos entrarem ou…
//   ┌ 💬 nota do anfitrião ──────┐
//   [Alternativas embaralhadas] [Progresso à vista]
//   ▓▓▓▓▓▓░░░░░░░░  3 de 8 participantes

#include "features/screens/simulations/models/simulation_room.h"

#include <QColor>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace kelvra {

class LobbyIconCircle;
class LobbyMembersProgress;

struct LobbyStatusHeaderValues {
    QString title{};
    bool isHost = false;
    bool solo = false;
    qint64 memberCount = 0;
    qint64 memberLimit = 0;
    SimulationRoom room{};
};

class LobbyStatusHeader : public QWidget {
    Q_OBJECT
public:
    static constexpr char kSoloStatus[] = "Pronto para iniciar quando quiser";
    static constexpr char kHostStatus[] = "Aguarde todos entrarem ou inicie agora";
    static constexpr char kMemberStatus[] = "Aguardando o host iniciar a prova...";

    explicit LobbyStatusHeader(LobbyStatusHeaderValues values, QWidget *parent = nullptr);
    ~LobbyStatusHeader() override;

    void setValues(LobbyStatusHeaderValues values);

    // The rule chips of a room, in order.
    [[nodiscard]] static QStringList rules(const SimulationRoom &room);
    [[nodiscard]] static QString statusLine(bool isHost, bool solo);
    // The circle's glyph: the room's style icon, else its mode's (the person or the group
    // for a classic room).
    [[nodiscard]] static char32_t iconFor(const SimulationRoom &room, bool solo);
    [[nodiscard]] static QColor accentFor(const SimulationRoom &room);

    [[nodiscard]] char32_t icon() const;
    [[nodiscard]] QColor accent() const;
    // The note as shown; empty when there is no note box.
    [[nodiscard]] QString note() const;
    [[nodiscard]] QStringList shownRules() const { return m_rules; }
    [[nodiscard]] double pulse() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();

    LobbyStatusHeaderValues m_values;
    QVBoxLayout *m_column = nullptr;
    LobbyIconCircle *m_circle = nullptr;
    QPointer<QWidget> m_content;
    QStringList m_rules;
    QString m_note;
};

} // namespace kelvra
