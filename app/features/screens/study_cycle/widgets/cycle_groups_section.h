#pragma once
// The student's cycles on the cycle home: "SEUS CICLOS", one card per active group (its
// progress ring with the group's icon, the label over a sub line, the exam countdown and
// one short insight or the week's study time as chips), then the "Novo ciclo" tile. A tap
// on a card opens the group; the tile starts a new cycle. Cards light up under the pointer
// (160 ms). setGroups updates the cards in place, so a ring moves from the value it shows.

#include "core/utils/responsive.h"
#include "features/screens/study_cycle/models/study_cycle_group.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_actions.h"
#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"
#include "platform/ui/tokens.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace kelvra {

namespace ui {
class TextBlockView;
}

class CycleProgressRing;

struct CycleGroupInsight {
    ui::Rgba color;
    char32_t icon;
    QString text;
    friend bool operator==(const CycleGroupInsight &, const CycleGroupInsight &) = default;
};

// The one insight a group's card shows, first match wins; none when nothing stands out.
[[nodiscard]] std::optional<CycleGroupInsight> groupInsight(const StudyCycleGroup &group);
// The card's ring value: items done (Lista) or topics mastered over the visible topics.
[[nodiscard]] double groupProgress(const StudyCycleGroup &group);
[[nodiscard]] QString groupSubLine(const StudyCycleGroup &group);

struct CycleGroupChip {
    char32_t icon;
    QString text;
    ui::Rgba color;
    friend bool operator==(const CycleGroupChip &, const CycleGroupChip &) = default;
};

// The chips of a group's card, in order.
[[nodiscard]] QList<CycleGroupChip> groupChips(const StudyCycleGroup &group);

class CycleGroupCard : public ui::Pressable {
    Q_OBJECT
public:
    CycleGroupCard(const Responsive &r, StudyCycleGroup group, std::function<void(StudyCycleGroup)> onTap,
                   QWidget *parent = nullptr);

    // New figures for the same card: the ring turns toward the new value.
    void setGroup(StudyCycleGroup group);

    [[nodiscard]] const StudyCycleGroup &group() const { return m_group; }
    [[nodiscard]] CycleProgressRing *ring() const { return m_ring; }
    [[nodiscard]] bool hovered() const { return isHovered(); }
    // The surface and border drawn now (between the plain and the hovered look).
    [[nodiscard]] QColor surfaceColor() const;
    [[nodiscard]] QColor borderColor() const;
    [[nodiscard]] double hoverProgress() const { return m_hover.value(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void hoveredChanged() override;

private:
    void buildContent();
    void buildChips();

    Responsive m_r;
    StudyCycleGroup m_group;
    std::function<void(StudyCycleGroup)> m_onTap;
    CycleProgressRing *m_ring = nullptr;
    QVBoxLayout *m_column = nullptr;
    QPointer<QWidget> m_content;
    ui::TextBlockView *m_label = nullptr;
    ui::TextBlockView *m_sub = nullptr;
    QVBoxLayout *m_contentColumn = nullptr;
    QPointer<QWidget> m_pills; // the chips, rebuilt only when they change
    QList<CycleGroupChip> m_chips;
    ui::ValueAnimation m_hover{0};
};

class CycleGroupsSection : public QWidget {
    Q_OBJECT
public:
    // Cards open groups through actions.onOpenGroup; the tile runs actions.onCreateGroup.
    CycleGroupsSection(const Responsive &r, QList<StudyCycleGroup> groups, const CycleHomeActions &actions,
                       QWidget *parent = nullptr);

    // The cards of groups already shown are updated in place; others are made or dropped.
    void setGroups(QList<StudyCycleGroup> groups);
    [[nodiscard]] QList<CycleGroupCard *> cards() const { return m_cards; }

private:
    Responsive m_r;
    CycleHomeActions::GroupAction m_onOpenGroup;
    QVBoxLayout *m_list = nullptr;
    QList<CycleGroupCard *> m_cards;
};

} // namespace kelvra
