#pragma once
// The composer's text field: plain multi-line text that grows with its content up to
// 160 px and scrolls inside beyond that, and the key rule wrapped around it.
//
// Key rule: only a key-down of the main Enter that is not a repeat counts; with a Shift
// key held it passes (the field breaks the line); otherwise the field submits and the
// event is consumed, so Enter never breaks the line, even when nothing is sent. Key-up,
// repeats, the keypad's Enter and every other key pass to the field.

#include <QTextEdit>
#include <functional>

class QKeyEvent;

namespace kelvra {

enum class ChatKeyAction { pass, submit };

[[nodiscard]] ChatKeyAction chatKeyAction(const QKeyEvent &event);

class ChatInputField : public QTextEdit {
    Q_OBJECT
public:
    static constexpr int kMaxHeight = 160;
    static constexpr int kMinHeight = 44;

    explicit ChatInputField(QWidget *parent = nullptr);

    std::function<void()> onSubmit;
    void setHint(const QString &hint);
    [[nodiscard]] QString text() const { return toPlainText(); }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void followContent();
    int m_contentHeight = kMinHeight;
};

} // namespace kelvra
