#pragma once
// Around the whole bank page: throws confetti from the top centre whenever an answer of
// the visit completes a run of 3, 6, 9... right answers in a row, never under reduced
// motion. The page fills the area; the confetti covers it and lets every click through.

#include <QPointer>
#include <QWidget>

namespace kelvra {

class BankSession;

namespace ui {
class ConfettiEmitter;
struct ConfettiSpec;
}

class BankCelebration : public QWidget {
    Q_OBJECT
public:
    // Takes the page; the session is watched, not owned.
    BankCelebration(BankSession *session, QWidget *page, QWidget *parent = nullptr);

    [[nodiscard]] static ui::ConfettiSpec confettiSpec();
    [[nodiscard]] ui::ConfettiEmitter *confetti() const { return m_confetti; }
    [[nodiscard]] QWidget *page() const { return m_page; }

Q_SIGNALS:
    // Each time the confetti is started.
    void thrown();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void onSessionChanged();

    QPointer<BankSession> m_session;
    QWidget *m_page;
    ui::ConfettiEmitter *m_confetti;
    qsizetype m_lastCount = 0;
};

} // namespace kelvra
