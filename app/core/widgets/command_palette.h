#pragma once
// The command palette (Ctrl+K): a query field over a fixed catalogue of destinations,
// matched by accent-insensitive prefixes of title words and keywords; once something is
// typed it also offers to search the question bank and, when the AI tutor is open to the
// user, to ask it. Arrows move the selection (wrapping), Enter runs it, Escape closes.
// Tab destinations replace the location; every other row is pushed with its extra.

#include "core/widgets/palette_item.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace kelvra {

class PaletteQueryField;
class PaletteRow;
class Router;

class CommandPalette : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 620;
    static constexpr int kMaxHeight = 520;

    // Opens the palette over the window of context; completes once it has closed.
    static QCoro::Task<> show(QWidget *context);

    [[nodiscard]] static QList<PaletteItem> catalog();
    // Lower case, trimmed, the accented letters folded to their plain forms.
    [[nodiscard]] static QString normalize(const QString &text);
    // The rows for a query: matching destinations in catalogue order, then the search and
    // AI rows (the AI row first for a question-like query).
    [[nodiscard]] static QList<PaletteItem> resultsFor(const QList<PaletteItem> &items, const QString &query, bool aiAllowed);

    // items and aiAllowed stay as given for the palette's life; router is where rows lead.
    CommandPalette(QList<PaletteItem> items, bool aiAllowed, Router *router, QWidget *parent = nullptr);

    [[nodiscard]] const QList<PaletteItem> &results() const { return m_results; }
    [[nodiscard]] int selected() const { return m_selected; }
    [[nodiscard]] QList<PaletteRow *> rows() const { return m_rows; }
    [[nodiscard]] PaletteQueryField *queryField() const { return m_query; }
    void focusQuery();

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void queryChanged();
    void rebuild();
    void select(int index);
    void run(int index);
    void closePalette();

    QList<PaletteItem> m_items;
    bool m_aiAllowed;
    QPointer<Router> m_router;
    QList<PaletteItem> m_results;
    int m_selected = 0;

    PaletteQueryField *m_query;
    QWidget *m_queryRow;
    QScrollArea *m_scroll;
    QWidget *m_list;
    QVBoxLayout *m_listLayout;
    QWidget *m_hints;
    QList<PaletteRow *> m_rows;
};

} // namespace kelvra
