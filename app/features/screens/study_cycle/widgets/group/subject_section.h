#pragma once
// The pieces of the group detail's structure column:
//   TopicFilter         the chips' filter of the topics ("Todos" … "Dominados");
//   SubjectSection      one subject's card: a header that folds it (chevron, name, the
//                       weight badge of a planned group, the summary line, the subject
//                       menu), then its topic trail, the "Fora do ciclo · n" row of its
//                       archived topics and the "Conteúdo" button;
//   SubjectWeightBadge  "P6" in the group colour;
//   StruggleHint        the offer to raise a struggling subject's difficulty;
//   EmptyStructure      the first step of a group without subjects.
// A section keeps its tiles across setData: a topic whose record and place did not change
// keeps its tile (only its trail ends, busy flag and actions are brought up to date), so a
// change of one topic rebuilds one tile.
// A section made with deferTiles stands in for its trail with a blank of the tiles'
// estimated height (so the column's scroll range is about right) until ensureTiles builds
// them: the screen builds the sections below the first screenful one by one after its
// first frame, and at once those a scroll comes near; asking a section for its tiles
// builds them first.

#include "core/utils/responsive.h"
#include "features/screens/study_cycle/models/study_commitment.h"
#include "features/screens/study_cycle/models/study_cycle_group.h"
#include "features/screens/study_cycle/widgets/group/topic_tile.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

class QVBoxLayout;

namespace kelvra {

class CycleButton;

enum class TopicFilter { all, round, progress, outOfScope, weak, mastered };

[[nodiscard]] QList<TopicFilter> topicFilters();
[[nodiscard]] QString topicFilterLabel(TopicFilter filter);
[[nodiscard]] bool topicFilterMatches(TopicFilter filter, const StudyCycleTopic &topic);

enum class SubjectMenuItem { add, commit, order, edit, remove };
struct SubjectMenuRow {
    SubjectMenuItem item;
    QString label;
    char32_t icon = 0;
};
[[nodiscard]] QList<SubjectMenuRow> subjectMenuRows(const StudyCycleGroup &group, const StudyCycleSubject &subject);

struct SubjectSectionActions {
    std::function<void()> onToggleFold;
    std::function<void()> onAddTopics;
    std::function<void()> onEditSubject;
    std::function<void()> onDeleteSubject;
    std::function<void()> onReorderTopics;
    std::function<void()> onCommitments;
    std::function<void(StudyCycleTopic)> onStudy;
    std::function<void(StudyCycleTopic, TopicAction)> onTopicAction;
    std::function<void(StudyCycleTopic, bool)> onListToggle;
};

struct SubjectSectionInput {
    StudyCycleGroup group;
    StudyCycleSubject subject;
    TopicFilter filter = TopicFilter::all;
    QList<StudyCommitment> commitments;
    bool folded = false;
    bool busy = false;
    bool deferTiles = false; // read only when the section is made
};

class SubjectSection : public QWidget {
    Q_OBJECT
public:
    SubjectSection(const Responsive &r, SubjectSectionInput input, SubjectSectionActions actions, QWidget *parent = nullptr);

    // The topics shown under the filter, in server order.
    [[nodiscard]] static QList<StudyCycleTopic> matchingTopics(const StudyCycleSubject &subject, TopicFilter filter);
    // Whether the section is drawn at all under the filter.
    [[nodiscard]] static bool drawn(const StudyCycleSubject &subject, TopicFilter filter);
    // The summary line with the commitments' count.
    [[nodiscard]] static QString subtitle(const StudyCycleGroup &group, const StudyCycleSubject &subject, int commitments);

    void setData(SubjectSectionInput input, SubjectSectionActions actions);
    [[nodiscard]] const SubjectSectionInput &input() const { return m_input; }
    [[nodiscard]] QWidget *header() const { return m_header; }
    [[nodiscard]] QMenu *makeMenu(QWidget *parent);
    // The tiles as laid out, built first when they were deferred.
    [[nodiscard]] QList<TopicTile *> topicTiles();
    [[nodiscard]] QList<ListItemTile *> listTiles();
    // Builds the deferred tiles; false when there was nothing to build.
    bool ensureTiles();
    [[nodiscard]] bool tilesDeferred() const { return m_deferred; }
    // The height the section is expected to take under its input, without building it.
    [[nodiscard]] static int estimatedHeight(const Responsive &r, const SubjectSectionInput &input);
    [[nodiscard]] bool archivedOpen() const { return m_archivedOpen; }
    void setArchivedOpen(bool open);
    // How many tiles the last setData made anew.
    [[nodiscard]] int tilesMade() const { return m_tilesMade; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuildHeader();
    void rebuildBody();
    void rebuildExtras(bool hasTopics, qsizetype archivedCount);
    [[nodiscard]] std::optional<StudyCycleTopic> topicById(const QString &id) const;
    QWidget *tileFor(const StudyCycleTopic &topic, bool trail, bool mayMoveToTop, bool isFirst, bool isLast, QHash<QString, QWidget *> &old);

    SubjectSectionInput m_input;
    SubjectSectionActions m_actions;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_header = nullptr;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_bodyColumn = nullptr;
    QHash<QString, QWidget *> m_tiles;         // trail tiles by topic id
    QHash<QString, QWidget *> m_archivedTiles; // the archived row's tiles
    QPointer<QWidget> m_empty;                 // "Sem conteúdos…" / "Nenhum item ainda."
    QPointer<QWidget> m_archivedToggle;        // "Fora do ciclo · n"
    QPointer<CycleButton> m_addButton;         // "Conteúdo"
    QPointer<QWidget> m_placeholder;           // the deferred trail's blank
    QList<QWidget *> m_order;                  // the trail tiles as laid out
    QList<QWidget *> m_archivedOrder;
    QString m_extrasKey;
    bool m_archivedOpen = false;
    bool m_deferred = false;
    // The window width the section was made at: deferred tiles are built at the scale the
    // section's first tiles would have had.
    double m_madeAtWidth = 0;
    bool m_building = false;
    [[nodiscard]] Responsive tileScale() const;
    int m_tilesMade = 0;
};

class SubjectWeightBadge : public QWidget {
    Q_OBJECT
public:
    SubjectWeightBadge(const Responsive &r, int weight, QColor color, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QColor m_color;
    QFont m_font;
};

class StruggleHint : public QWidget {
    Q_OBJECT
public:
    StruggleHint(const Responsive &r, const StudyCycleSubject &subject, QColor color, bool busy, std::function<void()> onRaise,
                 std::function<void()> onDismiss, QWidget *parent = nullptr);

    [[nodiscard]] static int nextDifficulty(const StudyCycleSubject &subject);
    [[nodiscard]] static QString text(const StudyCycleSubject &subject);

protected:
    void paintEvent(QPaintEvent *event) override;
};

class EmptyStructure : public QWidget {
    Q_OBJECT
public:
    EmptyStructure(const Responsive &r, QColor color, std::function<void()> onAddSubject, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};

} // namespace kelvra
