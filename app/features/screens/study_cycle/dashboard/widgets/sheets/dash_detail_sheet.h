#pragma once
// A dashboard detail on narrow layouts: a desktop dialog of tiles when the window is at
// least 700 px wide, else a bottom sheet (rounded top corners, a border in the accent, a
// drag handle) holding the detail's content. show() completes when it is closed.

#include "features/screens/study_cycle/dashboard/models/dash_detail.h"

#include <QCoroTask>
#include <QWidget>

namespace kelvra {

class DashDetailBody;

class DashDetailSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDialogWidth = 560;

    static QCoro::Task<> show(QWidget *context, DashDetail detail);
    static QCoro::Task<> showSubject(QWidget *context, DashSubject subject);
    static QCoro::Task<> showWeek(QWidget *context, DashWeek week);
    static QCoro::Task<> showDay(QWidget *context, DashDay day);
    // The dialog's view for a detail (tiles in a desktop dialog).
    [[nodiscard]] static QWidget *buildDialog(const DashDetail &detail);

    explicit DashDetailSheet(DashDetail detail, QWidget *parent = nullptr);
    [[nodiscard]] DashDetailBody *body() const { return m_body; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QColor m_accent;
    DashDetailBody *m_body = nullptr;
};

} // namespace kelvra
