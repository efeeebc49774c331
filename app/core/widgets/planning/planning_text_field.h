#pragma once
// A text field of the planning sheets: one line (QLineEdit) or a box of a few visible
// lines (QPlainTextEdit), with a hint, a length limit counted in code points (a longer
// paste is cut; no counter is shown) and no limit when maxChars is 0. onChanged reports
// every edit with the whole text; onSubmit runs on Return in a one-line field.

#include <QWidget>
#include <functional>

class QLineEdit;
class QPlainTextEdit;

namespace kelvra {

struct PlanningTextFieldSpec {
    QString hint{};
    int maxChars = 0;      // 0: no limit
    int minLines = 1;      // more than one: a multi-line box
    int maxLines = 1;
    bool capitalise = true; // sentence capitalisation (on-screen keyboards)
    bool url = false;       // a web-address keyboard
};

class PlanningTextField : public QWidget {
    Q_OBJECT
public:
    explicit PlanningTextField(PlanningTextFieldSpec spec, QWidget *parent = nullptr);

    std::function<void(const QString &)> onChanged;
    std::function<void()> onSubmit;

    void setText(const QString &text);
    [[nodiscard]] QString text() const;
    [[nodiscard]] QWidget *editor() const;
    [[nodiscard]] bool multiLine() const { return m_area != nullptr; }
    void focusEditor();

protected:
    void changeEvent(QEvent *event) override;

private:
    void applyLimit();
    void restyle();

    PlanningTextFieldSpec m_spec;
    QLineEdit *m_line = nullptr;
    QPlainTextEdit *m_area = nullptr;
    bool m_limiting = false;
};

} // namespace kelvra
