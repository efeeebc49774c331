#pragma once
// One line of plain text drawn in one font and colour, cut with an ellipsis when the
// layout gives it less than its width; announced with its whole text. The kit's labels
// are built on it, so texts from the backend are never read as markup.

#include <QColor>
#include <QFont>
#include <QWidget>

namespace kelvra {

class SimLineText : public QWidget {
    Q_OBJECT
public:
    SimLineText(QString text, QFont font, QColor color, QWidget *parent = nullptr);

    void setText(const QString &text);
    void setColor(const QColor &color);
    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] QColor color() const { return m_color; }
    // The text as drawn at the current width (with "…" when cut).
    [[nodiscard]] QString shownText() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QColor m_color;
};

} // namespace kelvra
