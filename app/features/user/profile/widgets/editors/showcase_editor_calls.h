#pragma once
// What the olympic showcase editors and the emblem picker ask of the services: the active
// olympiads of the catalogue by short name, the unlocked emblems in picker order, and the
// four writes. Each answers plain values; the widgets never see a service.

#include "core/models/achievement.h"
#include "features/user/profile/models/olympiad_ref.h"
#include "platform/json/json.h"

#include <QCoroTask>
#include <QList>
#include <optional>

namespace kelvra {

// The active olympiads sorted by short name in code-point order; none when the catalogue
// could not be read (an error, or nothing in it).
QCoro::Task<std::optional<QList<OlympiadRef>>> loadPickableOlympiads();
// The unlocked achievements, mítico first, then the rarest first; empty when the
// catalogue cannot be read.
QCoro::Task<QList<Achievement>> loadPickableEmblems();
// None on success, else the write's error code.
QCoro::Task<std::optional<QString>> editorSaveMedal(QString olympiadId, QString resultKey, int year);
QCoro::Task<std::optional<QString>> editorDeleteMedal(QString medalId);
QCoro::Task<std::optional<QString>> editorSaveGoal(Json goal);
QCoro::Task<std::optional<QString>> editorDeleteGoal(QString goalId);

// The picker order of unlocked emblems: tier descending, then rarity ascending.
[[nodiscard]] QList<Achievement> emblemPickerOrder(const QList<Achievement> &all);

} // namespace kelvra
