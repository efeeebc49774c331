#pragma once
// The signed-in user's age bracket; every update notifies, also an unchanged one.

#include "core/user/age/age_bracket.h"

#include <QObject>

namespace kelvra {

class AgeNotifier : public QObject {
    Q_OBJECT
public:
    static AgeNotifier &instance();
    [[nodiscard]] AgeBracket value() const { return m_value; }
    void update(AgeBracket bracket);
    void reset() { update(AgeBracket::under14); }

Q_SIGNALS:
    void changed();

private:
    AgeBracket m_value = AgeBracket::under14;
};

} // namespace kelvra
