#pragma once
// One alternative of the question stage: a tile with a letter disc and the value under
// it. Its look follows its state; the tile's fill and border glide to the new colours
// while the disc, the letter and the value switch at once. Only an open tile takes taps.

#include "platform/ui/animation.h"

#include <QColor>
#include <QWidget>

namespace kelvra::stage {

// aberta: nothing picked yet; certa: the right letter once answered; errada: the picked
// letter when wrong; apagada: every other letter once answered.
enum class AltEstado { aberta, certa, errada, apagada };

class Alternativa : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kRestyle{220};

    Alternativa(QChar letter, const QString &value, QWidget *parent = nullptr);

    [[nodiscard]] QChar letter() const { return m_letter; }
    [[nodiscard]] AltEstado estado() const { return m_estado; }
    void setEstado(AltEstado estado);

    // The tile's colours as drawn now.
    [[nodiscard]] QColor tileFill() const;
    [[nodiscard]] QColor tileBorder() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

Q_SIGNALS:
    void tapped(QChar letter);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void announce();

    QChar m_letter;
    QString m_value;
    AltEstado m_estado = AltEstado::aberta;
    bool m_pressed = false;
    QColor m_fromFill;
    QColor m_fromBorder;
    ui::ValueAnimation m_restyle{1}; // 0 the previous colours, 1 the current state's
};

} // namespace kelvra::stage
