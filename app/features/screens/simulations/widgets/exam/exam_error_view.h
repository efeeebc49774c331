#pragma once
// The exam could not be opened: on the dark page, a grey sign, the sentence for the
// error code and two buttons, "Voltar" to the simulations hub (replacing the exam) and
// "Tentar novamente", which runs the retry action it was given.

#include <QWidget>
#include <functional>

class QLabel;

namespace kelvra {

class CustomDialogButton;

class ExamErrorView : public QWidget {
    Q_OBJECT
public:
    ExamErrorView(const QString &errorCode, std::function<void()> retry, QWidget *parent = nullptr);

    [[nodiscard]] QString message() const;
    [[nodiscard]] CustomDialogButton *backButton() const { return m_back; }
    [[nodiscard]] CustomDialogButton *retryButton() const { return m_retry; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_message;
    CustomDialogButton *m_back;
    CustomDialogButton *m_retry;
};

} // namespace kelvra
