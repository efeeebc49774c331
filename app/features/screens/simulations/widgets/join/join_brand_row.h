#pragma once
// The brand over an invitation: the application icon and the gold wordmark, side by
// side, drawn once into a cache.

#include <QPixmap>
#include <QWidget>

namespace kelvra {

class JoinBrandRow : public QWidget {
    Q_OBJECT
public:
    explicit JoinBrandRow(QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] QPixmap picture(const QString &asset, QSizeF size) const;

    mutable QPixmap m_icon;
    mutable QPixmap m_wordmark;
};

} // namespace kelvra
