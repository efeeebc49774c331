/*
 * Builds the day's section of the study cycle: a title with a pill for the day's time, then a
 * panel with the minutes done, the finished blocks, the agenda and a foldable line of overflow
 * blocks. setData() takes what it needs from the home data into members, and rebuild() lays out
 * new content from those members alone, so folding the overflow needs no fresh data. Agenda rows
 * are the exception to the renewal: they are carried from one content to the next by block id.
 * Taps leave through runCycleAction(), and while the actions are busy the blocks' handlers are
 * null, which disables their buttons.
 */
#include "features/screens/study_cycle/widgets/cycle_today_section.h"

#include "core/models/parse_hex_color.h"
#include "core/utils/study_day.h"
#include "features/screens/study_cycle/utils/cycle_minutes_text.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_glyphs.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_palette.h"
#include "features/screens/study_cycle/widgets/home/cycle_panel.h"
#include "features/screens/study_cycle/widgets/home/cycle_pill.h"
#include "features/screens/study_cycle/widgets/home/cycle_section_title.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/animation.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/pressable.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tooltip.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <array>
#include <cmath>
#include <utility>

namespace kelvra {

namespace {

// Indexed from Sunday at 0, so a weekday of 3 reads "qua". The text is UTF-8 ("sáb"), hence
// fromUtf8() where it is read.
constexpr std::array<const char *, 7> kTodayWeekdays{"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
constexpr std::array<const char *, 12> kTodayMonths{"jan", "fev", "mar", "abr", "mai", "jun",
                                                    "jul", "ago", "set", "out", "nov", "dez"};
constexpr qreal kTimeColumn = 44;
constexpr qreal kAgendaBarHeight = 34;
constexpr qreal kDoneBarHeight = 28;
constexpr qreal kDoneBarAlpha = 0.35;
constexpr qreal kRowHoverAlpha = 0.5;
constexpr qreal kTodayBarHeight = 6;
constexpr qreal kTodayDisabledOpacity = 0.4;

// A block with an implicit topic goes by its subject. TodayAgendaRow::set() tests the same flag to
// leave the subject out of the detail line, so the two must change together or the subject shows
// twice.
QString todayTitle(const StudyBlock &b)
{
    return b.topicImplicit ? b.subjectName : b.topicName;
}

// A plain filled strip: a row's group bar, the overflow divider.
class TodayStrip : public QWidget {
public:
    // Lets the mouse through, so that pressing a row's colour bar still presses the row.
    explicit TodayStrip(QColor color) : m_color(color) { setAttribute(Qt::WA_TransparentForMouseEvents); }
    void setColor(QColor color)
    {
        if (color == m_color)
            return;
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), m_color);
    }

private:
    QColor m_color;
};

// Returned without a parent; the layout it is added to hands it to the row.
TodayStrip *todayBar(qreal width, qreal height, QColor color)
{
    auto *bar = new TodayStrip(color);
    bar->setFixedSize(int(width), int(height));
    return bar;
}

// A done block's title: grey, struck through, one line with an ellipsis.
class TodayStruckTitle : public QWidget {
public:
    TodayStruckTitle(const Responsive &r, QString text) : m_text(std::move(text)), m_font(cyclehome::font(r, 13.5, ui::FontWeight::Medium))
    {
        m_font.setStrikeOut(true);
        ui::setAccessibleRole(this, QAccessible::StaticText);
        setAccessibleName(m_text);
        // The width hint is ignored, so a long title takes the space the row has left instead of
        // widening the panel. The ellipsis is worked out in paintEvent() from the current width
        // and so follows each resize, while the accessible name keeps the full text.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setFixedHeight(int(std::ceil(QFontMetricsF(m_font).height())));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setFont(m_font);
        p.setPen(QColor(cyclehome::GreyDim));
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, QFontMetricsF(m_font).elidedText(m_text, Qt::ElideRight, width()));
    }

private:
    QString m_text;
    QFont m_font;
};

// A small icon button of a row ("Já fiz").
class TodayIconButton : public ui::Pressable {
public:
    // The button shows no text, so the name serves both as its accessible name and as its tooltip.
    // The square is larger than the icon to give the press some room.
    TodayIconButton(const Responsive &r, char32_t icon, const QString &name, std::function<void()> onTap)
        : m_icon(icon), m_size(r.icon(18))
    {
        ui::setAccessibleRole(this, QAccessible::Button);
        setAction(std::move(onTap));
        setAccessibleName(name);
        ui::Tooltip::attach(this, name);
        const int side = int(std::ceil(m_size)) + ui::space::Px12;
        setFixedSize(side, side);
    }
    // A null action disables the button.
    void setAction(std::function<void()> onTap)
    {
        onPressed = std::move(onTap);
        // Reads the member, not the parameter, which has been moved from by now. Enabled state and
        // cursor both follow from whether there is an action, so callers never set them apart.
        setEnabled(bool(onPressed));
        setCursor(onPressed ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setOpacity(isEnabled() ? 1.0 : kTodayDisabledOpacity);
        ui::IconGlyph{m_icon, m_size, isHovered() ? QColor(cyclehome::Green) : QColor(cyclehome::Grey)}.paint(p, QRectF(rect()));
    }

private:
    char32_t m_icon;
    qreal m_size;
};

// A compact text button ("Desfazer").
class TodayTextButton : public ui::Pressable {
public:
    // Takes its action once, for good: done rows are made anew in each rebuild, so unlike
    // TodayIconButton it needs no way to change it. The size is measured from the label.
    TodayTextButton(const Responsive &r, QString label, std::function<void()> onTap)
        : m_label(std::move(label)), m_font(cyclehome::font(r, 12, ui::FontWeight::SemiBold))
    {
        ui::setAccessibleRole(this, QAccessible::Button);
        onPressed = std::move(onTap);
        setEnabled(bool(onPressed));
        setCursor(onPressed ? Qt::PointingHandCursor : Qt::ArrowCursor);
        setAccessibleName(m_label);
        const QFontMetricsF fm(m_font);
        setFixedSize(int(std::ceil(fm.horizontalAdvance(m_label))) + ui::space::Px12, int(std::ceil(fm.height())) + ui::space::Px8);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setOpacity(isEnabled() ? 1.0 : kTodayDisabledOpacity);
        p.setFont(m_font);
        p.setPen(QColor(cyclehome::Lilac));
        p.drawText(rect(), Qt::AlignCenter, m_label);
    }

private:
    QString m_label;
    QFont m_font;
};

// A plain bar at a value.
class TodayProgress : public QWidget {
public:
    // Expects a fraction already clamped to 0–1, as rebuild() passes it. The accessible name is
    // the rounded percentage: 0.375 reads "38%".
    TodayProgress(double value, QColor fill) : m_value(value), m_fill(fill)
    {
        setFixedHeight(int(kTodayBarHeight));
        ui::setAccessibleRole(this, QAccessible::ProgressBar);
        setAccessibleName(QString::number(int(std::lround(value * 100))) + QStringLiteral("%"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal r = height() / 2.0;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(cyclehome::TodayTrack));
        p.drawRoundedRect(QRectF(rect()), r, r);
        if (m_value > 0) {
            p.setBrush(m_fill);
            // The fill is never narrower than the bar is high, so a small value still shows as a
            // round dot. At 300 wide, 0.01 would give 3 pixels and is drawn 6 wide; a value of 0
            // draws no fill at all.
            p.drawRoundedRect(QRectF(0, 0, std::max<qreal>(height(), width() * m_value), height()), r, r);
        }
    }

private:
    double m_value;
    QColor m_fill;
};

// One width for done and agenda rows alike, so that their bars and titles line up under each other
// whatever the time text is.
ui::TextBlockView *timeColumn(const Responsive &r, const QString &text, QColor color)
{
    auto *t = new ui::TextBlockView(text, cyclehome::textStyle(r, 12, ui::FontWeight::SemiBold), color, 1);
    t->setFixedWidth(int(std::round(r.space(kTimeColumn))));
    return t;
}

} // namespace

// One scheduled or overflow block: tap to study, "Já fiz" to complete. Kept across
// rebuilds with its hover flag and its parts, which take each new block's texts in place
// (a row made again would lay its texts out again); its background follows the hover
// over 120 ms.
class TodayAgendaRow : public ui::Pressable {
public:
    // Lays out the parts once, with placeholder texts and a disabled "Já fiz"; set() must follow
    // before the row stands for a block.
    explicit TodayAgendaRow(const Responsive &r)
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(ui::space::Px12, ui::space::Px6, ui::space::Px8, ui::space::Px6);
        layout->setSpacing(ui::space::Px10);
        ui::setAccessibleRole(this, QAccessible::Button);
        m_time = timeColumn(r, QStringLiteral("—"), cyclehome::GreyDim);
        layout->addWidget(m_time, 0, Qt::AlignVCenter);
        m_bar = todayBar(ui::space::Px3, kAgendaBarHeight, cyclehome::GreyDim);
        layout->addWidget(m_bar, 0, Qt::AlignVCenter);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        m_title = new ui::TextBlockView({}, cyclehome::textStyle(r, 14, ui::FontWeight::SemiBold), cyclehome::White, 1);
        texts->addWidget(m_title);
        m_detail = new ui::TextBlockView({}, cyclehome::textStyle(r, 12), cyclehome::GreyDim, 1);
        texts->addWidget(m_detail);
        auto *holder = new QWidget;
        holder->setLayout(texts);
        // The attribute covers the holder's children too, so hovering or pressing over the title
        // and detail counts for the row itself.
        holder->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(holder, 1);
        m_done = new TodayIconButton(r, cyclehome::glyph::CircleCheck, QStringLiteral("Já fiz"), {});
        layout->addWidget(m_done);
    }

    // Points the row at a block. As the row may have shown another state of it before, every part
    // is written in both cases of each test; a part set only in one branch would keep the old
    // text, colour or action. A missing time, as overflow blocks have, shows as a dimmed dash.
    void set(const StudyBlock &b, const std::optional<QString> &time, bool busy, const CycleHomeActions &actions)
    {
        m_time->setText(time.value_or(QStringLiteral("—")));
        m_time->setColor(time ? QColor(cyclehome::Grey) : QColor(cyclehome::GreyDim));
        m_bar->setColor(parseHexColor(b.groupColor).color());
        m_title->setText(todayTitle(b));
        QStringList parts;
        if (!b.topicImplicit)
            parts << b.subjectName;
        parts << blockIntentLabel(b.intent);
        // Time already spent is shown only for a pending block: with 10 minutes done of 50 planned
        // the last part reads "10 de 50 min", otherwise just "50 min".
        if (b.status == BlockStatus::pending && b.actualSeconds > 0)
            parts << QString::number(b.actualMinutes()) + QStringLiteral(" de ") + QString::number(b.plannedMinutes()) + QStringLiteral(" min");
        else
            parts << QString::number(b.plannedMinutes()) + QStringLiteral(" min");
        m_detail->setText(parts.join(QStringLiteral(" · ")));
        std::function<void()> done;
        if (!busy) {
            // The handlers hold copies of the action and the block, so they depend neither on the
            // caller's references nor on m_actions, which setData() replaces.
            onPressed = [run = actions.onStudy, b] { runCycleAction(run, b); };
            done = [run = actions.onComplete, b] { runCycleAction(run, b); };
        } else {
            onPressed = {};
        }
        m_done->setAction(std::move(done));
        // Disabling the row disables its button as well. On the way back, setAction() has already
        // cleared the button's own disabled state, so it comes alive here together with its
        // parent; without that call it would stay disabled.
        setEnabled(!busy);
        setCursor(busy ? Qt::ArrowCursor : Qt::PointingHandCursor);
        setAccessibleName(todayTitle(b));
    }

    [[nodiscard]] double hoverValue() const { return m_hover.value(); }

protected:
    void hoveredChanged() override
    {
        // The animation may tick after the row is gone, since a rebuild can delete it in mid-fade;
        // the guarded pointer turns such a tick into nothing.
        QPointer<TodayAgendaRow> self = this;
        m_hover.animateTo([self] { if (self) self->update(); }, isHovered() ? 1 : 0, cyclehome::RowHoverFade,
                          ui::AnimationOptions{QEasingCurve::Linear});
    }
    void paintEvent(QPaintEvent *) override
    {
        if (m_hover.value() <= 0)
            return;
        QPainter p(this);
        // The fade scales the hover colour's alpha: halfway through, at 0.5, it is 0.5 × 0.5 =
        // 0.25. At 0 the method has already returned without painting.
        p.fillRect(rect(), ui::withAlpha(cyclehome::RowHover, kRowHoverAlpha * m_hover.value()));
    }

private:
    ui::TextBlockView *m_time;
    TodayStrip *m_bar;
    ui::TextBlockView *m_title;
    ui::TextBlockView *m_detail;
    TodayIconButton *m_done;
    ui::ValueAnimation m_hover{0};
};

namespace {

// A null undo means that this block can't be undone, and a green check takes the button's place.
// The pointer is needed only during the call, as the handler copies the action behind it. While
// busy the button stays but is disabled, so the row keeps its shape.
QWidget *doneRow(const Responsive &r, const StudyBlock &b, bool busy, const CycleHomeActions::BlockAction *undo)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(ui::space::Px12, ui::space::Px4, ui::space::Px8, ui::space::Px4);
    line->setSpacing(ui::space::Px10);
    // A block without a completion time still fills the column, with a tick.
    const QString time = b.completedAt ? StudyDay::format(*b.completedAt, QStringLiteral("HH:mm")) : QStringLiteral("✓");
    line->addWidget(timeColumn(r, time, cyclehome::GreyDim), 0, Qt::AlignVCenter);
    line->addWidget(todayBar(ui::space::Px3, kDoneBarHeight, ui::withAlpha(parseHexColor(b.groupColor).color(), kDoneBarAlpha)));
    line->addWidget(new TodayStruckTitle(r, todayTitle(b)), 1);
    if (b.doneWithTimer()) {
        auto *mark = new ui::IconGlyphView(ui::IconGlyph{cyclehome::glyph::Timer, r.icon(14), cyclehome::Gold});
        mark->setFixedSize(int(std::ceil(r.icon(14))), int(std::ceil(r.icon(14))));
        ui::Tooltip::attach(mark, QStringLiteral("Feito com cronômetro: vale XP quando a rodada fechar"));
        line->addWidget(mark);
    }
    if (undo) {
        std::function<void()> tap;
        if (!busy)
            tap = [run = *undo, b] { runCycleAction(run, b); };
        line->addWidget(new TodayTextButton(r, QStringLiteral("Desfazer"), tap));
    } else {
        auto *ok = new ui::IconGlyphView(ui::IconGlyph{cyclehome::glyph::CircleCheck, r.icon(16), cyclehome::Green});
        ok->setFixedSize(int(std::ceil(r.icon(16))), int(std::ceil(r.icon(16))));
        line->addWidget(ok);
    }
    return row;
}

// The overflow line's chevron, turning half a turn while expanded.
class TodayChevron : public QWidget {
public:
    // Starts at rest in the given position; only turnTo() animates. The value runs from 0,
    // pointing down, to 1, pointing up.
    TodayChevron(qreal size, bool expanded) : m_size(size), m_turn(expanded ? 1 : 0)
    {
        setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void turnTo(bool expanded)
    {
        // The overflow line is thrown away with each rebuild, perhaps in mid-turn, so the callback
        // must not assume that the chevron still exists.
        QPointer<TodayChevron> self = this;
        m_turn.animateTo([self] { if (self) self->update(); }, expanded ? 1 : 0, cyclehome::ChevronTurn,
                         ui::AnimationOptions{QEasingCurve::Linear});
    }
    [[nodiscard]] double turn() const { return m_turn.value(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The origin moves to the centre and the glyph is drawn around it, so it spins in place. A
        // value of 0.5 stands at 90 degrees.
        p.translate(width() / 2.0, height() / 2.0);
        p.rotate(180.0 * m_turn.value());
        ui::IconGlyph{cyclehome::glyph::ChevronDown, m_size, cyclehome::Grey}.paint(p, QRectF(-m_size / 2, -m_size / 2, m_size, m_size));
    }

private:
    qreal m_size;
    ui::ValueAnimation m_turn;
};

} // namespace

// The weekday comes from its own field, not from the date: weekday 3 with the 5th of March gives
// "qua, 5 mar". Both indexes are clamped because at() throws when out of range, and an invalid
// QDate reports month 0.
QString CycleTodaySection::dateText(const StudyCycleToday &today)
{
    const int weekday = std::clamp(today.weekday, 0, 6);
    const QDate date = today.today.date();
    return QString::fromUtf8(kTodayWeekdays.at(std::size_t(weekday))) + QStringLiteral(", ") + QString::number(date.day())
         + QLatin1Char(' ') + QString::fromUtf8(kTodayMonths.at(std::size_t(std::clamp(date.month(), 1, 12) - 1)));
}

// Gives a line only when there is a day and it has neither done nor upcoming blocks; overflow
// blocks don't count. The order of the tests decides the wording: an empty queue comes first, then
// a rest day, and only then a block that lies ahead. A rest day whose next block is ahead
// therefore gets the rest-day text.
std::optional<QString> CycleTodaySection::emptyLine(const CycleHomeData &data)
{
    if (!data.today() || !data.today()->doneToday.isEmpty() || !data.todayUpcoming().isEmpty())
        return std::nullopt;
    const std::optional<CycleNow> now = data.now();
    if (!now)
        return QStringLiteral("Nada na fila por enquanto.");
    if (data.today()->isRestDay)
        return QStringLiteral("Hoje não tem horário reservado. Descansar também é parte do ciclo.");
    if (now->kind == CycleNowKind::ahead)
        return QStringLiteral("O que tinha pra hoje já passou do horário.");
    return QStringLiteral("Por hoje é só o bloco de cima.");
}

double CycleTodaySection::chevronTurn() const
{
    // The member has a wider type because TodayChevron is local to this file, so the cast holds
    // only while rebuild() stores nothing else there. Without an overflow line the answer is 0.
    return m_chevron ? static_cast<TodayChevron *>(m_chevron.data())->turn() : 0.0;
}

QString CycleTodaySection::overflowText(int count)
{
    if (count == 1)
        return QStringLiteral("Mais 1 bloco se sobrar tempo");
    return QStringLiteral("Mais ") + QString::number(count) + QStringLiteral(" blocos se sobrar tempo");
}

// The outer layout must exist before setData(), whose rebuild adds the content to it.
CycleTodaySection::CycleTodaySection(const Responsive &r, const CycleHomeData &data, CycleHomeActions actions, QWidget *parent)
    : QWidget(parent), m_r(r)
{
    m_outer = new QVBoxLayout(this);
    m_outer->setContentsMargins(0, 0, 0, 0);
    setData(data, std::move(actions));
}

// Everything rebuild() reads is renewed here before it runs, the empty line included, since that
// needs the whole data. m_expanded is left alone, so an open overflow stays open when new data
// arrives.
void CycleTodaySection::setData(const CycleHomeData &data, CycleHomeActions actions)
{
    m_actions = std::move(actions);
    m_today = data.today() ? std::optional(*data.today()) : std::nullopt;
    m_now = data.now();
    m_doneMinutes = data.todayDoneMinutes();
    m_upcoming = data.todayUpcoming();
    m_overflow = data.todayOverflow();
    m_emptyLine = emptyLine(data);
    rebuild();
}

void CycleTodaySection::toggleOverflow()
{
    m_expanded = !m_expanded;
    // Set only for the length of this rebuild: the new chevron then starts in the old position and
    // turns. A rebuild from setData() finds it false and draws the chevron at its resting angle at
    // once.
    m_turnChevron = true;
    rebuild();
    m_turnChevron = false;
}

void CycleTodaySection::rebuild()
{
    // Agenda rows are taken out of the old content before it goes, so they keep their state.
    for (const QPointer<TodayAgendaRow> &row : std::as_const(m_rows))
        if (row) {
            row->hide();
            // Deleting m_content destroys its children, so the section itself owns the rows in
            // between. They stay hidden meanwhile, or they would show in its corner.
            row->setParent(this);
        }
    // The old content dies at once, not through deleteLater(), so rebuild() must not be entered
    // from the handler of a widget inside it. The overflow toggle queues its call for this reason.
    delete m_content;
    m_content = nullptr;
    // Without a day there is nothing to carry rows over to, so the ones set aside above are
    // deleted here; otherwise they would linger as hidden children of the section.
    if (!m_today) {
        for (const QPointer<TodayAgendaRow> &row : std::as_const(m_rows))
            delete row.data();
        m_rows.clear();
        setVisible(false);
        return;
    }
    setVisible(true);
    const StudyCycleToday &today = *m_today;
    const bool busy = m_actions.busy;
    m_content = new QWidget;
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QString pillText = QStringLiteral("Outro tempo?");
    QColor pillColor = cyclehome::Grey;
    if (today.todayOverride) {
        // An override of 0 is a choice of its own, a day without study, and differs from having no
        // override, which leaves the pill's question in place.
        pillText = *today.todayOverride == 0 ? QStringLiteral("Hoje: sem estudo") : QString(QStringLiteral("Hoje: ") + formatCycleMinutes(*today.todayOverride));
        pillColor = cyclehome::Lilac;
    }
    std::function<void()> onPill;
    if (!busy)
        onPill = [run = m_actions.onTodayMinutes] { runCycleAction(run); };
    column->addWidget(new CycleSectionTitle(m_r, cyclehome::glyph::Sun, QStringLiteral("HOJE"), dateText(today),
                                            new CyclePill(m_r, cyclehome::glyph::Timer, pillText, pillColor, onPill)));

    auto *header = new QWidget;
    auto *head = new QVBoxLayout(header);
    head->setContentsMargins(ui::space::Px16, ui::space::Px14, ui::space::Px16, ui::space::Px12);
    head->setSpacing(ui::space::Px8);
    const int available = today.availableMinutes;
    // With no time available the ratio is 0, which avoids the division, and the bar further down
    // is left out. 45 minutes of 60 give 0.75; 90 of 60 are held at 1, where the minutes and the
    // bar turn gold.
    const double ratio = available > 0 ? std::clamp(double(m_doneMinutes) / available, 0.0, 1.0) : 0.0;
    auto *minutes = new QHBoxLayout;
    minutes->setSpacing(ui::space::Px6);
    minutes->addWidget(cycleText(m_r, formatCycleMinutes(m_doneMinutes), 24, ui::FontWeight::ExtraBold,
                                 ratio >= 1 ? cyclehome::Gold : cyclehome::White, 1),
                       0, Qt::AlignBaseline);
    const QString of = available < 1 ? (today.isRestDay ? QStringLiteral("hoje · dia de folga") : QStringLiteral("hoje"))
                                     : QString(QStringLiteral("de ") + formatCycleMinutes(available) + QStringLiteral(" hoje"));
    minutes->addWidget(cycleText(m_r, of, 12.5, ui::FontWeight::Regular, cyclehome::GreyDim, 1), 0, Qt::AlignBottom);
    minutes->addStretch(1);
    // A flexible day shows neither the minutes left nor its time windows, even when the data has
    // them.
    if (today.remainingMinutesToday > 0 && !today.flexible)
        minutes->addWidget(cycleText(m_r, QStringLiteral("restam ") + formatCycleMinutes(today.remainingMinutesToday), 12.5,
                                     ui::FontWeight::SemiBold, cyclehome::Lilac, 1),
                           0, Qt::AlignBottom);
    head->addLayout(minutes);
    if (available > 0)
        head->addWidget(new TodayProgress(ratio, ratio >= 1 ? QColor(cyclehome::Gold) : QColor(cyclehome::Purple)));
    if (!today.windows.isEmpty() && !today.flexible) {
        QStringList ranges;
        for (const StudyWindow &w : today.windows)
            ranges << w.rangeLabel();
        head->addWidget(cycleText(m_r, QStringLiteral("Seus horários: ") + ranges.join(QStringLiteral(" · ")), 12,
                                  ui::FontWeight::Regular, cyclehome::GreyDim, 2));
    }
    auto *panelBody = new QWidget;
    auto *rows = new QVBoxLayout(panelBody);
    rows->setContentsMargins(0, 0, 0, ui::space::Px6);
    rows->setSpacing(0);
    rows->addWidget(header);

    for (const StudyBlock &b : today.doneToday) {
        // canUndo may be empty, and then no block can be undone; calling it without the first test
        // would throw.
        const bool undoable = m_actions.canUndo && m_actions.canUndo(b.id);
        rows->addWidget(doneRow(m_r, b, busy, undoable ? &m_actions.onUndo : nullptr));
    }
    QHash<QString, QPointer<TodayAgendaRow>> kept;
    const auto agendaRow = [&](const StudyAgendaItem &item, const std::optional<QString> &time) {
        // Taking the row out of m_rows marks it as used, so whatever is left there at the end
        // belongs to no block on show. The result is null for a new id and also for a row that has
        // died, and both get a new row. If an id came twice, the second would get a row of its own
        // and only that one would be kept.
        QPointer<TodayAgendaRow> row = m_rows.take(item.block.id);
        if (!row)
            row = new TodayAgendaRow(m_r);
        row->set(item.block, time, busy, m_actions);
        kept.insert(item.block.id, row);
        rows->addWidget(row);
        // The row was hidden explicitly when it was set aside, and such a widget does not reappear
        // with its new parent.
        row->show();
    };
    for (const StudyAgendaItem &item : m_upcoming)
        agendaRow(item, item.startLabel());
    if (m_emptyLine) {
        // Inset by a box around it: the text view draws from its own corner, whatever its
        // contents margins, which left the line flush on the card's edge.
        auto *inset = new QWidget;
        auto *insetLayout = new QVBoxLayout(inset);
        insetLayout->setContentsMargins(ui::space::Px16, ui::space::Px4, ui::space::Px16, ui::space::Px8);
        insetLayout->addWidget(cycleText(m_r, *m_emptyLine, 12.5, ui::FontWeight::Regular, cyclehome::GreyDim, 0));
        rows->addWidget(inset);
    }
    m_chevron = nullptr;
    if (!m_overflow.isEmpty()) {
        auto *divider = new TodayStrip(cyclehome::PanelBorder);
        divider->setFixedHeight(ui::space::Hairline);
        rows->addWidget(divider);
        auto *toggle = new ui::Pressable;
        toggle->setCursor(Qt::PointingHandCursor);
        ui::setAccessibleRole(toggle, QAccessible::Button);
        toggle->setAccessibleName(overflowText(int(m_overflow.size())));
        auto *line = new QHBoxLayout(toggle);
        line->setContentsMargins(ui::space::Px16, ui::space::Px10, ui::space::Px16, ui::space::Px10);
        line->setSpacing(ui::space::Px8);
        auto *icon = new ui::IconGlyphView(ui::IconGlyph{cyclehome::glyph::Layers, m_r.icon(14), cyclehome::GreyDim});
        icon->setFixedSize(int(std::ceil(m_r.icon(14))), int(std::ceil(m_r.icon(14))));
        line->addWidget(icon);
        line->addWidget(cycleText(m_r, overflowText(int(m_overflow.size())), 12.5, ui::FontWeight::Medium, cyclehome::Grey, 1), 1);
        // On a flip m_expanded already holds the new state, so the chevron is made in the opposite
        // one: when opening, it starts at 0 and turnTo() takes it to 1.
        auto *chevron = new TodayChevron(m_r.icon(16), m_turnChevron ? !m_expanded : m_expanded);
        line->addWidget(chevron);
        if (m_turnChevron)
            chevron->turnTo(m_expanded);
        m_chevron = chevron;
        // The toggle is rebuilt by the flip: it runs after the press has returned.
        toggle->onPressed = [this] { QMetaObject::invokeMethod(this, &CycleTodaySection::toggleOverflow, Qt::QueuedConnection); };
        rows->addWidget(toggle);
        // A folded overflow builds no rows. Those of a list just closed are left in m_rows and go
        // below, so opening it again starts with new ones.
        if (m_expanded)
            for (const StudyAgendaItem &item : m_overflow)
                agendaRow(item, std::nullopt);
    }
    // Only rows that no item claimed are left by now. This has to come before the assignment,
    // which would drop the last pointers to them while the section still owned them.
    for (const QPointer<TodayAgendaRow> &row : std::as_const(m_rows))
        delete row.data();
    m_rows = kept;
    column->addWidget(new CyclePanel(panelBody, CyclePanelStyle{QMargins(), std::nullopt, std::nullopt, false}));
    m_outer->addWidget(m_content);
    // A child added to a widget already on screen isn't visible right away, so the new content is
    // shown here without waiting.
    m_content->show();
}

} // namespace kelvra

#include "moc_cycle_today_section.cpp"
