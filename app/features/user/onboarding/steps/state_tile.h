#pragma once
// One state of the state page: its code large over its name, with a mark while picked.

#include "features/user/onboarding/onboarding_data_service.h"
#include "core/widgets/choice_surface.h"

class QLabel;

namespace kelvra {

class SelectMark;

class StateTile : public ChoiceSurface {
    Q_OBJECT
public:
    explicit StateTile(const BrazilianState &state, QWidget *parent = nullptr);

    void setMarked(bool marked);
    [[nodiscard]] const BrazilianState &state() const { return m_state; }
    [[nodiscard]] SelectMark *mark() const { return m_mark; }

private:
    BrazilianState m_state;
    QLabel *m_code;
    SelectMark *m_mark;
};

} // namespace kelvra
