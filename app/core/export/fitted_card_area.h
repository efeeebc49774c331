#pragma once
// Shows a captured card exactly as it will be exported, only smaller: the boundary keeps
// its export-size layout and this area draws it scaled by min(width ratio, height ratio,
// 1) about the area's centre. Framed cards get a 16 px clip and a purple glow, both
// outside the capture.

#include <QPointer>
#include <QWidget>
#include <functional>

namespace kelvra {

class CaptureBoundary;

class CardPreview : public QWidget {
    Q_OBJECT
public:
    CardPreview(CaptureBoundary *boundary, bool framed, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<CaptureBoundary> m_boundary;
    bool m_framed;
};

class FittedCardArea : public QWidget {
    Q_OBJECT
public:
    using CardWrapper = std::function<QWidget *(QWidget *)>;

    FittedCardArea(CaptureBoundary *boundary, bool framed, const CardWrapper &wrapper, QWidget *parent = nullptr);

    // The scale the card is shown at for the current size.
    [[nodiscard]] qreal scale() const;
    // Where the scaled card sits, in this area's coordinates.
    [[nodiscard]] QRectF cardRect() const;
    [[nodiscard]] CardPreview *preview() const { return m_preview; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<CaptureBoundary> m_boundary;
    bool m_framed;
    CardPreview *m_preview = nullptr;
    QWidget *m_shown = nullptr; // the preview, or the wrapper around it
};

} // namespace kelvra
