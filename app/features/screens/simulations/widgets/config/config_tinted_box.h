#pragma once
// A box tinted with one colour, with an icon in that colour at the left and a content
// widget beside it: the exam summary, the areas summary and the duel invitation banner.
//
//   ╭───────────────────────────────────╮
//   │ ⓘ  content                        │
//   ╰───────────────────────────────────╯

#include <QColor>
#include <QWidget>

namespace kelvra {

class ConfigTintedBox : public QWidget {
    Q_OBJECT
public:
    ConfigTintedBox(QColor tint, char32_t icon, QWidget *content, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_tint;
};

} // namespace kelvra
