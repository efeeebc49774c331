#pragma once
// The other members' progress in a live exam, as the screen's poll last read it: the
// value the live strip observes. changed() follows every new list.

#include "features/screens/simulations/models/live_member_progress.h"

#include <QList>
#include <QObject>

namespace kelvra {

class ExamLiveProgress : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    [[nodiscard]] const QList<LiveMemberProgress> &members() const { return m_members; }
    void set(QList<LiveMemberProgress> members)
    {
        m_members = std::move(members);
        Q_EMIT changed();
    }

Q_SIGNALS:
    void changed();

private:
    QList<LiveMemberProgress> m_members;
};

} // namespace kelvra
