#pragma once
// One study block of the cycle stage's queue: a check disc, the subject over the topic,
// the "próximo" chip on the next block, and the minutes. A tap anywhere on the tile
// toggles it; its colours glide over 220 ms.

#include "platform/ui/animation.h"
#include "platform/ui/text_block.h"

#include <QColor>
#include <QWidget>

namespace kelvra::stage {

class Bloco : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kRestyle{220};

    Bloco(const QString &materia, const QString &topico, int minutes, QWidget *parent = nullptr);

    [[nodiscard]] QString materia() const { return m_materia.text(); }
    [[nodiscard]] int minutes() const { return m_minutes; }
    void setState(bool done, bool next);
    [[nodiscard]] bool isDone() const { return m_done; }
    [[nodiscard]] bool isNext() const { return m_next; }

    [[nodiscard]] QColor tileFill() const;
    [[nodiscard]] QColor tileBorder() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void announce();
    [[nodiscard]] double discShare() const;

    mutable ui::TextBlock m_materia;
    mutable ui::TextBlock m_topico;
    int m_minutes;
    bool m_done = false;
    bool m_next = false;
    bool m_pressed = false;
    QColor m_fromFill;
    QColor m_fromBorder;
    double m_fromDisc = 0;
    ui::ValueAnimation m_restyle{1}; // 0 the previous look, 1 the current one
};

} // namespace kelvra::stage
