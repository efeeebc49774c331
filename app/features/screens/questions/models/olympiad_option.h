#pragma once
// One olympiad the bank can filter by, with the subjects, levels and years it has
// questions in. The metadata reply may give one row per subject; mergeRows joins them.

#include "core/models/ordered_set.h"
#include "platform/json/json.h"

#include <QList>
#include <QString>

namespace kelvra {

struct OlympiadOption {
    QString id;
    QString name;
    QString shortName;
    QString slug;
    OrderedSet<QString> subjectIds;
    OrderedSet<qint64> levels; // level wire values 0..4
    QList<qint64> years;

    // Throws QuestionParseError for a missing required text or a value of the wrong type.
    [[nodiscard]] static OlympiadOption fromJson(const Json &json);
    [[nodiscard]] Json toJson() const;
    // An option for an id no metadata knows: id, name and short name are the id.
    [[nodiscard]] static OlympiadOption standIn(const QString &id);
    // One option per id in first-seen order: subjects and levels joined (stored first),
    // years joined without repeats and newest first; a single row keeps its years as sent.
    [[nodiscard]] static QList<OlympiadOption> mergeRows(const QList<OlympiadOption> &rows);

    friend bool operator==(const OlympiadOption &, const OlympiadOption &) = default;
};

} // namespace kelvra
