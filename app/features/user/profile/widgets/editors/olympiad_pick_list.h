#pragma once
// The searchable olympiad list of the showcase editors: it reads the catalogue once when
// made (the active olympiads by short name), shows a spinner until the answer, and a
// short message with «Tentar de novo» when the catalogue could not be read. The search
// folds case and the accents of á à â ã é ê í ó ô õ ú ç; rows are made only as they come
// into view (260 px of list). With a maximum, unselected rows are disabled once that many
// are selected. A tap hands the olympiad to the caller, who changes the selection.
//
//   [🔍 Buscar olimpíada          ]
//   ● OBMEP                       ✓
//     Olimpíada Brasileira de …
//   ● OBF                         ○

#include "features/user/profile/models/olympiad_ref.h"

#include <QCoroTask>

#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <functional>
#include <optional>

class QLineEdit;
class QStackedLayout;

namespace kelvra {

namespace ui {
class VirtualList;
}

// Lower case, then á à â ã → a, é ê → e, í → i, ó ô õ → o, ú → u, ç → c.
[[nodiscard]] QString foldForSearch(const QString &text);
// The olympiads whose folded short name or name holds the folded, trimmed query.
[[nodiscard]] QList<OlympiadRef> filterOlympiads(const QList<OlympiadRef> &all, const QString &query);

class OlympiadPickList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kListHeight = 260;
    using Loader = std::function<QCoro::Task<std::optional<QList<OlympiadRef>>>()>;

    OlympiadPickList(QSet<QString> selected, std::function<void(const OlympiadRef &)> onTap, std::optional<int> maximum,
                     QWidget *parent = nullptr);
    // One olympiad to pick, chosen marked: a tap stores the olympiad in chosen (which must
    // outlive the list) and calls changed.
    [[nodiscard]] static OlympiadPickList *single(std::optional<OlympiadRef> &chosen, std::function<void()> changed);
    ~OlympiadPickList() override;

    void setSelected(QSet<QString> selected);
    [[nodiscard]] const QSet<QString> &selected() const { return m_selected; }
    [[nodiscard]] bool isFull() const { return m_max && int(m_selected.size()) >= *m_max; }
    // The rows shown for the current query (empty before the catalogue arrives).
    [[nodiscard]] const QList<OlympiadRef> &shown() const { return m_shown; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool hasFailed() const { return m_failed; }
    [[nodiscard]] QLineEdit *searchField() const { return m_search; }
    [[nodiscard]] ui::VirtualList *list() const { return m_list; }
    void setQuery(const QString &query);

    // Tests: where the catalogue comes from (unset: the olympiad catalogue).
    static void setLoader(Loader loader);

private:
    class Source;
    void load();
    void applyQuery();

    QSet<QString> m_selected;
    std::function<void(const OlympiadRef &)> m_onTap;
    std::optional<int> m_max;
    QList<OlympiadRef> m_all;
    QList<OlympiadRef> m_shown;
    bool m_loading = true;
    bool m_failed = false;
    QLineEdit *m_search = nullptr;
    QStackedLayout *m_stack = nullptr;
    ui::VirtualList *m_list = nullptr;
    Source *m_source = nullptr;
};

} // namespace kelvra
