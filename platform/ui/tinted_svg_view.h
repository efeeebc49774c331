#pragma once
// A widget showing a tinted SVG picture at a fixed logical size.

#include <QColor>
#include <QString>
#include <QWidget>

namespace kelvra::ui {

class TintedSvgView : public QWidget {
    Q_OBJECT
public:
    // An invalid tint shows the picture in its own colours.
    TintedSvgView(const QString &path, QSize size, const QColor &tint = {}, QWidget *parent = nullptr);

    void setPath(const QString &path);
    void setTint(const QColor &tint);
    void setPictureSize(QSize size);
    [[nodiscard]] QColor tint() const { return m_tint; }

    QSize sizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_path;
    QSize m_size;
    QColor m_tint;
};

} // namespace kelvra::ui
