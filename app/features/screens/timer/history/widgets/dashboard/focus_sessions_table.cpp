/*
 * Builds a column of custom-painted widgets: one title row, then for each day a band followed by
 * its session rows. Nothing here uses a layout inside a row; the title row and the session rows
 * both ask fstColumns for their boxes, so titles and cells line up as long as both have the same
 * width. A session row keeps its own copy of the entry and of the two callbacks, paints the texts
 * from cellTexts, and drives its delete button from setHovered. The constructor of the table does
 * all the grouping once, and rows() and dayHeaders() later read the result back from the child
 * widgets.
 */
#include "features/screens/timer/history/widgets/dashboard/focus_sessions_table.h"

#include "core/utils/responsive.h"
#include "core/utils/study_day.h"
#include "features/screens/timer/history/widgets/dashboard/focus_history_glyphs.h"
#include "features/screens/timer/history/widgets/focus_session_days.h"
#include "features/screens/timer/history/widgets/history_paint.h"
#include "core/models/timer_session_limits.h"
#include "core/services/user_activity_service.h"
#include "platform/async/clock.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QVBoxLayout>

namespace kelvra {

namespace {
// These sizes are unscaled; each use passes them through Responsive::space, so they equal pixels
// only at a scale of 1.
constexpr qreal kFstRowHeight = 44;
constexpr qreal kFstHeaderHeight = 30;
constexpr qreal kFstBandHeight = 34;
// Replaces the activity colour on the icon and the gold on the duration when the session does not
// count as focus.
constexpr QRgb kFstBreakGrey = 0xFF808080;
constexpr QRgb kFstLavender = 0xFFC9A7E0;

// The cells' boxes for a row width: 110, flex 3, 80, flex 3, flex 4, 74, 36 (fixed ones scaled).
std::array<QRectF, 7> fstColumns(const QWidget *w, qreal width, qreal height)
{
    // The widget is needed only for its scale, so callers pass themselves; the boxes are in that
    // widget's own coordinates, starting at x = 0.
    const Responsive r(w);
    const qreal pad = r.space(12);
    const std::array<qreal, 7> fixed{r.space(110), 0, r.space(80), 0, 0, r.space(74), r.space(36)};
    // A zero here means the width comes from the fixed array, so each index must be non-zero in
    // just one of the two arrays. The weights add up to 10, the divisor used below; changing one
    // means changing that divisor too.
    const std::array<int, 7> flex{0, 3, 0, 3, 4, 0, 0};
    const qreal gap = r.space(8);
    qreal fixedSum = 0;
    for (qreal f : fixed)
        fixedSum += f;
    // Seven columns have six gaps. At scale 1 and width 1000 this leaves 1000 - 24 - 300 - 48 =
    // 628, so the flexible columns get 188.4, 188.4 and 251.2 and the last box ends at 988, the
    // right padding. Below 372 the share is clamped to 0: the flexible columns vanish and the
    // fixed ones run past the right edge instead of getting negative widths.
    const qreal free = std::max<qreal>(0, width - 2 * pad - fixedSum - 6 * gap);
    std::array<QRectF, 7> out;
    qreal x = pad;
    for (size_t i = 0; i < 7; ++i) {
        const qreal cw = flex[i] ? free * flex[i] / 10.0 : fixed[i];
        out[i] = QRectF(x, 0, cw, height);
        x += cw + gap;
    }
    return out;
}

// Paints the column titles with the same fstColumns boxes as the session rows. The titles are
// indexed like those boxes, so a new column needs an entry in both places.
class FstHeaderRow : public QWidget {
public:
    explicit FstHeaderRow(QWidget *parent = nullptr) : QWidget(parent) { setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed); }
    [[nodiscard]] QSize sizeHint() const override { return {600, int(Responsive(this).space(kFstHeaderHeight))}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const auto cols = fstColumns(this, width(), height());
        static const std::array<const char *, 7> titles{"HORÁRIO", "ATIVIDADE", "DURAÇÃO", "TAGS", "ANOTAÇÃO", "ORIGEM", ""};
        for (size_t i = 0; i < 7; ++i)
            histpaint::line(p, cols[i], QString::fromUtf8(titles[i]), Responsive(this).text(10.5), ui::FontWeight::SemiBold,
                            ui::color::TextMuted.color());
    }
};

// Shows a day's label at the left and its totals at the right. The two texts are public because
// dayHeaders() reads them back from the widget.
class FstDayBand : public QWidget {
public:
    FstDayBand(QString label, QString totals, QWidget *parent = nullptr)
        : QWidget(parent), m_label(std::move(label)), m_totals(std::move(totals))
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setAccessibleName(m_label + QStringLiteral(" · ") + m_totals);
        setObjectName(QStringLiteral("dayBand"));
    }
    // The extra 10 is blank space above the band, which separates it from the previous day.
    // paintEvent skips the same amount: at scale 1 the widget is 44 high and the band fills y = 10
    // to 44.
    [[nodiscard]] QSize sizeHint() const override { return {600, int(Responsive(this).space(kFstBandHeight + 10))}; }
    QString m_label;
    QString m_totals;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Responsive r(this);
        const QRectF band(0, r.space(10), width(), height() - r.space(10));
        p.setPen(Qt::NoPen);
        p.setBrush(ui::color::Hairline.withAlpha(0.5).color());
        p.drawRoundedRect(band, ui::radius::Control, ui::radius::Control);
        const QRectF inner = band.adjusted(r.space(12), 0, -r.space(12), 0);
        // The totals are measured first so that the label's box can end 12 units before them; a
        // long day label then cannot be laid out over the totals.
        const qreal right = histpaint::textWidth(m_totals, r.text(12), ui::FontWeight::Regular);
        histpaint::line(p, inner.adjusted(0, 0, -right - r.space(12), 0), m_label, r.text(13), ui::FontWeight::Bold,
                        ui::color::TextPrimary.color());
        histpaint::line(p, inner, m_totals, r.text(12), ui::FontWeight::Regular, ui::color::TextBody.color(), Qt::AlignRight);
    }
};

// The hover-only delete button: invisible and disabled unless its row is hovered.
class FstDeleteButton : public QWidget {
public:
    FstDeleteButton(std::function<void()> onPress, QWidget *parent) : QWidget(parent), m_onPress(std::move(onPress))
    {
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("Apagar sessão"));
        setAccessibleName(QStringLiteral("Apagar sessão"));
        setAttribute(Qt::WA_Hover);
    }
    // Changes only what is painted. Whether the button reacts to clicks depends on setEnabled,
    // which the row switches separately.
    void setOpacity(qreal opacity)
    {
        m_opacity = opacity;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_opacity <= 0)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(m_opacity);
        // The red tint needs both the pointer over the button and an enabled state, so it does not
        // show while the button fades out after the row is left.
        if (underMouse() && isEnabled()) {
            p.setPen(Qt::NoPen);
            p.setBrush(ui::color::Danger.withAlpha(0.12).color());
            p.drawRoundedRect(QRectF(rect()), ui::radius::Control, ui::radius::Control);
        }
        const qreal s = Responsive(this).icon(16);
        ui::IconGlyph{focusglyph::Trash, s, ui::color::TextMuted}.paint(p, QRectF((width() - s) / 2, (height() - s) / 2, s, s));
    }
    // paintEvent reads underMouse(), so entering and leaving must each trigger a repaint for the
    // tint to follow the pointer.
    void enterEvent(QEnterEvent *) override { update(); }
    void leaveEvent(QEvent *) override { update(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Qt delivers the release to the widget that was pressed, so the rectangle test lets the
        // user cancel by dragging off the button. The event stays accepted and does not travel up
        // to the row, whose own release handler would open the session.
        if (isEnabled() && rect().contains(event->position().toPoint()) && m_onPress)
            m_onPress();
    }

private:
    std::function<void()> m_onPress;
    qreal m_opacity = 0;
};
} // namespace

// m_activity is resolved from m_entry, not from the parameter, which has already been moved from
// at that point. This relies on m_entry being declared before m_activity in the class. The
// activity is looked up once, so the row keeps this label, icon and colour for its lifetime.
FocusSessionRow::FocusSessionRow(TimerSessionEntry entry, FocusSessionAction open, FocusSessionAction remove, QWidget *parent)
    : QWidget(parent), m_entry(std::move(entry)), m_activity(UserActivityService::instance().resolve(m_entry.activityType)),
      m_open(std::move(open)), m_remove(std::move(remove))
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    auto *button = new FstDeleteButton(
        [this] {
            if (m_remove) {
                // Calling a local copy keeps the running function alive even if the call destroys
                // this row. The entry is still passed as a reference into the row, so a callback
                // that destroys the row must copy what it needs first.
                auto remove = m_remove;
                remove(m_entry);
            }
        },
        this);
    // Matches the initial state of m_hovered and of the button's opacity, so nothing can be
    // clicked before the first enter event.
    button->setEnabled(false);
    m_delete = button;
    // Reads out time, activity and duration. cellTexts depends on m_entry and m_activity, both
    // already set by the initializer list.
    setAccessibleName(cellTexts().mid(0, 3).join(QStringLiteral(", ")));
}

// Returns six texts whose positions match columns 0 to 5 of fstColumns; column 6 holds the button
// and has no text. A missing note or an empty tag list still yields an empty string, because
// paintEvent addresses the cells by fixed index. Tags "a" and "b" become "#a  #b".
QStringList FocusSessionRow::cellTexts() const
{
    QString activity = m_activity.label;
    if (m_entry.studyTopic && !m_entry.studyTopic->topicName.isEmpty())
        activity += QStringLiteral(" · ") + m_entry.studyTopic->topicName;
    QStringList tags;
    for (const QString &t : m_entry.tags)
        tags << QLatin1Char('#') + t;
    return {histpaint::span(m_entry, QStringLiteral(" às ")), activity, formatStudyDuration(m_entry.durationSeconds),
            tags.join(QStringLiteral("  ")), m_entry.notes ? m_entry.notes->trimmed() : QString(), focusSessionOrigin(m_entry.source)};
}

QSize FocusSessionRow::sizeHint() const
{
    return {600, int(Responsive(this).space(kFstRowHeight))};
}

void FocusSessionRow::resizeEvent(QResizeEvent *)
{
    const auto cols = fstColumns(this, width(), height());
    const qreal s = Responsive(this).space(32);
    // The button has no layout, so it is placed by hand in the last column. At scale 1 in a row
    // 1000 wide and 44 high, that column is centred on x = 970 and the 32-pixel square lands at
    // (954, 6).
    m_delete->setGeometry(QRectF(cols[6].center().x() - s / 2, (height() - s) / 2, s, s).toRect());
}

void FocusSessionRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Responsive r(this);
    // Painted first so the highlight lies behind the texts. Its strength follows the animation,
    // from nothing at 0 to an alpha of 0.6 at 1.
    if (m_hover.value() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(ui::color::Hairline.withAlpha(0.6 * m_hover.value()).color());
        p.drawRoundedRect(QRectF(rect()), ui::radius::Control, ui::radius::Control);
    }
    const bool focus = TimerSessionLimits::isFocus(m_entry.activityType);
    const QColor grey = QColor::fromRgba(kFstBreakGrey);
    const auto cols = fstColumns(this, width(), height());
    const QStringList cells = cellTexts();
    histpaint::line(p, cols[0], cells[0], r.text(12.5), ui::FontWeight::Regular, ui::color::TextBody.color());
    const qreal is = r.icon(16);
    ui::IconGlyph::of(ActivityItem::iconFromName(m_activity.iconName), is, focus ? QColor::fromRgba(m_activity.color) : grey)
        .paint(p, QRectF(cols[1].left(), (height() - is) / 2, is, is));
    const bool pomodoro = m_entry.pomodoroSessionNumber.has_value();
    // Reserves room for the timer glyph, 14 + 6 = 20 at scale 1, by shortening the title's box.
    // The glyph is then placed right after the width reported by histpaint::line, so it follows a
    // short title closely.
    const qreal pomoW = pomodoro ? r.icon(14) + r.space(6) : 0;
    const qreal used = histpaint::line(p, cols[1].adjusted(is + r.space(8), 0, -pomoW, 0), cells[1], r.text(13), ui::FontWeight::SemiBold,
                                       ui::color::TextPrimary.color());
    if (pomodoro) {
        const qreal ps = r.icon(14);
        ui::IconGlyph{focusglyph::Timer, ps, ui::color::Danger}.paint(
            p, QRectF(cols[1].left() + is + r.space(8) + used + r.space(6), (height() - ps) / 2, ps, ps));
    }
    histpaint::line(p, cols[2], cells[2], r.text(13), ui::FontWeight::Bold, focus ? ui::color::Gold.color() : grey);
    histpaint::line(p, cols[3], cells[3], r.text(12), ui::FontWeight::Regular, QColor::fromRgba(kFstLavender));
    histpaint::line(p, cols[4], cells[4], r.text(12), ui::FontWeight::Regular, ui::color::TextBody.color());
    // Any source other than "web" or "ext" gets the phone icon. The text beside it comes from
    // focusSessionOrigin, so a new source has to be handled in both places.
    const char32_t originIcon = m_entry.source == QStringLiteral("web")   ? focusglyph::Globe
                                : m_entry.source == QStringLiteral("ext") ? focusglyph::Puzzle
                                                                          : focusglyph::Phone;
    const qreal os = r.icon(13);
    ui::IconGlyph{originIcon, os, ui::color::TextMuted}.paint(p, QRectF(cols[5].left(), (height() - os) / 2, os, os));
    histpaint::line(p, cols[5].adjusted(os + r.space(5), 0, 0, 0), cells[5], r.text(12), ui::FontWeight::Regular, ui::color::TextMuted.color());
}

// The button is enabled or disabled at once, while its opacity and the row's highlight share one
// 120 ms fade. Moving the pointer from the row onto the button does not end the hover, since Qt
// sends no leave event to a parent when a child is entered.
void FocusSessionRow::setHovered(bool hovered)
{
    m_hovered = hovered;
    // m_delete is stored as a plain QWidget because the button's type is local to this file. The
    // cast holds because the constructor is the only place that assigns it.
    auto *button = static_cast<FstDeleteButton *>(m_delete);
    button->setEnabled(hovered);
    m_hover.animateTo(
        [this, button] {
            button->setOpacity(m_hover.value());
            update();
        },
        hovered ? 1 : 0, std::chrono::milliseconds(120), {.easing = QEasingCurve::Linear});
}

void FocusSessionRow::enterEvent(QEnterEvent *)
{
    setHovered(true);
}

void FocusSessionRow::leaveEvent(QEvent *)
{
    setHovered(false);
}

void FocusSessionRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_open) {
        // Copied before the call for the same reason as in the delete handler: opening a session
        // may lead to this row being destroyed.
        auto open = m_open;
        open(m_entry);
    }
}

FocusSessionsTable::FocusSessionsTable(const std::vector<TimerSessionEntry> &sessions, FocusSessionAction open, FocusSessionAction remove,
                                       QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    col->addWidget(new FstHeaderRow);
    const QDate today = StudyDay::today();
    for (const FocusSessionDay &day : groupFocusSessionsByDay(sessions)) {
        col->addWidget(new FstDayBand(focusTableDayLabel(day.day, today), focusDayTotals(sessions, day.rows)));
        // day.rows holds indexes into sessions, so the grouping, the totals and this loop must all
        // be given the same list. The row copies the entry, so the list need not outlive the
        // constructor.
        for (int i : day.rows)
            col->addWidget(new FocusSessionRow(sessions[size_t(i)], open, remove));
    }
}

QList<FocusSessionRow *> FocusSessionsTable::rows() const
{
    // Children are listed in the order they were added, so this gives the rows from top to bottom
    // across all days.
    return findChildren<FocusSessionRow *>(Qt::FindDirectChildrenOnly);
}

QList<std::pair<QString, QString>> FocusSessionsTable::dayHeaders() const
{
    QList<std::pair<QString, QString>> out;
    for (QObject *o : children()) {
        // The children also include the layout, the title row and the session rows. FstDayBand has
        // no Q_OBJECT, so qobject_cast could not pick it out and dynamic_cast is used.
        if (auto *band = dynamic_cast<FstDayBand *>(o))
            out.push_back({band->m_label, band->m_totals});
    }
    return out;
}

} // namespace kelvra

#include "moc_focus_sessions_table.cpp"
