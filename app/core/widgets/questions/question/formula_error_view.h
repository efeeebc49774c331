#pragma once
// A formula the typesetter refused: its source as plain text in red monospace, wrapping.

#include <QLabel>

namespace kelvra {

class FormulaErrorView : public QLabel {
    Q_OBJECT
public:
    FormulaErrorView(const QString &source, qreal size, QWidget *parent = nullptr);
};

} // namespace kelvra
