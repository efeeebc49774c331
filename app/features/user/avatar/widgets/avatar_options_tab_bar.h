#pragma once
// The five tabs over the editor's pages, from the start edge, scrolling sideways when
// they do not fit; the selected one is underlined in accent (the underline slides).

#include "platform/ui/animation.h"
#include "platform/ui/text_block.h"

#include <QList>
#include <QScrollArea>
#include <functional>
#include <vector>

namespace kelvra {

class AvatarOptionsTabStrip;

class AvatarOptionsTabBar : public QScrollArea {
    Q_OBJECT
public:
    explicit AvatarOptionsTabBar(const QStringList &titles, QWidget *parent = nullptr);

    [[nodiscard]] int current() const;
    void setCurrent(int index, ui::Animated animated = ui::Animated::Yes);
    // The centre of a tab in the bar's coordinates (tests tap it).
    [[nodiscard]] QPoint tabCentre(int index) const;

    std::function<void(int index)> onPick;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

private:
    AvatarOptionsTabStrip *m_strip;
};

// The row of tab titles inside the bar.
class AvatarOptionsTabStrip : public QWidget {
    Q_OBJECT
public:
    explicit AvatarOptionsTabStrip(const QStringList &titles, QWidget *parent = nullptr);

    [[nodiscard]] int current() const { return m_current; }
    [[nodiscard]] int count() const { return int(m_titles.size()); }
    void setCurrent(int index, ui::Animated animated);
    [[nodiscard]] QRect tabRect(int index) const;

    std::function<void(int index)> onPick;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::vector<ui::TextBlock> m_titles;
    std::vector<ui::TextBlock> m_titlesBold;
    QList<int> m_edges; // the left edge of every tab, then the right edge of the last
    int m_current = 0;
    ui::ValueAnimation m_underline{0}; // position in tabs
};

} // namespace kelvra
