#pragma once
// The history screen's tab strip (50 high): from a window of 1024 the kit's segments
// in a left-aligned pill group on the panel surface (selected purple, white and bold),
// narrower the kit's fixed tabs with a gold underline (selected white and bold, the
// others grey), no splash. The form follows the window's width as it is resized.

#include "core/widgets/segmented_tab_bar.h"

#include <QPointer>
#include <QWidget>

namespace kelvra {

class HistoryTabBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 50;
    static constexpr int kDesktopWidth = 1024;

    HistoryTabBar(ui::TabSelection *selection, QList<TabBarItem> items, QWidget *parent = nullptr);

    [[nodiscard]] TabStrip *strip() const { return m_strip; }
    [[nodiscard]] bool isSegmented() const;
    [[nodiscard]] QSize sizeHint() const override { return {0, kHeight}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void chooseForm();

    QPointer<ui::TabSelection> m_selection;
    QList<TabBarItem> m_items;
    QPointer<TabStrip> m_strip;
    QPointer<QWidget> m_window;
};

} // namespace kelvra
