#pragma once
// The frame of every dashboard card: an accent-coloured header (bar, icon, title,
// optional subtitle and trailing view) over the card's body. A card with hoverLift rises
// 2 px with an accent border and glow under the pointer; one with onTap shows the click
// cursor and calls it; one with neither takes no pointer input.

#include "platform/ui/animation.h"
#include "platform/ui/text_block.h"

#include <QPointer>
#include <QWidget>
#include <functional>

namespace kelvra {

namespace ui {
class CardLiftEffect;
}

struct DashCardOptions {
    QString subtitle{};               // empty: the title alone
    QWidget *trailing = nullptr;      // at the right end of the header
    std::function<void()> onTap{};
    bool hoverLift = false;
    bool fillHeight = false;          // the body takes the height left, the card fills its parent
};

class DashCard : public QWidget {
    Q_OBJECT
public:
    DashCard(char32_t icon, const QString &title, const QColor &accent, QWidget *child, DashCardOptions options = {},
             QWidget *parent = nullptr);

    [[nodiscard]] bool hovered() const { return m_hovered && m_options.hoverLift; }
    // 0 at rest, 1 fully lifted.
    [[nodiscard]] qreal liftProgress() const { return m_lift.value(); }
    [[nodiscard]] QWidget *body() const { return m_child; }
    [[nodiscard]] const ui::TextBlock &titleBlock() const { return m_title; }
    [[nodiscard]] bool hasSubtitle() const { return !m_options.subtitle.isEmpty(); }
    [[nodiscard]] int headerHeight() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return !m_options.fillHeight; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setHovered(bool hovered);
    void applyLift();
    void relayout();
    [[nodiscard]] qreal titleColumnWidth(qreal width) const;
    [[nodiscard]] int bodyHeightFor(int width) const;

    char32_t m_icon;
    QColor m_accent;
    QPointer<QWidget> m_child;
    DashCardOptions m_options;
    // Laid out on demand by the size queries as well as by resizes.
    mutable ui::TextBlock m_title;
    mutable ui::TextBlock m_subtitle;
    bool m_hovered = false;
    bool m_pressed = false;
    ui::ValueAnimation m_lift{0};
    ui::CardLiftEffect *m_effect = nullptr; // owned by the widget while installed
};

} // namespace kelvra
