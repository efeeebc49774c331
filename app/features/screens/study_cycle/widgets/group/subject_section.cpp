/*
 * Builds and updates the card of one study subject: a header that folds it, the topic tiles, and
 * the rows around them. New state enters through setData, which compares it with the state held
 * and then flips the busy flag in place, or remakes the header if its content moved and runs
 * rebuildBody. That step asks tileFor for a tile per topic, which reuses old widgets where it can,
 * then edits the layout by difference. A section made with deferred tiles holds a placeholder of
 * estimated height until ensureTiles or an unfolding fills it. User actions go out through the
 * callbacks held in m_actions. The weight badge, the struggle hint and the empty-structure card
 * are small separate widgets.
 */
#include "features/screens/study_cycle/widgets/group/subject_section.h"

#include "features/screens/study_cycle/widgets/group/group_glyphs.h"
#include "features/screens/study_cycle/widgets/group/laid_out_size.h"
#include "features/screens/study_cycle/widgets/home/cycle_button.h"
#include "features/screens/study_cycle/widgets/home/cycle_section_title.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/pressable.h"
#include "platform/ui/tooltip.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>

namespace kelvra {

namespace {

constexpr qreal kSubjectCardRadius = 14;
constexpr int kSubjectMenuIcon = 16;
// Shared by the add button's style and by estimatedHeight, so a change here moves the estimate
// along with the button.
constexpr int kAddButtonHeight = 36;
constexpr ui::Rgba kSectionGrey{0xFF808080};
constexpr char kSubjectMenuStyle[] =
    "QMenu{background:#2E2E2E;border:1px solid #3D3D3D;border-radius:10px;padding:6px;color:white;}"
    "QMenu::item{padding:0 16px 0 10px;min-height:40px;border-radius:6px;}"
    "QMenu::icon{padding-left:10px;}"
    "QMenu::item:selected{background:#3A3A3A;}";

// Fills and strokes one rounded path, so the outline follows the edge of the fill. Passing nullopt
// as the fill draws the outline alone.
void paintSectionCard(QWidget *w, QColor border, qreal radius = kSubjectCardRadius, std::optional<QColor> fill = cyclehome::PanelSurface.color())
{
    QPainter p(w);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset puts the centre of the 1-pixel pen in the middle of the outermost
    // pixels. Without it half of the stroke would fall outside the widget and be cut off.
    path.addRoundedRect(QRectF(w->rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    if (fill)
        p.fillPath(path, *fill);
    p.setPen(QPen(border, 1));
    p.drawPath(path);
}

// The count part of the summary line: 1 gives "1 conteúdo", 3 gives "3 conteúdos", and 0 gives the
// text for a subject studied without a split into topics.
QString contentsBase(int n)
{
    if (n == 1)
        return QStringLiteral("1 conteúdo");
    if (n > 1)
        return QStringLiteral("%1 conteúdos").arg(n);
    return QStringLiteral("estudada como um todo");
}

class SectionHeader : public ui::Pressable {
public:
    using ui::Pressable::Pressable;
};

} // namespace

// ---- filter ----

QList<TopicFilter> topicFilters()
{
    // A new filter needs an entry here and a case in both topicFilterLabel and topicFilterMatches;
    // without the case it gets an empty label and matches no topic.
    return {TopicFilter::all, TopicFilter::round, TopicFilter::progress, TopicFilter::outOfScope, TopicFilter::weak, TopicFilter::mastered};
}

QString topicFilterLabel(TopicFilter filter)
{
    switch (filter) {
    case TopicFilter::all: return QStringLiteral("Todos");
    case TopicFilter::round: return QStringLiteral("Nesta rodada");
    case TopicFilter::progress: return QStringLiteral("Em andamento");
    case TopicFilter::outOfScope: return QStringLiteral("Fora até a prova");
    case TopicFilter::weak: return QStringLiteral("Pontos fracos");
    case TopicFilter::mastered: return QStringLiteral("Dominados");
    }
    return {};
}

// The filters overlap, so one topic can match several: a weak topic that is in progress shows
// under both of those.
bool topicFilterMatches(TopicFilter filter, const StudyCycleTopic &t)
{
    const bool mastered = t.masteryState == QLatin1String("dominado");
    switch (filter) {
    case TopicFilter::all: return true;
    // Matches while blocks of the round are still open: 1 of 2 done matches, while 2 of 2 and a
    // topic with 0 planned blocks do not.
    case TopicFilter::round: return t.roundBlocksDone < t.roundBlocks;
    case TopicFilter::progress: return t.isInProgress();
    // A mastered topic outside the scope is left out here, since it needs no more study; it still
    // shows under the mastered filter.
    case TopicFilter::outOfScope: return !t.inScopeCurrent && !mastered;
    case TopicFilter::weak: return t.weak;
    case TopicFilter::mastered: return mastered;
    }
    return false;
}

// The rows depend on the group and on the visible topics. A list group with one visible topic gets
// three rows (add, edit, remove); a group of another mode with two visible topics gets all five.
QList<SubjectMenuRow> subjectMenuRows(const StudyCycleGroup &group, const StudyCycleSubject &subject)
{
    QList<SubjectMenuRow> rows{{SubjectMenuItem::add, QStringLiteral("Novo conteúdo"), groupui::glyph::ListPlus}};
    if (!group.isList())
        rows.append({SubjectMenuItem::commit, QStringLiteral("Compromisso fixo"), groupui::glyph::Pin});
    // Archived topics do not count, and with fewer than two visible ones there is nothing to put
    // in order.
    if (subject.visibleTopics().size() > 1)
        rows.append({SubjectMenuItem::order, QStringLiteral("Ordenar conteúdos"), groupui::glyph::ArrowUpDown});
    rows.append({SubjectMenuItem::edit, QStringLiteral("Editar matéria"), groupui::glyph::Pencil});
    rows.append({SubjectMenuItem::remove, QStringLiteral("Excluir matéria"), groupui::glyph::Trash});
    return rows;
}

// ---- section ----

QList<StudyCycleTopic> SubjectSection::matchingTopics(const StudyCycleSubject &subject, TopicFilter filter)
{
    // Keeps the order of visibleTopics, which becomes the order of the tiles. Archived topics are
    // not looked at here; rebuildBody handles them apart.
    QList<StudyCycleTopic> out;
    for (const StudyCycleTopic &t : subject.visibleTopics())
        if (topicFilterMatches(filter, t))
            out.append(t);
    return out;
}

// Under the filter for everything a subject is drawn even with no topics, so its header and add
// button stay reachable. Under another filter it needs at least one match.
bool SubjectSection::drawn(const StudyCycleSubject &subject, TopicFilter filter)
{
    return filter == TopicFilter::all || !matchingTopics(subject, filter).isEmpty();
}

// Joins a part that depends on the mode with the number of fixed commitments. A planned subject
// with 2 blocks this round, 3 visible topics and 1 commitment reads "2 blocos nesta rodada · 3
// conteúdos · 1 compromisso fixo". With 0 commitments nothing is appended. setData also compares
// this text to decide whether the header can stay.
QString SubjectSection::subtitle(const StudyCycleGroup &group, const StudyCycleSubject &subject, int commitments)
{
    const int n = int(subject.visibleTopics().size());
    const QString base = contentsBase(n);
    QString line;
    switch (group.mode) {
    case StudyGroupMode::lista: line = QStringLiteral("%1 de %2 feitos").arg(subject.topicsDone()).arg(n); break;
    case StudyGroupMode::rodizio: {
        // A session count set on the subject wins over the planned blocks, even when it is 0.
        const int s = subject.sessionsPerRound.value_or(subject.planRoundBlocks);
        line = (s == 1 ? QStringLiteral("1 sessão por rodada · ") : QStringLiteral("%1 sessões por rodada · ").arg(s)) + base;
        break;
    }
    case StudyGroupMode::planejado: {
        const int k = subject.planRoundBlocks;
        // With no block planned for this round, the line falls back to the topic count alone.
        if (k < 1)
            line = base;
        else
            line = (k == 1 ? QStringLiteral("1 bloco nesta rodada · ") : QStringLiteral("%1 blocos nesta rodada · ").arg(k)) + base;
        break;
    }
    }
    if (commitments == 1)
        line += QStringLiteral(" · 1 compromisso fixo");
    else if (commitments > 1)
        line += QStringLiteral(" · %1 compromissos fixos").arg(commitments);
    return line;
}

SubjectSection::SubjectSection(const Responsive &r, SubjectSectionInput input, SubjectSectionActions actions, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SubjectSection"));
    m_column = new QVBoxLayout(this);
    const int pad = groupui::px(r.space(12));
    m_column->setContentsMargins(pad, pad, pad, pad);
    m_column->setSpacing(groupui::px(r.space(6)));
    m_body = new QWidget;
    m_bodyColumn = new QVBoxLayout(m_body);
    m_bodyColumn->setContentsMargins(0, 0, 0, 0);
    m_bodyColumn->setSpacing(0);
    m_column->addWidget(m_body);
    // This and the width below must be set before setData, because its first rebuildBody reads
    // both. The flag is taken from the input here alone; a later setData does not defer the
    // section again.
    m_deferred = input.deferTiles;
    m_madeAtWidth = Responsive(this).width();
    setData(std::move(input), std::move(actions));
}

QSize SubjectSection::sizeHint() const
{
    return groupui::laidOutSizeHint(this);
}

void SubjectSection::paintEvent(QPaintEvent *)
{
    paintSectionCard(this, cyclehome::PanelBorder.color());
}

void SubjectSection::setData(SubjectSectionInput input, SubjectSectionActions actions)
{
    // The same subject drawn the same way: only the busy flag can move, in place.
    if (m_header && input.subject == m_input.subject && input.filter == m_input.filter && input.folded == m_input.folded
        && input.group.mode == m_input.group.mode && input.group.colorHex == m_input.group.colorHex
        && input.commitments.size() == m_input.commitments.size()) {
        // Read before the move below, which leaves the parameter's content unspecified.
        const bool busy = input.busy;
        const bool busyMoved = busy != m_input.busy;
        m_input = std::move(input);
        // New callbacks need no rewiring of widgets: the handlers of the header, menu, tiles and
        // add button look them up in m_actions when they fire.
        m_actions = std::move(actions);
        if (busyMoved) {
            for (QWidget *w : std::as_const(m_tiles)) {
                if (auto *tile = qobject_cast<TopicTile *>(w))
                    tile->setBusy(busy);
                else if (auto *item = qobject_cast<ListItemTile *>(w))
                    item->setBusy(busy);
            }
            for (QWidget *w : std::as_const(m_archivedTiles))
                if (auto *tile = qobject_cast<TopicTile *>(w))
                    tile->setBusy(busy);
            if (m_addButton)
                m_addButton->setEnabled(!busy);
        }
        // No tile was made in this pass, so a count left from an earlier rebuild must not stand.
        m_tilesMade = 0;
        return;
    }
    // The header is compared by what it displays, with the counts covered by the subtitle text. A
    // topic change that leaves that text as it was keeps the header widget, and with it any
    // keyboard focus it holds.
    const bool headerSame = m_header && input.subject.name == m_input.subject.name && input.subject.weight == m_input.subject.weight
                         && input.folded == m_input.folded && input.group.mode == m_input.group.mode
                         && input.group.colorHex == m_input.group.colorHex
                         && subtitle(input.group, input.subject, int(input.commitments.size()))
                                == subtitle(m_input.group, m_input.subject, int(m_input.commitments.size()));
    // A deferred section opened by the student shows its tiles at once.
    if (m_deferred && m_header && m_input.folded && !input.folded)
        m_deferred = false;
    // Replaced only after the comparisons above, which need the old and the new state side by
    // side.
    m_input = std::move(input);
    m_actions = std::move(actions);
    if (!headerSame)
        rebuildHeader();
    setAccessibleName(m_input.subject.name);
    rebuildBody();
}

// Makes a new header from m_input and puts it in the old one's place, or at the top of the column
// on the first run. The weight badge appears in planned groups alone.
void SubjectSection::rebuildHeader()
{
    const Responsive r(this);
    const QColor color = groupui::groupColor(m_input.group.colorHex);
    auto *header = new SectionHeader;
    ui::setAccessibleRole(header, QAccessible::Button);
    header->setAccessibleName(m_input.subject.name);

    header->setCursor(Qt::PointingHandCursor);
    header->setFocusPolicy(Qt::StrongFocus);
    const QPointer<SubjectSection> self(this);
    header->onPressed = [self] {
        if (self && self->m_actions.onToggleFold) {
            // Runs a copy, because the callback may lead back to setData, which replaces
            // m_actions; calling the member directly could destroy the function while it runs.
            const std::function<void()> toggle = self->m_actions.onToggleFold;
            toggle();
        }
    };
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(groupui::px(r.space(8)));
    row->addWidget(groupui::glyphView(m_input.folded ? groupui::glyph::ChevronRight : groupui::glyph::ChevronDown, r.icon(18), cyclehome::Grey),
                   0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(groupui::px(r.space(2)));
    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(groupui::px(r.space(8)));
    QWidget *name = cycleText(r, m_input.subject.name, 15, ui::FontWeight::Bold, cyclehome::White, 1);
    name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    nameRow->addWidget(name, 0);
    if (m_input.group.mode == StudyGroupMode::planejado)
        nameRow->addWidget(new SubjectWeightBadge(r, m_input.subject.weight, color), 0, Qt::AlignVCenter);
    nameRow->addStretch(1);
    texts->addLayout(nameRow);
    texts->addWidget(cycleText(r, subtitle(m_input.group, m_input.subject, int(m_input.commitments.size())), 12, ui::FontWeight::Regular,
                               kSectionGrey, 2));
    row->addLayout(texts, 1);
    CycleButton *more = CycleButton::icon(r, groupui::glyph::EllipsisVertical, kSectionGrey.color(), QStringLiteral("Opções da matéria"), {});
    more->onPressed = [self, more] {
        if (!self)
            return;
        QMenu *menu = self->makeMenu(more);
        // The menu is made anew at each press and popup returns at once, so it has to delete
        // itself on closing. Its parent is the button, so replacing the header removes a menu
        // still open.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(more->mapToGlobal(QPoint(0, more->height())));
    };
    // The button is created with an empty callback and gets its handler afterwards, so it is
    // enabled explicitly.
    more->setEnabled(true);
    row->addWidget(more, 0, Qt::AlignVCenter);
    if (m_header) {
        // replaceWidget hands back the old layout item, which the caller must delete. The widget
        // itself goes through deleteLater, since this can run inside that header's own press
        // handler when the student folds the section.
        delete m_column->replaceWidget(m_header, header);
        m_header->hide();
        m_header->deleteLater();
    } else {
        m_column->insertWidget(0, header);
    }
    m_header = header;
}

// Builds the popup from subjectMenuRows and ties each row to its callback. The caller decides the
// menu's lifetime; here it only gets a parent.
QMenu *SubjectSection::makeMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setStyleSheet(QString::fromLatin1(kSubjectMenuStyle));
    menu->setAccessibleName(QStringLiteral("Opções da matéria"));
    const QPointer<SubjectSection> self(this);
    for (const SubjectMenuRow &row : subjectMenuRows(m_input.group, m_input.subject)) {
        QAction *a = menu->addAction(ui::IconGlyph{row.icon, kSubjectMenuIcon, cyclehome::White.color()}.icon(), row.label);
        const SubjectMenuItem item = row.item;
        connect(a, &QAction::triggered, menu, [self, item] {
            if (!self)
                return;
            // The callback is looked up when the row is chosen, so a menu open during a setData
            // uses the newest one. It is copied into run before the call, and an unset callback
            // makes the row do nothing.
            const SubjectSectionActions &acts = self->m_actions;
            std::function<void()> run;
            switch (item) {
            case SubjectMenuItem::add: run = acts.onAddTopics; break;
            case SubjectMenuItem::commit: run = acts.onCommitments; break;
            case SubjectMenuItem::order: run = acts.onReorderTopics; break;
            case SubjectMenuItem::edit: run = acts.onEditSubject; break;
            case SubjectMenuItem::remove: run = acts.onDeleteSubject; break;
            }
            if (run)
                run();
        });
    }
    return menu;
}

// Returns the widget for a topic, trying three ways in turn: keep an unchanged tile, let the old
// one take the new state, or make a new one. A widget that is used or replaced leaves the old map,
// so what remains there afterwards belongs to topics no longer shown. With trail false, for
// archived topics, the result is a TopicTile even in a list group.
QWidget *SubjectSection::tileFor(const StudyCycleTopic &topic, bool trail, bool mayMoveToTop, bool isFirst, bool isLast,
                                 QHash<QString, QWidget *> &old)
{
    const QColor color = groupui::groupColor(m_input.group.colorHex);
    const bool list = m_input.group.isList() && trail;
    const bool exam = m_input.group.mode == StudyGroupMode::planejado && trail;
    // The same topic in the same place: only the ends and the busy flag move (the tile's
    // actions find the section's topic of the moment by its id).
    if (auto *tile = qobject_cast<TopicTile *>(old.value(topic.id)); tile && !list && tile->input().topic == topic
        && tile->input().mayMoveToTop == mayMoveToTop && tile->input().showExamIncidence == exam && tile->input().groupColor == color) {
        old.remove(topic.id);
        tile->setTrailEnds(isFirst, isLast);
        tile->setBusy(m_input.busy);
        return tile;
    }
    const QPointer<SubjectSection> self(this);
    // The handlers hold the id and fetch the topic when they fire, so a kept tile acts on current
    // data. If the topic has gone meanwhile, they do nothing.
    const QString id = topic.id;
    const auto onMenu = [self, id](TopicAction action) {
        if (!self || !self->m_actions.onTopicAction)
            return;
        if (const std::optional<StudyCycleTopic> now = self->topicById(id)) {
            const auto run = self->m_actions.onTopicAction;
            run(*now, action);
        }
    };
    const auto study = [self, id] {
        if (!self || !self->m_actions.onStudy)
            return;
        if (const std::optional<StudyCycleTopic> now = self->topicById(id)) {
            const auto run = self->m_actions.onStudy;
            run(*now);
        }
    };
    TopicTileInput in;
    in.topic = topic;
    in.groupColor = color;
    in.busy = m_input.busy;
    in.mayMoveToTop = mayMoveToTop;
    in.showExamIncidence = exam;
    in.isFirst = isFirst;
    in.isLast = isLast;
    in.onStudy = study;
    in.onMenu = onMenu;
    // Reached when something about the topic or its display differs, or when the tile is a list
    // item. A widget of the wrong kind, as after a change of group mode, fails both casts'
    // conditions and is replaced.
    if (QWidget *kept = old.take(topic.id)) {
        // A tile whose pieces stay takes the new state in place.
        if (auto *tile = qobject_cast<TopicTile *>(kept); tile && !list && tile->takeInput(in))
            return tile;
        if (auto *item = qobject_cast<ListItemTile *>(kept); item && list && item->input().topic == topic && item->input().groupColor == color) {
            item->setBusy(m_input.busy);
            // Set again although the topic is equal, so that the tick handler captures the topic
            // of this pass.
            item->setActions([self, topic](bool ticked) {
                if (self && self->m_actions.onListToggle) {
                    const auto run = self->m_actions.onListToggle;
                    run(topic, ticked);
                }
            }, onMenu);
            return item;
        }
        kept->hide();
        kept->deleteLater();
    }
    // Counted so that rebuildBody knows the layout must be touched.
    ++m_tilesMade;
    const Responsive r = tileScale();
    if (list) {
        ListItemTileInput item{topic, color, m_input.busy, [self, topic](bool ticked) {
                                   if (self && self->m_actions.onListToggle) {
                                       const auto run = self->m_actions.onListToggle;
                                       run(topic, ticked);
                                   }
                               }, onMenu};
        return new ListItemTile(r, std::move(item));
    }
    return new TopicTile(r, std::move(in));
}

// Searches all topics of the subject, not just the visible ones, because archived tiles use it
// too. It returns a copy, which stays valid if the callback it is handed to changes m_input.
std::optional<StudyCycleTopic> SubjectSection::topicById(const QString &id) const
{
    for (const StudyCycleTopic &t : m_input.subject.topics)
        if (t.id == id)
            return t;
    return std::nullopt;
}

// Brings the body in line with m_input in four steps: collect the tiles, drop the ones not reused,
// remake the surrounding rows if their key moved, then edit the layout. It returns early when
// nothing differs.
void SubjectSection::rebuildBody()
{
    m_tilesMade = 0;
    m_body->setVisible(!m_input.folded);
    // The old maps are emptied as tileFor reuses their widgets. A folded section reuses none, so
    // folding discards the tiles and unfolding makes them again.
    QHash<QString, QWidget *> oldTiles = std::move(m_tiles);
    QHash<QString, QWidget *> oldArchived = std::move(m_archivedTiles);
    m_tiles.clear();
    m_archivedTiles.clear();
    const QList<StudyCycleTopic> visible = m_input.subject.visibleTopics();
    const QList<StudyCycleTopic> archived = m_input.subject.archivedTopics();
    // This is the first topic of the whole subject, not of the filtered list, so under a filter
    // the first tile shown can still offer a move to the top.
    const QString firstVisible = visible.isEmpty() ? QString() : visible.first().id;
    const bool hasTopics = !visible.isEmpty() || !archived.isEmpty();
    // The archived row belongs to the unfiltered view; with another filter the value passed on is
    // 0 and the toggle is not made.
    const bool archivedRow = m_input.filter == TopicFilter::all && !archived.isEmpty();

    // First the tiles in their order, kept where nothing of theirs changed.
    QList<QWidget *> order;
    if (m_deferred && !m_input.folded && hasTopics) {
        // The body column has no spacing, so the sum of the estimated tile heights is the whole
        // height to reserve.
        int height = 0;
        const Responsive r = tileScale();
        for (const StudyCycleTopic &t : matchingTopics(m_input.subject, m_input.filter))
            height += estimatedTopicTileHeight(r, t, m_input.group.isList());
        if (!m_placeholder)
            m_placeholder = new QWidget;
        m_placeholder->setFixedHeight(height);
        order.append(m_placeholder);
    } else if (!m_input.folded) {
        if (hasTopics) {
            const QList<StudyCycleTopic> matching = matchingTopics(m_input.subject, m_input.filter);
            for (qsizetype i = 0; i < matching.size(); ++i) {
                const StudyCycleTopic &t = matching.at(i);
                QWidget *tile = tileFor(t, true, t.id != firstVisible, i == 0, i == matching.size() - 1, oldTiles);
                m_tiles.insert(t.id, tile);
                order.append(tile);
            }
        }
        if (archivedRow && m_archivedOpen) {
            for (const StudyCycleTopic &t : archived) {
                QWidget *tile = tileFor(t, false, false, false, false, oldArchived);
                m_archivedTiles.insert(t.id, tile);
            }
        }
    }
    // Hidden at once so that they leave the screen, but deleted later, because a rebuild can start
    // from an action of one of these very tiles.
    for (QWidget *w : std::as_const(oldTiles)) {
        w->hide();
        w->deleteLater();
    }
    for (QWidget *w : std::as_const(oldArchived)) {
        w->hide();
        w->deleteLater();
    }
    // The rows around the tiles, described so that an unchanged body keeps them; the busy
    // flag only turns the add button off in place.
    const QString extras = QStringLiteral("%1|%2|%3|%4|%5|%6")
                               .arg(m_input.folded)
                               .arg(hasTopics)
                               .arg(m_input.group.isList())
                               .arg(archivedRow ? archived.size() : -1)
                               .arg(m_archivedOpen)
                               .arg(m_input.group.colorHex);
    if (m_addButton)
        m_addButton->setEnabled(!m_input.busy);
    QList<QWidget *> archivedOrder;
    for (const StudyCycleTopic &t : archived)
        if (QWidget *w = m_archivedTiles.value(t.id))
            archivedOrder.append(w);
    // The pointers suffice to compare the sequences, since a tile that stays is the same widget.
    // The count of new tiles guards the case of a replaced one.
    if (m_tilesMade == 0 && order == m_order && archivedOrder == m_archivedOrder && extras == m_extrasKey)
        return;
    m_order = order;
    m_archivedOrder = archivedOrder;
    if (extras != m_extrasKey)
        rebuildExtras(hasTopics, archivedRow ? archived.size() : 0);
    m_extrasKey = extras;
    if (m_input.folded) {
        // Deleting a layout item leaves its widget alive. The tiles and extra rows have already
        // been hidden and scheduled for deletion above.
        while (m_bodyColumn->count() > 0)
            delete m_bodyColumn->takeAt(0);
        return;
    }

    // The body's sequence: the trail, the empty text, the archived row and its tiles, the
    // add button.
    QList<QWidget *> desired = order;
    if (m_empty)
        desired.append(m_empty);
    if (m_archivedToggle) {
        desired.append(m_archivedToggle);
        desired.append(archivedOrder);
    }
    if (m_addButton)
        desired.append(m_addButton);
    // Only what left is taken out and only what came is put in, each at its place: a widget
    // added again to a shown layout is shown again later, and each show lays the whole
    // column out again; a changed tile takes the place of the one it replaces.
    for (int i = m_bodyColumn->count() - 1; i >= 0; --i) {
        QWidget *w = m_bodyColumn->itemAt(i)->widget();
        if (!w || !desired.contains(w))
            delete m_bodyColumn->takeAt(i);
    }
    // After step i, the first i + 1 items match the desired list. With A, B, D in the column and
    // A, C, D wanted, the loop above takes B out, C goes in at 1, and D is found in place at 2.
    for (int i = 0; i < desired.size(); ++i) {
        QWidget *w = desired.at(i);
        QLayoutItem *at = i < m_bodyColumn->count() ? m_bodyColumn->itemAt(i) : nullptr;
        if (at && at->widget() == w)
            continue;
        // A widget still further down is taken out first, so that it is not in the layout twice.
        // Its old place lies after i, so the insertion index stays right.
        if (const int from = m_bodyColumn->indexOf(w); from >= 0)
            delete m_bodyColumn->takeAt(from);
        // The two buttons keep their own width at the left; the tiles and the empty text fill the
        // row.
        const bool leftAligned = w == m_archivedToggle || w == m_addButton;
        m_bodyColumn->insertWidget(i, w, 0, leftAligned ? Qt::AlignLeft : Qt::Alignment());
        w->show();
    }
}

// The empty text, the "Fora do ciclo · n" toggle and the add button, made anew.
void SubjectSection::rebuildExtras(bool hasTopics, qsizetype archivedCount)
{
    // Deleted later rather than at once: the archived toggle reaches this code from its own press,
    // through setArchivedOpen.
    for (QWidget *w : {m_empty.data(), m_archivedToggle.data(), static_cast<QWidget *>(m_addButton.data())}) {
        if (w) {
            w->hide();
            w->deleteLater();
        }
    }
    m_empty = nullptr;
    m_archivedToggle = nullptr;
    m_addButton = nullptr;
    // A folded body shows none of these rows, so the three pointers stay null and rebuildBody
    // skips them.
    if (m_input.folded)
        return;
    const Responsive r(this);
    const QColor color = groupui::groupColor(m_input.group.colorHex);
    const QPointer<SubjectSection> self(this);
    if (!hasTopics) {
        m_empty = cycleText(r,
                            m_input.group.isList() ? QStringLiteral("Nenhum item ainda.")
                                                   : QStringLiteral("Sem conteúdos: o ciclo estuda a matéria como um todo. Adicione conteúdos se quiser dividir."),
                            12.5, ui::FontWeight::Regular, kSectionGrey, 0);
    }
    if (archivedCount > 0) {
        CycleButtonStyle style;
        style.foreground = kSectionGrey.color();
        style.height = 34;
        style.paddingH = 4;
        m_archivedToggle = new CycleButton(r, QStringLiteral("Fora do ciclo · %1").arg(archivedCount),
                                           m_archivedOpen ? groupui::glyph::ChevronDown : groupui::glyph::ChevronRight, style, [self] {
                                               if (self)
                                                   self->setArchivedOpen(!self->m_archivedOpen);
                                           });
    }
    CycleButtonStyle add;
    add.foreground = groupui::readable(color);
    add.height = kAddButtonHeight;
    add.paddingH = 4;
    m_addButton = new CycleButton(r, QStringLiteral("Conteúdo"), groupui::glyph::Plus, add, [self] {
        if (self && self->m_actions.onAddTopics) {
            const std::function<void()> run = self->m_actions.onAddTopics;
            run();
        }
    });
    m_addButton->setEnabled(!m_input.busy);
}

// Tiles that were deferred are scaled by the width the section had when constructed, both for the
// estimate and while ensureTiles builds them, so the two agree. Tiles made later use the current
// width.
Responsive SubjectSection::tileScale() const
{
    return m_deferred || m_building ? Responsive::forWidth(m_madeAtWidth) : Responsive(this);
}

// Replaces the placeholder with real tiles and returns true, or returns false if the section was
// not waiting for them. After the first call it has no effect.
bool SubjectSection::ensureTiles()
{
    if (!m_deferred)
        return false;
    m_deferred = false;
    // Keeps tileScale on the construction width during the rebuild, although m_deferred is already
    // false; m_deferred has to be false by then, or rebuildBody would make the placeholder again.
    m_building = true;
    // A tile shown into a shown column lays the whole column out again, once per tile: the
    // section takes them hidden and is shown once (unless it holds the focus, which hiding
    // would move away).
    const QWidget *focus = QApplication::focusWidget();
    const bool hideSection = isVisible() && !(focus && isAncestorOf(focus));
    if (hideSection)
        hide();
    rebuildBody();
    if (hideSection)
        show();
    m_building = false;
    // Removed after the rebuild, which has taken it out of the layout by then.
    if (m_placeholder) {
        m_placeholder->hide();
        m_placeholder->deleteLater();
        m_placeholder = nullptr;
    }
    return true;
}

// Gives a height from the input alone, with no section built. A folded section stops after the
// header part; an open one adds the add button and the tiles that match the filter, using the same
// per-tile estimate as the placeholder.
int SubjectSection::estimatedHeight(const Responsive &r, const SubjectSectionInput &input)
{
    const int pad = groupui::px(r.space(12));
    const int gap = groupui::px(r.space(6));
    // The header (name and summary line), the add button and the card's padding.
    int height = 2 * pad + gap + QFontMetrics(cyclehome::font(r, 15, ui::FontWeight::Bold)).height()
               + groupui::px(r.space(2)) + QFontMetrics(cyclehome::font(r, 12, ui::FontWeight::Regular)).height();
    if (input.folded)
        return height;
    height += kAddButtonHeight;
    for (const StudyCycleTopic &t : matchingTopics(input.subject, input.filter))
        height += estimatedTopicTileHeight(r, t, input.group.isList());
    return height;
}

void SubjectSection::setArchivedOpen(bool open)
{
    if (open == m_archivedOpen)
        return;
    // Must come first: while the section is deferred, rebuildBody goes the placeholder way and
    // would make no archived tiles.
    ensureTiles();
    m_archivedOpen = open;
    rebuildBody();
}

// Builds deferred tiles first, then reads the layout, so the result follows the screen order with
// open archived tiles after the trail. A folded section gives an empty list.
QList<TopicTile *> SubjectSection::topicTiles()
{
    ensureTiles();
    QList<TopicTile *> out;
    for (int i = 0; i < m_bodyColumn->count(); ++i)
        if (auto *tile = qobject_cast<TopicTile *>(m_bodyColumn->itemAt(i)->widget()))
            out.append(tile);
    return out;
}

// Finds tiles in list groups alone, and no archived ones, since those are made as TopicTile.
QList<ListItemTile *> SubjectSection::listTiles()
{
    ensureTiles();
    QList<ListItemTile *> out;
    for (int i = 0; i < m_bodyColumn->count(); ++i)
        if (auto *tile = qobject_cast<ListItemTile *>(m_bodyColumn->itemAt(i)->widget()))
            out.append(tile);
    return out;
}

// ---- weight badge ----

SubjectWeightBadge::SubjectWeightBadge(const Responsive &r, int weight, QColor color, QWidget *parent)
    : QWidget(parent), m_text(QStringLiteral("P%1").arg(weight)), m_color(color)
{
    m_font = cyclehome::font(r, 11, ui::FontWeight::ExtraBold);
    const QFontMetrics fm(m_font);
    // The size is fixed from the measured text plus a scaled margin, so the centred text in
    // paintEvent has half of that margin on each side.
    setFixedSize(fm.horizontalAdvance(m_text) + groupui::px(r.space(12)), fm.height() + groupui::px(r.space(4)));
    setAccessibleName(m_text);
    ui::setAccessibleRole(this, QAccessible::StaticText);
    ui::Tooltip::attach(this, QStringLiteral("Peso %1: quanto do tempo do ciclo vai para esta matéria").arg(weight));
}

void SubjectWeightBadge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(groupui::withAlpha(m_color, 0.14));
    // A radius of half the height turns the rectangle into a pill with round ends.
    p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    p.setFont(m_font);
    p.setPen(groupui::readable(m_color));
    p.drawText(rect(), Qt::AlignCenter, m_text);
}

// ---- struggle hint ----

int StruggleHint::nextDifficulty(const StudyCycleSubject &subject)
{
    // One step up, held within 1 to 10: 7 gives 8, 10 stays 10, and 0 gives 1. The question and
    // the button both take their number from here, so they agree.
    return std::clamp(subject.difficulty + 1, 1, 10);
}

QString StruggleHint::text(const StudyCycleSubject &subject)
{
    return subject.name + QStringLiteral(" tem travado. Subir a dificuldade de %1 para %2? Ela ganha mais tempo.")
                              .arg(subject.difficulty)
                              .arg(nextDifficulty(subject));
}

// The hint changes no data itself: both buttons just run the callbacks given, and the owner has to
// apply the new difficulty or remove the hint.
StruggleHint::StruggleHint(const Responsive &r, const StudyCycleSubject &subject, QColor color, bool busy, std::function<void()> onRaise,
                           std::function<void()> onDismiss, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("StruggleHint"));
    auto *column = new QVBoxLayout(this);
    const int pad = groupui::px(r.space(14));
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(groupui::px(r.space(10)));
    auto *line = new QHBoxLayout;
    line->setSpacing(groupui::px(r.space(10)));
    line->addWidget(groupui::glyphView(groupui::glyph::TrendingUp, r.icon(18), cyclehome::Orange), 0, Qt::AlignTop);
    line->addWidget(cycleText(r, text(subject), 13, ui::FontWeight::Medium, cyclehome::White, 0), 1);
    column->addLayout(line);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(groupui::px(r.space(8)));
    auto *raise = CycleButton::text(r, QStringLiteral("Subir para %1").arg(nextDifficulty(subject)), groupui::readable(color), std::move(onRaise));
    auto *dismiss = CycleButton::text(r, QStringLiteral("Agora não"), cyclehome::Grey.color(), std::move(onDismiss));
    // Joined with the button's present state, so that not being busy does not turn on a button
    // that was created disabled.
    raise->setEnabled(raise->isEnabled() && !busy);
    dismiss->setEnabled(dismiss->isEnabled() && !busy);
    buttons->addWidget(raise);
    buttons->addWidget(dismiss);
    buttons->addStretch(1);
    column->addLayout(buttons);
}

void StruggleHint::paintEvent(QPaintEvent *)
{
    paintSectionCard(this, groupui::withAlpha(cyclehome::Orange.color(), 0.45));
}

// ---- empty structure ----

EmptyStructure::EmptyStructure(const Responsive &r, QColor color, std::function<void()> onAddSubject, QWidget *parent)
    : QWidget(parent), m_color(color)
{
    setObjectName(QStringLiteral("EmptyStructure"));
    auto *column = new QVBoxLayout(this);
    const int pad = groupui::px(r.space(20));
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(groupui::px(r.space(10)));
    column->addWidget(groupui::glyphView(groupui::glyph::Sprout, r.icon(32), groupui::readable(color)), 0, Qt::AlignHCenter);
    QWidget *title = cycleText(r, QStringLiteral("Monte a estrutura deste grupo"), 16, ui::FontWeight::Bold, cyclehome::White, 2);
    column->addWidget(title, 0, Qt::AlignHCenter);
    QWidget *line = cycleText(r,
                              QStringLiteral("Comece por uma matéria (ex: Matemática) e depois adicione os conteúdos dela. O peso decide quanto "
                                             "tempo cada um recebe."),
                              13, ui::FontWeight::Regular, cyclehome::Grey, 0);
    // Added without an alignment, unlike the icon and title, so the long text gets the full width
    // of the column to wrap in.
    column->addWidget(line);
    CycleButtonStyle style;
    style.foreground = cyclehome::ButtonText.color();
    style.fill = color;
    style.weight = ui::FontWeight::Bold;
    style.height = 44;
    column->addWidget(new CycleButton(r, QStringLiteral("Adicionar matéria"), groupui::glyph::Plus, style, std::move(onAddSubject)));
}

void EmptyStructure::paintEvent(QPaintEvent *)
{
    paintSectionCard(this, groupui::withAlpha(m_color, 0.28));
}

} // namespace kelvra

#include "moc_subject_section.cpp"
