#pragma once
// A list whose rows move only by their handle: a press on a row's handle lifts the row
// at once (no long press), the pointer carries it and a gap line shows where it would
// land; the release reports (old index, new index), the new index counting the positions
// before the row is taken out, as list reorder callbacks do. The owner applies the move
// and gives the rows back; rows keep their identity (and their widgets) by id. Each row
// shows its position (1, 2, 3… in the current order) in the accent, its label on at most
// two lines and an optional grey detail.
//
//   ╭──────────────────────────────────╮
//   │ 1  Geometria plana            ⋮⋮ │
//   │    12 conteúdos                  │
//   ╰──────────────────────────────────╯

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

namespace kelvra {

struct PlanningReorderRow {
    QString id;
    QString label;
    std::optional<QString> detail{};
};

class PlanningReorderRowView;

class PlanningReorderList : public QWidget {
    Q_OBJECT
public:
    explicit PlanningReorderList(QWidget *parent = nullptr);

    std::function<void(int from, int to)> onMove;

    void setRows(const QList<PlanningReorderRow> &rows);
    void setAccent(const QColor &accent);
    void setHandlesEnabled(bool enabled);
    [[nodiscard]] QStringList ids() const;
    // The handle of the row at index, for pointer-driven tests.
    [[nodiscard]] QWidget *handle(int index) const;
    [[nodiscard]] QWidget *row(int index) const;

    // Driven by the handles.
    void beginDrag(PlanningReorderRowView *row, const QPoint &globalPos);
    void dragTo(const QPoint &globalPos);
    void endDrag(const QPoint &globalPos);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void relayout();
    [[nodiscard]] int slotAt(const QPoint &globalPos) const;

    QList<QPointer<PlanningReorderRowView>> m_order;
    QHash<QString, QPointer<PlanningReorderRowView>> m_byId;
    QColor m_accent;
    bool m_handlesEnabled = true;
    QPointer<PlanningReorderRowView> m_dragged;
    int m_slot = -1;
};

} // namespace kelvra
