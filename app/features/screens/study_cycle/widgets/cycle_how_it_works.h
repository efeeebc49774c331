#pragma once
// How the cycle works, in four items (the wheel is the round; study by the block in turn;
// nothing is lost; XP), shown two ways: show() opens them as a dialog from a 700-wide
// window ("Como o Ciclo funciona") or as a bottom sheet closed by "Bora"; grid() gives
// them as four panels for a layout: four columns from 760 px of width, two below.

#include <QCoroTask>
#include <QString>
#include <QWidget>
#include <array>

namespace kelvra {

struct CycleHowItWorksItem {
    char32_t icon;
    QString title;
    QString text;
};

class CycleHowItWorks {
public:
    [[nodiscard]] static const std::array<CycleHowItWorksItem, 4> &items();
    static QCoro::Task<> show(QWidget *context);
    [[nodiscard]] static QWidget *grid();
    // The view show() presents (a DesktopDialog, or the sheet's card).
    [[nodiscard]] static QWidget *build(bool asDialog, int windowWidth);
};

// The grid's panels, placed in columns by the width they get.
class CycleHowItWorksGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFourColumnsFrom = 760;
    static constexpr int kGap = 12;

    explicit CycleHowItWorksGrid(QWidget *parent = nullptr);
    [[nodiscard]] static int columnsFor(int width) { return width >= kFourColumnsFrom ? 4 : 2; }
    [[nodiscard]] int columns() const { return columnsFor(width()); }
    [[nodiscard]] QList<QWidget *> tiles() const { return m_tiles; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<QWidget *> m_tiles;
};

} // namespace kelvra
