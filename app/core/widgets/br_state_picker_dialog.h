#pragma once
// The wide-screen state choice: a dialog listing the 27 states three to a row under a
// search by name or code, the chosen state in gold and the student's own state marked.
// Enter takes the first match; a tile takes its state; "Meu estado" takes the own one.
// Nothing is saved here: the caller gets the code (none when closed without a choice).

#include <QCoroTask>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

class QGridLayout;
class QLabel;

namespace kelvra {

class OnboardingSearchBox;
class BrStateTile;

// Lower case, with á à â ã, é ê, í, ó ô õ, ú and ç taken to their plain letters.
[[nodiscard]] QString brStateFold(const QString &text);
// The indexes in brStates, in table order, whose folded code equals the folded, trimmed
// query or whose folded name contains it; every state for an empty query.
[[nodiscard]] std::vector<int> brStateMatches(const QString &query);

// The dialog's body: the search field and the tiles of the matches.
class BrStatePickerBody : public QWidget {
    Q_OBJECT
public:
    BrStatePickerBody(std::optional<QString> selected, std::optional<QString> own, QWidget *parent = nullptr);

    [[nodiscard]] OnboardingSearchBox *searchField() const { return m_search; }
    // The codes of the tiles shown, in order (empty while "Nenhum estado" shows).
    [[nodiscard]] QStringList shownCodes() const;
    [[nodiscard]] BrStateTile *tileFor(const QString &code) const;

Q_SIGNALS:
    void picked(const QString &code);

private:
    void applyQuery();

    OnboardingSearchBox *m_search;
    QLabel *m_empty;
    QWidget *m_gridHost;
    QGridLayout *m_grid;
    std::vector<BrStateTile *> m_tiles; // one per state, in table order
    std::vector<int> m_matches;
};

QCoro::Task<std::optional<QString>> showBrStatePickerDialog(QWidget *context, std::optional<QString> selected,
                                                            std::optional<QString> own);

} // namespace kelvra
