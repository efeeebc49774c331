#pragma once
// The Today page's snapshot header: the greeting by the student's first name with the
// Brasília day, three figures (the streak, which opens the streak card; the level; today's
// XP) and the entries to the command palette, the AI tutor (only while allowed) and the
// focus timer.

#include "features/pages/today/models/today_snapshot.h"
#include "features/pages/today/today_actions.h"

#include <QDateTime>
#include <QWidget>

namespace kelvra {

class TodayHeaderCard : public QWidget {
    Q_OBJECT
public:
    TodayHeaderCard(const TodayHeader &header, bool aiAllowed, bool wide, const TodayActions &actions, QWidget *parent = nullptr);

    // StudyDay::greeting at now, then ", " and the name; no comma without a name.
    [[nodiscard]] static QString greeting(const QString &name, const QDateTime &now);
    // "sexta-feira, 25 de dezembro"
    [[nodiscard]] static QString dayLine(const QDate &day);
};

} // namespace kelvra
