#pragma once
// The board the league tab shows, from the page snapshot: a skeleton while the first
// load runs, an empty or failure state, a podium of the first three places, the table
// of the rows after them, the student's own row under "Sua posição" when it is not
// among the loaded rows, and "Ver mais". Table mode (the desktop) adds the column header
// and, from 600 of the section's own width, the tier column.
//
// What the section decides is worked out apart from its views (ligaBoardPlan,
// ligaEmptyCase), so its rules read as tables.

#include "features/pages/liga/liga_actions.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

namespace kelvra {

class TodayPressable;

struct LigaBoardPlan {
    enum class Kind { skeleton, board, empty };
    Kind kind = Kind::empty;
    std::vector<RankingEntry> podium; // the first three entries, or none
    std::vector<RankingEntry> rows;   // the table rows after the podium
    std::optional<RankingEntry> extraOwn;
    bool ownerMode = false;
    bool loadMore = false;
    int loaded = 0;
};
[[nodiscard]] LigaBoardPlan ligaBoardPlan(const LigaSnapshot &snapshot);

struct LigaEmptyCase {
    enum class Action { none, retry, pickState, following, practice };
    QString title;
    QString message; // empty: none
    char32_t icon = 0;
    QColor color;
    Action action = Action::none;
    QString actionLabel;
};
[[nodiscard]] LigaEmptyCase ligaEmptyCase(const LigaSnapshot &snapshot);

// The colour of a board position's medal.
[[nodiscard]] QColor ligaMedalColor(int position);

class LigaTierLabel : public QWidget {
    Q_OBJECT
public:
    explicit LigaTierLabel(int tier, QWidget *parent = nullptr);
};

class LigaTableHeader : public QWidget {
    Q_OBJECT
public:
    LigaTableHeader(bool week, bool owner, bool tierColumn, QWidget *parent = nullptr);
};

class LigaRow : public QWidget {
    Q_OBJECT
public:
    LigaRow(const RankingEntry &entry, bool table, std::function<void()> onTap, std::function<void()> onMenu,
            bool tierColumn, QWidget *parent = nullptr);
    [[nodiscard]] const RankingEntry &entry() const { return m_entry; }
    [[nodiscard]] TodayPressable *pressable() const { return m_pressable; }
    [[nodiscard]] QWidget *menuButton() const { return m_menu; }
    // Whether the row paints the tier column (tables from 600 px wide).
    [[nodiscard]] bool showsTier() const { return m_showsTier; }
    [[nodiscard]] static QString accessibleLabel(const RankingEntry &entry);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    RankingEntry m_entry;
    int m_height = 0;
    bool m_showsTier = false;
    TodayPressable *m_pressable = nullptr;
    QWidget *m_menu = nullptr;
};

class LigaPodium : public QWidget {
    Q_OBJECT
public:
    LigaPodium(const std::vector<RankingEntry> &top, bool table, std::function<void(RankingEntry)> onOpenProfile,
               QWidget *parent = nullptr);
};

class LigaSkeleton : public QWidget {
    Q_OBJECT
public:
    LigaSkeleton(bool table, int rows, QWidget *parent = nullptr);
};

class LigaEmpty : public QWidget {
    Q_OBJECT
public:
    LigaEmpty(const LigaSnapshot &snapshot, const LigaActions &actions, QWidget *parent = nullptr);
    [[nodiscard]] const LigaEmptyCase &shownCase() const { return m_case; }

private:
    LigaEmptyCase m_case;
};

class LigaLoadMore : public QWidget {
    Q_OBJECT
public:
    LigaLoadMore(int loaded, int participants, bool loadingMore, std::function<void()> onLoadMore, QWidget *parent = nullptr);
};

class LigaBoardSection : public QWidget {
    Q_OBJECT
public:
    // The own-row name: with markOwnRow the student's row carries it (the phone layout
    // finds it on screen by it).
    static constexpr const char *kOwnRowName = "liga-own-row";

    LigaBoardSection(LigaSnapshot snapshot, LigaActions actions, bool table, bool markOwnRow, QWidget *parent = nullptr);
    [[nodiscard]] bool tierColumn() const { return m_tierColumn; }
    [[nodiscard]] const LigaBoardPlan &plan() const { return m_plan; }
    // The student's own row while one is built.
    [[nodiscard]] QWidget *ownRow() const { return m_ownRow; }
    // A new snapshot; the views are made again (the controller notifies after changes).
    void setSnapshot(LigaSnapshot snapshot);

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();

    LigaSnapshot m_snapshot;
    LigaActions m_actions;
    bool m_table;
    bool m_markOwnRow;
    bool m_tierColumn = false;
    LigaBoardPlan m_plan;
    QWidget *m_content = nullptr;
    QWidget *m_rowsPanel = nullptr; // the panel around m_rows, kept while the board has rows
    QWidget *m_rows = nullptr;
    QPointer<QWidget> m_ownRow;
};

} // namespace kelvra
