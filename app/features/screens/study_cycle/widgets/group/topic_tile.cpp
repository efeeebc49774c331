/*
 * Builds the two rows a topic can take in a subject's card: a tile with a status node on a trail,
 * and a simpler item with a check box. Free functions decide the menu rows, colours, size drift
 * and links, and the tiles call them both while building and when state changes. A TopicTile makes
 * its children once; takeInput then either brings them up to date or refuses the input, in which
 * case a new tile is needed. Handlers stay in m_input and are looked up at the press, so
 * setActions can replace them without touching a widget.
 */
#include "features/screens/study_cycle/widgets/group/topic_tile.h"

#include "core/utils/study_day.h"
#include "features/screens/study_cycle/widgets/cycle_progress_ring.h"
#include "features/screens/study_cycle/widgets/group/group_glyphs.h"
#include "features/screens/study_cycle/widgets/group/laid_out_size.h"
#include "features/screens/study_cycle/widgets/group/topic_status_line.h"
#include "features/screens/study_cycle/widgets/home/cycle_button.h"
#include "features/screens/study_cycle/widgets/home/cycle_section_title.h"
#include "platform/system/url_opener.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/pressable.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tooltip.h"

#include <QAction>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {

constexpr qreal kTrailWidth = 44;
constexpr qreal kNodeSide = 22;
constexpr qreal kNodeBorder = 2;
constexpr qreal kNodeDot = 8;
constexpr qreal kNodeArc = 2.5;
constexpr qreal kTrailLine = 2;
constexpr double kDimmed = 0.7;
// A pass that has barely begun still gets a visible arc: 0.05 of the circle is 18 degrees.
constexpr double kArcMin = 0.05;
constexpr double kDriftUp = 1.15;
constexpr double kDriftDown = 0.85;
constexpr int kStudyButtonSide = 38;
constexpr int kPassBarHeight = 4;
constexpr int kTopicMenuIcon = 16;
constexpr ui::Rgba kNodeDark{0xFF242424};
constexpr ui::Rgba kNodeRim{0xFF3D3D3D};
constexpr ui::Rgba kNodeCheckDark{0xFF1A1A1A};
constexpr ui::Rgba kTileGrey{0xFF808080};
constexpr ui::Rgba kBadgeSurface{0xFF2E2E2E};
constexpr char kTopicMenuStyle[] =
    "QMenu{background:#2E2E2E;border:1px solid #3D3D3D;border-radius:10px;padding:6px;color:white;}"
    "QMenu::item{padding:0 16px 0 10px;min-height:40px;border-radius:6px;}"
    "QMenu::icon{padding-left:10px;}"
    "QMenu::item:selected{background:#3A3A3A;}";

// The status node: a 22-px circle drawn by the status kind.
class StatusNode : public QWidget {
public:
    StatusNode(const StudyCycleTopic &topic, QColor groupColor) : m_group(groupColor)
    {
        setFixedSize(int(kNodeSide), int(kNodeSide));
        ui::setAccessibleRole(this, QAccessible::Graphic);
        setTopic(topic);
    }

    // Repaints only when something drawn or announced differs; the tooltip doubles as the stored
    // title. m_arc starts at -1, below the clamped minimum of 0.05, so the constructor's call gets
    // past the check and sets the texts.
    void setTopic(const StudyCycleTopic &topic)
    {
        const TopicStatus status = topic.status();
        const bool seen = topic.passesCompleted > 0;
        const double arc = std::clamp(topic.passProgress(), kArcMin, 1.0);
        if (status.kind == m_kind && seen == m_seen && arc == m_arc && status.title == toolTip())
            return;
        m_kind = status.kind;
        m_seen = seen;
        m_arc = arc;
        setToolTip(status.title);
        setAccessibleName(status.title);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A pen is centred on its path, so the circle is drawn in by half the border: 22 px less 1
        // px a side gives a 20 px ellipse whose 2 px rim stays inside the widget.
        const QRectF box = QRectF(rect()).adjusted(kNodeBorder / 2, kNodeBorder / 2, -kNodeBorder / 2, -kNodeBorder / 2);
        const QColor color = topicStatusColor(m_kind, m_group);
        const auto circle = [&](QColor fill, QColor rim) {
            p.setBrush(fill);
            p.setPen(QPen(rim, kNodeBorder));
            p.drawEllipse(box);
        };
        const auto mark = [&](char32_t code, QColor tint) {
            ui::IconGlyph{code, 12, tint}.paint(p, QRectF(rect()).adjusted(5, 5, -5, -5));
        };
        switch (m_kind) {
        case TopicStatusKind::inRound: {
            circle(groupui::withAlpha(color, 0.2), color);
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            const QPointF c = QRectF(rect()).center();
            p.drawEllipse(c, kNodeDot / 2, kNodeDot / 2);
            break;
        }
        case TopicStatusKind::inProgress: {
            circle(kNodeDark.color(), kNodeRim.color());
            QPen arc(color, kNodeArc);
            arc.setCapStyle(Qt::RoundCap);
            p.setPen(arc);
            p.setBrush(Qt::NoBrush);
            // Qt counts arcs in sixteenths of a degree, counter-clockwise from three o'clock: 90 *
            // 16 starts at the top and the minus sign runs clockwise. A quarter done gives -1440,
            // the arc from twelve to three.
            p.drawArc(box, 90 * 16, -int(std::lround(m_arc * 360 * 16)));
            break;
        }
        case TopicStatusKind::waiting: circle(kNodeDark.color(), m_seen ? kTileGrey.color() : kNodeRim.color()); break;
        case TopicStatusKind::outOfScope:
            circle(kNodeDark.color(), groupui::withAlpha(color, 0.7));
            mark(groupui::glyph::Hourglass, color);
            break;
        // Learned is a gold tick on a faint gold fill, mastered a dark tick on solid gold. The
        // green that topicStatusColor gives for mastered goes to the status title, not to the
        // node.
        case TopicStatusKind::learned:
            circle(groupui::withAlpha(cyclehome::Gold.color(), 0.18), cyclehome::Gold.color());
            mark(groupui::glyph::Check, cyclehome::Gold.color());
            break;
        case TopicStatusKind::mastered:
            circle(cyclehome::Gold.color(), cyclehome::Gold.color());
            mark(groupui::glyph::Check, kNodeCheckDark.color());
            break;
        case TopicStatusKind::archived:
            circle(kNodeDark.color(), kNodeRim.color());
            mark(groupui::glyph::Archive, kTileGrey.color());
            break;
        }
    }

private:
    TopicStatusKind m_kind = TopicStatusKind::waiting;
    QColor m_group;
    bool m_seen = false;
    double m_arc = -1;
};

// A small rounded pill with heavy text and a tooltip.
class TopicBadge : public QWidget {
public:
    TopicBadge(const Responsive &r, const QString &text, QColor color, const QString &tooltip) : m_text(text), m_color(color)
    {
        m_font = cyclehome::font(r, 10.5, ui::FontWeight::ExtraBold);
        const QFontMetrics fm(m_font);
        setFixedSize(fm.horizontalAdvance(text) + groupui::px(r.space(12)), fm.height() + groupui::px(r.space(4)));
        setAccessibleName(text);
        ui::setAccessibleRole(this, QAccessible::StaticText);
        ui::Tooltip::attach(this, tooltip);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(kBadgeSurface.color());
        p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        p.setFont(m_font);
        p.setPen(m_color);
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    QColor m_color;
    QFont m_font;
};

// The note line: a glyph, the note (or "Material") and, with a link, "Abrir".
QWidget *noteLine(const Responsive &r, const StudyCycleTopic &topic)
{
    // Blank strings count as absent, and with neither part the result is null and the callers add
    // nothing. With both, the link's glyph stands before the note's text.
    const bool hasLink = topic.linkUrl && !topic.linkUrl->trimmed().isEmpty();
    const bool hasNote = topic.note && !topic.note->trimmed().isEmpty();
    if (!hasLink && !hasNote)
        return nullptr;
    auto *line = new QWidget;
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(groupui::px(r.space(6)));
    row->addWidget(groupui::glyphView(hasLink ? groupui::glyph::Link : groupui::glyph::StickyNote, r.icon(12), kTileGrey), 0, Qt::AlignVCenter);
    QWidget *text = cycleText(r, hasNote ? topic.note->trimmed() : QStringLiteral("Material"), 12, ui::FontWeight::Regular, kTileGrey, 1);
    // An ignored width hint keeps a long note from widening the tile; the stretch of 1 gives it
    // whatever the glyph and the button leave.
    text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(text, 1);
    if (hasLink) {
        CycleButtonStyle style;
        style.foreground = cyclehome::Blue.color();
        style.weight = ui::FontWeight::Bold;
        style.textPx = 12;
        style.height = 24;
        style.paddingH = 4;
        const QString link = *topic.linkUrl;
        row->addWidget(new CycleButton(r, QStringLiteral("Abrir"), 0, style, [link] { (void)openTopicLink(link); }), 0, Qt::AlignVCenter);
    }
    return line;
}

// popup returns at once, so the menu cannot be freed here. It deletes itself on closing; each
// press makes a new one, and without this they would pile up under the button.
void popUnder(QMenu *menu, QWidget *button)
{
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

} // namespace

// ---- rules ----

QList<TopicMenuRow> topicMenuRows(const StudyCycleTopic &t, bool topicTile, bool mayMoveToTop)
{
    // A live list item gets edit, archive and remove; an archived topic gets edit, unarchive and
    // remove whichever tile it is in. The other rows need a live topic, and all of those but
    // moveTop also need topicTile. Rows are appended in the order the menu shows them.
    const bool live = !t.isArchived;
    const bool mastered = t.masteryState == QLatin1String("dominado");
    QList<TopicMenuRow> rows;
    if (topicTile && live)
        rows.append({TopicAction::manual, QStringLiteral("Registrar estudo"), groupui::glyph::Timer});
    rows.append({TopicAction::edit, QStringLiteral("Editar"), groupui::glyph::Pencil});
    if (mayMoveToTop && live)
        rows.append({TopicAction::moveTop, QStringLiteral("Estudar antes (mover pro topo)"), groupui::glyph::ArrowUpToLine});
    if (topicTile && live && !mastered)
        rows.append({TopicAction::known, QStringLiteral("Já sei esse"), groupui::glyph::CheckCheck});
    if (topicTile && live && mastered)
        rows.append({TopicAction::relearn, QStringLiteral("Voltar a estudar"), groupui::glyph::RotateCcw});
    // The two scope rows read different fields, inScopeCurrent here and forceScope below, so
    // neither rules the other out.
    if (topicTile && live && !t.inScopeCurrent)
        rows.append({TopicAction::scopeOn, QStringLiteral("Trazer de volta antes da prova"), groupui::glyph::CalendarClock});
    if (topicTile && live && topicSizeDrifted(t))
        rows.append({TopicAction::resetSize, QStringLiteral("Voltar ao tamanho normal"), groupui::glyph::Ruler});
    if (topicTile && live && t.forceScope)
        rows.append({TopicAction::scopeOff, QStringLiteral("Deixar o prazo decidir"), groupui::glyph::Undo});
    if (t.isArchived)
        rows.append({TopicAction::unarchive, QStringLiteral("Recolocar no ciclo"), groupui::glyph::ArchiveRestore});
    else
        rows.append({TopicAction::archive, QStringLiteral("Tirar do ciclo"), groupui::glyph::Archive});
    rows.append({TopicAction::remove, QStringLiteral("Excluir"), groupui::glyph::Trash, cyclehome::Red.color()});
    return rows;
}

// The group's own colour is used for inRound only; the other kinds look the same in any group. The
// return after the switch covers a value outside the enum.
QColor topicStatusColor(TopicStatusKind kind, QColor groupColor)
{
    switch (kind) {
    case TopicStatusKind::inRound: return groupColor;
    case TopicStatusKind::inProgress: return cyclehome::Blue.color();
    case TopicStatusKind::waiting: return kTileGrey.color();
    case TopicStatusKind::outOfScope: return cyclehome::Orange.color();
    case TopicStatusKind::learned: return cyclehome::Gold.color();
    case TopicStatusKind::mastered: return cyclehome::Green.color();
    case TopicStatusKind::archived: return kTileGrey.color();
    }
    return kTileGrey.color();
}

// True at a drift of about 15 percent or more either way. Rounding comes first, so 1.146 becomes
// 115 and counts, while 1.144 becomes 114 and does not; 86 to 114 is the normal size. The menu's
// reset row and the size line both rest on this test.
bool topicSizeDrifted(const StudyCycleTopic &topic)
{
    // Compared in hundredths so that 1.15 and 0.85 count whatever their binary form.
    const long hundredths = std::lround(topic.sizeFactor * 100.0);
    return hundredths >= std::lround(kDriftUp * 100) || hundredths <= std::lround(kDriftDown * 100);
}

// Empty for a normal size and for a mastered topic. Past the drift test the factor is near 1.15 or
// above, or near 0.85 or below, so comparing with 1.0 is enough to pick the wording: 1.3 gives the
// "mais tempo" text, 0.7 the "rápido" one.
std::optional<QString> topicSizeLine(const StudyCycleTopic &topic)
{
    if (!topicSizeDrifted(topic) || topic.masteryState == QLatin1String("dominado"))
        return std::nullopt;
    const QString lead = topic.sizeFactor > 1.0 ? QStringLiteral("Esse conteúdo tem pedido mais tempo: ~")
                                                : QStringLiteral("Esse conteúdo tem ido rápido: ~");
    return lead + formatStudyDuration(topic.sizeSeconds) + QStringLiteral(" por passada.");
}

// Trims the text and launches it only when it parses strictly as https with a host; anything else
// returns false and opens nothing. QUrl lower-cases the scheme, so capitals there still match,
// while a bare host name has no scheme and is refused.
bool openTopicLink(const QString &link)
{
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return false;
    return system::UrlLauncher::launch(url);
}

// The menu is returned unshown and the caller pops it up. Each entry holds its own copy of
// onChoose and also carries its TopicAction as data, so it can be told apart without its text. The
// menu is the context of the connections, so the handlers go when it does.
QMenu *makeTopicMenu(const QList<TopicMenuRow> &rows, std::function<void(TopicAction)> onChoose, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setStyleSheet(QString::fromLatin1(kTopicMenuStyle));
    menu->setAccessibleName(QStringLiteral("Opções do conteúdo"));
    for (const TopicMenuRow &row : rows) {
        const QColor tint = row.color.value_or(cyclehome::White.color());
        QAction *a = menu->addAction(ui::IconGlyph{row.icon, kTopicMenuIcon, tint}.icon(), row.text);
        a->setData(int(row.action));
        const TopicAction action = row.action;
        QObject::connect(a, &QAction::triggered, menu, [onChoose, action] {
            if (onChoose)
                onChoose(action);
        });
    }
    return menu;
}

// ---- trail ----

TopicTrail::TopicTrail(qreal width, bool isFirst, bool isLast, QWidget *node, QWidget *parent)
    : QWidget(parent), m_first(isFirst), m_last(isLast)
{
    setFixedWidth(int(std::lround(width)));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Centred both ways, so the node sits on the point where the two half lines of paintEvent
    // meet.
    column->addWidget(node, 0, Qt::AlignCenter);
}

void TopicTrail::setEnds(bool isFirst, bool isLast)
{
    if (isFirst == m_first && isLast == m_last)
        return;
    m_first = isFirst;
    m_last = isLast;
    update();
}

// Draws the line in two halves: top to middle unless this is the first row, middle to bottom
// unless it is the last, so a lone topic gets none. The node is a child widget and is therefore
// painted over the line. m_paints also counts the calls that draw nothing.
void TopicTrail::paintEvent(QPaintEvent *)
{
    ++m_paints;
    if (m_first && m_last)
        return;
    QPainter p(this);
    const qreal x = width() / 2.0;
    const qreal mid = height() / 2.0;
    QPen pen(kNodeRim.color(), kTrailLine);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    if (!m_first)
        p.drawLine(QPointF(x, 0), QPointF(x, mid));
    if (!m_last)
        p.drawLine(QPointF(x, mid), QPointF(x, height()));
}

// ---- topic tile ----

int estimatedTopicTileHeight(const Responsive &r, const StudyCycleTopic &t, bool listItem)
{
    // Adds up the height the tile constructors would give without making a widget, so the
    // conditions, paddings, gaps and font sizes here must change together with theirs. Each text
    // counts as one line, though the status line for one may wrap to two, so the result can fall
    // short.
    const auto line = [&r](qreal px, ui::FontWeight weight) { return QFontMetrics(cyclehome::font(r, px, weight)).height(); };
    const bool note = (t.linkUrl && !t.linkUrl->trimmed().isEmpty()) || (t.note && !t.note->trimmed().isEmpty());
    if (listItem) {
        int h = 2 * groupui::px(r.space(6)) + line(14, ui::FontWeight::Medium);
        if (note)
            h += groupui::px(r.space(2)) + line(12, ui::FontWeight::Regular);
        return h;
    }
    const int gap = groupui::px(r.space(4));
    int h = 2 * groupui::px(r.space(10)) + line(14, ui::FontWeight::SemiBold);
    const TopicStatus status = t.status();
    // The constructor and shapeOf use the same test: a topic that waits and has no finished pass
    // shows no status row.
    if (!(status.kind == TopicStatusKind::waiting && t.passesCompleted < 1))
        h += gap + line(12, ui::FontWeight::Bold);
    if (t.isInProgress())
        h += gap + kPassBarHeight;
    if (topicSizeLine(t))
        h += gap + line(11.5, ui::FontWeight::Regular);
    if (note)
        h += gap + line(12, ui::FontWeight::Regular);
    return std::max(h, kStudyButtonSide);
}

// The code below reads m_input because input has been moved from. Pieces made without a parent get
// one when their layout is attached, so the tile owns them. The status line, pass bar and study
// button are made only when the topic calls for them, which is why later updates test them first.
TopicTile::TopicTile(const Responsive &r, TopicTileInput input, QWidget *parent) : QWidget(parent), m_input(std::move(input))
{
    const StudyCycleTopic &t = m_input.topic;
    setObjectName(QStringLiteral("TopicTile"));
    setAccessibleName(t.name);
    const TopicStatus status = t.status();
    const QColor statusColor = topicStatusColor(status.kind, m_input.groupColor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(groupui::px(r.space(6)));
    m_node = new StatusNode(t, m_input.groupColor);
    m_trail = new TopicTrail(r.space(kTrailWidth), m_input.isFirst, m_input.isLast, m_node);
    row->addWidget(m_trail);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(0, groupui::px(r.space(10)), 0, groupui::px(r.space(10)));
    body->setSpacing(groupui::px(r.space(4)));
    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(groupui::px(r.space(6)));
    QWidget *name = cycleText(r, t.name, 14, ui::FontWeight::SemiBold, cyclehome::White, 2);
    name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    nameRow->addWidget(name, 0);
    nameRow->addWidget(new TopicBadge(r, topicSizeShortLabel(t.size), cyclehome::Grey.color(),
                                      QStringLiteral("Tamanho ") + topicSizeName(t.size) + QStringLiteral(" (") + topicSizeTimeHint(t.size) + QLatin1Char(')')),
                       0, Qt::AlignVCenter);
    if (m_input.showExamIncidence && t.priority == TopicPriority::high)
        nameRow->addWidget(new TopicBadge(r, QStringLiteral("Cai muito"), cyclehome::Orange.color(), QStringLiteral("Prioridade alta: cai muito na prova")),
                           0, Qt::AlignVCenter);
    nameRow->addStretch(1);
    body->addLayout(nameRow);
    if (!(status.kind == TopicStatusKind::waiting && t.passesCompleted < 1)) {
        auto *line = new TopicStatusLine(cyclehome::textStyle(r, 12, ui::FontWeight::Bold),
                                         cyclehome::textStyle(r, 12, ui::FontWeight::Regular), kTileGrey);
        line->setLine(status.title, groupui::readable(statusColor), status.detail);
        m_statusLine = line;
        body->addWidget(line);
    }
    if (t.isInProgress()) {
        m_passBar = new CycleProgressBar(t.passProgress(), statusColor, kPassBarHeight);
        body->addWidget(m_passBar);
    }
    if (const std::optional<QString> size = topicSizeLine(t))
        body->addWidget(cycleText(r, *size, 11.5, ui::FontWeight::Regular, kTileGrey, 2));
    if (QWidget *note = noteLine(r, t))
        body->addWidget(note);
    row->addLayout(body, 1);

    // The guarded pointer turns null when the tile is destroyed, so a handler that runs late does
    // nothing.
    const QPointer<TopicTile> self(this);
    if (!t.isArchived) {
        CycleButtonStyle style;
        style.foreground = groupui::readable(m_input.groupColor);
        style.fill = groupui::withAlpha(m_input.groupColor, 0.12);
        style.height = kStudyButtonSide;
        style.paddingH = 0;
        style.iconPx = 18;
        m_study = new CycleButton(r, QString(), groupui::glyph::Play, style, [self] {
            if (self && self->m_input.onStudy && !self->m_input.busy) {
                // The handler may lead to setActions, takeInput or the tile's deletion, any of
                // which would destroy the stored function while it runs, so a copy is called.
                const std::function<void()> study = self->m_input.onStudy;
                study();
            }
        });
        m_study->setFixedWidth(std::max(kStudyButtonSide, m_study->sizeHint().height()));
        m_study->setAccessibleName(QStringLiteral("Estudar agora"));
        ui::Tooltip::attach(m_study, QStringLiteral("Estudar agora"));
        m_study->setEnabled(!m_input.busy);
        row->addWidget(m_study, 0, Qt::AlignVCenter);
    }
    CycleButton *more = CycleButton::icon(r, groupui::glyph::EllipsisVertical, kTileGrey.color(), QStringLiteral("Opções do conteúdo"), {});
    // Set after the button exists because the handler needs its pointer. The menu is made at each
    // press from the topic as it is then, with the button as its parent. This button stays enabled
    // while the tile is busy; only the study button follows busy.
    more->onPressed = [self, more] {
        if (self)
            popUnder(self->makeMenu(more), more);
    };
    more->setEnabled(true);
    row->addWidget(more, 0, Qt::AlignVCenter);
    // The effect covers the tile with its children, so the trail and the buttons fade together
    // with the text.
    if (dimmed()) {
        auto *fade = new QGraphicsOpacityEffect(this);
        fade->setOpacity(kDimmed);
        setGraphicsEffect(fade);
    }
}

// Gathers what the constructor fixes in the children for good. Whatever else the constructor comes
// to read must either join the shape or be updated in takeInput, or a kept tile would go on
// showing the old value. Progress from 0.4 to 0.6 leaves the shape equal; isInProgress turning
// true changes it, because a bar has to be made. mayMoveToTop is left out since only the menu
// reads it.
TopicTile::Shape TopicTile::shapeOf(const TopicTileInput &in)
{
    const StudyCycleTopic &t = in.topic;
    const TopicStatus status = t.status();
    Shape s;
    s.name = t.name;
    s.size = t.size;
    s.examBadge = in.showExamIncidence && t.priority == TopicPriority::high;
    s.statusRow = !(status.kind == TopicStatusKind::waiting && t.passesCompleted < 1);
    s.passBar = t.isInProgress();
    // Zero without a bar, so a change of status colour alone does not cost a new tile.
    s.passColor = s.passBar ? topicStatusColor(status.kind, in.groupColor).rgba() : 0;
    s.sizeLine = topicSizeLine(t);
    s.note = t.note;
    s.link = t.linkUrl;
    s.archived = t.isArchived;
    s.groupColor = in.groupColor.rgba();
    return s;
}

// Takes the new input in place and returns true when both shapes match. On false the tile is
// unchanged and the caller has to make another. The old dimming and trail ends are read before
// m_input is overwritten, since both are compared with the new ones.
bool TopicTile::takeInput(TopicTileInput next)
{
    if (shapeOf(next) != shapeOf(m_input))
        return false;
    const bool wasDimmed = dimmed();
    const bool ends = next.isFirst != m_input.isFirst || next.isLast != m_input.isLast;
    m_input = std::move(next);
    if (ends)
        m_trail->setEnds(m_input.isFirst, m_input.isLast);
    if (m_study)
        m_study->setEnabled(!m_input.busy);
    followState();
    if (dimmed() != wasDimmed) {
        if (dimmed()) {
            auto *fade = new QGraphicsOpacityEffect(this);
            fade->setOpacity(kDimmed);
            setGraphicsEffect(fade);
        } else {
            // The widget owns its effect, so setting null also deletes the fade.
            setGraphicsEffect(nullptr);
        }
    }
    return true;
}

// The pieces that follow the topic's state: the node, the status line and the pass bar.
void TopicTile::followState()
{
    const StudyCycleTopic &t = m_input.topic;
    const TopicStatus status = t.status();
    const QColor statusColor = topicStatusColor(status.kind, m_input.groupColor);
    // The casts rely on the constructor putting a StatusNode in m_node and a CycleProgressBar in
    // m_passBar. The bar's colour is not set here: it is part of the shape, so it cannot differ at
    // this point.
    static_cast<StatusNode *>(m_node)->setTopic(t);
    if (m_statusLine)
        m_statusLine->setLine(status.title, groupui::readable(statusColor), status.detail);
    if (auto *bar = static_cast<CycleProgressBar *>(m_passBar))
        bar->setValue(t.passProgress());
}

QSize TopicTile::sizeHint() const
{
    return groupui::laidOutSizeHint(this);
}

// Worked out on each call, so a new state or mayMoveToTop shows in the next menu without any
// update of the tile.
QList<TopicMenuRow> TopicTile::menuRows() const
{
    return topicMenuRows(m_input.topic, true, m_input.mayMoveToTop);
}

QMenu *TopicTile::makeMenu(QWidget *parent)
{
    const QPointer<TopicTile> self(this);
    return makeTopicMenu(menuRows(), [self](TopicAction action) {
        if (self && self->m_input.onMenu) {
            // Copied before the call, as for the study button: the choice may replace or delete
            // the stored function.
            const std::function<void(TopicAction)> choose = self->m_input.onMenu;
            choose(action);
        }
    }, parent);
}

// The flag is stored as well as shown because the press handler checks it. An archived topic's
// tile has no study button, hence the test.
void TopicTile::setBusy(bool busy)
{
    m_input.busy = busy;
    if (m_study)
        m_study->setEnabled(!busy);
}

void TopicTile::setTrailEnds(bool isFirst, bool isLast)
{
    // Kept in m_input too, because takeInput compares the next ends with these; with stale values
    // it could miss a change and leave the wrong half line.
    m_input.isFirst = isFirst;
    m_input.isLast = isLast;
    m_trail->setEnds(isFirst, isLast);
}

void TopicTile::setActions(std::function<void()> onStudy, std::function<void(TopicAction)> onMenu)
{
    m_input.onStudy = std::move(onStudy);
    m_input.onMenu = std::move(onMenu);
}

bool TopicTile::dimmed() const
{
    const TopicStatusKind kind = m_input.topic.status().kind;
    return kind == TopicStatusKind::archived || kind == TopicStatusKind::outOfScope;
}

// ---- list item ----

namespace {

// Draws the tick it was made with. A press does not flip it: the handler only reports the wish,
// and the new state shows once a tile is made from the changed topic.
class ListCheck : public ui::Pressable {
public:
    ListCheck(const Responsive &r, bool ticked, QColor color, const QString &name) : m_ticked(ticked), m_color(color)
    {
        const int side = groupui::px(r.space(22));
        setFixedSize(side, side);
        ui::setAccessibleRole(this, QAccessible::CheckBox);
        ui::setAccessibleChecked(this, ticked);
        setAccessibleName(name);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    [[nodiscard]] bool ticked() const { return m_ticked; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (!isEnabled())
            p.setOpacity(0.5);
        const QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        if (m_ticked) {
            p.setPen(Qt::NoPen);
            p.setBrush(m_color);
            p.drawRoundedRect(box, 5, 5);
            ui::IconGlyph{groupui::glyph::Check, box.height() * 0.7, kNodeCheckDark.color()}.paint(p, box.adjusted(2, 2, -2, -2));
        } else {
            p.setPen(QPen(kNodeRim.color(), 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(box, 5, 5);
        }
    }

private:
    bool m_ticked;
    QColor m_color;
};

} // namespace

// Only busy and the handlers can be changed after this. The tick, the colours and the texts are
// fixed by the topic given, so a changed topic needs a new tile.
ListItemTile::ListItemTile(const Responsive &r, ListItemTileInput input, QWidget *parent) : QWidget(parent), m_input(std::move(input))
{
    const StudyCycleTopic &t = m_input.topic;
    setObjectName(QStringLiteral("ListItemTile"));
    setAccessibleName(t.name);
    const bool done = t.doneAt.has_value();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(groupui::px(r.space(4)), groupui::px(r.space(6)), 0, groupui::px(r.space(6)));
    row->setSpacing(groupui::px(r.space(10)));
    auto *check = new ListCheck(r, done, m_input.groupColor, t.name);
    m_check = check;
    const QPointer<ListItemTile> self(this);
    // done is captured as it was at building and its opposite is asked for: a topic without doneAt
    // reports true, a finished one false.
    check->onPressed = [self, done] {
        if (self && self->m_input.onToggle && !self->m_input.busy) {
            const std::function<void(bool)> toggle = self->m_input.onToggle;
            toggle(!done);
        }
    };
    check->setEnabled(!m_input.busy);
    row->addWidget(check, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(groupui::px(r.space(2)));
    QWidget *name = cycleText(r, t.name, 14, ui::FontWeight::Medium, done ? kTileGrey.color() : cyclehome::White.color(), 2);
    if (done) {
        // Starts from the widget's own font, so size and weight stay and only the strike is added.
        QFont f = name->font();
        f.setStrikeOut(true);
        name->setFont(f);
    }
    texts->addWidget(name);
    if (QWidget *note = noteLine(r, t))
        texts->addWidget(note);
    row->addLayout(texts, 1);
    CycleButton *more = CycleButton::icon(r, groupui::glyph::EllipsisVertical, kTileGrey.color(), QStringLiteral("Opções do conteúdo"), {});
    more->onPressed = [self, more] {
        if (self)
            popUnder(self->makeMenu(more), more);
    };
    more->setEnabled(true);
    row->addWidget(more, 0, Qt::AlignVCenter);
}

QSize ListItemTile::sizeHint() const
{
    return groupui::laidOutSizeHint(this);
}

QList<TopicMenuRow> ListItemTile::menuRows() const
{
    // With both flags off the menu keeps to edit, archive or unarchive, and remove.
    return topicMenuRows(m_input.topic, false, false);
}

QMenu *ListItemTile::makeMenu(QWidget *parent)
{
    const QPointer<ListItemTile> self(this);
    return makeTopicMenu(menuRows(), [self](TopicAction action) {
        if (self && self->m_input.onMenu) {
            const std::function<void(TopicAction)> choose = self->m_input.onMenu;
            choose(action);
        }
    }, parent);
}

// The constructor makes the check box whatever the topic, so it needs no null test here, unlike
// the study button of TopicTile. The menu button stays usable.
void ListItemTile::setBusy(bool busy)
{
    m_input.busy = busy;
    m_check->setEnabled(!busy);
}

void ListItemTile::setActions(std::function<void(bool)> onToggle, std::function<void(TopicAction)> onMenu)
{
    m_input.onToggle = std::move(onToggle);
    m_input.onMenu = std::move(onMenu);
}

} // namespace kelvra

#include "moc_topic_tile.cpp"
