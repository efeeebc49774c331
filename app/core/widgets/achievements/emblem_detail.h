#pragma once
// The detail of one emblem: the medallion at 112, the tier pill, the description (or the
// secret-emblem text) and one line each for rarity, progress, unlock date, title and XP.
// showEmblemDetail opens it as a desktop dialog from 700 px of window width, else as a
// bottom sheet with a drag handle.

#include "core/models/achievement.h"

#include <QCoroTask>
#include <QWidget>

namespace kelvra {

struct EmblemDetailLine {
    char32_t icon; // lucide
    QString text;
    QColor color;
    friend bool operator==(const EmblemDetailLine &, const EmblemDetailLine &) = default;
};

// The description shown, the secret-emblem text for an empty or blank one.
[[nodiscard]] QString emblemDescription(const Achievement &a);
// The lines under the description, in order; the date in local time.
[[nodiscard]] QList<EmblemDetailLine> emblemDetailLines(const Achievement &a, bool locked);

class EmblemBody : public QWidget {
    Q_OBJECT
public:
    EmblemBody(const Achievement &a, bool locked, QWidget *parent = nullptr);
};

QCoro::Task<> showEmblemDetail(QWidget *context, Achievement achievement, bool locked = false);

} // namespace kelvra
