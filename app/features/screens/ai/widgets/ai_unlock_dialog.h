#pragma once
// The dialog that celebrates the AI tutor becoming available, on the level-up dialog's
// card. Showing it records the celebration for the user first and plays "triumph".

#include <QCoroTask>
#include <QWidget>

namespace kelvra {

class AiUnlockDialog {
public:
    static QString title();
    static QString message();
    // Completes when the dialog has closed.
    static QCoro::Task<> show(QWidget *context);
};

// The dialog's content: the sparkles disc, the title, the message and the closing button.
class AiUnlockBody : public QWidget {
    Q_OBJECT
public:
    explicit AiUnlockBody(QWidget *parent = nullptr);
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_icon = nullptr;
};

} // namespace kelvra
