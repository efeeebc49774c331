#pragma once
// One line of text turned a quarter turn so that it reads from bottom to top, for labels
// on narrow vertical strips. The text starts at the bottom of the stretch it needs and
// ends at the box's top; a box shorter than the text clips its end, so the start stays
// readable.

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

namespace kelvra::ui {

class QuarterTurnLabel : public QWidget {
    Q_OBJECT
public:
    explicit QuarterTurnLabel(QString text, QWidget *parent = nullptr);

    void setText(const QString &text);
    void setTextFont(const QFont &font);
    void setTextColor(const QColor &color);
    [[nodiscard]] QString text() const { return m_text; }

    // Width: the line's height; height: the line's length.
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QFont m_font;
    QColor m_color;
};

} // namespace kelvra::ui
