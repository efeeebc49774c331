#pragma once
// A row that can be swiped away from the end towards the start (right to left) by a
// mouse, pen or touch drag. What shows behind it while it moves is painted by the
// caller. Let go past the threshold and the row slides out, then awaits its answer:
// true folds the row's height away (300 ms) and reports it dismissed; false slides it
// back (200 ms). A drag shorter than the slop leaves the press to the row's content,
// so a tap still reaches it; a drag past it takes the release, so it does not.
//
//   ┌──────────────────────────┐
//   │ background (caller)  🗑  │  ← content offset by the drag
//   └──────────────────────────┘

#include "platform/ui/animation.h"
#include "platform/ui/watched_object.h"

#include <QCoroTask>
#include <QWidget>
#include <functional>

namespace kelvra::ui {

class SwipeDismissRow : public QWidget {
    Q_OBJECT
public:
    using Confirm = std::function<QCoro::Task<bool>()>;
    using PaintBackground = std::function<void(QPainter &, const QRectF &, double progress)>;

    static constexpr std::chrono::milliseconds kSlide{200};
    static constexpr std::chrono::milliseconds kResize{300};
    static constexpr double kThreshold = 0.4; // of the width
    static constexpr int kSlop = 8;

    SwipeDismissRow(QWidget *content, Confirm confirm, PaintBackground background, QWidget *parent = nullptr);

    // Off: the row never moves (an item that cannot be removed).
    void setSwipeEnabled(bool enabled);
    [[nodiscard]] bool swipeEnabled() const { return m_enabled; }
    [[nodiscard]] QWidget *content() const { return m_content.as<QWidget>(); }
    // How far the content has moved left, in pixels (0 at rest).
    [[nodiscard]] qreal offset() const { return m_offset.value(); }
    // 1 while whole, down to 0 as the height folds away.
    [[nodiscard]] double heightFactor() const { return m_size.value(); }
    [[nodiscard]] bool isAwaitingAnswer() const { return m_awaiting; }
    [[nodiscard]] bool isDismissed() const { return m_dismissed; }

    // What a drag does, for callers and tests that move the row without a pointer.
    void dragBy(qreal dx);
    void release();

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int width) const override;

Q_SIGNALS:
    void dismissed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();
    QCoro::Task<> settle();

    WatchedObject m_content;
    Confirm m_confirm;
    PaintBackground m_background;
    bool m_enabled = true;
    bool m_pressed = false;
    bool m_dragging = false;
    bool m_awaiting = false;
    bool m_dismissed = false;
    qreal m_pressX = 0;
    qreal m_dragStart = 0;
    ValueAnimation m_offset{0};
    ValueAnimation m_size{1};
};

} // namespace kelvra::ui
