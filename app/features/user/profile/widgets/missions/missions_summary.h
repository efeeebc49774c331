#pragma once
// The one line at the right of the «Missões» title: missions completed out of all, and
// the days left of the week («2/4 · Faltam 3 dias», «… · Falta 1 dia», «… · Último dia»).

#include "features/user/profile/models/weekly_missions_data.h"

#include <QLabel>

namespace kelvra {

class MissionsSummary : public QLabel {
    Q_OBJECT
public:
    explicit MissionsSummary(const WeeklyMissionsData &missions, QWidget *parent = nullptr);
    [[nodiscard]] static QString textFor(const WeeklyMissionsData &missions);
};

} // namespace kelvra
