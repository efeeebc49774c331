#pragma once
// The count of marked olympiads at the right of the step's header: the text in its tone
// on a pill filled with the tone at 12 % and outlined at 35 %. A new tone blends in over
// 200 ms.

#include "platform/ui/animation.h"

#include <QColor>
#include <QWidget>

namespace kelvra {

class OlympiadCounterPill : public QWidget {
    Q_OBJECT
public:
    explicit OlympiadCounterPill(QWidget *parent = nullptr);

    // The text and the tone it heads for.
    void setCount(const QString &text, const QColor &tone);
    [[nodiscard]] QString text() const { return m_text; }
    [[nodiscard]] QColor targetTone() const { return m_to; }
    // The tone drawn now.
    [[nodiscard]] QColor shownTone() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QColor m_from;
    QColor m_to;
    ui::ValueAnimation m_blend{1}; // 0 at m_from, 1 at m_to
};

} // namespace kelvra
