#pragma once
// A vertical list that keeps only the rows in view alive. The rows come from a
// VirtualListSource: the list asks for a widget of a row's kind, binds it to the row,
// and when the row leaves the viewport (plus a small overscan) unbinds it and keeps it
// for the next row of that kind. Rows not laid out yet count with the source's estimated
// height; once a row is laid out its measured height replaces the estimate, and the
// offset moves with the rows above the first visible one, so what is on screen stays put.
//
//   ┌ viewport ───────────────┐   content: margins, header, rows (spacing between),
//   │ header (scrolls along)  │            footer; offset 0 … maxExtent()
//   │ row n                   │
//   │ row n+1   ← alive       │   rows outside the viewport ± overscan: not alive
//   └─────────────────────────┘
//
// Wheel, scroll bar, touch (the kit's bouncing scroll) and mouse drags on what does not
// take the press scroll it (a drag released while moving glides on); a drag drops the keyboard focus, and Tab into a row cut by an
// edge brings that row into view. It is a scroll area, so a PullToRefresh attaches to it
// as to any other.

#include "platform/ui/animation.h"
#include "platform/ui/list_scroll_handle.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QEasingCurve>
#include <QHash>
#include <QMargins>
#include <QPointer>
#include <deque>
#include <vector>

namespace kelvra::ui {

class VirtualListSource {
public:
    virtual ~VirtualListSource() = default;
    [[nodiscard]] virtual int rowCount() const = 0;
    // The height the row will likely have at this width, before it is laid out.
    [[nodiscard]] virtual int estimatedRowHeight(int row, int width) const = 0;
    // A new widget of the row's kind; the list then binds it (bindRow) like a reused one.
    // The list owns it from then on (keeps, reuses and deletes it); null leaves the row empty.
    virtual QWidget *createRow(int row, QWidget *parent) = 0;
    // Shows the row in the widget (new or reused from another row of the same kind).
    virtual void bindRow(QWidget *widget, int row) = 0;
    // The row left the viewport: the widget is kept for reuse or deleted after this.
    virtual void unbindRow(QWidget *widget, int row) { Q_UNUSED(widget) Q_UNUSED(row) }
    // Widgets are reused only between rows of the same kind.
    [[nodiscard]] virtual int rowKind(int row) const { Q_UNUSED(row) return 0; }
    // A released row of this kind stays shown, moved far out of view, instead of being
    // hidden: hiding walks the row's whole widget tree in Qt's repaint manager (with every
    // child not deleted yet), once for every row a fling passes. Only for kinds whose
    // unbindRow leaves nothing the keyboard could reach.
    [[nodiscard]] virtual bool parksReleasedRows(int kind) const { Q_UNUSED(kind) return false; }
};

class VirtualList : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit VirtualList(QWidget *parent = nullptr);
    ~VirtualList() override;

    // The source outlives the list or is replaced first; setting one resets the rows.
    void setSource(VirtualListSource *source);
    [[nodiscard]] VirtualListSource *source() const { return m_source; }
    void setScrollHandle(ListScrollHandle *handle);
    [[nodiscard]] ListScrollHandle *scrollHandle() const { return m_handle; }

    // Every row may have changed: live rows are unbound and all heights estimated again;
    // the offset is kept as far as the new content reaches.
    void rowsReset();
    // Rows from `first` to the end are new (a page loaded): the offset is kept.
    void rowsAppended(int first);
    // The row's content changed: bound again when alive, and measured again.
    void rowChanged(int row);

    // The row's widget while it is alive, else nullptr.
    [[nodiscard]] QWidget *rowWidget(int row) const;
    [[nodiscard]] int liveRowCount() const { return int(m_live.size()); }
    // The row's top in content coordinates (estimated above what was laid out).
    [[nodiscard]] double rowTop(int row) const;
    [[nodiscard]] int rowHeight(int row) const;

    // Scroll with the rows, above the first and below the last; the list owns them.
    void setHeader(QWidget *header);
    void setFooter(QWidget *footer);
    [[nodiscard]] QWidget *header() const { return m_header; }
    [[nodiscard]] QWidget *footer() const { return m_footer; }
    void setContentMargins(const QMargins &margins);
    [[nodiscard]] QMargins contentMargins() const { return m_margins; }
    void setRowSpacing(int spacing);
    [[nodiscard]] int rowSpacing() const { return m_spacing; }
    // Without a colour (the default) what lies behind the list shows between the rows, and
    // every scrolled frame repaints the rows in view. With one, the list fills its gaps with
    // it and scrolls by moving the pixels already drawn: only the strip that comes into
    // view is painted. Owners on a plain background set it (and set it again when their
    // theme changes).
    void setBackgroundColor(const QColor &color);
    [[nodiscard]] QColor backgroundColor() const { return m_background; }

    [[nodiscard]] double offset() const { return m_offset; }
    [[nodiscard]] double maxExtent() const;
    [[nodiscard]] double viewportExtent() const;
    [[nodiscard]] double contentHeight() const;
    void jumpTo(double offset);
    void animateTo(double offset, int durationMs, const QEasingCurve &curve);
    // alignment 0 puts the row's top at the viewport's top, 1 its bottom at the bottom.
    void animateToItem(int row, double alignment, int durationMs, const QEasingCurve &curve);
    // The row's top `lead` of the viewport's height down, whatever the row's own height (so a
    // row taller than the viewport, or one not measured yet, lands there as well).
    void animateToItemTop(int row, double lead, int durationMs, const QEasingCurve &curve);
    [[nodiscard]] bool isAnimating() const { return m_scroll.animating(); }

    // Pixels kept alive beyond each edge of the viewport.
    static constexpr int kOverscan = 160;
    // Hidden widgets kept per kind for reuse; more are deleted.
    static constexpr int kPoolPerKind = 6;
    // Where parked rows stand (parksReleasedRows): above the content by more than any list
    // scrolls, so that moving the children along with a scroll never brings one back.
    static constexpr int kParkedTop = -(1 << 26);

Q_SIGNALS:
    // The user moved the list by hand: once at the start of each drag (mouse or touch), and
    // at each wheel turn, key or scroll bar move. A move the owner asked for stops there.
    void userScrollStarted();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // The pointer's speed at the end of a drag released at that time, px/s (down positive).
    [[nodiscard]] double releaseVelocity(qint64 releaseMs) const;
    void wheelEvent(QWheelEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    struct Live {
        int row;
        int kind;
        QWidget *widget;
    };
    enum class Target { None, Offset, Item, ItemTop };

    [[nodiscard]] int rowWidth() const;
    [[nodiscard]] int measure(QWidget *widget) const;
    [[nodiscard]] int extraHeight(QWidget *extra) const;
    [[nodiscard]] double rowsTop() const;
    // The bottom edge of the last row (the rows' top without rows), in content coordinates.
    [[nodiscard]] double rowsBottom() const;
    [[nodiscard]] int firstRowBelow(double y) const;
    [[nodiscard]] double clamped(double offset) const;
    [[nodiscard]] double itemOffset(int row, double alignment) const;
    void ensureTops() const;
    void reestimate(int from);
    void takeRowsFrom(int first);
    void applyPendingRows();
    void setOffset(double offset);
    [[nodiscard]] double moveTarget() const;
    void land();
    void setExtra(QPointer<QWidget> &slot, QWidget *extra);
    void measureExtras();
    void relayout();
    bool layoutPass();
    void releaseRow(std::size_t index);
    void releaseAll();
    void placeWidgets();
    void syncScrollBar();
    void stepScroll();
    void startMove(Target target, double offset, int row, double alignment, int durationMs, const QEasingCurve &curve);
    void dropFocusInside();
    void revealFocus();
    void userInput();

    VirtualListSource *m_source = nullptr;
    QPointer<ListScrollHandle> m_handle;
    QPointer<QWidget> m_header;
    QPointer<QWidget> m_footer;
    QMargins m_margins;
    int m_spacing = 0;
    QColor m_background;
    int m_headerHeight = 0;
    int m_footerHeight = 0;
    bool m_extrasDirty = true;

    // Per row: height (measured or estimated) and whether it was measured at this width.
    std::vector<int> m_heights;
    std::vector<char> m_measured;
    mutable std::vector<double> m_tops; // prefix positions, rebuilt when dirty
    mutable bool m_topsDirty = true;
    int m_measuredWidth = -1;

    std::vector<Live> m_live; // sorted by row
    QHash<int, std::vector<QWidget *>> m_pool;

    double m_offset = 0;
    int m_placedOffset = 0; // the whole-pixel offset the children stand at
    bool m_placedValid = false;
    double m_lastNotifiedOffset = -1;
    double m_lastNotifiedExtent = -1;
    bool m_syncingBar = false;
    bool m_pinnedToEnd = false;
    bool m_inLayout = false;
    bool m_layoutAgain = false;
    int m_pendingFrom = -1; // rows from here on are new, not yet taken in

    ValueAnimation m_scroll{0}; // progress 0 … 1 of a programmatic move
    Target m_target = Target::None;
    double m_moveFrom = 0;
    double m_moveToOffset = 0;
    int m_moveRow = -1;
    double m_moveAlignment = 0;

    bool m_pressed = false;
    bool m_dragging = false;
    bool m_flinging = false;
    QPointF m_pressPos;
    double m_pressOffset = 0;
    struct DragSample {
        qint64 ms;
        double y;
    };
    std::deque<DragSample> m_dragSamples; // the pointer's last positions, at their events' times
};

} // namespace kelvra::ui
