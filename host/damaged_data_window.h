#pragma once
// The window a start opens instead of the application when the local backend's data file
// is damaged: what happened, in the student's words, and the two ways on that the
// application's own stores take for their files (keep the file aside and start afresh,
// or try again). Once the file is kept aside it says where, before the application opens.

#include <QString>
#include <QWidget>

class QBoxLayout;
class QLabel;
class QPushButton;

namespace kelvra::host {

class DamagedDataWindow : public QWidget {
    Q_OBJECT
public:
    enum class Choice { none, keepAside, tryAgain, carryOn, closed };

    DamagedDataWindow();

    // The damaged file; stillDamaged after a try again found it so once more.
    void showDamage(const QString &dataFile, bool stillDamaged);
    // The file could not be moved aside (why, in a line of its own).
    void showMoveFailed(const QString &dataFile);
    // The file was kept at keptPath; the application opens with "Continuar".
    void showKept(const QString &keptPath);

    // Shows the window and runs the event loop until a button is pressed or the window
    // is closed.
    [[nodiscard]] Choice waitForChoice();

    [[nodiscard]] QPushButton *primaryButton() const { return m_primary; }
    [[nodiscard]] QPushButton *secondaryButton() const { return m_secondary; }
    [[nodiscard]] QString text() const;

Q_SIGNALS:
    // waitForChoice shows the window and waits.
    void asked();
    void chosen(kelvra::host::DamagedDataWindow::Choice choice);

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void choose(Choice choice);
    void fitCard();

    QWidget *m_card = nullptr;
    QBoxLayout *m_buttons = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_body = nullptr;
    QLabel *m_path = nullptr;
    QLabel *m_note = nullptr;
    QPushButton *m_primary = nullptr;
    QPushButton *m_secondary = nullptr;
    Choice m_primaryChoice = Choice::keepAside;
    Choice m_choice = Choice::none;
};

} // namespace kelvra::host
