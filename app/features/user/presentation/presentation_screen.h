#pragma once
// The page of "/presentation" for a signed-out visitor on a new installation: the app
// mark, one sentence on what Kelvra is, and the two ways on, "Começar" (sign-up) and
// "Já tenho uma conta" (sign-in). Both, and Escape, first record that the page was
// seen. It stands in for the full product tour.

#include <QWidget>

class QLabel;
class QPushButton;

namespace kelvra {

class PresentationScreen : public QWidget {
    Q_OBJECT
public:
    explicit PresentationScreen(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void leave(bool toSignup);

    QPushButton *m_start;
    QPushButton *m_signIn;
    QWidget *m_column;
    QLabel *m_lead;
};

} // namespace kelvra
