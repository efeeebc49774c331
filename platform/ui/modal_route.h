#pragma once
// A modal layer over the whole window: a barrier that dims the page and takes its
// input, and one content widget (a dialog card, a sheet). The result is whatever the
// content closes it with; it arrives as finished() and through result(). Dismissal by a
// barrier tap or Escape follows the dismissible flag and yields an empty result.
// DialogRoute and SheetRoute place and animate the content.

#include "platform/ui/animation.h"

#include <QCoroTask>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>

namespace kelvra::ui {

struct RouteOutcome;

class ModalRoute : public QWidget {
    Q_OBJECT
public:
    ~ModalRoute() override;

    // The route that holds widget (the content or anything inside it).
    [[nodiscard]] static ModalRoute *of(QWidget *widget);

    // Closes with a result; the content's exit transition follows and the route then
    // deletes itself. A second close is ignored.
    void close(const QVariant &result = {}, Animated animated = Animated::Yes);
    // The result, once the route has closed (empty when dismissed or destroyed).
    [[nodiscard]] QCoro::Task<QVariant> result() const;

    [[nodiscard]] QWidget *content() const { return m_content; }
    [[nodiscard]] bool dismissible() const { return m_dismissible; }
    // What Escape does on a route that is not dismissible (a step the content offers
    // itself, such as skipping); without one Escape does nothing there.
    void setEscapeAction(std::function<void()> action) { m_escapeAction = std::move(action); }
    [[nodiscard]] bool isClosing() const { return m_closing; }
    // The barrier's share of its colour now: 0 when clear, 1 when fully shown.
    [[nodiscard]] qreal barrierLevel() const { return m_barrierLevel; }

Q_SIGNALS:
    void finished(const QVariant &result);
    // The exit transition is over; the route is about to be deleted.
    void removed();

protected:
    ModalRoute(QWidget *anchor, QWidget *content, const QColor &barrierColor, bool dismissible,
               const QString &barrierLabel);

    // Subclasses place the content for the current size and transition state.
    virtual void layoutContent() = 0;
    virtual void playEnter(Animated animated) = 0;
    // Plays the exit and calls exitDone() at its end.
    virtual void playExit(Animated animated) = 0;
    void exitDone();
    // Mouse presses on the content that no child took come here first; a subclass may
    // take them (a sheet's drag) by returning true.
    virtual bool contentPress(QMouseEvent *) { return false; }
    virtual void contentMove(QMouseEvent *) {}
    virtual void contentRelease(QMouseEvent *) {}

    void setBarrierLevel(qreal level);
    // Puts the route on the anchor's overlay and starts the entrance; the subclass's
    // show() calls it once the route is fully built.
    void present(Animated animated);
    // The rectangle the content may use: the route minus the insets.
    [[nodiscard]] QRect available(const QMargins &insets) const;
    // The content's height for a width, within the given cap.
    [[nodiscard]] int contentHeightFor(int width, int maxHeight) const;

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QPointer<QWidget> m_anchor;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_previousFocus;
    QColor m_barrierColor;
    bool m_dismissible;
    bool m_closing = false;
    bool m_barrierPressed = false;
    bool m_contentDrag = false;
    qreal m_barrierLevel = 0;
    std::shared_ptr<RouteOutcome> m_outcome;
    std::function<void()> m_escapeAction;
};

} // namespace kelvra::ui
