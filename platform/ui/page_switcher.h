#pragma once
// The handle a page view is driven through: the owner keeps it, a PageView attaches to it
// while on screen. Detached it only remembers the page to start from; attached it moves
// the view (animated with a curve and duration, or at once) and reads its position.

#include <QEasingCurve>
#include <QObject>
#include <chrono>

namespace kelvra::ui {

class PageView;

class PageSwitcher : public QObject {
    Q_OBJECT
public:
    explicit PageSwitcher(int initialPage = 0, QObject *parent = nullptr);
    ~PageSwitcher() override;

    // Virtual, with animateToPage, so that the tests of a page's controller can stand a
    // recording switcher in for a view on screen.
    [[nodiscard]] virtual bool isAttached() const { return m_view != nullptr; }
    [[nodiscard]] int initialPage() const { return m_initialPage; }
    // The view's position in pages (fractional while moving); the start page when detached.
    [[nodiscard]] double page() const;

    // Both do nothing while detached.
    virtual void animateToPage(int page, std::chrono::milliseconds duration, const QEasingCurve &curve);
    void jumpToPage(int page);

Q_SIGNALS:
    void attachedChanged(bool attached);

private:
    friend class PageView;
    void attach(PageView *view);
    void detach(PageView *view);

    int m_initialPage;
    PageView *m_view = nullptr;
};

} // namespace kelvra::ui
