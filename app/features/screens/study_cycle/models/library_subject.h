#pragma once
// A subject and its topics inside an opened library cycle.

#include "platform/json/json.h"

#include <QList>
#include <QString>

namespace kelvra {

struct LibraryTopic {
    QString name;
    int priority = 2; // above 2: a topic the exam asks often

    friend bool operator==(const LibraryTopic &, const LibraryTopic &) = default;
};

struct LibrarySubject {
    QString name;
    int difficulty = 5; // 1..10
    bool examPhase2 = false;
    QList<LibraryTopic> topics;

    [[nodiscard]] static LibrarySubject fromJson(const Json &object);

    friend bool operator==(const LibrarySubject &, const LibrarySubject &) = default;
};

} // namespace kelvra
