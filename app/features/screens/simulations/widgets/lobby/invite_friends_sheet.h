#pragma once
// Inviting the host's friends (users who follow each other) into the room. From a
// 700-wide window it opens in a desktop dialog (title, note, the list, "Cancelar" and
// the send button in the footer), below as a bottom sheet with the same parts. It loads
// the friends once when it opens; friends in the room or invited stay ticked; the send
// button counts the ticks. A send that succeeds closes it with a toast that counts the
// invitations the server made; a refusal keeps it open with its ticks; replies that
// come after it closed are dropped.

#include "features/screens/simulations/widgets/join/join_primary_button.h"
#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace kelvra {

class InviteFriendRow;
class InviteFriendsController;

// The success toast for n invitations.
[[nodiscard]] QString inviteSentMessage(qint64 invited);

class InviteFriendsSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDialogMaxWidth = 480;
    static constexpr int kListMaxHeight = 380;

    // Over the window of context; completes when it has closed.
    static QCoro::Task<> show(QWidget *context, QString roomId);

    InviteFriendsSheet(QString roomId, bool desktop, QWidget *parent = nullptr);
    ~InviteFriendsSheet() override;

    [[nodiscard]] bool desktop() const { return m_desktop; }
    [[nodiscard]] InviteFriendsController *controller() const { return m_controller; }
    [[nodiscard]] JoinPrimaryButton *sendButton() const { return m_send; }
    [[nodiscard]] QWidget *cancelButton() const { return m_cancel; }
    [[nodiscard]] QList<InviteFriendRow *> rows() const { return m_rows; }
    // The body's text when it shows one (the empty list, a failed load); else empty.
    [[nodiscard]] QString bodyText() const;
    [[nodiscard]] bool showsProgress() const;

    QCoro::Task<> send();

    [[nodiscard]] bool hasHeightForWidth() const override { return !m_desktop; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    void rebuildBody();
    void closeSheet();

    bool m_desktop;
    InviteFriendsController *m_controller;
    QVBoxLayout *m_bodyColumn = nullptr;
    QWidget *m_body = nullptr;
    QList<InviteFriendRow *> m_rows;
    bool m_bodyBuiltForFriends = false;
    QPointer<JoinPrimaryButton> m_send;
    QPointer<QWidget> m_cancel;
};

} // namespace kelvra
