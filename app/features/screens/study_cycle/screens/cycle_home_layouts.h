#pragma once
// The two arrangements of the cycle home's body and its load-failed view. The layouts own
// no data and call nothing themselves: each is handed a view model and the actions table
// with setData and passes them to its columns (cycle_home_sections.h).
//
// StudyCycleMobileScreen: one list under a pull-to-refresh, always scrollable, its column
// at most 760 wide and centred, inset 24 from 640 px of width (16 below), 12 above and
// 40 below. StudyCycleDesktopScreen: in setup mode one scrolling column at most 860 wide;
// otherwise two panes (7 : 5, 24 apart, at most 1360 wide together), each scrolling on its
// own, so their positions survive every new view model.

#include "features/screens/study_cycle/screens/cycle_home_sections.h"

#include <QCoroTask>
#include <QWidget>
#include <functional>

class QScrollArea;
class QVBoxLayout;
class QHBoxLayout;

namespace kelvra {

namespace ui {
class PullToRefresh;
}

// "Não deu para carregar seu ciclo" with its "Tentar de novo" button.
class CycleLoadFailed : public QWidget {
    Q_OBJECT
public:
    explicit CycleLoadFailed(std::function<void()> onRetry, QWidget *parent = nullptr);
};

class StudyCycleMobileScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumnMax = 760;
    static constexpr int kWideInsetFrom = 640;

    explicit StudyCycleMobileScreen(QWidget *parent = nullptr);

    void setData(const CycleHomeData &data, const CycleHomeActions &actions);
    [[nodiscard]] CycleHomeColumn *column() const { return m_column; }
    [[nodiscard]] QScrollArea *scrollArea() const { return m_scroll; }
    [[nodiscard]] ui::PullToRefresh *pullToRefresh() const { return m_pull; }
    // The column's side inset at the current width.
    [[nodiscard]] int sideInset() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyInsets();

    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_content = nullptr;
    CycleHomeColumn *m_column = nullptr;
    ui::PullToRefresh *m_pull = nullptr;
    CycleHomeActions::Action m_onRefresh;
};

// One scrolling pane of the desktop layout.
class CyclePane : public QWidget {
    Q_OBJECT
public:
    explicit CyclePane(QWidget *parent = nullptr);

    [[nodiscard]] CycleHomeColumn *column() const { return m_column; }
    [[nodiscard]] QScrollArea *scrollArea() const { return m_scroll; }
    // Insets of the content and the cap of the column's width (0: none).
    void arrange(QMargins insets, int columnMax);

private:
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_content = nullptr;
    CycleHomeColumn *m_column = nullptr;
};

class StudyCycleDesktopScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSetupColumnMax = 860;
    static constexpr int kRowMax = 1360;

    explicit StudyCycleDesktopScreen(QWidget *parent = nullptr);

    void setData(const CycleHomeData &data, const CycleHomeActions &actions);
    [[nodiscard]] bool inSetup() const { return m_setup; }
    [[nodiscard]] CyclePane *leftPane() const { return m_left; }
    [[nodiscard]] CyclePane *rightPane() const { return m_right; }

private:
    QWidget *m_row = nullptr;
    QHBoxLayout *m_rowLayout = nullptr;
    CyclePane *m_left = nullptr;
    CyclePane *m_right = nullptr;
    bool m_setup = false;
    bool m_arranged = false;
};

} // namespace kelvra
