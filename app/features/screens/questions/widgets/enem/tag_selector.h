#pragma once
// The ENEM filter editor's content tags: a search field, the chosen tags (sorted, each a
// chosen chip that a tap removes), then the tags found for the chosen areas and the search
// (not yet chosen, in the order received, labelled with their question count; a tap adds
// one), at most 24 until "Ver mais N" shows the rest. It has its own EnemRepository, so its
// memo of tag lists lives as long as the open editor, and it keeps no selection: a tap
// reports the new tag set and the editor hands it back through setSelection.
//
// Loads run at creation, at once when the set of chosen areas changes, 350 ms after the
// last keystroke and at once after the clear icon empties the field. Loads may overlap;
// only the answer of the latest load is shown (an older one leaves the spinner up, even
// for the same text, since it may be for other areas), and an answer that arrives after
// the selector is gone is dropped.

#include "features/screens/questions/models/enem_filter_enums.h"
#include "features/screens/questions/models/enem_tag_option.h"
#include "core/models/ordered_set.h"
#include "core/widgets/questions/shared/questions_themed_view.h"
#include "platform/async/timer_source.h"

#include <QCoroTask>
#include <QList>
#include <functional>
#include <memory>

namespace kelvra {

namespace ui {
class Pressable;
}
class EnemRepository;
class FilterMutedText;
class QuestionsSpinner;
class SelectableChipFlow;
class TagSearchField;

class TagSelector : public QuestionsThemedView {
    Q_OBJECT
public:
    static constexpr int kShownTags = 24;
    static constexpr std::chrono::milliseconds kSearchDebounce{350};
    static constexpr char kLoadingText[] = "Carregando conteúdos…";
    static constexpr char kNoMatch[] = "Nenhum conteúdo com esse nome.";
    static constexpr char kNothing[] = "Nenhum conteúdo disponível para este recorte.";

    TagSelector(OrderedSet<EnemDiscipline> disciplines, OrderedSet<QString> selectedTags,
                std::function<void(OrderedSet<QString>)> onChange, TimerSource &timers = TimerSource::system(),
                QWidget *parent = nullptr);
    ~TagSelector() override;

    // What the editor holds now; a set of areas that differs, as a set, reloads at once.
    void setSelection(OrderedSet<EnemDiscipline> disciplines, OrderedSet<QString> selectedTags);

    [[nodiscard]] TagSearchField *searchField() const { return m_field; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool showsAll() const { return m_showAll; }
    [[nodiscard]] const QList<EnemTagOption> &loadedTags() const { return m_tags; }
    [[nodiscard]] SelectableChipFlow *selectedFlow() const { return m_selectedFlow; }
    [[nodiscard]] SelectableChipFlow *listFlow() const { return m_listFlow; }
    // The "Ver mais N" link while tags stay hidden, else null.
    [[nodiscard]] ui::Pressable *moreLink() const;
    // The empty-list line while it shows, else empty.
    [[nodiscard]] QString emptyText() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

Q_SIGNALS:
    // After a load's answer was shown or dropped, and after a rebuild of the list.
    void listChanged();

private:
    void startLoad();
    QCoro::Task<> load(QString query, OrderedSet<EnemDiscipline> disciplines, quint64 generation);
    void onKeystroke();
    void rebuild();
    void toggle(const QString &tag);

    // Shared with the loads in flight, which finish inside it after the selector is gone.
    std::shared_ptr<EnemRepository> m_repository;
    TimerSource &m_timers;
    TimerSlot m_debounce;
    OrderedSet<EnemDiscipline> m_disciplines;
    OrderedSet<QString> m_selected;
    std::function<void(OrderedSet<QString>)> m_onChange;
    QList<EnemTagOption> m_tags;
    bool m_loading = true;
    bool m_showAll = false;
    QString m_latestQuery;
    quint64 m_generation = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    TagSearchField *m_field;
    SelectableChipFlow *m_selectedFlow;
    QWidget *m_loadingRow;
    QuestionsSpinner *m_spinner;
    SelectableChipFlow *m_listFlow;
    ui::Pressable *m_more;
    FilterMutedText *m_empty;
};

} // namespace kelvra
