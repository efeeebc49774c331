#pragma once
// The desktop list of the period's sessions: a header of column titles, then the sessions
// grouped by local calendar day (in list order), each day opened by a band with its focus
// total and number of records. Hovering a row highlights it and reveals its delete button;
// a click elsewhere on the row opens the session. The table keeps nothing: it regroups the
// list whenever it is given one.

#include "core/db/activity_item.h"
#include "core/db/timer_session_entry.h"
#include "platform/ui/animation.h"

#include <QWidget>
#include <functional>
#include <vector>

class QVBoxLayout;

namespace kelvra {

using FocusSessionAction = std::function<void(const TimerSessionEntry &)>;

// One row: time, activity, duration, tags, note, origin and the delete button.
class FocusSessionRow : public QWidget {
    Q_OBJECT
public:
    FocusSessionRow(TimerSessionEntry entry, FocusSessionAction open, FocusSessionAction remove, QWidget *parent = nullptr);

    [[nodiscard]] const TimerSessionEntry &entry() const { return m_entry; }
    [[nodiscard]] bool hovered() const { return m_hovered; }
    [[nodiscard]] QWidget *deleteButton() const { return m_delete; }
    // The cells as painted, left to right.
    [[nodiscard]] QStringList cellTexts() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setHovered(bool hovered);

    TimerSessionEntry m_entry;
    ActivityItem m_activity;
    FocusSessionAction m_open;
    FocusSessionAction m_remove;
    QWidget *m_delete = nullptr;
    bool m_hovered = false;
    ui::ValueAnimation m_hover{0};
};

class FocusSessionsTable : public QWidget {
    Q_OBJECT
public:
    FocusSessionsTable(const std::vector<TimerSessionEntry> &sessions, FocusSessionAction open, FocusSessionAction remove,
                       QWidget *parent = nullptr);

    [[nodiscard]] QList<FocusSessionRow *> rows() const;
    // The day bands' texts, top to bottom: «Hoje» and «1h de foco · 3 registros».
    [[nodiscard]] QList<std::pair<QString, QString>> dayHeaders() const;
};

} // namespace kelvra
