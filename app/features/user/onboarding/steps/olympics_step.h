#pragma once
// The olympiads page: the study list as cards to mark (1 to 20) under a search and area
// chips, with the count of marks, and the loading, error and empty states of the list.

#include "features/user/onboarding/steps/step_page.h"
#include "features/user/onboarding/steps/step_status_slot.h"

#include <QList>
#include <QPointer>

class QLabel;

namespace kelvra {

class ChoiceSurface;
class OlympiadCard;
class OlympiadCounterPill;
class OnboardingSearchBox;
class TileGridLayout;
namespace ui {
class FlowLayout;
}

class OlympicsStep : public StepPage {
    Q_OBJECT
public:
    static inline const QString kCapWarning = QStringLiteral("Dá para escolher até 20 competições. Desmarque uma para trocar.");

    explicit OlympicsStep(OnboardingController *controller, QWidget *parent = nullptr);

    [[nodiscard]] OnboardingSearchBox *searchBox() const { return m_search; }
    [[nodiscard]] OlympiadCounterPill *counter() const { return m_counter; }
    // The chips' labels in order ("Todas" first), the marked one, and a chip by label.
    [[nodiscard]] QStringList chipLabels() const;
    [[nodiscard]] QString markedChip() const;
    [[nodiscard]] ChoiceSurface *chip(const QString &label) const;
    [[nodiscard]] QList<OlympiadCard *> shownCards() const;
    [[nodiscard]] OlympiadCard *card(const QString &id) const;
    [[nodiscard]] StepStatus *status() const { return m_status.status(); }
    [[nodiscard]] QString statusMessage() const { return m_status.message(); }
    // How many times the cap warning was raised (for the tests of the toast's timing).
    [[nodiscard]] int capWarnings() const { return m_capWarnings; }

protected:
    void refresh() override;

private:
    void buildFromList();
    void applyFilter();
    void showStatus(char32_t icon, const QString &message, bool retry, bool busy);
    void chooseArea(const QString &label);
    void toggle(const QString &id);

    OlympiadCounterPill *m_counter;
    OnboardingSearchBox *m_search;
    QWidget *m_chips;
    ui::FlowLayout *m_chipFlow;
    QList<QPair<QString, ChoiceSurface *>> m_chipList;
    QWidget *m_grid;
    TileGridLayout *m_gridLayout;
    QList<OlympiadCard *> m_cards;
    QWidget *m_body;
    StepStatusSlot m_status;
    QString m_query;
    QString m_area;
    QStringList m_builtIds; // the list the cards and chips show
    bool m_built = false;
    int m_capWarnings = 0;
};

} // namespace kelvra
