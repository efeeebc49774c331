#pragma once
// Pages side by side, one per viewport width, moved through a PageSwitcher or dragged
// with the mouse or a finger (a page view may switch dragging off). It reports the page
// that fills most of the viewport: a page on its way in counts from halfway.

#include "platform/ui/animation.h"

#include <QEasingCurve>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <chrono>

namespace kelvra::ui {

class PageSwitcher;

class PageView : public QWidget {
    Q_OBJECT
public:
    explicit PageView(QWidget *parent = nullptr);
    ~PageView() override;

    // Takes ownership of the page.
    void addPage(QWidget *page);
    [[nodiscard]] int count() const { return int(m_pages.size()); }
    [[nodiscard]] QWidget *page(int index) const;

    // Attaches (jumping to its start page the first time) or, with null, detaches.
    void setSwitcher(PageSwitcher *switcher);
    [[nodiscard]] PageSwitcher *switcher() const { return m_switcher; }

    void setDragEnabled(bool enabled) { m_dragEnabled = enabled; }
    [[nodiscard]] bool dragEnabled() const { return m_dragEnabled; }

    [[nodiscard]] double position() const { return m_position.value(); }
    [[nodiscard]] int currentPage() const { return m_reported; }

    // The move keeps its duration under reduced motion: the callers that want the
    // reduced-motion jump call jumpToPage themselves.
    void animateToPage(int page, std::chrono::milliseconds duration, const QEasingCurve &curve);
    void jumpToPage(int page);

Q_SIGNALS:
    void pageChanged(int page);
    void positionChanged(double position);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    [[nodiscard]] int clamp(int page) const;
    void placePages();
    void onPositionChanged();
    void beginDrag(qreal x);
    void dragTo(qreal x);
    void endDrag(qreal x);

    QList<QWidget *> m_pages;
    QPointer<PageSwitcher> m_switcher;
    ValueAnimation m_position;
    int m_reported = 0;
    bool m_dragEnabled = true;
    bool m_dragging = false;
    qreal m_dragStartX = 0;
    double m_dragStartPosition = 0;
    qreal m_lastX = 0;
    qint64 m_lastMs = 0;
    double m_velocity = 0; // pages per millisecond, positive towards later pages
};

} // namespace kelvra::ui
