#pragma once
// The room code of a group room: the title "CÓDIGO DA SALA", one box per character and a
// wrapping row of actions: copy the code (its own: the code, not the link, goes to the
// clipboard with "Código copiado!"), send the invitation, invite followed students, the
// QR code, copy the link and, for the host with a new-code action, "Novo código"
// ("Regenerando..." with a spinner, not tappable, while a new code is asked for).
//
//   ╭ violet → gold ───────────────────────────────╮
//   │               # CÓDIGO DA SALA               │
//   │        [A] [B] [C] [1] [2] [3]               │
//   │ [Copiar código] [Enviar convite] [Convidar…] │
//   │ [QR code] [Copiar link] [Novo código]        │
//   ╰──────────────────────────────────────────────╯

#include "features/screens/simulations/widgets/config/config_tappable.h"
#include "platform/ui/tokens.h"

#include <QList>
#include <QWidget>
#include <functional>

class QHBoxLayout;

namespace kelvra {

class ConfigSpinner;
namespace ui {
class FlowLayout;
}

struct LobbyCodeDisplayValues {
    QString code{};
    bool isHost = false;
    bool regenerating = false;
    std::function<void()> onNewCode{}; // unset: no new-code action
    std::function<void()> onCopyLink{};
    std::function<void()> onShowQr{};
    std::function<void()> onShare{};
    std::function<void()> onInviteFollowed{};
};

// One action of the code panel: a glyph and a label, filled (primary) or outlined.
class LobbyCodeAction : public ConfigTappable {
    Q_OBJECT
public:
    LobbyCodeAction(char32_t glyph, QString label, ui::Rgba color, bool primary, QWidget *parent = nullptr);

    void setAction(std::function<void()> action);
    void setBusy(bool busy);
    void setLabel(QString label);
    [[nodiscard]] QString label() const { return m_label; }
    [[nodiscard]] bool enabledForTaps() const { return bool(m_action) && !m_busy; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    char32_t m_glyph;
    QString m_label;
    ui::Rgba m_color;
    bool m_primary;
    bool m_busy = false;
    std::function<void()> m_action;
    ConfigSpinner *m_spinner = nullptr;
};

class LobbyCodeDisplay : public QWidget {
    Q_OBJECT
public:
    static constexpr char kCodeCopied[] = "Código copiado!";

    explicit LobbyCodeDisplay(QWidget *parent = nullptr);

    void setValues(LobbyCodeDisplayValues values);
    // Puts the code on the clipboard and says so for 2 s.
    void copyCode();

    [[nodiscard]] QString shownCode() const { return m_code; }
    // The side of each character box: 46 from a 600-wide window, 38 below.
    [[nodiscard]] int digitWidth() const;
    [[nodiscard]] QList<LobbyCodeAction *> actions() const { return m_actions; }
    [[nodiscard]] LobbyCodeAction *action(const QString &label) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuildDigits();

    LobbyCodeDisplayValues m_values;
    QString m_code;
    int m_digitSide = 0;
    QHBoxLayout *m_digits = nullptr;
    ui::FlowLayout *m_flow = nullptr;
    QList<LobbyCodeAction *> m_actions;
    LobbyCodeAction *m_newCode = nullptr;
};

} // namespace kelvra
