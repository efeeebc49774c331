#pragma once
// The layer above a window's content that hosts toasts, dialogs, sheets and tooltips.
// It is masked to its visible entries, so where nothing is shown clicks, hover and the
// cursor belong to the content beneath; with no entry at all it is hidden.

#include <QPointer>
#include <QWidget>
#include <vector>

namespace kelvra::ui {

class OverlayLayer : public QWidget {
    Q_OBJECT
public:
    // Stacking order of entries: later levels lie above earlier ones.
    enum class Level { Modal, Toast, Tooltip };
    // Fill entries (barriers) always cover the whole layer; Free entries place themselves.
    enum class Placement { Free, Fill };

    // The layer of the window that holds widget, made on first use.
    [[nodiscard]] static OverlayLayer *of(QWidget *widget);

    // Takes the entry (reparents it to the layer), stacks it at the top of its level and
    // shows it; hiding or deleting it later frees its place.
    void add(QWidget *entry, Level level, Placement placement = Placement::Free);
    // Re-reads the entries' visibility, geometry and mouse transparency; entries call it
    // after changing Qt::WA_TransparentForMouseEvents, which sends no event.
    void refresh();

    [[nodiscard]] QList<QWidget *> entries() const;

Q_SIGNALS:
    // The layer's size changed (it always covers its window).
    void areaChanged(const QRect &area);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    explicit OverlayLayer(QWidget *window);
    void restack();
    void followWindow();

    struct Entry {
        QPointer<QWidget> widget;
        Level level;
        Placement placement;
    };
    std::vector<Entry> m_entries;
    QPointer<QWidget> m_window;
    bool m_refreshing = false;
};

} // namespace kelvra::ui
