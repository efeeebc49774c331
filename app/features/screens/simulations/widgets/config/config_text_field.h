#pragma once
// A text field of the configuration panels: one line (QLineEdit) or one to two visible
// lines that grow with the text (QPlainTextEdit, Enter starts a new line), at most
// maxChars characters counted as the backend counts them (a longer paste is cut), an
// optional "n/max" counter, a help line and an error line under the box. The border is
// grey, purple (2 wide) while focused, red with an error (thicker while focused).
// The field owns its text: fill() sets it only the first time, so the host may push
// its values on every change without moving the caret or taking the focus away.
//
//   ╭──────────────────────────────╮
//   │ text…                        │
//   ╰──────────────────────────────╯
//   help or error line        12/140

#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace kelvra {

struct ConfigTextFieldSpec {
    QString placeholder{};
    int maxChars = 100;
    bool multiLine = false;
    bool counter = true;
};

class ConfigTextField : public QWidget {
    Q_OBJECT
public:
    explicit ConfigTextField(ConfigTextFieldSpec spec, QWidget *parent = nullptr);

    // Every edit (and, in one line, every caret move) reports the whole, untrimmed text.
    std::function<void(const QString &)> onChanged;

    // Only the first call sets the text; later ones are ignored.
    void fill(const QString &text);
    // Replaces the text whatever was typed: the host's values started again (a new
    // controller), so what the field held no longer applies. Reports nothing.
    void refill(const QString &text);
    void setPlaceholder(const QString &text);
    void setError(const std::optional<QString> &error);
    void setHelp(const QString &help); // empty: no help line

    [[nodiscard]] QString text() const;
    [[nodiscard]] QWidget *editor() const;
    [[nodiscard]] QLineEdit *lineEdit() const { return m_line; }
    [[nodiscard]] QPlainTextEdit *plainEdit() const { return m_plain; }
    [[nodiscard]] bool hasFocusInside() const;
    [[nodiscard]] std::optional<QString> error() const { return m_error; }
    [[nodiscard]] QString helpShown() const;
    [[nodiscard]] QString counterText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void edited();
    void fitLines();
    void refreshUnder();
    [[nodiscard]] QRect boxRect() const;

    ConfigTextFieldSpec m_spec;
    QLineEdit *m_line = nullptr;
    QPlainTextEdit *m_plain = nullptr;
    QWidget *m_box = nullptr;
    QLabel *m_under = nullptr;
    QLabel *m_count = nullptr;
    std::optional<QString> m_error;
    QString m_help;
    bool m_filled = false;
    bool m_cutting = false;
};

} // namespace kelvra
