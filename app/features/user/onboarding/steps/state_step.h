#pragma once
// The optional state page: the states by region as tiles under a search, the picked
// state (with its clear button) or the way to skip above them, and the loading, error
// and empty states of the list.

#include "features/user/onboarding/steps/step_page.h"
#include "features/user/onboarding/steps/step_status_slot.h"

#include <QList>
#include <QPointer>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class ElidedLabel;
class OnboardingSearchBox;
class StateTile;
class TileGridLayout;
struct BrazilianState;

class StateStep : public StepPage {
    Q_OBJECT
public:
    StateStep(OnboardingController *controller, bool skippable, QWidget *parent = nullptr);

    [[nodiscard]] OnboardingSearchBox *searchBox() const { return m_search; }
    [[nodiscard]] QWidget *pickedBox() const { return m_picked; }
    [[nodiscard]] QString pickedText() const;
    [[nodiscard]] QToolButton *clearButton() const { return m_clear; }
    [[nodiscard]] QPushButton *skipButton() const { return m_skip; }
    // The status block shown in place of the list, if any.
    [[nodiscard]] StepStatus *status() const { return m_status.status(); }
    [[nodiscard]] QString statusMessage() const { return m_status.message(); }
    // The region labels shown, top to bottom, each with its visible tiles' codes.
    [[nodiscard]] QList<QPair<QString, QStringList>> shownGroups() const;
    [[nodiscard]] StateTile *tileFor(const QString &sigla) const;

protected:
    void refresh() override;

private:
    struct Section {
        QString label;
        QWidget *box;
        TileGridLayout *grid;
        QList<StateTile *> tiles; // in the order they are laid out
    };
    void buildSections();
    // Puts the tiles of these states first, in this order.
    void orderTiles(Section &section, const QList<BrazilianState> &leading);
    void applyQuery();
    void showStatus(char32_t icon, const QString &message, bool retry, bool busy);

    bool m_skippable;
    QWidget *m_picked;
    ElidedLabel *m_pickedText;
    QToolButton *m_clear;
    QPushButton *m_skip;
    OnboardingSearchBox *m_search;
    QWidget *m_body;
    QVBoxLayout *m_bodyColumn;
    StepStatusSlot m_status;
    QList<Section> m_sections;
    int m_builtFor = -1; // the size of the list the sections show
    QString m_query;
};

} // namespace kelvra
