#pragma once
// The history panel's one-line text field: filled, no border, corners of radius 10.

#include <QLineEdit>

namespace kelvra {

class AiFilledField : public QLineEdit {
    Q_OBJECT
public:
    explicit AiFilledField(const QString &hint, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace kelvra
