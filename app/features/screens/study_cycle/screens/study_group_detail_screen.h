#pragma once
// The screen of one group at "/ciclo-de-estudos/<group id>". It owns a cycle and a block
// controller from its start to its close and redraws from them: the app bar (the group's
// label and icon; on the desktop feature bar "Atualizar", "Horários" and "Editar grupo"
// behind the group menu), and a body that is a spinner (only before any state), the
// not-found view, or the two columns: the summary (hero, stage prompt, deadline banner or
// coverage, the group's next block or the week's priority, the exam card, the time
// distribution) and the structure (subjects and topics with every action). From 1100 px
// of available width the columns stand side by side, below it they are two tabs. The
// screen keeps both columns, the filter, the folded subjects and the tab across a change
// of layout.
//
// Every flow checks after each wait that the screen is still shown. After an archive or a
// delete the screen closes and the toast is shown on the window, over the page below.

#include "core/utils/responsive.h"
#include "core/widgets/desktop_app_bar_action.h"
#include "features/screens/study_cycle/models/library_access.h"
#include "core/models/study_block.h"
#include "features/screens/study_cycle/models/study_commitment.h"
#include "features/screens/study_cycle/models/study_cycle_group.h"
#include "core/models/study_cycle_priority.h"
#include "features/screens/study_cycle/widgets/group/subject_section.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_actions.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <optional>

class QMenu;
class QScrollArea;
class QVBoxLayout;

namespace kelvra {

class CollapsiblePanel;
class CustomAppBar;
class DistributionPanel;
class GroupDetailFrame;
class GroupDetailPhone;
class GroupDetailDesktop;
class StudyBlockController;
class StudyCycleController;

class StudyGroupDetailScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTwoColumnsFrom = 1100;
    static constexpr int kSectionMaxWidth = 1560;

    enum class MenuItem { progress, exportGroup, publish, archive, restore, remove };

    explicit StudyGroupDetailScreen(QString groupId, QWidget *parent = nullptr);
    ~StudyGroupDetailScreen() override;

    [[nodiscard]] const QString &groupId() const { return m_groupId; }
    [[nodiscard]] std::optional<StudyCycleGroup> group() const;
    [[nodiscard]] StudyCycleController *cycleController() const;
    [[nodiscard]] StudyBlockController *blockController() const;
    [[nodiscard]] CustomAppBar *appBar() const { return m_bar; }
    [[nodiscard]] QWidget *bodyContent() const { return m_content; }
    [[nodiscard]] GroupDetailDesktop *desktopLayout() const;
    [[nodiscard]] GroupDetailPhone *phoneLayout() const;
    [[nodiscard]] QWidget *summaryColumn() const { return m_summary; }
    [[nodiscard]] QWidget *structureColumn() const { return m_structure; }
    [[nodiscard]] const LibraryAccess &libraryAccess() const { return m_libraryAccess; }

    // The group menu's rows for the group of this moment, and the menu itself.
    [[nodiscard]] QList<MenuItem> menuItems() const;
    [[nodiscard]] static QString menuLabel(MenuItem item, const LibraryAccess &access);
    [[nodiscard]] QMenu *makeMenu(QWidget *parent);
    void runMenuItem(MenuItem item);

    [[nodiscard]] TopicFilter filter() const { return m_filter; }
    void setFilter(TopicFilter filter);
    [[nodiscard]] const QSet<QString> &collapsed() const { return m_collapsed; }
    void toggleFold(const QString &subjectId);
    [[nodiscard]] int mobileTab() const { return m_mobileTab; }
    [[nodiscard]] QList<SubjectSection *> sections() const;

    // The table for the now card of the group's next block.
    [[nodiscard]] CycleHomeActions blockActions();

    // ---- flows ----
    QCoro::Task<> refreshAll();
    QCoro::Task<> openWindows();
    QCoro::Task<> editGroup();
    QCoro::Task<> quickExam(StudyCycleGroup group);
    QCoro::Task<> markPriorityManual(StudyCyclePriority priority);
    QCoro::Task<> resolveDeadline(StudyCycleGroup group);
    QCoro::Task<> publish(StudyCycleGroup group);
    QCoro::Task<> exportGroup(StudyCycleGroup group);
    QCoro::Task<> archiveGroup(StudyCycleGroup group);
    QCoro::Task<> restoreGroup(StudyCycleGroup group);
    QCoro::Task<> deleteGroup(StudyCycleGroup group);
    QCoro::Task<bool> confirmDelete(QString subtitle, QString title);
    void backToCycle();

    // ---- structure ----
    QCoro::Task<> addSubject(StudyCycleGroup group);
    QCoro::Task<> editSubject(StudyCycleGroup group, StudyCycleSubject subject);
    QCoro::Task<> deleteSubject(StudyCycleSubject subject);
    QCoro::Task<> reorderSubjects(StudyCycleGroup group);
    QCoro::Task<> addTopic(StudyCycleGroup group, StudyCycleSubject subject);
    QCoro::Task<> reorderTopics(StudyCycleGroup group, StudyCycleSubject subject);
    QCoro::Task<> commitments(StudyCycleGroup group, StudyCycleSubject subject);
    QCoro::Task<> raiseDifficulty(StudyCycleGroup group, StudyCycleSubject subject);
    QCoro::Task<> dismissHint(StudyCycleSubject subject);
    QCoro::Task<> onTopicAction(StudyCycleGroup group, StudyCycleSubject subject, StudyCycleTopic topic, TopicAction action);
    QCoro::Task<> topicState(StudyCycleTopic topic, QString action, QString successText);
    QCoro::Task<> deleteTopic(StudyCycleTopic topic);
    QCoro::Task<> moveTopicToTop(StudyCycleSubject subject, StudyCycleTopic topic);
    QCoro::Task<> editTopic(StudyCycleGroup group, StudyCycleSubject subject, StudyCycleTopic topic);
    QCoro::Task<> markManual(StudyCycleGroup group, StudyCycleSubject subject, StudyCycleTopic topic);
    void studyTopic(const StudyCycleGroup &group, const StudyCycleSubject &subject, const StudyCycleTopic &topic);
    QCoro::Task<> toggleListItem(StudyCycleTopic topic, bool ticked);

    // The minutes the manual dialog (cap 240) and the timer (cap 120) are offered.
    [[nodiscard]] static int suggestedMinutes(const StudyCycleTopic &topic, int cap);
    // The ids a move to the top sends: the topic, then every other the server lists.
    [[nodiscard]] static QStringList moveToTopIds(const StudyCycleSubject &subject, const QString &topicId);

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void redraw();
    void rebuildAppBar();
    void followAppBar();
    void rebuildBody();
    void setContent(QWidget *content);
    void placeColumns(bool desktop);
    void buildSummary(const StudyCycleGroup &group);
    void buildStructure(const StudyCycleGroup &group);
    // Builds the first section whose tiles were deferred, then comes back for the next.
    void buildDeferredSection();
    void scheduleDeferredSections();
    // Builds the deferred sections in or near the area's viewport.
    void buildSectionsNear(QScrollArea *area);
    [[nodiscard]] int availableWidth() const;
    [[nodiscard]] bool shown() const { return isVisible(); }
    [[nodiscard]] QList<DesktopAppBarAction> desktopActions() const;
    void closeWithToast(const QString &message);
    QCoro::Task<> loadLibraryAccess();

    QString m_groupId;
    QPointer<StudyCycleController> m_cycle;
    QPointer<StudyBlockController> m_blocks;
    QSet<QString> m_collapsed;
    TopicFilter m_filter = TopicFilter::all;
    int m_mobileTab = 0;
    LibraryAccess m_libraryAccess{};

    QVBoxLayout *m_column = nullptr;
    CustomAppBar *m_bar = nullptr;
    QString m_barKey;
    QWidget *m_body = nullptr;
    QPointer<QWidget> m_content;
    QPointer<GroupDetailFrame> m_frame;
    bool m_frameDesktop = false;
    bool m_built = false;

    // The two columns, kept by the screen across layouts.
    QPointer<QWidget> m_summary;
    QVBoxLayout *m_summaryBox = nullptr;
    // What the summary's cards read of the group: its own fields and the counts over its
    // topics, not the topics themselves (a topic's state alone leaves the cards in place).
    struct GroupSummaryView {
        StudyCycleGroup head; // without its subjects
        int topics = 0;
        int mastered = 0;
        int listDone = 0;
        int outOfScope = 0;
        int inScope = 0;
        bool secondPhase = false;
        friend bool operator==(const GroupSummaryView &, const GroupSummaryView &) = default;
    };
    [[nodiscard]] static GroupSummaryView summaryViewOf(const StudyCycleGroup &group);
    struct HeroInputs {
        GroupSummaryView group;
        int pool = 0;
        int roundTopics = 0;
        friend bool operator==(const HeroInputs &, const HeroInputs &) = default;
    };
    // What the now card (or the priority card) and the exam card read.
    struct NowKey {
        std::optional<StudyBlock> next;
        std::optional<StudyCyclePriority> priority;
        bool busy = false;
        QString focusKind;
        friend bool operator==(const NowKey &, const NowKey &) = default;
    };
    struct ExamKey {
        StudyCycleGroup head;
        std::optional<StudyCommitment> exam;
        bool busy = false;
        friend bool operator==(const ExamKey &, const ExamKey &) = default;
    };
    QPointer<QWidget> m_hero;
    HeroInputs m_heroInputs;
    // The cards between the hero and the distribution panel, each kept while its key stays.
    QPointer<QWidget> m_prompt; // the stage prompt
    std::optional<GroupSummaryView> m_promptKey;
    QPointer<QWidget> m_banner; // the deadline banner or the coverage card
    std::optional<GroupSummaryView> m_bannerKey;
    QPointer<QWidget> m_nowCard; // the group's next block or the week's priority
    std::optional<NowKey> m_nowKey;
    QPointer<QWidget> m_examCard;
    std::optional<ExamKey> m_examKey;
    QPointer<CollapsiblePanel> m_distributionPanel;
    QPointer<DistributionPanel> m_distribution;
    QString m_distributionSubtitle;
    QPointer<QWidget> m_structure;
    QVBoxLayout *m_structureBox = nullptr;
    QList<QPointer<QWidget>> m_structureItems; // header, chips, empty view, hints
    QString m_structureHeadKey;
    QPointer<QWidget> m_orderButton;      // "Ordenar"
    QPointer<QWidget> m_addSubjectButton; // "Matéria"
    bool m_structureHints = false;
    QHash<QString, QPointer<SubjectSection>> m_sections;
    bool m_deferredScheduled = false;
};

} // namespace kelvra
