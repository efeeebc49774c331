#pragma once
// How the range's time divides among the blocks' intents: one rounded bar split into a
// segment per intent with time (weights in thousandths, at least one), fading in once,
// and a wrapping legend of colour, label and duration. No percentage is written.

#include "core/db/study_cycle_dashboard.h"
#include "core/models/study_block.h"
#include "platform/ui/animation.h"

#include <QColor>
#include <QWidget>
#include <vector>

namespace kelvra {

class DashCardEmpty;

struct IntentSplitEntry {
    BlockIntent intent = BlockIntent::teoria;
    qint64 seconds = 0;
    int weight = 0; // thousandths of the total, 1 … 100,000
};

class IntentSplit : public QWidget {
    Q_OBJECT
public:
    explicit IntentSplit(const std::vector<DashIntent> &intents, QWidget *parent = nullptr);

    [[nodiscard]] static std::vector<IntentSplitEntry> entriesOf(const std::vector<DashIntent> &intents);
    [[nodiscard]] static QString labelOf(BlockIntent intent);
    [[nodiscard]] static QColor colorOf(BlockIntent intent);

    [[nodiscard]] const std::vector<IntentSplitEntry> &entries() const { return m_entries; }
    [[nodiscard]] double opacity() const { return m_fade.value(); }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Lays the legend out at width: each item's top-left; answers the legend's height.
    double legendLayout(double width, QList<QPointF> *at) const;

    std::vector<IntentSplitEntry> m_entries;
    ui::ValueAnimation m_fade{0};
    bool m_started = false;
    DashCardEmpty *m_empty = nullptr;
};

} // namespace kelvra
