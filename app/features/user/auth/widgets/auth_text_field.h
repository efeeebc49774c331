#pragma once
// The input of the sign-in area: a filled, rounded single-line field with its label
// floating above the text, a leading icon and an optional trailing icon button (the eye
// of a password). Focus turns the icon, the label and the border purple and lights a
// glow under the field, over 200 ms. It never shows validation messages: feedback comes
// as toasts. The line edit carries the label as its accessible name.

#include "platform/ui/animation.h"

#include <QLineEdit>
#include <QWidget>
#include <functional>

class QPushButton;

namespace kelvra {

struct AuthTextFieldOptions {
    QString label;
    QString hint;
    char32_t leadingIcon = 0;
    bool obscured = false;
    bool emailKeyboard = false;
    bool nextAction = false;          // Enter moves on rather than finishing the form
    std::function<void()> onSubmit{}; // Enter
    char32_t trailingIcon = 0;        // 0: no trailing button
    QString trailingLabel{};          // the trailing button's accessible name
    std::function<void()> onTrailing{};
};

class AuthTextField : public QWidget {
    Q_OBJECT
public:
    explicit AuthTextField(AuthTextFieldOptions options, QWidget *parent = nullptr);

    [[nodiscard]] QLineEdit *edit() const { return m_edit; }
    [[nodiscard]] QPushButton *trailingButton() const { return m_trailing; }
    [[nodiscard]] QString text() const { return m_edit->text(); }
    void setObscured(bool obscured);
    void setTrailing(char32_t icon, const QString &label);
    // Field, trailing button and Enter follow it.
    void setInputEnabled(bool enabled);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AuthTextFieldOptions m_options;
    QLineEdit *m_edit;
    QPushButton *m_trailing = nullptr;
    ui::ValueAnimation m_focus{0}; // 0 idle, 1 focused
};

} // namespace kelvra
