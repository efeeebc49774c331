#pragma once
// The opening slide's stage: two tilted phones showing the app's screens, with two
// floating cards (a streak record and a simulation score). Its geometry comes from the
// box it is offered; whatever reaches beyond the stage box is clipped. It never changes,
// so it is drawn once per size into a picture.

#include <QPixmap>
#include <QSizeF>
#include <QWidget>
#include <limits>

namespace kelvra {

class PhoneFrame;

class PhonesStage : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kUnbounded = std::numeric_limits<qreal>::infinity();

    struct Geometry {
        qreal phoneWidth;  // w: the front phone's width
        qreal phoneHeight; // G: w / 0.45
        QSizeF box;        // the stage box, centred in the offered space
        qreal cardScale;
    };
    // For an offered box of at most width × height; kUnbounded for either side that
    // has no limit.
    [[nodiscard]] static Geometry geometryFor(qreal width, qreal height);

    explicit PhonesStage(QWidget *parent = nullptr);

    [[nodiscard]] Geometry geometry() const { return geometryFor(width(), height()); }
    // Where each part lands in this widget (the phones before their turn).
    [[nodiscard]] QRectF stageBox() const;
    [[nodiscard]] QRectF backPhoneRect() const;
    [[nodiscard]] QRectF frontPhoneRect() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void paintStage(QPainter &p) const;
    void paintPhone(QPainter &p, PhoneFrame *frame, const QRectF &phone, qreal turn) const;

    QPixmap m_picture;
    PhoneFrame *m_back;
    PhoneFrame *m_front;
};

} // namespace kelvra
