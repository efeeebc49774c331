#pragma once
// What the league view tests share: snapshots made by hand (rows, boards, summaries and
// leagues), the widgets of a view found by their accessible names, and a press on one.

#include "features/pages/liga/liga_controller.h"
#include "core/widgets/today_pressable.h"
#include "platform/ui/pressable.h"

#include <QTest>
#include <QWidget>

namespace kelvra::test {

inline RankingEntry ligaRow(int position, const QString &user, qint64 xp, bool me = false)
{
    RankingEntry e;
    e.position = position;
    e.userId = user;
    e.name = user.isEmpty() ? QString() : QStringLiteral("Aluno ") + user;
    e.username = user;
    e.xpTotal = xp;
    e.isCurrentUser = me;
    return e;
}

// A board of count rows (the student at mePosition when it is among them, 0: nowhere).
inline RankingData ligaBoard(int count, int mePosition = 0, int participants = -1)
{
    RankingData b;
    for (int i = 1; i <= count; ++i)
        b.entries.push_back(ligaRow(i, QStringLiteral("u%1").arg(i), 1000 - i * 10, i == mePosition));
    b.participants = participants < 0 ? count : participants;
    b.period = QStringLiteral("week");
    return b;
}

inline LeagueSummary ligaSummary(int tier = 1, qint64 weekXp = 120)
{
    LeagueSummary s;
    s.xp = 900;
    s.tier = tier;
    s.tierFloor = 400;
    s.nextTierFloor = tier >= 5 ? std::nullopt : std::optional<qint64>(2025);
    s.weekXp = weekXp;
    s.weekStart = QDateTime(QDate(2026, 3, 9), QTime(0, 0), Qt::UTC);
    s.weekEndsAt = QDateTime(QDate(2026, 3, 16), QTime(3, 0), Qt::UTC);
    return s;
}

inline PrivateLeague ligaLeague(const QString &id, const QString &name, bool owner, std::optional<QString> code = std::nullopt)
{
    PrivateLeague l;
    l.id = id;
    l.name = name;
    l.role = owner ? QStringLiteral("owner") : QStringLiteral("member");
    l.memberCount = 3;
    l.maxMembers = 50;
    l.code = std::move(code);
    return l;
}

// The visible widgets under root whose accessible name is name.
inline QList<QWidget *> named(const QWidget *root, const QString &name)
{
    QList<QWidget *> out;
    for (QWidget *w : root->findChildren<QWidget *>())
        if (w->accessibleName() == name && w->isVisibleTo(root->window()))
            out << w;
    return out;
}

inline QWidget *firstNamed(const QWidget *root, const QString &name)
{
    const QList<QWidget *> all = named(root, name);
    return all.isEmpty() ? nullptr : all.front();
}

// The first visible control (a kit pressable) named name under root.
inline QWidget *pressableNamed(const QWidget *root, const QString &name)
{
    for (QWidget *w : named(root, name))
        if (qobject_cast<ui::Pressable *>(w))
            return w;
    return nullptr;
}

inline void press(QWidget *w)
{
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

} // namespace kelvra::test
