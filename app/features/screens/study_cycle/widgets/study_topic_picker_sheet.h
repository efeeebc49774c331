#pragma once
// "Vincular ao ciclo": links a focus-timer session to one topic of the study cycle, so
// that its time counts towards the topic's weekly target. It reads the cycle once
// (cyclePickerState: no forced fetch), lists the active groups that have a visible topic,
// their subjects that have any topic and those subjects' topics that are not archived,
// marks the topic linked now and answers the choice; it writes nothing. From a 700-wide
// window it is a DesktopDialog with the groups at the left and the shown group's
// subjects at the right; below, a floating card (at most 520 wide and 78 % of the window
// high) where one group is open at a time.
//
//   card  ╭──────────────────────────────────╮   dialog  [🔗] Vincular ao ciclo        ✕
//         │ [🔗] Vincular ao ciclo         ✕ │           ┌──────────┬─────────────────┐
//         │ O tempo desta sessão conta…      │           │ ◎ ENEM   │ FÍSICA          │
//         │ ╭ ◎ ENEM                     ˄ ╮ │           │   12 c.  │ ◉ Cinemática 50%│
//         │ │ FÍSICA                        │ │           │ ◎ OBF    │ ✓ Óptica        │
//         │ │ ◉ Cinemática              50% │ │           └──────────┴─────────────────┘
//         │ ╰───────────────────────────────╯ │           [⛓ Remover vínculo]
//         │ [       ⛓ Remover vínculo       ] │
//         ╰──────────────────────────────────╯
//
// The answer: none when it was closed (keep the link), `cleared` (remove it) or `ref`.

#include "features/screens/study_cycle/models/study_cycle_state.h"
#include "core/models/study_topic_ref.h"

#include <QCoroTask>
#include <QList>
#include <QMetaType>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

class QScrollArea;
class QVBoxLayout;

namespace kelvra {

struct StudyTopicPickResult {
    std::optional<StudyTopicRef> ref;
    bool cleared = false;
};

// What the picker lists and how, apart from its views.
namespace topic_picker {
// Active groups (server order) with at least one visible topic; none without a state.
[[nodiscard]] QList<StudyCycleGroup> groups(const StudyCycleState *state);
// A group's subjects (no exam pseudo-subject) whose topic list is not empty, archived
// and implicit topics included.
[[nodiscard]] QList<StudyCycleSubject> subjects(const StudyCycleGroup &group);
// 0 with blocks of the round still to study, 1 in progress, 2 otherwise.
[[nodiscard]] int rank(const StudyCycleTopic &topic);
// The subject's topics that are not archived, by rank and then display order.
[[nodiscard]] QList<StudyCycleTopic> topics(const StudyCycleSubject &subject);
// The first active group holding currentTopicId in any subject's full topic list; else
// the only active group; else none.
[[nodiscard]] std::optional<QString> groupIdOf(const StudyCycleState *state, const std::optional<QString> &currentTopicId);
// The week's share rounded, as "50%"; none without a weekly target.
[[nodiscard]] std::optional<QString> progressText(const StudyCycleTopic &topic);
// The link a pick answers: the group's colour text unchanged, no block.
[[nodiscard]] StudyTopicRef refFor(const StudyCycleGroup &group, const StudyCycleSubject &subject, const StudyCycleTopic &topic);
} // namespace topic_picker

class PlanningMainButton;

class StudyTopicPickerSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSheetMaxWidth = 520;
    static constexpr qreal kSheetMaxHeight = 0.78;
    static constexpr int kDialogMaxWidth = 860;
    static constexpr int kDialogMaxHeight = 620;
    static constexpr int kDialogBodyHeight = 460;
    static constexpr int kDialogGroupPane = 260;

    static QCoro::Task<std::optional<StudyTopicPickResult>> show(QWidget *context, std::optional<QString> currentTopicId);

    StudyTopicPickerSheet(std::optional<QString> currentTopicId, bool asDialog, QWidget *parent = nullptr);
    ~StudyTopicPickerSheet() override;

    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] bool asDialog() const { return m_asDialog; }
    [[nodiscard]] const std::optional<QString> &expandedGroupId() const { return m_expandedGroupId; }
    // The dialog's footer element ("Remover vínculo"); null without a current topic.
    [[nodiscard]] QWidget *unlinkButton() const { return m_unlink; }
    // The dialog's group pane; null on the phone and while nothing is listed.
    [[nodiscard]] QScrollArea *groupScroll() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

private:
    QCoro::Task<> load();
    void rebuild();
    void buildCard();
    void fillPhoneList();
    void fillDialogPanes();
    void showGroup(const QString &groupId);
    void toggleGroup(const QString &groupId);
    void pick(const StudyCycleGroup &group, const StudyCycleSubject &subject, const StudyCycleTopic &topic);
    void unlink();
    [[nodiscard]] QWidget *subjectBlock(const StudyCycleGroup &group, const StudyCycleSubject &subject);
    [[nodiscard]] QWidget *stateView(); // the spinner or the empty state, or null with groups to list

    std::optional<QString> m_currentTopicId;
    bool m_asDialog;
    std::shared_ptr<const StudyCycleState> m_state;
    bool m_loading = true;
    std::optional<QString> m_expandedGroupId;

    QWidget *m_frame = nullptr;          // the card (phone) or the two panes (dialog)
    QWidget *m_body = nullptr;           // what changes after the load
    QVBoxLayout *m_bodyLayout = nullptr;
    QList<QPointer<QWidget>> m_groupBlocks;
    QPointer<QScrollArea> m_groupScroll; // the dialog's group pane
    int m_groupScrollValue = 0;          // kept while the panes are built again
    QWidget *m_unlink = nullptr;
};

} // namespace kelvra

Q_DECLARE_METATYPE(kelvra::StudyTopicPickResult)
