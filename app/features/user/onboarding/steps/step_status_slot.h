#pragma once
// Where a list page shows its status block (loading, failed, nothing found) in place of
// the list: the block is made anew only when the message changes, and goes with an
// empty message.

#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

namespace kelvra {

class StepStatus;

class StepStatusSlot {
public:
    // The blocks are added at the end of box's layout.
    explicit StepStatusSlot(QWidget *box) : m_box(box) {}

    // retry: none offers no button; an empty message removes the block.
    void show(char32_t icon, const QString &message, std::function<void()> retry = {}, bool busy = false);
    void clear() { show(0, QString()); }

    [[nodiscard]] StepStatus *status() const;
    [[nodiscard]] const QString &message() const { return m_message; }

private:
    QWidget *m_box;
    QPointer<StepStatus> m_status;
    QString m_message;
};

} // namespace kelvra
