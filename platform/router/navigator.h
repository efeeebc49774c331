#pragma once
// The widget that shows a router's stack: the top page, with the page below kept alive
// (hidden) for back; modal routes over the page below them; page transitions. It turns
// the back key, Escape, Alt+Left and the mouse back button into back requests, and gives a
// page shown again the keyboard focus it had when it was covered.

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

namespace kelvra {

class Router;
namespace detail {
class RouteSlot;
struct StackChange;
} // namespace detail

class Navigator : public QWidget {
    Q_OBJECT
public:
    explicit Navigator(Router *router, QWidget *parent = nullptr);
    ~Navigator() override;

    [[nodiscard]] Router *router() const { return m_router.data(); }
    [[nodiscard]] bool isTransitioning() const;
    // Whether the page that holds widget lies under an opaque page of its navigator (or of
    // an outer one); modal routes over it do not cover it.
    [[nodiscard]] static bool isCovered(const QWidget *widget);

Q_SIGNALS:
    void transitionFinished();
    // Some page became covered, or was uncovered.
    void coverChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    friend class Router;

    void apply(const detail::StackChange &change);
    // A prebuilt page (Router::prebuild): held in a hidden slot of no entry at this
    // navigator's size, laid out and painted once into a picture.
    void warm(QWidget *page);
    void routerGone();
    void finishTransitions();
    void slotFinished(detail::RouteSlot *slot);
    void updateVisibility();
    void showSized(QWidget *slot);
    void updateFocus();
    void rememberFocus();
    void discard(detail::RouteSlot *slot);
    detail::RouteSlot *topSlot() const;

    QPointer<Router> m_router;
    QHash<quint64, detail::RouteSlot *> m_slots;
    // Pages removed by a go stay visible under the page that enters in their place
    // until its entrance ends.
    QList<QPointer<detail::RouteSlot>> m_underlay;
    QPointer<detail::RouteSlot> m_entering;
    QPointer<detail::RouteSlot> m_exiting;
    QSet<quint64> m_covered; // entries under an opaque page
    QPointer<detail::RouteSlot> m_warming; // holds prebuilt pages; in no entry
};

} // namespace kelvra
