#pragma once
// The content of a dashboard detail, shared by the bottom sheet and the side panel: the
// tinted icon with the title over the subtitle, one label–value line per row (green when
// highlighted) and the note in a tinted box. DashDetailTiles lays the same rows out as
// tiles in two columns for the desktop dialog.

#include "features/screens/study_cycle/dashboard/models/dash_detail.h"

#include <QWidget>

namespace kelvra {

class DashDetailBody : public QWidget {
    Q_OBJECT
public:
    explicit DashDetailBody(DashDetail detail, QWidget *parent = nullptr);
    [[nodiscard]] const DashDetail &detail() const { return m_detail; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DashDetail m_detail;
};

class DashDetailTiles : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 10;
    explicit DashDetailTiles(DashDetail detail, QWidget *parent = nullptr);
    [[nodiscard]] const DashDetail &detail() const { return m_detail; }
    // Tile index's box at width: (width − 10) ÷ 2 wide, in row order.
    [[nodiscard]] QRectF tileRect(int index, double width) const;
    [[nodiscard]] int tileRows() const { return int((m_detail.rows.size() + 1) / 2); }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DashDetail m_detail;
};

// The tinted note box, shared by both.
[[nodiscard]] double dashDetailNoteHeight(const QString &note, double width);
void paintDashDetailNote(QPainter &p, const QRectF &box, const QString &note, const QColor &accent);

} // namespace kelvra
