#pragma once
// Puts a list of subjects or topics in a new order: rows dragged by their handle, the
// ids in the new order handed to the caller's save action. It knows nothing of the
// backend. From a 700-wide window it is a plain dialog (at most 520 × 640), below a
// bottom sheet of at most 85 % of the window. It answers true after a stored order,
// false after "Cancelar" or a save with nothing changed (no call), none when dismissed;
// a refused save shows the caller's error text and keeps the user's order.
//
//   ╭──────────────────────────────╮
//   │ Ordenar Física               │
//   │ O ciclo passa pelos conteúdos de cima para baixo. … │
//   │ 1 Cinemática              ⋮⋮ │
//   │ 2 Dinâmica                ⋮⋮ │
//   │ [Cancelar]  [✓ Salvar ordem] │
//   ╰──────────────────────────────╯

#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

namespace kelvra {

class PlanningMainButton;
class PlanningReorderList;

struct ReorderItem {
    QString id;
    QString label;
    std::optional<QString> detail{};
    friend bool operator==(const ReorderItem &, const ReorderItem &) = default;
};

struct ReorderSheetInput {
    QString title;
    QString subtitle;
    QList<ReorderItem> items;
    QColor accent{0xFF8B45A3};
    std::function<QCoro::Task<bool>(QStringList ids)> onSave;
    std::function<std::optional<QString>()> errorText;
};

class ReorderNodesSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDialogMaxWidth = 520;
    static constexpr int kDialogMaxHeight = 640;
    static constexpr qreal kSheetMaxHeight = 0.85;

    static QCoro::Task<std::optional<bool>> show(QWidget *context, ReorderSheetInput input);

    explicit ReorderNodesSheet(ReorderSheetInput input, QWidget *parent = nullptr);

    // The list's move report applied: the row at from goes to to, counted before it was
    // taken out (to above from is lowered by one).
    static void moveItem(QList<ReorderItem> &items, int from, int to);

    void move(int from, int to);
    [[nodiscard]] bool changed() const;
    [[nodiscard]] QStringList ids() const;
    [[nodiscard]] PlanningReorderList *list() const { return m_list; }
    [[nodiscard]] PlanningMainButton *saveButton() const { return m_save; }
    [[nodiscard]] PlanningMainButton *cancelButton() const { return m_cancel; }

    QCoro::Task<> save();

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

private:
    void refresh();

    ReorderSheetInput m_input;
    QList<ReorderItem> m_items;
    bool m_saving = false;
    PlanningReorderList *m_list = nullptr;
    PlanningMainButton *m_save = nullptr;
    PlanningMainButton *m_cancel = nullptr;
};

} // namespace kelvra
