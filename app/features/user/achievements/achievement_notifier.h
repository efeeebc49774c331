#pragma once
// The queue of achievement unlock notices waiting to be shown. This form keeps the
// queue; the unlock toasts that drain it come with the achievements feature.

#include "platform/json/json.h"

#include <QObject>
#include <vector>

namespace kelvra {

class AchievementNotifier : public QObject {
    Q_OBJECT
public:
    static AchievementNotifier &instance();
    // Achievement rows, in the order they are to be announced.
    void push(const std::vector<Json> &achievements);
    [[nodiscard]] const std::vector<Json> &queue() const { return m_queue; }
    void clear();

Q_SIGNALS:
    void changed();

private:
    std::vector<Json> m_queue;
};

} // namespace kelvra
