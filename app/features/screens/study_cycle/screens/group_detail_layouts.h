#pragma once
// The frames of the group detail's body. Both take the screen's two columns (summary and
// structure), which the screen keeps across a change of layout:
//   GroupDetailDesktop  the columns side by side (flex 2 and 3), each scrolling on its
//                       own with a scroll bar that is always shown;
//   GroupDetailPhone    a bar of two tabs ("Resumo", "Conteúdos · n") over the two pages,
//                       kept alive while the other shows, each with pull-to-refresh;
//   GroupNotFound       "Grupo não encontrado" with the way back to the cycle.
// takeColumns() gives the columns back (unparented) before the frame goes.

#include "core/utils/responsive.h"

#include <QColor>
#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace kelvra::ui {
class TabSelection;
}

class QScrollArea;
class QStackedWidget;

namespace kelvra {

namespace ui {
class PullToRefresh;
}

class GroupDetailFrame : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void takeColumns() = 0;
};

class GroupDetailDesktop : public GroupDetailFrame {
    Q_OBJECT
public:
    GroupDetailDesktop(QWidget *summary, QWidget *structure, QWidget *parent = nullptr);
    void takeColumns() override;
    [[nodiscard]] QScrollArea *summaryScroll() const { return m_summaryScroll; }
    [[nodiscard]] QScrollArea *structureScroll() const { return m_structureScroll; }

private:
    QScrollArea *m_summaryScroll = nullptr;
    QScrollArea *m_structureScroll = nullptr;
};

// The two tabs: labels in grey, the selected one white over a 3-px indicator in the colour.
class GroupDetailTabs : public QWidget {
    Q_OBJECT
public:
    GroupDetailTabs(const Responsive &r, QColor indicator, QWidget *parent = nullptr);
    void setLabels(const QString &first, const QString &second);
    void setCurrent(int index);
    [[nodiscard]] int current() const { return m_current; }
    [[nodiscard]] QString label(int index) const;
    [[nodiscard]] QWidget *tab(int index) const;
    // Where the indicator is drawn now: under the current tab, or on its way there.
    [[nodiscard]] QRectF indicator() const;

Q_SIGNALS:
    void currentChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] QRectF indicatorUnder(int index) const;
    void follow();

    QList<QWidget *> m_tabs;
    QColor m_indicator;
    ui::TabSelection *m_selection = nullptr; // a press slides the indicator to its tab
    int m_current = 0;
};

class GroupDetailPhone : public GroupDetailFrame {
    Q_OBJECT
public:
    using Refresh = std::function<QCoro::Task<>()>;
    GroupDetailPhone(const Responsive &r, QWidget *summary, QWidget *structure, QColor color, int tab, Refresh onRefresh,
                     QWidget *parent = nullptr);
    void takeColumns() override;
    [[nodiscard]] GroupDetailTabs *tabs() const { return m_tabs; }
    void setTab(int index);
    void setContentsCount(int topics);
    [[nodiscard]] QScrollArea *page(int index) const;
    [[nodiscard]] ui::PullToRefresh *pull(int index) const;

Q_SIGNALS:
    void tabChanged(int index);

private:
    GroupDetailTabs *m_tabs = nullptr;
    QStackedWidget *m_pages = nullptr;
    QList<QScrollArea *> m_scrolls;
    QList<ui::PullToRefresh *> m_pulls;
};

class GroupNotFound : public QWidget {
    Q_OBJECT
public:
    explicit GroupNotFound(std::function<void()> onBack, QWidget *parent = nullptr);
};

// "Conteúdos · n", or "Conteúdos" below 1.
[[nodiscard]] QString groupContentsTabLabel(int topics);

} // namespace kelvra
