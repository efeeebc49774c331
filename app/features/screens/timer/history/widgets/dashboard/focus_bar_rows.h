#pragma once
// The ranked bar row that the activity split and the tags list share: an optional icon,
// the label (cut with an ellipsis), a small caption and the value on one line, over a
// 6 px track whose fill is the row's fraction of its list's largest. The fill grows from
// zero over 900 ms when the row is first shown (at once under reduced motion). A row with
// a tap action takes clicks on its whole area and shows the click cursor; one without
// takes none.

#include "platform/ui/animation.h"
#include "platform/ui/icon_glyph.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

namespace kelvra {

struct FocusBarRowData {
    std::optional<ui::IconRef> icon;
    QString label;
    QColor color;
    QString value;
    QString caption;
    double fraction = 0;
    std::function<void()> onTap{};
};

class FocusBarRow : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kGrowth{900};

    explicit FocusBarRow(FocusBarRowData data, QWidget *parent = nullptr);
    [[nodiscard]] const FocusBarRowData &data() const { return m_data; }
    // The fill's width as drawn now, and the track it lies in.
    [[nodiscard]] QRectF trackRect() const;
    [[nodiscard]] double fillWidth() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    FocusBarRowData m_data;
    ui::ValueAnimation m_grow{0};
    bool m_started = false;
};

// The rows one under the other, 12 px (scaled) apart.
class FocusBarList : public QWidget {
    Q_OBJECT
public:
    explicit FocusBarList(std::vector<FocusBarRowData> rows, QWidget *parent = nullptr);
    [[nodiscard]] QList<FocusBarRow *> rows() const;
};

} // namespace kelvra
