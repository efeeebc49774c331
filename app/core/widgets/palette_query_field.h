#pragma once
// The palette's one-line query field: borderless white text with a gold cursor 2 px wide
// (the line edit's own cursor is drawn in the text colour, so it is hidden and this one
// painted over it).

#include <QLineEdit>

namespace kelvra {

class PaletteQueryField : public QLineEdit {
    Q_OBJECT
public:
    explicit PaletteQueryField(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace kelvra
