#pragma once
// A bare icon button of the app bar: the back chevron (an icon glyph) or the AI button
// (a tinted SVG picture), with a tooltip and the hand cursor.

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>

namespace kelvra {

class AppBarIconButton : public QWidget {
    Q_OBJECT
public:
    // A glyph of the icon font.
    AppBarIconButton(char32_t glyph, QString tooltip, QWidget *parent = nullptr);
    // A packed SVG picture, drawn in the icon colour.
    AppBarIconButton(QString svgPath, QString tooltip, QWidget *parent = nullptr);

    void setIcon(qreal size, const QColor &color);
    [[nodiscard]] qreal iconSize() const { return m_size; }
    [[nodiscard]] QColor iconColor() const { return m_color; }

    std::function<void()> onPressed;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setUp(const QString &tooltip);

    char32_t m_glyph = 0;
    QString m_svgPath;
    qreal m_size = 18;
    QColor m_color;
    bool m_pressed = false;
};

} // namespace kelvra
