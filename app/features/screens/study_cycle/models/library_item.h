#pragma once
// One shared cycle as the library lists it, read from an item object of the library's
// replies, with the texts and the colour the cards show.

#include "features/screens/study_cycle/models/library_category.h"
#include "features/screens/study_cycle/models/study_cycle_enums.h"
#include "platform/json/json.h"
#include "platform/ui/tokens.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace kelvra {

struct LibraryItem {
    QString id;
    QString title;
    QString description;
    LibraryCategory category = LibraryCategory::outros;
    QStringList tags;
    bool official = false; // a cycle of the app's makers
    QString authorName = QStringLiteral("Kelvra");
    bool verified = false;
    StudyGroupMode mode = StudyGroupMode::planejado;
    std::optional<QString> iconName;
    std::optional<QString> colorHex;
    int subjectsCount = 0;
    int topicsCount = 0;
    bool hasRoutine = false;
    int downloadsCount = 0;
    bool installed = false; // the student installed it before

    // Raises StudyCycleParseError for a missing or non-text id and for any key of the
    // wrong JSON type.
    [[nodiscard]] static LibraryItem fromJson(const Json &object);

    [[nodiscard]] QString sizeLabel() const;
    [[nodiscard]] QString downloadsLabel() const;
    [[nodiscard]] ui::Rgba color() const;
    // 999, "1,3 mil", "2,3 mi": halves round up in decimal.
    [[nodiscard]] static QString compactCount(qint64 n);

    friend bool operator==(const LibraryItem &, const LibraryItem &) = default;
};

} // namespace kelvra
