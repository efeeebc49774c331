#pragma once
// A network picture as a cover: a fixed height, the full width, cropped to fill, the top
// corners rounded by the given radius (0: square). While it loads it is an empty box of
// the fill colour; a picture that cannot be had hides the widget, so the layout closes
// over it.

#include <QColor>
#include <QImage>
#include <QWidget>

namespace kelvra {

class CoverPicture : public QWidget {
    Q_OBJECT
public:
    CoverPicture(QString url, int height, qreal topRadius, QColor fill, QWidget *parent = nullptr);

    void setUrl(const QString &url);
    [[nodiscard]] const QString &url() const { return m_url; }
    [[nodiscard]] bool failed() const { return m_failed; }
    [[nodiscard]] bool loaded() const { return !m_picture.isNull(); }

    static constexpr int kDecodeWidth = 1200;

Q_SIGNALS:
    void settled();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void startLoading();

    QString m_url;
    qreal m_radius;
    QColor m_fill;
    QImage m_picture;
    bool m_failed = false;
    quint64 m_generation = 0;
};

} // namespace kelvra
