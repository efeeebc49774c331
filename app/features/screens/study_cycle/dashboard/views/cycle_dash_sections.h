#pragma once
// What both layouts of the cycle dashboard share: the card frames with their titles,
// subtitles and accents, the hero and key-figure blocks, and the actions the views reach
// (the screen carries them out). Cards whose charts come later show the kit's empty block.

#include "core/db/study_cycle_dashboard.h"

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace kelvra {

class DashCard;

struct CycleDashActions {
    // A tap on a group: that group, or all groups when it is the chosen one.
    std::function<void(const QString &groupId)> toggleGroup;
    std::function<void()> openCycle; // «/ciclo-de-estudos»
};

// The text of a card whose content is still to come.
[[nodiscard]] QString cycleDashInterimText();
// «semana de 05/03».
[[nodiscard]] QString cycleDashWeekSubtitle(const DashWeek &week);

// A card of the dashboard; body null: the interim empty block of the given height.
[[nodiscard]] DashCard *cycleDashCard(char32_t icon, const QString &title, const QColor &accent, QWidget *body,
                                      const QString &subtitle, bool wide, int emptyHeight = 140);

// The groups of the dashboard as chips in wrapping rows (the chosen one outlined in its
// colour); a tap toggles the filter. The group chart takes their place later.
class CycleDashGroupChips : public QWidget {
    Q_OBJECT
public:
    CycleDashGroupChips(const std::vector<DashGroup> &groups, const std::optional<QString> &chosen,
                        std::function<void(const QString &)> onTap, QWidget *parent = nullptr);
    [[nodiscard]] QList<QWidget *> chips() const { return m_chips; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int place(int width, bool apply) const;
    QList<QWidget *> m_chips;
};

} // namespace kelvra
