#pragma once
// A text field of the identity page: the label row (red on an error, a gold check once
// confirmed), the outlined box with its trailing mark (spinner while busy, check once
// confirmed, alert on an error), and the line under it (the error, else the help). A
// field confirms when it shows status, is ok and has no error. Single-line fields pass
// the focus on with Enter; the three-line field takes Enter as a line break.

#include <QWidget>
#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace kelvra {

class AvatarBusyRing;

namespace ui {
class IconGlyphView;
}

class IdentityField : public QWidget {
    Q_OBJECT
public:
    enum class Mark { None, Busy, Check, Alert };

    struct Spec {
        QString label;
        QString hint;
        QString help;
        int lines = 1; // 1 or 3
        bool showStatus = true;
    };

    explicit IdentityField(Spec spec, QWidget *parent = nullptr);

    [[nodiscard]] QString text() const;
    void setText(const QString &text);
    // The editing widget, for focus and key handling.
    [[nodiscard]] QWidget *editor() const;

    void setHelp(const QString &help);
    void setState(std::optional<QString> error, bool ok, bool busy);

    [[nodiscard]] bool isConfirmed() const { return m_spec.showStatus && m_ok && !m_error; }
    [[nodiscard]] Mark mark() const;
    // The line under the box as it reads now, and its colour.
    [[nodiscard]] QString lineText() const;
    [[nodiscard]] QColor lineColor() const;

Q_SIGNALS:
    void textChanged(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void restyle();

    Spec m_spec;
    std::optional<QString> m_error;
    bool m_ok = false;
    bool m_busy = false;
    bool m_focused = false;
    QLabel *m_label;
    ui::IconGlyphView *m_labelCheck;
    QFrame *m_box;
    QLineEdit *m_line = nullptr;
    QPlainTextEdit *m_area = nullptr;
    ui::IconGlyphView *m_mark;
    AvatarBusyRing *m_spinner;
    QLabel *m_under;
};

} // namespace kelvra
