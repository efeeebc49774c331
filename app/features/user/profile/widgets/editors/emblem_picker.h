#pragma once
// The emblem picker: the owner taps, in the order wanted, up to the slot limit of
// unlocked emblems (mítico first, then the rarest); «Fixar na vitrine» hands back the
// ids in tap order, an empty list included. Pinned ids without a tile stay in the pick,
// count against the limit and come back. A desktop dialog from 700 px, else a sheet.
//
//   ⬡①     ⬡      ⬡②      tiles: medallion 64, order badge, name, tier
//   name   name   name     dimmed at the limit unless picked
//   2 de 3                         [Fixar na vitrine]

#include "core/models/achievement.h"
#include "features/user/profile/widgets/boards/board_text.h"
#include "features/user/profile/widgets/editors/showcase_editor_kit.h"
#include "platform/ui/pressable.h"

#include <QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QStackedLayout;

namespace kelvra {

class ShowcaseGrid;

// The picked ids in tap order, or none when closed without confirming.
QCoro::Task<std::optional<QStringList>> pickShowcaseEmblems(QWidget *context, QStringList pinned, int slots);

// The pick: the ids in tap order, at most the limit.
struct EmblemPick {
    QStringList picked;
    int limit = 3;

    // The first `limit` of the pinned ids.
    [[nodiscard]] static EmblemPick start(const QStringList &pinned, int limit);
    // Removes a picked id (later ones move up), else appends it while below the limit.
    void toggle(const QString &id);
    [[nodiscard]] bool full() const { return int(picked.size()) >= limit; }
    // The id's place in the pick, −1 when not picked.
    [[nodiscard]] int position(const QString &id) const { return int(picked.indexOf(id)); }
};

class EmblemPickTile : public ui::Pressable {
    Q_OBJECT
public:
    explicit EmblemPickTile(Achievement achievement, QWidget *parent = nullptr);

    void setState(int position, bool limitReached);
    [[nodiscard]] const Achievement &achievement() const { return m_achievement; }
    [[nodiscard]] int position() const { return m_position; }
    [[nodiscard]] bool isDimmed() const { return m_limitReached && m_position < 0; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Achievement m_achievement;
    int m_position = -1;
    bool m_limitReached = false;
};

class EmblemPicker : public QWidget {
    Q_OBJECT
public:
    using Loader = std::function<QCoro::Task<QList<Achievement>>()>;

    EmblemPicker(bool desktop, QStringList pinned, int slots, QWidget *parent = nullptr);
    ~EmblemPicker() override;

    [[nodiscard]] static QWidget *build(bool desktop, QStringList pinned, int slots);
    // 104-px columns, clamped to 3..6.
    [[nodiscard]] static int columnsFor(int width);
    // Tests: where the catalogue comes from (unset: the achievements service).
    static void setLoader(Loader loader);

    void toggle(const QString &id);
    [[nodiscard]] const EmblemPick &pick() const { return m_pick; }
    [[nodiscard]] bool isLoaded() const { return m_loaded; }
    [[nodiscard]] QList<EmblemPickTile *> tiles() const { return m_tiles; }
    [[nodiscard]] BoardText *counter() const { return m_counter; }
    [[nodiscard]] FilledActionButton *confirmButton() const { return m_confirm; }

private:
    void load();
    void showCatalogue(const QList<Achievement> &unlocked);
    void refresh();

    EmblemPick m_pick;
    bool m_loaded = false;
    QStackedLayout *m_stack = nullptr;
    ShowcaseGrid *m_grid = nullptr;
    QList<EmblemPickTile *> m_tiles;
    QPointer<BoardText> m_counter;
    QPointer<FilledActionButton> m_confirm;
};

} // namespace kelvra
