#pragma once
// The "Recordes" card: the student's personal bests as tiles, each only when it holds a
// value, in a grid of 4 columns from 640 px, 3 from 420, else 2.
//
//   RECORDES
//   Suas melhores marcas
//   ┌──────────┐ ┌──────────┐ ┌──────────┐
//   │ icon     │ │          │ │          │
//   │ 12.345 XP│ │ value scaled down to fit the tile
//   │ Melhor dia (grey)     │ sub-line (11 px)
//   └──────────┘ └──────────┘ └──────────┘

#include "features/user/profile/models/showcase_counts.h"
#include "features/user/profile/models/showcase_focus.h"
#include "features/user/profile/widgets/profile_surface.h"

#include <QColor>
#include <QList>
#include <optional>

namespace kelvra {

struct RecordItem {
    char32_t icon = 0;
    QColor colour;
    QString value;
    QString label;
    std::optional<QString> subLine;
};

class RecordsBoard : public ProfileSurface {
    Q_OBJECT
public:
    RecordsBoard(const std::optional<ShowcaseRecords> &records, const std::optional<ShowcaseFocus> &focus,
                 const std::optional<ShowcaseStats> &stats, bool owner, bool onlyYou, const QColor &accent,
                 QWidget *parent = nullptr);

    // The items shown, in order; an absent block adds none.
    [[nodiscard]] static QList<RecordItem> items(const std::optional<ShowcaseRecords> &records,
                                                 const std::optional<ShowcaseFocus> &focus,
                                                 const std::optional<ShowcaseStats> &stats);
    [[nodiscard]] static bool hasContent(const std::optional<ShowcaseRecords> &records, const std::optional<ShowcaseFocus> &focus,
                                         const std::optional<ShowcaseStats> &stats)
    {
        return !items(records, focus, stats).isEmpty();
    }
    // 4 from 640 px of width, 3 from 420, else 2.
    [[nodiscard]] static int columnsFor(int width);
};

// One record: the icon, the value (scaled down to fit), the label and the sub-line.
class RecordTile : public QWidget {
    Q_OBJECT
public:
    explicit RecordTile(RecordItem item, QWidget *parent = nullptr);

    [[nodiscard]] const RecordItem &item() const { return m_item; }
    // The value's scale at the current width: 1 when it fits.
    [[nodiscard]] double valueScale() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    RecordItem m_item;
};

} // namespace kelvra
