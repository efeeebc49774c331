#pragma once
// One olympiad of the olympiads page: its area icon and a mark on top, its short name
// over its full name at the foot, in the accent of the olympiad.

#include "core/models/olympiad.h"
#include "core/widgets/choice_surface.h"

namespace kelvra {

class IconPlate;
class SelectMark;

class OlympiadCard : public ChoiceSurface {
    Q_OBJECT
public:
    explicit OlympiadCard(const Olympiad &olympiad, QWidget *parent = nullptr);

    void setMarked(bool marked);
    [[nodiscard]] const Olympiad &olympiad() const { return m_olympiad; }
    [[nodiscard]] SelectMark *mark() const { return m_mark; }

private:
    Olympiad m_olympiad;
    IconPlate *m_plate;
    SelectMark *m_mark;
};

} // namespace kelvra
