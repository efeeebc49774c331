#pragma once
// A card standing on a darker ledge (its lip): the face in its colour with a border and
// curved corners, the child inside, lipDepth of the ledge showing under it.

#include <QColor>
#include <QMargins>
#include <QWidget>
#include <optional>

namespace kelvra {

class StatsLipCard : public QWidget {
    Q_OBJECT
public:
    struct Look {
        QColor color;                       // the face
        std::optional<QColor> lipColor;     // default: a darker shade of the face
        QColor borderColor;
        std::optional<QMargins> inset;
        qreal radius = 18;
        qreal lipDepth = 4;
    };

    StatsLipCard(QWidget *child, Look look, QWidget *parent = nullptr);
    [[nodiscard]] QColor lipColor() const;
    [[nodiscard]] const Look &look() const { return m_look; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Look m_look;
};

} // namespace kelvra
