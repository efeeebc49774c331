/*
 * Lets the user link a study session to a topic of the study cycle, change that link or remove it.
 * show() builds one picker widget in either of two forms, a phone card with folding groups or the
 * body of a desktop dialog with two panes, then waits for the answer and turns it into an optional
 * result. The constructor builds the frame, calls rebuild() and starts load(), which stores the
 * cycle's state and calls rebuild() again. rebuild() empties the body and fills it with a state
 * view, the phone list or the dialog panes. m_expandedGroupId drives both forms: the open group on
 * the phone, the displayed group in the dialog. A choice leaves through closePlanningSheet() with
 * a result value.
 */
#include "features/screens/study_cycle/widgets/study_topic_picker_sheet.h"

#include "core/router/home_routes.h"
#include "core/utils/responsive.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/desktop_dialog_option.h"
#include "core/widgets/planning/planning_main_button.h"
#include "core/widgets/planning/planning_presenter.h"
#include "core/widgets/planning/planning_sheet_frame.h"
#include "core/widgets/planning/planning_style.h"
#include "features/screens/study_cycle/controllers/cycle_picker_state.h"
#include "core/models/parse_hex_color.h"
#include "features/screens/study_cycle/models/study_cycle_visuals.h"
#include "features/screens/study_cycle/widgets/cycle_sheet_scroll.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_palette.h"
#include "features/screens/study_cycle/widgets/home/cycle_section_title.h"
#include "platform/async/async.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/animation.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/pressable.h"
#include "platform/ui/text_block.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tooltip.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {

constexpr char32_t kPickerGlyph = 0xE102;        // link
constexpr char32_t kPickerGlyphUnlink = 0xE19C;  // unlink
constexpr char32_t kPickerGlyphMarker = 0xE345;  // circle-dot: the linked topic
constexpr char32_t kPickerGlyphBehind = 0xE62A;  // clock-alert
constexpr char32_t kPickerGlyphOnTrack = 0xE226; // circle-check
constexpr char32_t kPickerGlyphOpen = 0xE070;    // chevron-up
constexpr char32_t kPickerGlyphClosed = 0xE06D;  // chevron-down
constexpr char32_t kPickerGlyphClose = 0xE1B2;   // x

// Used twice: as the margin of the frame around the phone card and, doubled, as the extra width
// that show() requests so the margin does not eat into the card.
constexpr int kPickerCardInset = ui::space::EdgeInset;
constexpr int kPickerCardPadding = ui::space::Px16;
constexpr qreal kPickerIconBox = 36;
constexpr qreal kPickerHeaderIcon = 18;
constexpr qreal kPickerIconTint = 0.16;
constexpr qreal kPickerMarkedTint = 0.16;
constexpr qreal kPickerOpenBorder = 0.35;
constexpr qreal kPickerHoverVeil = 0.04;
constexpr int kPickerRowHeight = 40;
constexpr int kPickerGroupHeader = 48;
constexpr qreal kPickerRowIcon = 16;
constexpr qreal kPickerGroupIcon = 18;
constexpr qreal kPickerChevron = 16;
constexpr qreal kPickerEmptyIcon = 44;
constexpr char32_t kPickerGlyphCreate = 0xE13D; // plus
constexpr qreal kPickerSpinner = 22;
constexpr qreal kPickerSpinnerStroke = 2;
constexpr auto kPickerSpinTurn = std::chrono::milliseconds(900);
constexpr int kPickerOptionGap = 6;

const QColor pickerBehind()
{
    return QColor(cyclehome::Orange);
}

const QColor pickerOnTrack()
{
    return QColor(cyclehome::Green);
}

// Empties a layout for reuse. takeAt() hands each item over to the caller, so the loop owns what
// it removes and ends when the layout is empty.
void pickerClearLayout(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            // Deletion waits for the event loop, because the widget may still be running the
            // handler that led here. Hiding it right away keeps the old rows from showing among
            // the new ones until then.
            w->hide();
            w->deleteLater();
        } else if (QLayout *inner = item->layout()) {
            // Widgets placed in a nested layout are not reached by the outer loop, so the inner
            // layout is emptied first and then deleted as an item below. A plain spacer has
            // neither widget nor layout and is simply deleted.
            pickerClearLayout(inner);
        }
        delete item;
    }
}

// The picker's icon in a square tinted with the accent.
class PickerIconBox : public QWidget {
public:
    explicit PickerIconBox(qreal box) { setFixedSize(int(std::ceil(box)), int(std::ceil(box))); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(planning::withShare(planning::DefaultAccent.color(), kPickerIconTint));
        p.drawRoundedRect(QRectF(rect()), ui::radius::Card, ui::radius::Card);
        // Centres the glyph: in a 36 px box an 18 px glyph starts 9 px from the left and the top.
        const qreal s = kPickerHeaderIcon;
        ui::IconGlyph{kPickerGlyph, s, cyclehome::Lilac}.paint(p, QRectF((width() - s) / 2, (height() - s) / 2, s, s));
    }
};

// A small round button with a glyph (the card's close button).
class PickerGlyphButton : public ui::Pressable {
public:
    PickerGlyphButton(char32_t glyph, const QString &name) : m_glyph(glyph)
    {
        ui::setAccessibleRole(this, QAccessible::Button);
        // The button shows a glyph and no text, so one name serves both the screen reader and the
        // tooltip.
        setAccessibleName(name);
        ui::Tooltip::attach(this, name);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setFixedSize(ui::space::Px32, ui::space::Px32);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (isHovered() || isPressed()) {
            p.setPen(Qt::NoPen);
            p.setBrush(planning::ControlFill.color());
            p.drawEllipse(QRectF(rect()));
        }
        const qreal s = kPickerHeaderIcon;
        ui::IconGlyph{m_glyph, s, planning::SecondaryText.color()}.paint(p, QRectF((width() - s) / 2, (height() - s) / 2, s, s));
    }

private:
    char32_t m_glyph;
};

// The dialog footer's "Remover vínculo": an icon and a label, no frame.
class PickerTextButton : public ui::Pressable {
public:
    explicit PickerTextButton(const QString &label) : m_label(label, ui::TextStyle{13, ui::FontWeight::SemiBold})
    {
        ui::setAccessibleRole(this, QAccessible::Button);
        setAccessibleName(label);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        // Laid out once with practically no width limit, so the label stays on one line and its
        // natural width is known before sizeHint() asks for it.
        m_label.layout(QWIDGETSIZE_MAX);
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        // Adds up the same parts that paintEvent() places from left to right: padding, icon, gap,
        // label, padding. A change to one of the two needs the same change in the other, or the
        // label is cut off or sits off centre.
        return {int(std::ceil(kPickerRowIcon + ui::space::GapSmall + m_label.naturalWidth())) + 2 * ui::space::PaddingControl,
                ui::space::Px40};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (isHovered() || isPressed()) {
            p.setPen(Qt::NoPen);
            p.setBrush(planning::ControlFill.color());
            p.drawRoundedRect(QRectF(rect()), ui::radius::Control, ui::radius::Control);
        }
        const QColor ink = planning::SecondaryText.color();
        const qreal x = ui::space::PaddingControl;
        ui::IconGlyph{kPickerGlyphUnlink, kPickerRowIcon, ink}.paint(p, QRectF(x, (height() - kPickerRowIcon) / 2, kPickerRowIcon, kPickerRowIcon));
        m_label.paint(p, QPointF(x + kPickerRowIcon + ui::space::GapSmall, (height() - m_label.height()) / 2), ink);
    }

private:
    ui::TextBlock m_label;
};

// A small turning ring while the cycle is read.
class PickerSpinner : public QWidget {
public:
    PickerSpinner()
    {
        setFixedSize(int(kPickerSpinner), int(kPickerSpinner));
        ui::setAccessibleRole(this, QAccessible::Animation);
        setAccessibleName(QStringLiteral("Carregando"));
        // One linear turn from 0 to 360 degrees each 900 ms, so the restart at 0 meets the end at
        // 360 without a visible jump. Each step merely asks for a repaint, and the angle is read
        // while painting.
        m_spin.start([this] { update(); }, 0, 360, kPickerSpinTurn, {.easing = QEasingCurve::Linear, .loop = true});
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(planning::DefaultAccent.color(), kPickerSpinnerStroke, Qt::SolidLine, Qt::RoundCap));
        const qreal inset = kPickerSpinnerStroke;
        // drawArc() takes sixteenths of a degree and counts counter-clockwise, so the minus sign
        // makes the ring turn clockwise. At 225 ms the value is 90, the arc starts at -1440 and
        // spans 4320, three quarters of a circle. The 2 px inset keeps the stroke and its round
        // caps inside the widget.
        p.drawArc(QRectF(rect()).adjusted(inset, inset, -inset, -inset), int(-m_spin.value() * 16), 270 * 16);
    }

private:
    ui::ValueAnimation m_spin{0};
};

//   ╭───────────────────────────────────────────╮
//   │ [icon]  topic name (one line, …)     50%  │   40 high; marked: group tint, bold
//   ╰───────────────────────────────────────────╯
class PickerTopicRow : public ui::Pressable {
public:
    // Shows one topic as a status glyph, a name and an optional percentage. A topic without a
    // weekly target gets an empty progress text, and that emptiness is what the later code tests
    // to leave the percentage out.
    PickerTopicRow(const Responsive &r, const StudyCycleTopic &topic, const QColor &groupColor, bool marked)
        : m_marked(marked), m_behind(topic.isBehind()), m_groupColor(groupColor),
          m_name(topic.name, cyclehome::textStyle(r, 13, marked ? ui::FontWeight::Bold : ui::FontWeight::Medium)),
          m_progress(topic_picker::progressText(topic).value_or(QString()), cyclehome::textStyle(r, 12, ui::FontWeight::SemiBold)),
          m_icon(r.icon(kPickerRowIcon)), m_height(int(std::round(r.space(kPickerRowHeight))))
    {
        m_name.setMaxLines(1);
        // The percentage has a fixed natural width and is laid out once here. The name depends on
        // the room left over, so it is laid out in resizeEvent().
        m_progress.layout(QWIDGETSIZE_MAX);
        ui::setAccessibleRole(this, QAccessible::Button);
        setAccessibleName(topic.name);
        QStringList about;
        // The spoken state follows the same precedence as the glyph: linked first, then behind,
        // then on track. A late topic at half its target is read as "atrasado, 50%".
        about << (marked ? QStringLiteral("vinculado") : m_behind ? QStringLiteral("atrasado") : QStringLiteral("em dia"));
        if (!m_progress.text().isEmpty())
            about << m_progress.text();
        setAccessibleDescription(about.join(QStringLiteral(", ")));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setFixedHeight(m_height);
    }
    [[nodiscard]] QSize sizeHint() const override { return {240, m_height}; }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        // The percentage and its gap are reserved before the name is laid out, so a long name ends
        // in front of the number and not under it. Without a percentage the name gets that room as
        // well.
        const qreal right = m_progress.text().isEmpty() ? 0 : m_progress.naturalWidth() + ui::space::Gap;
        // The floor of 1 keeps the layout width positive when the row is narrower than its icon
        // and padding, as it can be before the first real layout.
        m_name.layout(std::max<qreal>(1, width() - 2 * ui::space::PaddingControl - m_icon - ui::space::Gap - right));
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect());
        p.setPen(Qt::NoPen);
        // The linked row keeps its group tint under the pointer; the hover veil is for the other
        // rows. The veil is 0.04 on hover and doubles to 0.08 while pressed.
        if (m_marked) {
            p.setBrush(planning::withShare(m_groupColor, kPickerMarkedTint));
            p.drawRoundedRect(box, ui::radius::Px10, ui::radius::Px10);
        } else if (isHovered() || isPressed()) {
            p.setBrush(planning::withShare(ui::color::TextPrimary.color(), kPickerHoverVeil * (isPressed() ? 2 : 1)));
            p.drawRoundedRect(box, ui::radius::Px10, ui::radius::Px10);
        }
        const char32_t glyph = m_marked ? kPickerGlyphMarker : m_behind ? kPickerGlyphBehind : kPickerGlyphOnTrack;
        const QColor iconInk = m_marked ? m_groupColor : m_behind ? pickerBehind() : pickerOnTrack();
        const qreal x = ui::space::PaddingControl;
        ui::IconGlyph{glyph, m_icon, iconInk}.paint(p, QRectF(x, (height() - m_icon) / 2, m_icon, m_icon));
        m_name.paint(p, QPointF(x + m_icon + ui::space::Gap, (height() - m_name.height()) / 2), ui::color::TextPrimary.color());
        // The colour of the number depends on being behind and not on being linked, so a linked
        // topic that is late shows the marker in the group's colour beside a grey percentage.
        if (!m_progress.text().isEmpty())
            m_progress.paint(p, QPointF(width() - ui::space::PaddingControl - m_progress.naturalWidth(), (height() - m_progress.height()) / 2),
                             m_behind ? QColor(cyclehome::GreyDim) : pickerOnTrack());
    }

private:
    bool m_marked;
    bool m_behind;
    QColor m_groupColor;
    ui::TextBlock m_name;
    ui::TextBlock m_progress;
    qreal m_icon;
    int m_height;
};

//   [icon]  group label (bold, one line)                ˅
class PickerGroupHeader : public ui::Pressable {
public:
    PickerGroupHeader(const Responsive &r, const StudyCycleGroup &group)
        : m_color(parseHexColor(group.colorHex).color()), m_glyph(StudyCycleVisuals::iconFor(group.iconName).codePoint),
          m_label(group.label, cyclehome::textStyle(r, 14, ui::FontWeight::Bold)), m_icon(r.icon(kPickerGroupIcon)),
          m_height(int(std::round(r.space(kPickerGroupHeader))))
    {
        m_label.setMaxLines(1);
        ui::setAccessibleRole(this, QAccessible::Button);
        setAccessibleName(group.label);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setFixedHeight(m_height);
        // Called for its side effect: it gives the header its first accessible description,
        // "fechado", before any block opens it.
        setOpen(false);
    }
    // The chevron is drawn and not a widget, so the state has to be put into the accessible
    // description as well for a screen reader to learn of it.
    void setOpen(bool open)
    {
        m_open = open;
        setAccessibleDescription(open ? QStringLiteral("aberto") : QStringLiteral("fechado"));
        update();
    }
    [[nodiscard]] QSize sizeHint() const override { return {240, m_height}; }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        // Subtracts what paintEvent() draws around the label: padding on both sides, the icon, the
        // chevron and a gap next to each. The floor of 1 covers widths too small for them.
        m_label.layout(std::max<qreal>(1, width() - 2 * ui::space::PaddingCard - m_icon - kPickerChevron - 2 * ui::space::Gap));
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal x = ui::space::PaddingCard;
        ui::IconGlyph{m_glyph, m_icon, m_color}.paint(p, QRectF(x, (height() - m_icon) / 2, m_icon, m_icon));
        m_label.paint(p, QPointF(x + m_icon + ui::space::Gap, (height() - m_label.height()) / 2), ui::color::TextPrimary.color());
        ui::IconGlyph{m_open ? kPickerGlyphOpen : kPickerGlyphClosed, kPickerChevron, planning::MutedText.color()}.paint(
            p, QRectF(width() - ui::space::PaddingCard - kPickerChevron, (height() - kPickerChevron) / 2, kPickerChevron, kPickerChevron));
    }

private:
    QColor m_color;
    char32_t m_glyph;
    ui::TextBlock m_label;
    qreal m_icon;
    int m_height;
    bool m_open = false;
};

// One group of the phone card: a rounded panel with its header and, while open, its
// subjects. The border takes the group's colour while it is open.
class PickerGroupBlock : public QWidget {
public:
    PickerGroupBlock(const Responsive &r, const StudyCycleGroup &group, QWidget *subjects)
        : m_groupId(group.id), m_color(parseHexColor(group.colorHex).color()), m_subjects(subjects)
    {
        setObjectName(QStringLiteral("PickerGroupBlock"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        m_header = new PickerGroupHeader(r, group);
        column->addWidget(m_header);
        // The subjects widget arrives without a parent and is adopted by this layout, so the block
        // owns it from here on.
        column->addWidget(m_subjects);
        m_subjects->setVisible(false);
    }
    [[nodiscard]] PickerGroupHeader *header() const { return m_header; }
    [[nodiscard]] const QString &groupId() const { return m_groupId; }
    // The one place where the open state changes. It keeps the header's chevron, the visibility of
    // the subjects and the border colour in step, so callers should not touch any of these
    // separately.
    void setOpen(bool open)
    {
        m_open = open;
        m_header->setOpen(open);
        m_subjects->setVisible(open);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Pen and rectangle work together: the half-pixel inset below centres a 1 px outline on
        // whole pixels and keeps it within the block.
        p.setPen(QPen(m_open ? planning::withShare(m_color, kPickerOpenBorder) : planning::ControlOutline.color(), ui::space::Hairline));
        p.setBrush(QColor(cyclehome::NoteBox));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Card, ui::radius::Card);
    }

private:
    QString m_groupId;
    QColor m_color;
    QWidget *m_subjects;
    PickerGroupHeader *m_header = nullptr;
    bool m_open = false;
};

// The dialog's group pane on the palette's darkest surface; without a footer it reaches
// the dialog's rounded bottom-left corner and follows it.
class PickerGroupPane : public QWidget {
public:
    PickerGroupPane(QColor fill, bool roundedCorner) : m_fill(fill), m_rounded(roundedCorner) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect());
        QPainterPath path;
        if (m_rounded) {
            const qreal r = ui::radius::Dialog;
            path.moveTo(box.topLeft());
            path.lineTo(box.topRight());
            path.lineTo(box.bottomRight());
            // Stops one radius short of the corner and curves up with the corner as control point.
            // With a radius of 20, a pane 260 by 400 curves from (20, 400) to (0, 380), and the
            // other three corners stay square.
            path.lineTo(box.left() + r, box.bottom());
            path.quadTo(box.bottomLeft(), QPointF(box.left(), box.bottom() - r));
            path.closeSubpath();
        } else {
            path.addRect(box);
        }
        p.fillPath(path, m_fill);
    }

private:
    QColor m_fill;
    bool m_rounded;
};

// Tells a listed icon name from an unlisted one, so that the dialog can put the link glyph in
// place of an icon it does not find.
bool pickerIconKnown(const QString &name)
{
    const auto &icons = StudyCycleVisuals::icons();
    return std::any_of(icons.begin(), icons.end(), [&](const StudyCycleIcon &icon) { return name == QLatin1String(icon.name); });
}

std::optional<StudyTopicPickResult> pickResultOf(const QVariant &value)
{
    // Closing without a choice carries no value of this type and becomes nullopt. That differs
    // from removing the link, which is a real result with cleared set, so a caller must not treat
    // the two alike.
    if (value.metaType() != QMetaType::fromType<StudyTopicPickResult>())
        return std::nullopt;
    return value.value<StudyTopicPickResult>();
}

} // namespace

namespace topic_picker {

// A missing state gives an empty list, and groups without topics are dropped. stateView() uses
// this list to decide whether there is anything to show, and fillDialogPanes() relies on that
// decision when it takes the first group.
QList<StudyCycleGroup> groups(const StudyCycleState *state)
{
    QList<StudyCycleGroup> out;
    if (!state)
        return out;
    for (const StudyCycleGroup &g : state->activeGroupList())
        if (g.topicsCount() > 0)
            out << g;
    return out;
}

QList<StudyCycleSubject> subjects(const StudyCycleGroup &group)
{
    QList<StudyCycleSubject> out;
    for (const StudyCycleSubject &s : group.subjects())
        if (!s.topics.isEmpty())
            out << s;
    return out;
}

// Sorts into three classes, lowest first. Blocks left in the round put a topic in front: 3 planned
// and 2 done gives 0. With 2 of 2 done, or no blocks at all, it is 1 while the topic is in
// progress and 2 otherwise.
int rank(const StudyCycleTopic &topic)
{
    if (topic.roundBlocks > topic.roundBlocksDone)
        return 0;
    return topic.isInProgress() ? 1 : 2;
}

QList<StudyCycleTopic> topics(const StudyCycleSubject &subject)
{
    QList<StudyCycleTopic> out;
    for (const StudyCycleTopic &t : subject.topics)
        if (!t.isArchived)
            out << t;
    // Orders by rank, then by displayOrder; topics equal in both keep the subject's order because
    // the sort is stable. With A at rank 2 and order 0, B at rank 0 and order 5, and C at rank 0
    // and order 1, the result is C, B, A.
    std::stable_sort(out.begin(), out.end(), [](const StudyCycleTopic &a, const StudyCycleTopic &b) {
        const int ra = rank(a);
        const int rb = rank(b);
        return ra != rb ? ra < rb : a.displayOrder < b.displayOrder;
    });
    return out;
}

std::optional<QString> groupIdOf(const StudyCycleState *state, const std::optional<QString> &currentTopicId)
{
    if (!state)
        return std::nullopt;
    const QList<StudyCycleGroup> active = state->activeGroupList();
    // The group holding the linked topic wins. The search goes through the topics unfiltered, so
    // an archived topic still leads to its group even though topics() does not list it.
    if (currentTopicId) {
        for (const StudyCycleGroup &g : active)
            for (const StudyCycleSubject &s : g.subjects())
                for (const StudyCycleTopic &t : s.topics)
                    if (t.id == *currentTopicId)
                        return g.id;
    }
    // With a single active group there is nothing to choose between, so it starts open. With
    // several and no match the result is empty: the phone list starts fully closed and the dialog
    // falls back to its first group.
    if (active.size() == 1)
        return active.first().id;
    return std::nullopt;
}

std::optional<QString> progressText(const StudyCycleTopic &topic)
{
    // Without a positive weekly target a percentage has no meaning, so none is returned and the
    // row leaves it out. With a target, a progress of 0.376 becomes "38%".
    if (topic.targetSecondsWeek <= 0)
        return std::nullopt;
    return QString::number(std::lround(topic.progress() * 100)) + QLatin1Char('%');
}

StudyTopicRef refFor(const StudyCycleGroup &group, const StudyCycleSubject &subject, const StudyCycleTopic &topic)
{
    // Gathers names and colour next to the ids, so the caller can display the link without looking
    // the topic up in the cycle again.
    StudyTopicRef ref;
    ref.topicId = topic.id;
    ref.topicName = topic.name;
    ref.subjectName = subject.name;
    ref.groupId = group.id;
    ref.groupLabel = group.label;
    ref.colorHex = group.colorHex;
    return ref;
}

} // namespace topic_picker

// The id is taken by value because the coroutine suspends while the picker is open; a reference to
// the caller's string could be gone by the time it is used. A null context gives the same answer
// as a dismissed picker.
QCoro::Task<std::optional<StudyTopicPickResult>> StudyTopicPickerSheet::show(QWidget *context, std::optional<QString> currentTopicId)
{
    if (!context)
        co_return std::nullopt;
    // Both forms come from the same widget. On the phone the sheet is returned as it is, with its
    // own header and footer; in the dialog it is just the body, and title, icon and footer go into
    // the options.
    auto build = [currentTopicId](bool asDialog) -> QWidget * {
        auto *sheet = new StudyTopicPickerSheet(currentTopicId, asDialog);
        if (!asDialog)
            return sheet;
        DesktopDialogOptions options;
        options.icon = kPickerGlyph;
        options.accent = planning::DefaultAccent.color();
        options.title = QStringLiteral("Vincular ao ciclo");
        options.subtitle = QStringLiteral("O tempo desta sessão conta na meta do conteúdo.");
        options.body = sheet;
        // Null when no topic is linked, which leaves the footer without this button. Otherwise the
        // button, created without a parent, is handed over here.
        options.footerLeading = sheet->unlinkButton();
        options.maxWidth = kDialogMaxWidth;
        options.maxHeight = kDialogMaxHeight;
        // The two panes scroll on their own, so the dialog must not wrap them in another scroll
        // area. The empty padding lets the group pane touch the dialog's edges.
        options.scrollable = false;
        options.bodyPadding = QMargins();
        return new DesktopDialog(std::move(options));
    };
    // Arguments of a co_await are named locals (see the coroutine pitfalls in docs/async.md).
    std::function<QWidget *(bool)> builder = std::move(build);
    PlanningPresentation presentation;
    presentation.label = QStringLiteral("Vincular ao ciclo");
    presentation.framedDialog = true;
    // The frame keeps a margin on both sides, so the requested width includes it twice. With a
    // margin of 12, a card of 440 would need 464.
    presentation.sheetMaxWidth = kSheetMaxWidth + 2 * kPickerCardInset;
    presentation.sheetMaxHeight = kSheetMaxHeight;
    const QVariant answer = co_await presentPlanningSheet(context, std::move(builder), std::move(presentation));
    co_return pickResultOf(answer);
}

// The order matters. The id is normalised first because it decides whether an unlink button
// exists, the button must exist before buildCard() places it, and the body layout must exist
// before rebuild() fills it. load() comes last, since a coroutine runs at once up to its first
// suspension and may reach its own rebuild() without waiting.
StudyTopicPickerSheet::StudyTopicPickerSheet(std::optional<QString> currentTopicId, bool asDialog, QWidget *parent)
    : QWidget(parent), m_currentTopicId(std::move(currentTopicId)), m_asDialog(asDialog)
{
    setObjectName(QStringLiteral("StudyTopicPickerSheet"));
    setAccessibleName(QStringLiteral("Vincular ao ciclo"));
    // An empty id means no link, so it is reset here and the checks below need to test just the
    // optional.
    if (m_currentTopicId && m_currentTopicId->isEmpty())
        m_currentTopicId.reset();
    if (m_currentTopicId) {
        // The dialog's footer takes a frameless text button and the phone card an outlined main
        // button. Both call unlink(), and neither has a parent until its container adopts it.
        if (m_asDialog) {
            auto *button = new PickerTextButton(QStringLiteral("Remover vínculo"));
            button->onPressed = [this] { unlink(); };
            m_unlink = button;
        } else {
            auto *button = new PlanningMainButton(QStringLiteral("Remover vínculo"), kPickerGlyphUnlink);
            button->setOutlined(true);
            button->onPressed = [this] { unlink(); };
            m_unlink = button;
        }
    }
    buildCard();
    rebuild();
    fireAndForget(load(), "topic picker load");
}

StudyTopicPickerSheet::~StudyTopicPickerSheet()
{
    // A dialog-form picker that never reached its dialog still owns its footer button.
    if (m_unlink && !m_unlink->parent())
        delete m_unlink;
}

void StudyTopicPickerSheet::buildCard()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_body = new QWidget;
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(ui::space::GapSmall);
    // In the dialog the body is its own frame, because header and footer belong to the surrounding
    // dialog. m_frame is set on both paths, since rebuild(), toggleGroup() and heightForWidth()
    // use it without a null check.
    if (m_asDialog) {
        outer->addWidget(m_body);
        m_frame = m_body;
        return;
    }
    // Sizes are derived from the card's maximum width and not from its current one, so text and
    // icons keep their scale when the window is resized.
    const Responsive r = Responsive::forWidth(kSheetMaxWidth);
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::space::Gap);
    row->addWidget(new PickerIconBox(kPickerIconBox), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(ui::space::GapText);
    texts->addWidget(cycleText(r, QStringLiteral("Vincular ao ciclo"), 16, ui::FontWeight::Bold, cyclehome::White, 1));
    texts->addWidget(cycleText(r, QStringLiteral("O tempo desta sessão conta na meta do conteúdo."), 12.5, ui::FontWeight::Regular,
                               cyclehome::GreyDim, 0));
    row->addLayout(texts, 1);
    auto *close = new PickerGlyphButton(kPickerGlyphClose, QStringLiteral("Fechar"));
    // Closes without a result, which show() reports as nullopt: the existing link stays as it was.
    close->onPressed = [this] { closePlanningSheet(this); };
    row->addWidget(close, 0, Qt::AlignTop);
    auto *frame = new PlanningSheetFrame(header, m_body, m_unlink,
                                         {.grabBar = false, .padding = kPickerCardPadding, .margin = kPickerCardInset, .border = true});
    outer->addWidget(frame);
    m_frame = frame;
}

QScrollArea *StudyTopicPickerSheet::groupScroll() const
{
    return m_groupScroll;
}

int StudyTopicPickerSheet::heightForWidth(int width) const
{
    // The dialog's height is constant, so switching to a group with more or fewer topics does not
    // resize it. The phone card asks its frame and grows with the groups that are open.
    if (m_asDialog)
        return kDialogBodyHeight;
    return m_frame->heightForWidth(width);
}

QSize StudyTopicPickerSheet::sizeHint() const
{
    const int w = m_asDialog ? kDialogMaxWidth : kSheetMaxWidth;
    // Goes through heightForWidth(), so the hint and the height for the preferred width cannot
    // drift apart.
    return {w, heightForWidth(w)};
}

QCoro::Task<> StudyTopicPickerSheet::load()
{
    // Created before the wait, because the picker can be closed while the cycle is being read. The
    // outcome is held in locals until the check below passes; no member may be touched before
    // that.
    PlanningLiveness live(this);
    std::shared_ptr<const StudyCycleState> state;
    bool failed = false;
    try {
        state = co_await cyclePickerState();
    } catch (...) {
        // The service falls back to its copies; a read that raises all the same leaves
        // the picker with nothing to list rather than a spinner that never ends.
        failed = true;
    }
    if (!live.alive())
        co_return;
    // A failed read is treated as a missing state, so the user gets the empty view with its button
    // and not an error.
    if (failed)
        state.reset();
    // Keeping the shared state as a member lets later rebuilds, such as a change of group in the
    // dialog, list it again without another read.
    m_state = std::move(state);
    m_loading = false;
    // Has to come after m_state is stored and before rebuild(), which reads the expanded group to
    // decide what to open.
    m_expandedGroupId = topic_picker::groupIdOf(m_state.get(), m_currentTopicId);
    rebuild();
}

QWidget *StudyTopicPickerSheet::stateView()
{
    // A null return means there are groups to list, and rebuild() branches on it. Otherwise the
    // caller receives a new widget without a parent and places it in the body.
    if (!m_loading && !topic_picker::groups(m_state.get()).isEmpty())
        return nullptr;
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(ui::space::GapLarge, ui::space::GapSection, ui::space::GapLarge, ui::space::GapSection);
    column->setSpacing(ui::space::GapSmall);
    // Together with the stretch at the end this centres the content vertically, whatever the
    // height of the body.
    column->addStretch(1);
    if (m_loading) {
        column->addWidget(new PickerSpinner, 0, Qt::AlignHCenter);
    } else {
        const Responsive r = Responsive::forWidth(m_asDialog ? kDialogMaxWidth : kSheetMaxWidth);
        auto *icon = new ui::IconGlyphView(ui::IconGlyph{kPickerGlyph, kPickerEmptyIcon, QColor(cyclehome::GreyDim)});
        icon->setFixedSize(int(kPickerEmptyIcon), int(kPickerEmptyIcon));
        column->addWidget(icon, 0, Qt::AlignHCenter);
        // The cast relies on cycleText() creating a TextBlockView behind its QWidget pointer. If
        // that helper ever returned another widget, this would still compile and then misbehave.
        auto *title = static_cast<ui::TextBlockView *>(
            cycleText(r, QStringLiteral("Você ainda não tem conteúdos no ciclo"), 15, ui::FontWeight::SemiBold, cyclehome::White, 0));
        title->setAlignment(Qt::AlignHCenter);
        column->addWidget(title);
        auto *text = static_cast<ui::TextBlockView *>(
            cycleText(r, QStringLiteral("Monte seu Ciclo de Estudos para vincular sessões a matérias e conteúdos específicos."), 12.5,
                      ui::FontWeight::Regular, cyclehome::GreyDim, 0));
        text->setAlignment(Qt::AlignHCenter);
        column->addWidget(text);
        // The way out of the empty state: the cycle's page, where a cycle is made.
        auto *create = new PlanningMainButton(QStringLiteral("Montar meu ciclo"), kPickerGlyphCreate);
        create->setObjectName(QStringLiteral("pickerCreateCycle"));
        create->onPressed = [this] {
            // The push comes before the close because it starts from this widget, which closing
            // the sheet may take away.
            pushFrom(this, QStringLiteral("/ciclo-de-estudos"));
            closePlanningSheet(this);
        };
        column->addSpacing(ui::space::GapSmall);
        column->addWidget(create, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    return box;
}

void StudyTopicPickerSheet::rebuild()
{
    pickerClearLayout(m_bodyLayout);
    // The removed blocks are deleted later and so remain reachable through this list for a while;
    // clearing it keeps toggleGroup() from working on them.
    m_groupBlocks.clear();
    if (QWidget *view = stateView()) {
        m_bodyLayout->addWidget(view, 1);
    } else if (m_asDialog) {
        fillDialogPanes();
    } else {
        fillPhoneList();
    }
    // Geometry is invalidated from the inside out, so each outer widget measures content that is
    // already up to date. In the dialog the frame is the body itself and needs no second call.
    m_body->updateGeometry();
    if (m_frame != m_body)
        m_frame->updateGeometry();
    updateGeometry();
}

// Builds one subject for both forms: its name in capitals, then one row per topic that is not
// archived. The caller's layout takes ownership of the returned widget.
QWidget *StudyTopicPickerSheet::subjectBlock(const StudyCycleGroup &group, const StudyCycleSubject &subject)
{
    const Responsive r = Responsive::forWidth(m_asDialog ? kDialogMaxWidth : kSheetMaxWidth);
    const QColor color = parseHexColor(group.colorHex).color();
    auto *block = new QWidget;
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, ui::space::GapSmall);
    column->setSpacing(ui::space::Px2);
    QWidget *name = cycleText(r, subject.name.toUpper(), 11, ui::FontWeight::SemiBold, cyclehome::GreyDim, 1, 0.6);
    name->setAccessibleDescription(QStringLiteral("matéria"));
    auto *nameRow = new QVBoxLayout;
    // The name sits in a layout of its own to give it a left inset; it is the same padding the
    // topic rows use before their icon, so heading and icons line up.
    nameRow->setContentsMargins(ui::space::PaddingControl, ui::space::GapSmall, 0, ui::space::GapTight);
    nameRow->addWidget(name);
    column->addLayout(nameRow);
    for (const StudyCycleTopic &topic : topic_picker::topics(subject)) {
        const bool marked = m_currentTopicId && topic.id == *m_currentTopicId;
        auto *row = new PickerTopicRow(r, topic, color, marked);
        // The handler captures copies of group, subject and topic. The lists they come from are
        // local to the code that builds the rows and are gone long before a row is pressed.
        row->onPressed = [this, group, subject, topic] { pick(group, subject, topic); };
        column->addWidget(row);
    }
    return block;
}

void StudyTopicPickerSheet::fillPhoneList()
{
    const Responsive r = Responsive::forWidth(kSheetMaxWidth);
    for (const StudyCycleGroup &group : topic_picker::groups(m_state.get())) {
        auto *subjects = new QWidget;
        auto *column = new QVBoxLayout(subjects);
        column->setContentsMargins(ui::space::GapSmall, 0, ui::space::GapSmall, ui::space::GapSmall);
        column->setSpacing(0);
        // The subjects of closed groups are built as well and merely hidden, so opening a group
        // later needs no rebuild.
        for (const StudyCycleSubject &subject : topic_picker::subjects(group))
            column->addWidget(subjectBlock(group, subject));
        auto *block = new PickerGroupBlock(r, group, subjects);
        const QString id = group.id;
        block->header()->onPressed = [this, id] { toggleGroup(id); };
        // An unset expanded id equals no group id, so every block starts closed in that case.
        block->setOpen(m_expandedGroupId == id);
        m_bodyLayout->addWidget(block);
        m_groupBlocks << block;
    }
}

// At most one group is open at a time: with A open, pressing B closes A and opens B, and pressing
// B again closes it and leaves none open. Blocks are shown or hidden in place, so the header being
// pressed survives its own handler and no deferred rebuild is needed.
void StudyTopicPickerSheet::toggleGroup(const QString &groupId)
{
    if (m_expandedGroupId == groupId)
        m_expandedGroupId.reset();
    else
        m_expandedGroupId = groupId;
    for (const QPointer<QWidget> &w : std::as_const(m_groupBlocks))
        if (auto *block = static_cast<PickerGroupBlock *>(w.data()))
            block->setOpen(m_expandedGroupId == block->groupId());
    m_body->updateGeometry();
    m_frame->updateGeometry();
    updateGeometry();
}

//   ┌ 260, darkest ─┬─ 1 px ─┬ the rest ─────────────────┐
//   │ group options │        │ subject blocks (scroll)   │
//   │ 6 apart       │        │                           │
//   └───────────────┴────────┴───────────────────────────┘
void StudyTopicPickerSheet::fillDialogPanes()
{
    const QList<StudyCycleGroup> groups = topic_picker::groups(m_state.get());
    // Needs at least one group, which holds because rebuild() comes here just when stateView()
    // found some. The pointer refers to the local list, so nothing that outlives this function may
    // keep it.
    const StudyCycleGroup *shown = &groups.first();
    // The first group stays selected when no group is expanded or the expanded id is not in the
    // list, so the right pane has a group to show in either case.
    for (const StudyCycleGroup &g : groups)
        if (m_expandedGroupId && g.id == *m_expandedGroupId)
            shown = &g;
    const DesktopDialogPalette colors;
    auto *panes = new QWidget;
    auto *row = new QHBoxLayout(panes);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    // Without an unlink button the dialog gets no footer from the picker, so the pane has to
    // follow the rounded corner itself.
    auto *left = new PickerGroupPane(colors.optionBackground, !m_unlink);
    auto *leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(ui::space::Gap, ui::space::Gap, ui::space::Gap, ui::space::Gap);
    leftColumn->setSpacing(0);
    auto *options = new QWidget;
    auto *optionColumn = new QVBoxLayout(options);
    optionColumn->setContentsMargins(0, 0, 0, 0);
    optionColumn->setSpacing(kPickerOptionGap);
    for (const StudyCycleGroup &g : groups) {
        DesktopDialogOptionConfig config;
        config.icon = pickerIconKnown(g.iconName) ? StudyCycleVisuals::iconFor(g.iconName).codePoint : kPickerGlyph;
        config.accent = parseHexColor(g.colorHex).color();
        config.title = g.label;
        config.subtitle = QString::number(g.topicsCount()) + QStringLiteral(" conteúdos");
        // An empty trailing view: a selected group shows no check mark.
        auto *noMark = new QWidget;
        noMark->setFixedSize(0, 0);
        config.trailing = noMark;
        config.selected = g.id == shown->id;
        // The tap handler outlives the local group list, so it keeps a copy of the id and looks
        // nothing up through the loop variable.
        const QString id = g.id;
        config.onTap = [this, id] { showGroup(id); };
        optionColumn->addWidget(new DesktopDialogOption(std::move(config)));
    }
    // Takes up the spare height, so a few options stay together at the top and do not spread over
    // the pane.
    optionColumn->addStretch(1);
    QScrollArea *leftScroll = cycleSheetScrollArea(options);
    m_groupScroll = leftScroll;
    if (m_groupScrollValue > 0) {
        // Set once the pane has its size: before, the bar's range is still empty.
        QPointer<QScrollArea> scroll(leftScroll);
        // Before layout the bar's range is 0 to 0 and a saved position of 120 would be clamped to
        // 0. The zero timer runs from the event loop, and having the scroll area as its context
        // cancels it if another rebuild deletes the area first.
        const int value = m_groupScrollValue;
        QTimer::singleShot(0, leftScroll, [scroll, value] {
            if (scroll)
                scroll->verticalScrollBar()->setValue(value);
        });
    }
    leftColumn->addWidget(leftScroll);
    left->setFixedWidth(kDialogGroupPane);
    row->addWidget(left);

    auto *divider = new QWidget;
    divider->setFixedWidth(ui::space::Hairline);
    // A plain widget does not fill its background by default; with this flag it paints the
    // palette's window colour, which is set to the divider's colour below.
    divider->setAutoFillBackground(true);
    QPalette dividerPalette = divider->palette();
    dividerPalette.setColor(QPalette::Window, colors.divider);
    divider->setPalette(dividerPalette);
    row->addWidget(divider);

    auto *subjects = new QWidget;
    auto *subjectColumn = new QVBoxLayout(subjects);
    subjectColumn->setContentsMargins(ui::space::GapLarge, ui::space::GapLarge, ui::space::GapLarge, ui::space::GapLarge);
    subjectColumn->setSpacing(0);
    // The right pane is new on each rebuild and starts at the top, as fits a newly chosen group;
    // the left pane's position alone is carried over.
    for (const StudyCycleSubject &subject : topic_picker::subjects(*shown))
        subjectColumn->addWidget(subjectBlock(*shown, subject));
    subjectColumn->addStretch(1);
    row->addWidget(cycleSheetScrollArea(subjects), 1);
    m_bodyLayout->addWidget(panes, 1);
}

void StudyTopicPickerSheet::showGroup(const QString &groupId)
{
    // Choosing the group that is already selected changes nothing, so the panes and the scroll
    // position on the right are left alone.
    if (m_expandedGroupId == groupId)
        return;
    m_expandedGroupId = groupId;
    // Must be read now, because the rebuild replaces the scroll area and its position would be
    // lost. fillDialogPanes() applies the value to the new one.
    m_groupScrollValue = m_groupScroll ? m_groupScroll->verticalScrollBar()->value() : 0;
    // The option that was clicked is still handling its release: rebuild after it.
    QTimer::singleShot(0, this, [this] { rebuild(); });
}

// Ends the picker with the chosen topic. The value has to be wrapped as exactly this result type,
// since pickResultOf() compares types and reads anything else as a dismissal.
void StudyTopicPickerSheet::pick(const StudyCycleGroup &group, const StudyCycleSubject &subject, const StudyCycleTopic &topic)
{
    StudyTopicPickResult result;
    result.ref = topic_picker::refFor(group, subject, topic);
    closePlanningSheet(this, QVariant::fromValue(result));
}

void StudyTopicPickerSheet::unlink()
{
    StudyTopicPickResult result;
    // The reference stays at its default here, so a caller has to look at cleared before using it.
    result.cleared = true;
    closePlanningSheet(this, QVariant::fromValue(result));
}

} // namespace kelvra

#include "moc_study_topic_picker_sheet.cpp"
