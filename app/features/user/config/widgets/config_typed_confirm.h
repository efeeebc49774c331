#pragma once
// The second step of deleting the account: "Confirmar exclusão" in red, the request to
// write the word, the word "excluir" and a one-line field that takes the focus at once;
// "Cancelar" closes with false, "Excluir conta" with true. The delete button is enabled
// only while the field, trimmed and lower-cased, reads exactly the word: red when
// enabled, grey when not, following every keystroke.
//
//   ┌──────────────────────────────────┐
//   │ Confirmar exclusão               │
//   │ Para confirmar, escreva a palavra:│
//   │ excluir                          │
//   │ [excluir                       ] │
//   │          Cancelar  Excluir conta │
//   └──────────────────────────────────┘

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace kelvra {

class ConfigTypedConfirm : public QWidget {
    Q_OBJECT
public:
    static constexpr char kWord[] = "excluir";
    static constexpr int kMaxWidth = 400;

    explicit ConfigTypedConfirm(QWidget *parent = nullptr);

    // Whether a typed text confirms the deletion.
    [[nodiscard]] static bool accepts(const QString &typed);

    [[nodiscard]] QLineEdit *field() const { return m_field; }
    [[nodiscard]] QPushButton *cancelButton() const { return m_cancel; }
    [[nodiscard]] QPushButton *deleteButton() const { return m_delete; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void follow();
    void closeWith(bool confirmed);

    QLineEdit *m_field;
    QPushButton *m_cancel;
    QPushButton *m_delete;
};

} // namespace kelvra
