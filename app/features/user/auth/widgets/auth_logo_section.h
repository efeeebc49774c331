#pragma once
// The logo block of the sign-in area. Large (wide sign-in layout): the app icon at
// 180 × 180, the gold wordmark 52 high and "Prepare-se para as Olimpíadas" under them.
// Compact (narrow layout, reset screen): a centred row with the icon at 65 × 65 and a
// column of the wordmark over "Prepare-se para as Olimpíadas", as wide as the tagline.
// The pictures are drawn once into a cache, so repaints only copy them.

#include <QPixmap>
#include <QWidget>

namespace kelvra {

class AuthLogoSection : public QWidget {
    Q_OBJECT
public:
    enum class Form { Large, Compact };

    explicit AuthLogoSection(Form form, QWidget *parent = nullptr);

    [[nodiscard]] Form form() const { return m_form; }
    [[nodiscard]] QString tagline() const;
    // 0.95 to 1: the page's mode change grows the block back to its size.
    void setScale(qreal scale);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] qreal wordmarkHeight() const;
    [[nodiscard]] QPixmap picture(const QString &asset, QSizeF size) const;

    Form m_form;
    qreal m_scale = 1;
    mutable QPixmap m_icon;
    mutable QPixmap m_wordmark;
};

} // namespace kelvra
