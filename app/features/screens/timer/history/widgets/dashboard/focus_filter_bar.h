#pragma once
// The strip on top of both focus dashboard views: the six period segments in one pill
// track, the activity menu ("Todo o foco" or one activity) and, at the end, the stale
// badge while a saved copy is shown or else a small spinner while a load runs. One row
// from 640 px of width, two lines below.

#include "platform/ui/animation.h"

#include <QPointer>
#include <QWidget>

namespace kelvra {

namespace ui {
class HorizontalScrollRow;
}
class HistoryController;
class DashStaleBadge;

// The period track: six segments, the controller's period selected.
class FocusPeriodTrack : public QWidget {
    Q_OBJECT
public:
    explicit FocusPeriodTrack(HistoryController *controller, QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QRectF segmentRect(int index) const;
    void sync();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPointer<HistoryController> m_controller;
    ui::ValueAnimation m_slide{0};
};

// The activity menu's button.
class FocusActivityMenu : public QWidget {
    Q_OBJECT
public:
    static inline const QString kAll = QStringLiteral("__all__");
    explicit FocusActivityMenu(HistoryController *controller, QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QString label() const;
    // The menu's entries as (value, label, checked).
    struct Entry {
        QString value;
        QString label;
        bool checked = false;
    };
    [[nodiscard]] QList<Entry> entries() const;
    // Chooses an entry's value as the menu would.
    void choose(const QString &value);
    void openMenu();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPointer<HistoryController> m_controller;
};

class FocusSpinner : public QWidget {
    Q_OBJECT
public:
    explicit FocusSpinner(int size = 16, QWidget *parent = nullptr);
    void setActive(bool active);
    [[nodiscard]] bool active() const { return m_active; }
    [[nodiscard]] QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_size;
    bool m_active = false;
    ui::ValueAnimation m_turn{0};
    ui::ValueAnimation m_fade{0};
};

class FocusFilterBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kOneRowWidth = 640;
    explicit FocusFilterBar(HistoryController *controller, QWidget *parent = nullptr);

    [[nodiscard]] bool oneRow() const { return width() >= kOneRowWidth; }
    [[nodiscard]] FocusPeriodTrack *track() const { return m_track; }
    // The track's place in the bar: narrower than the track when it does not fit, and then
    // it scrolls sideways.
    [[nodiscard]] ui::HorizontalScrollRow *trackRow() const { return m_trackRow; }
    [[nodiscard]] FocusActivityMenu *menu() const { return m_menu; }
    [[nodiscard]] DashStaleBadge *staleBadge() const { return m_stale; }
    [[nodiscard]] FocusSpinner *spinner() const { return m_spinner; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void sync();
    void relayout();
    void revealSelectedSegment();

    QPointer<HistoryController> m_controller;
    ui::HorizontalScrollRow *m_trackRow;
    FocusPeriodTrack *m_track;
    FocusActivityMenu *m_menu;
    DashStaleBadge *m_stale;
    FocusSpinner *m_spinner;
};

} // namespace kelvra
