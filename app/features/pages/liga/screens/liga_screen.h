#pragma once
// The league tab ("/liga"): owns its LigaController, turns gestures into controller
// calls, sheets and messages through one LigaActions, and shows the phone layout below
// 980 of its own width and the desktop layout from 980. Coming back to the tab (its
// active flag rising after the first build) revalidates and then checks whether someone
// overtook the student on the national board.

#include "features/pages/liga/liga_actions.h"

#include <QPointer>
#include <QWidget>
#include <optional>

namespace kelvra {

class LigaDesktopScreen;
class LigaMobileScreen;

class LigaScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesktopWidth = 980;

    explicit LigaScreen(QWidget *parent = nullptr);
    ~LigaScreen() override;

    // The home shell's tab flag (also read from its "tabActive" property).
    void setActive(bool active);
    [[nodiscard]] LigaController *controller() const { return m_ctrl; }
    [[nodiscard]] const LigaActions &actions() const { return m_actions; }
    [[nodiscard]] LigaMobileScreen *mobile() const { return m_mobile; }
    [[nodiscard]] LigaDesktopScreen *desktop() const { return m_desktop; }

    // The invitation text of a league with its code label.
    [[nodiscard]] static QString inviteText(const QString &leagueName, const QString &codeLabel);

    QCoro::Task<> refreshFlow();

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildActions();
    void chooseLayout();
    void onChanged();
    void overtakenCheck();
    [[nodiscard]] std::optional<QString> inviteCode(const PrivateLeague &league) const;
    void copyCode(const PrivateLeague &league);
    QCoro::Task<> shareCode(PrivateLeague league);
    QCoro::Task<> pickState();
    QCoro::Task<> openLadder();
    // Shows a refusal code's message and answers true; false without one.
    bool refusedHere(const std::optional<QString> &refusal);
    QCoro::Task<> createFlow();
    QCoro::Task<> joinFlow();
    QCoro::Task<> manageFlow(PrivateLeague league);
    QCoro::Task<> memberMenu(RankingEntry row);
    QCoro::Task<> becameActive();

    QPointer<LigaController> m_ctrl;
    LigaActions m_actions;
    LigaMobileScreen *m_mobile = nullptr;
    LigaDesktopScreen *m_desktop = nullptr;
    std::optional<bool> m_active;
};

} // namespace kelvra
