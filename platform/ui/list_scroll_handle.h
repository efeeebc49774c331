#pragma once
// The handle a virtual list is scrolled through. The owner (a screen) keeps it across
// rebuilds of what it shows; at most one VirtualList attaches to it at a time. Detached,
// it remembers the last offset (and a jumpTo made meanwhile), which the next list to
// attach starts from; the moves do nothing then.

#include <QEasingCurve>
#include <QObject>
#include <QPointer>

namespace kelvra::ui {

class VirtualList;

class ListScrollHandle : public QObject {
    Q_OBJECT
public:
    explicit ListScrollHandle(QObject *parent = nullptr);
    ~ListScrollHandle() override;

    [[nodiscard]] bool attached() const { return m_list != nullptr; }
    [[nodiscard]] VirtualList *list() const { return m_list; }
    // Pixels from the top of the content to the top of the viewport.
    [[nodiscard]] double offset() const;
    // The largest offset: the content's height less the viewport's (0 when it fits).
    [[nodiscard]] double maxExtent() const;
    // The viewport's height (0 when detached).
    [[nodiscard]] double viewportExtent() const;

    void jumpTo(double offset);
    // Moves the offset to a given value, clamped into 0 … maxExtent.
    void animateTo(double offset, int durationMs, const QEasingCurve &curve);
    // Brings a row into view: alignment 0 puts its top at the viewport's top edge, 1 its
    // bottom at the bottom edge, values between part-way. The target follows the row's
    // measured position while the move runs, so rows measured on the way do not make it
    // land beside the row.
    void animateToItem(int row, double alignment, int durationMs, const QEasingCurve &curve);

Q_SIGNALS:
    // After each change of the offset or of the extent.
    void scrolled();
    void attachedChanged();

private:
    friend class VirtualList;
    void attach(VirtualList *list);
    void detach(VirtualList *list);
    void notifyScrolled();

    QPointer<VirtualList> m_list;
    double m_rememberedOffset = 0;
};

} // namespace kelvra::ui
