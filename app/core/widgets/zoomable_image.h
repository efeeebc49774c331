#pragma once
// A question figure drawn inline from its address. The frame takes its final size from
// the figure's aspect before any byte is decoded (a ratio the loader already knows or
// reads from the URL's size fragment gives it before any download), capped in height by
// the window's width; a skeleton stands in while loading, an error placeholder that
// retries on a tap when the figure cannot be had. A zoomable view shows a zoom badge and
// opens the full-screen page on a tap; one that is not lets taps through to what lies
// around it, except on its error placeholder.
//
//   ┌──────────────── A (offered width) ───────────────┐
//   │        ┌────── P ──────┐                         │ H = A ÷ R, capped
//   │        │    picture    │                  [🔍]   │ badge 8 from the edges
//   └────────┴───────────────┴─────────────────────────┘ radius 12, gold hairline

#include "platform/ui/animation.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <optional>

namespace kelvra {

class ZoomableImage : public QWidget {
    Q_OBJECT
public:
    struct Layout {
        QSizeF frame;
        qreal pictureWidth = 0;
        int decodeWidth = 0; // physical pixels, a multiple of 64
    };

    ZoomableImage(QString url, std::optional<int> maxHeight = std::nullopt, bool zoomable = true, QWidget *parent = nullptr);

    void setUrl(QString url);
    [[nodiscard]] const QString &url() const { return m_url; }
    [[nodiscard]] std::optional<double> aspect() const { return m_aspect; }
    [[nodiscard]] bool failed() const { return m_failed; }
    [[nodiscard]] bool showsPicture() const { return !m_failed && m_aspect && !m_picture.isNull() && !m_pictureFailed; }
    [[nodiscard]] QString heroTag() const;

    // The height cap: maxHeight, else 320 from 1024 wide windows, 360 from 600, 280 below.
    [[nodiscard]] static int heightCap(std::optional<int> maxHeight, qreal windowWidth);
    // offeredWidth ≤ 0 means unbounded (the window's width is used).
    [[nodiscard]] static Layout layoutFor(qreal offeredWidth, qreal windowWidth, qreal devicePixelRatio,
                                          std::optional<double> aspect, std::optional<int> maxHeight);

    // Pushes the full-screen page for url above the page that holds context.
    static void openFullScreen(QWidget *context, const QString &url);

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void resolveAspect();
    void requestPicture();
    void openOrRetry();
    void stateChanged();
    [[nodiscard]] qreal windowWidth() const;
    [[nodiscard]] Layout currentLayout() const;
    void paintSkeleton(QPainter &p, const QRectF &frame) const;
    void paintError(QPainter &p, const QRectF &frame) const;
    void paintBadge(QPainter &p, const QRectF &frame) const;

    QString m_url;
    std::optional<int> m_maxHeight;
    bool m_zoomable;
    std::optional<double> m_aspect;
    bool m_failed = false;
    bool m_hovered = false;
    QImage m_picture;
    int m_pictureWidth = -1; // decode width of the picture shown or loading
    bool m_pictureFailed = false;
    quint64 m_aspectGeneration = 0;
    quint64 m_pictureGeneration = 0;
    mutable QString m_heroTag;
    ui::ValueAnimation m_spin;
    ui::ValueAnimation m_badge;
};

} // namespace kelvra
