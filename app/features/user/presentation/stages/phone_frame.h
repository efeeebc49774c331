#pragma once
// A phone mock-up around a screenshot: a dark rounded body (height = width / 0.45) with
// an edge light, a drop shadow and a glow, the picture inset and cut to the screen's
// corners, a notch, and a glass sheen over all, drawn at the given opacity. The widget
// is larger than the phone by the shadows' reach.

#include "platform/ui/tokens.h"

#include <QImage>
#include <QMargins>
#include <QWidget>

namespace kelvra {

class PhoneFrame : public QWidget {
    Q_OBJECT
public:
    PhoneFrame(const QString &imagePath, qreal width, QColor glow, qreal opacity, QWidget *parent = nullptr);

    // The phone's width in logical pixels (its height follows); the widget resizes.
    void setPhoneWidth(qreal width);
    [[nodiscard]] QRectF phoneRect() const;
    [[nodiscard]] QMargins shadowMargins() const { return m_margins; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const QImage &pictureFor(QSize pixels) const;

    QString m_imagePath;
    QSize m_imageSize;
    // The screenshot at the size it was last drawn in device pixels.
    mutable QImage m_picture;
    qreal m_width;
    QColor m_glow;
    qreal m_opacity;
    QMargins m_margins;
};

} // namespace kelvra
