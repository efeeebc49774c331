#pragma once
// The focus cockpit (today's and the week's focus, from "get_focus_cockpit"). This form
// holds only what the study cycle needs of it: `invalidate`, which forgets when the
// cockpit was last fetched so that its next read goes to the backend, announced through
// invalidated(). The cockpit's reads, its refresh and its celebrations come with the
// focus screens.

#include <QCoroTask>
#include <QDateTime>
#include <QObject>

namespace kelvra {

class FocusCockpitService : public QObject {
    Q_OBJECT
public:
    static FocusCockpitService &instance();

    QCoro::Task<> invalidate();
    [[nodiscard]] const QDateTime &fetchedAt() const { return m_fetchedAt; }

Q_SIGNALS:
    void invalidated();

private:
    FocusCockpitService() = default;
    QDateTime m_fetchedAt;
};

} // namespace kelvra
