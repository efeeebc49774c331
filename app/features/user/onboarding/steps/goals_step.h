#pragma once
// The goals page: five goals to mark in any number, in two columns on a wide page, with
// the count of marked goals at the right of the eyebrow once there is one.

#include "features/user/onboarding/steps/step_page.h"

#include <QList>

class QGridLayout;
class QLabel;

namespace kelvra {

class ChoiceSurface;
class IconPlate;
class SelectMark;

class GoalsStep : public StepPage {
    Q_OBJECT
public:
    explicit GoalsStep(OnboardingController *controller, QWidget *parent = nullptr);

    struct Tile {
        QString key;
        ChoiceSurface *surface;
        IconPlate *plate;
        SelectMark *mark;
    };
    [[nodiscard]] const QList<Tile> &tiles() const { return m_tiles; }
    // Hidden while no goal is marked.
    [[nodiscard]] QLabel *count() const { return m_count; }
    [[nodiscard]] int columnCount() const { return m_columns; }

protected:
    void refresh() override;
    void arrange(bool wide) override;

private:
    QLabel *m_count;
    QGridLayout *m_grid;
    QList<Tile> m_tiles;
    int m_columns = 0;
};

} // namespace kelvra
