#pragma once
// The olympiad list page's state over the catalogue service: every olympiad in the
// service's order, the areas offered as chips, the query and the selected area (both kept
// across reloads, a selected area that a reload no longer lists included), the filtered
// list, the loading flag and the error text. Loads are not serialised (the last to finish
// wins); one that ends after the controller is gone changes nothing.

#include "core/models/olympiad.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <optional>

namespace kelvra {

class OlympiadListController : public QObject {
    Q_OBJECT
public:
    static constexpr char kError[] = "Não foi possível carregar as olimpíadas.";

    explicit OlympiadListController(QObject *parent = nullptr);

    QCoro::Task<> load(bool forceRefresh = false);
    // The field's text, lower-cased.
    void setQuery(const QString &text);
    void selectArea(std::optional<QString> area);

    [[nodiscard]] const QList<Olympiad> &all() const { return m_all; }
    [[nodiscard]] const QList<Olympiad> &filtered() const { return m_filtered; }
    [[nodiscard]] const QStringList &areas() const { return m_areas; }
    [[nodiscard]] const std::optional<QString> &selectedArea() const { return m_area; }
    [[nodiscard]] const QString &query() const { return m_query; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] const std::optional<QString> &error() const { return m_error; }

Q_SIGNALS:
    void changed();
    // Only the filtered list changed (a keystroke, a chip).
    void filterChanged();

private:
    void applyFilters();

    QList<Olympiad> m_all;
    QList<Olympiad> m_filtered;
    QStringList m_areas;
    std::optional<QString> m_area;
    QString m_query;
    bool m_loading = true;
    std::optional<QString> m_error;
};

} // namespace kelvra
