#pragma once
// What the hub's two bodies share: one scroll over a centred column on the page
// background, bouncing, always draggable and pulled down to reload everything; the
// rebuild from the controller at every notification, put off while the body is not on
// screen and done again from scratch when the window's scale changes; the hero kept
// while its statistics stay the same.

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <memory>

class QScrollArea;
class QVBoxLayout;

namespace kelvra {

class CenteredBox;
class SimulationsHomeController;
struct IndividualStats;

namespace ui {
class PullToRefresh;
}

class SimulationsHubBody : public QWidget {
    Q_OBJECT
public:
    ~SimulationsHubBody() override;

    [[nodiscard]] QScrollArea *scrollArea() const { return m_scroll; }
    [[nodiscard]] ui::PullToRefresh *pullToRefresh() const { return m_pull; }

protected:
    // Makes the scroll and the empty column (with its layout); the body fills the column,
    // then calls placeColumn and follow.
    explicit SimulationsHubBody(SimulationsHomeController *controller, QWidget *parent);
    // Puts the column's box in the scroll and makes the scroll bounce.
    void placeColumn(CenteredBox *box);
    // Makes the scroll pullable, follows the controller and builds the body once.
    void follow();

    // Builds the body from the controller (on screen, with a controller).
    virtual void build() = 0;
    // Sizes the box to the viewport's width and the column's height.
    virtual void fitBox() = 0;

    void rebuild();
    // The window's scale, as 0 (small phone) to 3 (desktop), and the one built for.
    [[nodiscard]] int scaleBucket() const;
    [[nodiscard]] int builtBucket() const { return m_builtBucket; }
    void setBuiltBucket(int bucket) { m_builtBucket = bucket; }
    // True once for new hero statistics (and after forgetHero); the body then builds it.
    [[nodiscard]] bool takeHeroStats();
    void forgetHero() { m_heroBuilt = false; }
    [[nodiscard]] const std::shared_ptr<const IndividualStats> &heroStats() const { return m_heroStats; }
    // Takes every item out of a layout (and out of the layouts in it); the widgets not
    // kept go.
    static void clearLayout(QVBoxLayout *layout, const QList<QWidget *> &keep);
    // Reloads everything, forced.
    static QCoro::Task<> forcedLoad(QPointer<SimulationsHomeController> ctrl);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

    QPointer<SimulationsHomeController> m_ctrl;
    QScrollArea *m_scroll;
    CenteredBox *m_box = nullptr;
    QWidget *m_column;

private:
    ui::PullToRefresh *m_pull = nullptr;
    std::shared_ptr<const IndividualStats> m_heroStats;
    bool m_heroBuilt = false;
    int m_builtBucket = -1;
    bool m_stale = false;
};

} // namespace kelvra
