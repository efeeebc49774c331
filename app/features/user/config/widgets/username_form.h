#pragma once
// The new-username row of the settings: a grey "@", the field (hint "novo.username", one
// line, at most 20 characters, Enter submits whatever is typed), the availability mark
// inside the field's end (a small spinner while checking, a green check when free, a red
// cross when not, nothing without an answer) and "Alterar", replaced by a small purple
// spinner while a change runs; under the row, why "Alterar" is off (when its owner
// says), then the help line. It shows the state its owner sets and reports edits and
// submits.
//
//   @ [novo.username          ✗]  [Alterar]
//   Esse username não está disponível.
//   3-20 caracteres · letras, números, pontos e sublinhados · começa com letra

#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvra {

class ConfigSpinner;

struct UsernameFormState {
    bool changing = false;
    bool checking = false;
    std::optional<bool> available;
    bool canSubmit = false;
    QString blockedReason{}; // empty: nothing to explain
};

class UsernameAvailabilityMark;

class UsernameForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxChars = 20;

    explicit UsernameForm(QWidget *parent = nullptr);

    std::function<void(const QString &)> onEdited;
    std::function<void(const QString &)> onSubmit;

    void setState(const UsernameFormState &state);
    [[nodiscard]] QLineEdit *field() const { return m_field; }
    [[nodiscard]] QPushButton *button() const { return m_button; }
    [[nodiscard]] UsernameAvailabilityMark *mark() const { return m_mark; }
    [[nodiscard]] ConfigSpinner *spinner() const { return m_spinner; }
    [[nodiscard]] QLabel *reasonLabel() const { return m_reason; }
    void clear();

    // The row and two lines of help, whatever the width.
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return false; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeMark();

    QLineEdit *m_field;
    UsernameAvailabilityMark *m_mark;
    QPushButton *m_button;
    ConfigSpinner *m_spinner;
    QLabel *m_reason;
    int m_baseHeight = 0;
};

// The mark inside the field: what it shows now.
class UsernameAvailabilityMark : public QWidget {
    Q_OBJECT
public:
    enum class Shows { nothing, checking, available, taken };
    static constexpr int kSide = 18;

    explicit UsernameAvailabilityMark(QWidget *parent = nullptr);
    void setShows(Shows shows);
    [[nodiscard]] Shows shows() const { return m_shows; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Shows m_shows = Shows::nothing;
    ConfigSpinner *m_spinner;
};

} // namespace kelvra
