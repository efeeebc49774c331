#pragma once
// The archived cycles, as the cycle screen opens them from its menu: openArchived shows
// the info toast "Você não tem ciclos arquivados." when there are none, otherwise the
// list (a dialog from a 700-wide window, a bottom sheet below), from which a group is
// restored or deleted for good. Each restore or delete button closes the list first, then
// runs the operation; delete asks for a confirmation. Results are told by one toast, and
// nothing is told once the screen is no longer shown.

#include "features/screens/study_cycle/models/study_cycle_group.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

namespace kelvra {

class StudyCycleController;

class CycleArchiveFlow {
public:
    static QCoro::Task<> openArchived(QWidget *screen, StudyCycleController *controller);
    static QCoro::Task<> restoreGroup(QWidget *screen, StudyCycleController *controller, StudyCycleGroup group);
    static QCoro::Task<> deleteGroup(QWidget *screen, StudyCycleController *controller, StudyCycleGroup group);
};

// The list itself: it only shows the groups and closes its route with what was asked
// ({"action": "restore" or "delete", "groupId": id}).
class CycleArchivedSheet : public QWidget {
    Q_OBJECT
public:
    CycleArchivedSheet(QList<StudyCycleGroup> groups, bool asDialog, int windowWidth, QWidget *parent = nullptr);
    [[nodiscard]] static QString capacityLine();
    [[nodiscard]] bool isDialogForm() const { return m_dialog; }

private:
    bool m_dialog;
};

} // namespace kelvra
