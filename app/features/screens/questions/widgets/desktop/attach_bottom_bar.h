#pragma once
// The bar at the foot of the bank page in attach mode on narrow windows: how many of the
// allowed questions are chosen (or how to choose one) and the confirming "Anexar" button.
// It takes the count, the limit and the confirm action; the page gives the action only
// while something is chosen.

#include <QWidget>
#include <functional>

class QLabel;

namespace kelvra {

class AttachConfirmButton;

class AttachBottomBar : public QWidget {
    Q_OBJECT
public:
    explicit AttachBottomBar(QWidget *parent = nullptr);

    void setState(int count, int limit, std::function<void()> confirm);

    [[nodiscard]] static QString statusText(int count, int limit);
    [[nodiscard]] QLabel *status() const { return m_status; }
    [[nodiscard]] AttachConfirmButton *confirmButton() const { return m_button; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_status;
    AttachConfirmButton *m_button;
};

} // namespace kelvra
