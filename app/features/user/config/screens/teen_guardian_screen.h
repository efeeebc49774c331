#pragma once
// "/config/responsavel": how the guardian rule applies to the student. Opening it asks a
// forced refresh of the guardian status. A spinner while no status is held; then, inside
// a pull-to-refresh, the status cards (not required; the ended link; the linked card; what
// applies now) and the action cards (the invitation and the "why" card, or how to change
// something with a guardian): one list below 980 px (first status card, actions, the other
// status cards), two columns from 980 px (status left, actions right, at most 1040 px).
// The content is built again on every change of the status; the invitation card is kept.

#include <QPointer>
#include <QWidget>

class QScrollArea;

namespace kelvra {

class TeenGuardianController;
class TeenInviteCard;

namespace ui {
class PullToRefresh;
}

class TeenGuardianScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideFrom = 980;
    static constexpr int kWideMaxWidth = 1040;

    explicit TeenGuardianScreen(QWidget *parent = nullptr);
    ~TeenGuardianScreen() override;

    [[nodiscard]] TeenGuardianController *controller() const { return m_controller; }
    [[nodiscard]] bool isLoading() const;
    [[nodiscard]] bool isWide() const { return m_wide; }
    // The cards' titles in the order of the layout: the list's order, or the left column
    // then the right one.
    [[nodiscard]] QStringList cardTitles() const;
    [[nodiscard]] TeenInviteCard *inviteCard() const;
    [[nodiscard]] ui::PullToRefresh *pull() const { return m_pull; }
    [[nodiscard]] QScrollArea *scrollArea() const { return m_scroll; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    // Keeps the invitation card, unseen, while the content has no place for it.
    void park();
    [[nodiscard]] QList<QWidget *> statusCards() const;
    [[nodiscard]] QList<QWidget *> actionCards();

    TeenGuardianController *m_controller;
    QWidget *m_spinner;
    QScrollArea *m_scroll;
    ui::PullToRefresh *m_pull = nullptr;
    QPointer<TeenInviteCard> m_invite;
    QList<QPointer<QWidget>> m_cards;
    bool m_wide = false;
    bool m_built = false;
};

} // namespace kelvra
