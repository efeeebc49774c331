#pragma once
// The question area of the one-at-a-time views: an always-scrollable column (so a short
// question can still be pulled) with pull-to-refresh, holding one question view under a
// key. A view under a new key fades and slides in from the right while the old one fades
// out (220 ms); one under the same key is swapped in without a transition.

#include "platform/ui/animation.h"
#include "platform/ui/pull_to_refresh.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QScrollArea;

namespace kelvra {

class PageQuestionArea : public QWidget {
    Q_OBJECT
public:
    explicit PageQuestionArea(ui::PullToRefresh::Action onRefresh, QWidget *parent = nullptr);

    // Takes the view. A key other than the current one runs the transition.
    void show(QWidget *view, const QString &key);
    [[nodiscard]] QWidget *current() const { return m_current; }
    [[nodiscard]] const QString &key() const { return m_key; }
    [[nodiscard]] bool isTransitioning() const { return m_transition.animating(); }
    [[nodiscard]] QScrollArea *scrollArea() const { return m_scroll; }
    [[nodiscard]] ui::PullToRefresh *pull() const { return m_pull; }
    void scrollToTop();

    static constexpr std::chrono::milliseconds kSwitch{220};
    static constexpr qreal kSlideFrom = 32;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void stepTransition();

    QScrollArea *m_scroll;
    QWidget *m_column;
    ui::PullToRefresh *m_pull;
    QPointer<QWidget> m_current;
    QString m_key;
    QPixmap m_leaving;  // the old view as it was, fading out over the new one
    QWidget *m_leavingView = nullptr;
    ui::ValueAnimation m_transition{1};
};

} // namespace kelvra
