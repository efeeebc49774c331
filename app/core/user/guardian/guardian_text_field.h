#pragma once
// The input of the guardian screens: the label above a filled, rounded one-line field
// whose border turns teal with focus. The line edit carries the label as its accessible
// name.

#include <QWidget>

class QLabel;
class QLineEdit;

namespace kelvra {

class GuardianTextField : public QWidget {
    Q_OBJECT
public:
    explicit GuardianTextField(const QString &label, QWidget *parent = nullptr);

    [[nodiscard]] QLineEdit *edit() const { return m_edit; }
    [[nodiscard]] QString text() const;
    void setInputEnabled(bool enabled);

private:
    QLabel *m_label;
    QLineEdit *m_edit;
};

} // namespace kelvra
