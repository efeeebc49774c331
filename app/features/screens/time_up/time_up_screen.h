#pragma once
// The page at "/tempo-esgotado", where the redirect keeps a supervised minor while the
// guardian's daily limit is used up. It names the guardian and the limit, checks again
// on request (the redirect leaves once the limit no longer blocks) and signs out. Back
// does nothing here.

#include <QPointer>
#include <QWidget>

namespace kelvra {

class TapTarget;
class TimeUpColumn;

class TimeUpScreen : public QWidget {
    Q_OBJECT
public:
    explicit TimeUpScreen(QWidget *parent = nullptr);

    [[nodiscard]] QString title() const;
    [[nodiscard]] QString sentence() const;
    [[nodiscard]] TapTarget *checkAgainButton() const { return m_checkAgain; }
    [[nodiscard]] TapTarget *signOutButton() const { return m_signOut; }
    [[nodiscard]] bool checking() const { return m_checking; }

Q_SIGNALS:
    // A "Conferir de novo" round has ended (whatever the guardian status said).
    void checkFinished();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refreshTexts();
    void checkAgain();
    void signOut();

    QWidget *m_background;
    TimeUpColumn *m_column;
    TapTarget *m_checkAgain;
    TapTarget *m_signOut;
    bool m_checking = false;
};

} // namespace kelvra
