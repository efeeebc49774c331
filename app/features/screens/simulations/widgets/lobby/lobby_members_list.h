#pragma once
// The "Participantes" panel of a group room: a head with the count badge, one
// LobbyMemberTile per member in the order given, up to five placeholder rows for free
// places and a "+N vagas disponíveis" line for the rest. The desktop sidebar shows the
// same rows (LobbyMemberRows) under its own head. Rows whose member and flags are
// unchanged are kept across updates, so a join adds one tile and repaints nothing else.
//
//   👥 Participantes                       [3 / 8]
//   ╭ tile ╮ ╭ tile ╮ ╭ tile ╮
//   (○) Aguardando jogador...   × up to 5
//   +3 vagas disponíveis

#include "features/screens/simulations/models/room_member.h"
#include "features/screens/simulations/widgets/lobby/lobby_member_tile.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class QVBoxLayout;

namespace kelvra {

struct LobbyMembersValues {
    QList<RoomMember> members{};
    qint64 memberLimit = 0;
    QString hostId{};
    QString viewerId{};
    bool viewerIsHost = false;
    bool kicking = false;
};

// The pill "3 / 8": green once the count reaches the limit, violet before.
class LobbyCountBadge : public QWidget {
    Q_OBJECT
public:
    explicit LobbyCountBadge(QWidget *parent = nullptr);
    void setCount(qint64 count, qint64 limit);
    [[nodiscard]] QString text() const { return m_text; }
    [[nodiscard]] bool full() const { return m_full; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    bool m_full = false;
};

// One free place: an empty circle with a muted person and "Aguardando jogador...".
class LobbyEmptySlot : public QWidget {
    Q_OBJECT
public:
    static constexpr char kText[] = "Aguardando jogador...";
    explicit LobbyEmptySlot(QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The rows themselves: tiles, placeholders and the "+N" line, kept in one column.
class LobbyMemberRows : public QWidget {
    Q_OBJECT
public:
    explicit LobbyMemberRows(QWidget *parent = nullptr);

    void setValues(const LobbyMembersValues &values);

    // Raised with the member's user id by a tile's kick button.
    std::function<void(const QString &userId)> onKick;
    std::function<void(const QString &username)> onOpenProfile;

    [[nodiscard]] QList<LobbyMemberTile *> tiles() const;
    [[nodiscard]] int placeholderCount() const { return m_placeholders.size(); }
    // The "+N vagas disponíveis" line; empty when none shows.
    [[nodiscard]] QString beyondText() const;

private:
    QVBoxLayout *m_column;
    QList<QPointer<LobbyMemberTile>> m_tiles;
    QList<LobbyEmptySlot *> m_placeholders;
    QLabel *m_beyond = nullptr;
};

class LobbyMembersList : public QWidget {
    Q_OBJECT
public:
    explicit LobbyMembersList(QWidget *parent = nullptr);

    void setValues(const LobbyMembersValues &values);

    [[nodiscard]] LobbyMemberRows *rows() const { return m_rows; }
    [[nodiscard]] LobbyCountBadge *badge() const { return m_badge; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    LobbyCountBadge *m_badge;
    LobbyMemberRows *m_rows;
};

// The head row both member panels use: the group glyph, "Participantes" and the badge.
[[nodiscard]] QWidget *lobbyMembersHead(LobbyCountBadge *badge);

} // namespace kelvra
