// The guardian panel's controls and usage views: GuardianToggle, GuardianLimitPicker,
// GuardianTodayUsage and GuardianUsageBars (declared in guardian_ui.h).

#include "core/user/guardian/guardian_button.h"
#include "core/user/guardian/guardian_ui.h"
#include "platform/ui/animation.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/icon_glyph_view.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <vector>

namespace kelvra {

namespace {
// Draws the parts of the guardian panel that take input or show use: a permission row with a
// switch, the daily limit chips, today's use against the limit and a chart of use per day.
// Constructors build the child widgets, and the data then goes in through a setter that can be
// called again at any time. A click doesn't change what a control shows: it passes the wanted
// value to the owner's callback, and the control moves once the owner hands that value back. Use
// arrives in seconds and limits in minutes, so a limit is multiplied by 60 wherever the two meet.
// An empty optional means no limit, which is not the same as a limit of zero.
constexpr qreal kToggleIconPx = 20;
constexpr qreal kToggleTitlePx = 14;
constexpr qreal kToggleTextPx = 12.5;
constexpr qreal kToggleNotePx = 11.5;
constexpr qreal kToggleWordPx = 11;
constexpr int kToggleSwitchWidth = 40;
constexpr int kToggleSwitchHeight = 22;
// Fixed and wider than the 40 px switch, so the texts beside it keep their width when the word
// under the switch changes or the spinner takes its place.
constexpr int kSwitchColumn = 64;
constexpr int kToggleSpinner = 20;
constexpr qreal kSwitchInactive = 0.38;
constexpr qreal kChipTextPx = 13;
constexpr int kLimitChipHeight = 34;
constexpr qreal kChipTint = 0.16;
constexpr qreal kTodayFigurePx = 30;
constexpr qreal kTodayCaptionPx = 13;
constexpr int kTodayUsageBarHeight = 8;
constexpr qreal kBarsInitialPx = 11;
constexpr qreal kBarsSummaryPx = 12.5;
// Added below the bar area, so a chart height given by the caller is the height of the bars alone.
constexpr int kBarsInitialRow = 20;
constexpr qreal kBarsMinHeight = 3;
constexpr qreal kBarsRadius = 3;
constexpr qreal kBarsUsedAlpha = 0.5;
constexpr qreal kBarsIdleAlpha = 0.15;
constexpr qreal kBarsLineAlpha = 0.7;
// Seconds. The chart spans at least ten minutes of use, so a day with 60 s fills a tenth of the
// height instead of looking like a full day.
constexpr qint64 kBarsMinScale = 600;

QFont controlsFontOf(qreal px, ui::FontWeight weight)
{
    return ui::font(ui::TextStyle{px, weight});
}

// A part of a toggle row: clicks go to the row, and text keeps its own colour (inside a
// button a label would take the button's text role).
void passMouseThrough(QWidget *w)
{
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    w->setForegroundRole(QPalette::WindowText);
}

// The switch of a toggle: a rounded track with its thumb, teal when on.
class GuardianSwitchMark : public QWidget {
public:
    explicit GuardianSwitchMark(bool on, QWidget *parent = nullptr) : QWidget(parent), m_on(on)
    {
        setFixedSize(kToggleSwitchWidth, kToggleSwitchHeight);
        passMouseThrough(this);
    }
    // Repaints only on a real change, since setParams passes the value on every refresh of the
    // row.
    void setOn(bool on)
    {
        if (on != m_on) {
            m_on = on;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Qt disables children along with their parent, so a row without a callback fades its
        // switch from here.
        if (!isEnabled())
            p.setOpacity(kSwitchInactive);
        // Half a pixel in on each side: the 1 px outline then falls on whole pixels and isn't
        // clipped at the widget's edge.
        const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(m_on ? Qt::NoPen : QPen(ui::color::Outline.color(), 1));
        p.setBrush(m_on ? guardian_color::Teal.color() : ui::color::Hairline.color());
        p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
        const qreal d = track.height() - ui::space::Px6;
        // The same inset is left above, below and beside the thumb. QRectF::right() is left plus
        // width, without the one pixel offset of QRect, so the on and off positions mirror each
        // other exactly.
        const qreal x = m_on ? track.right() - ui::space::Px3 - d : track.left() + ui::space::Px3;
        p.setPen(Qt::NoPen);
        p.setBrush(m_on ? ui::color::TextPrimary.color() : ui::color::TextMuted.color());
        p.drawEllipse(QRectF(x, track.top() + ui::space::Px3, d, d));
    }

private:
    bool m_on;
};

// One option of the limit picker.
class GuardianLimitChip : public QPushButton {
public:
    GuardianLimitChip(const QString &label, bool selected)
    {
        setText(label);
        setAccessibleName(label);
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setFont(controlsFontOf(kChipTextPx, ui::FontWeight::Medium));
        setSelected(selected);
    }
    // Keeps the painted state and the button's checked state together, so accessibility tools
    // report what is drawn. setChecked doesn't emit clicked, so selecting by data never calls the
    // picker's callback.
    void setSelected(bool selected)
    {
        m_selected = selected;
        setChecked(selected);
        update();
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        const QFontMetricsF fm(font());
        // The 1 added before the cut to int makes up for the lost fraction: a sum of 68.6 gives
        // 69, not 68, and the text keeps its room.
        return {int(fm.horizontalAdvance(text()) + ui::space::Px14 * 2 + 1), kLimitChipHeight};
    }

protected:
    // A checkable button would otherwise flip its check on a click, before the owner has accepted
    // the new limit.
    void nextCheckState() override {} // selected only by the data
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        // The picker disables the selected chip as well, but that one must stay fully visible.
        // Only the others fade while a change is being saved, to 0.38 * 1.5 = 0.57.
        if (!m_selected && !isEnabled())
            p.setOpacity(kSwitchInactive * 1.5);
        p.setPen(QPen(m_selected ? guardian_color::Teal.color() : ui::color::Outline.color(), 1));
        p.setBrush(m_selected ? ui::withAlpha(guardian_color::Teal.color(), kChipTint) : QColor(Qt::transparent));
        p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        p.setPen(m_selected ? ui::color::TextPrimary.color() : ui::color::TextBody.color());
        p.setFont(font());
        p.drawText(box, Qt::AlignCenter, text());
    }

private:
    bool m_selected = false;
};

// The 8 px bar of today's use.
class GuardianTodayBar : public QWidget {
public:
    // Holds no logic of its own: setUsage writes fill (0 to 1) and colour directly and must call
    // update() afterwards, as plain fields don't trigger a repaint.
    GuardianTodayBar() { setFixedHeight(kTodayUsageBarHeight); }
    qreal fill = 0;
    QColor colour;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const QRectF track(rect());
        const qreal r = track.height() / 2;
        p.setBrush(ui::color::Hairline.color());
        p.drawRoundedRect(track, r, r);
        if (fill > 0) {
            p.setBrush(colour);
            // Never narrower than it is high, or the round ends would collapse. At 300 px wide and
            // 8 px high, a fill of 0.01 would be 3 px and is drawn as 8. A fill of 0 draws just
            // the track.
            p.drawRoundedRect(QRectF(track.left(), track.top(), std::max(track.height(), track.width() * fill), track.height()), r, r);
        }
    }
};
} // namespace

// ---- GuardianToggle

GuardianToggle::GuardianToggle(GuardianToggleParams params, QWidget *parent) : QAbstractButton(parent)
{
    // Builds the row once with empty labels and lets setParams fill them, so the first display and
    // later updates share one path. The icon is the exception: it is read here only, and a later
    // setParams doesn't change it.
    setObjectName(QStringLiteral("GuardianToggle"));
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, ui::space::Px4, 0, ui::space::Px4);
    row->setSpacing(ui::space::Gap);
    auto *icon = new ui::IconGlyphView({params.icon, kToggleIconPx, guardian_color::Teal});
    icon->setFixedSize(int(kToggleIconPx), int(kToggleIconPx));
    passMouseThrough(icon);
    row->addWidget(icon, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(ui::space::GapText);
    m_titleLabel = guardianLabel(QString(), kToggleTitlePx, ui::color::TextPrimary, ui::FontWeight::SemiBold);
    m_explanationLabel = guardianLabel(QString(), kToggleTextPx, ui::color::TextBody);
    m_noteLabel = guardianLabel(QString(), kToggleNotePx, ui::color::TextMuted);
    for (QLabel *l : {m_titleLabel, m_explanationLabel, m_noteLabel}) {
        passMouseThrough(l);
        texts->addWidget(l);
    }
    row->addLayout(texts, 1);

    auto *end = new QWidget;
    end->setFixedWidth(kSwitchColumn);
    passMouseThrough(end);
    auto *endColumn = new QVBoxLayout(end);
    endColumn->setContentsMargins(0, 0, 0, 0);
    endColumn->setSpacing(ui::space::Px4);
    m_spinner = new GuardianSpinner(kToggleSpinner);
    passMouseThrough(m_spinner);
    endColumn->addWidget(m_spinner, 0, Qt::AlignHCenter);
    m_switch = new GuardianSwitchMark(params.value);
    endColumn->addWidget(m_switch, 0, Qt::AlignHCenter);
    m_word = guardianLabel(QString(), kToggleWordPx, ui::color::TextMuted, ui::FontWeight::Medium);
    // guardianLabel makes wrapping labels; the state word has to stay on one line in its narrow
    // column.
    m_word->setWordWrap(false);
    m_word->setAlignment(Qt::AlignHCenter);
    passMouseThrough(m_word);
    endColumn->addWidget(m_word, 0, Qt::AlignHCenter);
    endColumn->addStretch();
    row->addWidget(end, 0, Qt::AlignTop);

    // Offers the opposite of the value last set by setParams. m_value itself stays as it is, so
    // when saving fails the owner has nothing to undo here.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onChange && !m_busy)
            m_onChange(!m_value);
    });
    // Last, because it moves from params, whose icon and value are read above, and because it
    // writes to the labels, the switch and the spinner, which must exist by then.
    setParams(std::move(params));
}

// Replaces the whole state of the row, including the callback: params without an onChange make it
// read-only even if it had one before.
void GuardianToggle::setParams(GuardianToggleParams params)
{
    m_value = params.value;
    m_busy = params.busy;
    m_explanation = std::move(params.explanation);
    m_note = std::move(params.note);
    m_onChange = std::move(params.onChange);
    // The button's own text is not painted, as paintEvent draws only the focus ring. The visible
    // title is m_titleLabel, so both are set.
    setText(params.title);
    setAccessibleName(params.title);
    setAccessibleDescription(m_explanation);
    setChecked(m_value);
    // Clickable only with a callback and while nothing is being saved. The cursor on the next line
    // reads isEnabled(), so it has to come after this.
    setEnabled(m_onChange && !m_busy);
    setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    m_titleLabel->setText(params.title);
    m_explanationLabel->setText(m_explanation);
    m_noteLabel->setText(m_note);
    m_noteLabel->setVisible(!m_note.isEmpty());
    // The spinner stands in the switch's place while the key saves.
    m_spinner->setVisible(m_busy);
    m_switch->setVisible(!m_busy);
    // The cast holds because the constructor creates m_switch as a GuardianSwitchMark, a type
    // known only in this file.
    static_cast<GuardianSwitchMark *>(m_switch)->setOn(m_value);
    m_word->setText(stateWord());
    QPalette palette = m_word->palette();
    palette.setColor(QPalette::WindowText, m_value ? guardian_color::Teal.color() : ui::color::TextMuted.color());
    m_word->setPalette(palette);
}

// On means the feature is open to the supervised account ("Liberado"), off means it is held back
// ("Protegido"). The history uses the same two words for boolean controls.
QString GuardianToggle::stateWord() const
{
    return m_value ? QStringLiteral("Liberado") : QStringLiteral("Protegido");
}

QSize GuardianToggle::sizeHint() const
{
    return layout()->sizeHint();
}

QSize GuardianToggle::minimumSizeHint() const
{
    return layout()->minimumSize();
}

// The children paint the content, so all that is left for the button is the ring that shows
// keyboard focus.
void GuardianToggle::paintEvent(QPaintEvent *)
{
    if (!hasFocus())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(guardian_color::TealBorder.color(), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Px8, ui::radius::Px8);
}

// Empty for the same reason as in the chips: the check follows m_value through setParams, not the
// click.
void GuardianToggle::nextCheckState() {}

// ---- GuardianLimitPicker

QList<std::optional<qint64>> GuardianLimitPicker::optionsFor(std::optional<qint64> current)
{
    QList<std::optional<qint64>> options{std::nullopt, 30, 60, 90, 120, 180, 240};
    if (!options.contains(current))
        options << current;
    return options;
}

GuardianLimitPicker::GuardianLimitPicker(std::optional<qint64> current, std::function<void(std::optional<qint64>)> onChange,
                                         bool busy, QWidget *parent)
    : QWidget(parent), m_onChange(std::move(onChange))
{
    setObjectName(QStringLiteral("GuardianLimitPicker"));
    auto *flow = new ui::FlowLayout(ui::space::GapSmall, this);
    flow->setContentsMargins(0, 0, 0, 0);
    // m_options is still empty and optionsFor never returns an empty list, so this first call
    // always builds the chips.
    setState(current, busy);
}

// Rebuilds the chips only when the set of options differs, then marks the selection in either
// case. Going from 60 to 90 keeps the chips and moves the selection; going from 60 to 45 adds an
// option and builds them again.
void GuardianLimitPicker::setState(std::optional<qint64> current, bool busy)
{
    const QList<std::optional<qint64>> options = optionsFor(current);
    if (options != m_options) {
        // Another set of options (a limit outside the list came or went): the chips anew.
        for (QAbstractButton *chip : std::as_const(m_chips)) {
            // Deleted later: the old chip's own click may be what led here.
            layout()->removeWidget(chip);
            // The old chip stays a child until the event loop deletes it, so without hiding it
            // would be drawn among the new ones.
            chip->hide();
            chip->deleteLater();
        }
        m_chips.clear();
        m_options = options;
        for (const std::optional<qint64> &option : m_options) {
            auto *chip = new GuardianLimitChip(formatLimit(option), false);
            // The option is captured by value, because m_options is replaced on the next rebuild.
            connect(chip, &QAbstractButton::clicked, this, [this, option] {
                if (m_onChange)
                    m_onChange(option);
            });
            layout()->addWidget(chip);
            chip->show(); // at once, not when the layout's queued show runs
            m_chips << chip;
        }
    }
    // m_chips and m_options run in parallel: the chip at i stands for the option at i.
    for (qsizetype i = 0; i < m_options.size(); ++i) {
        // Compares optionals, so having no limit selects the "Sem limite" chip and no other.
        const bool selected = m_options[i] == current;
        auto *chip = static_cast<GuardianLimitChip *>(m_chips[i]);
        chip->setSelected(selected);
        // The current limit can't be sent again, and while busy no chip can be clicked.
        chip->setEnabled(!busy && !selected);
    }
}

// The flow layout decides how many rows the chips need at this width: the narrower the picker, the
// taller it gets.
int GuardianLimitPicker::heightForWidth(int width) const
{
    return layout()->heightForWidth(width);
}

// ---- GuardianTodayUsage

bool GuardianTodayUsage::reached(qint64 usedSeconds, std::optional<qint64> limitMinutes)
{
    return limitMinutes && usedSeconds >= *limitMinutes * 60;
}

// Continues the large figure above it, hence the lower case start: "1 h 30 min", then "hoje, de 2
// h por dia". The missing limit is handled first, so both later texts can name one.
QString GuardianTodayUsage::captionFor(qint64 usedSeconds, std::optional<qint64> limitMinutes)
{
    if (!limitMinutes)
        return QStringLiteral("hoje, sem limite definido");
    if (reached(usedSeconds, limitMinutes))
        return QStringLiteral("hoje. O limite de ") + formatLimit(limitMinutes) +
               QStringLiteral(" acabou e o app está travado até amanhã.");
    return QStringLiteral("hoje, de ") + formatLimit(limitMinutes) + QStringLiteral(" por dia");
}

GuardianTodayUsage::GuardianTodayUsage(qint64 usedSeconds, std::optional<qint64> limitMinutes, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("GuardianTodayUsage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::GapText);
    m_figure = guardianLabel(QString(), kTodayFigurePx, ui::color::TextPrimary, ui::FontWeight::Bold);
    m_figure->setObjectName(QStringLiteral("GuardianTodayFigure"));
    column->addWidget(m_figure);
    m_caption = guardianLabel(QString(), kTodayCaptionPx, ui::color::TextBody);
    m_caption->setObjectName(QStringLiteral("GuardianTodayCaption"));
    column->addWidget(m_caption);
    // A widget instead of layout spacing, so the gap can be hidden together with the bar.
    m_gap = new QWidget;
    m_gap->setFixedHeight(ui::space::Px8);
    column->addWidget(m_gap);
    m_bar = new GuardianTodayBar;
    column->addWidget(m_bar);
    setUsage(usedSeconds, limitMinutes);
}

void GuardianTodayUsage::setUsage(qint64 usedSeconds, std::optional<qint64> limitMinutes)
{
    m_figure->setText(formatUsage(usedSeconds));
    m_caption->setText(captionFor(usedSeconds, limitMinutes));
    // Without a limit there is no bar.
    m_gap->setVisible(limitMinutes.has_value());
    m_bar->setVisible(limitMinutes.has_value());
    auto *bar = static_cast<GuardianTodayBar *>(m_bar);
    if (limitMinutes) {
        const qint64 limitSeconds = *limitMinutes * 60;
        // 45 minutes of a 60 minute limit give 2700 / 3600 = 0.75, and anything over the limit
        // stays at 1. A limit of 0 is drawn full without dividing by it.
        bar->fill = limitSeconds > 0 ? std::clamp(qreal(usedSeconds) / qreal(limitSeconds), 0.0, 1.0) : 1.0;
        bar->colour = reached(usedSeconds, limitMinutes) ? guardian_color::LimitReached.color() : guardian_color::Teal.color();
    } else {
        bar->fill = 0;
        bar->colour = QColor();
    }
    bar->update();
}

// isHidden() tells whether setUsage hid the bar. isVisible() would also be false as long as the
// window itself hasn't been shown.
bool GuardianTodayUsage::hasBar() const
{
    return !m_bar->isHidden();
}

qreal GuardianTodayUsage::barFill() const
{
    return hasBar() ? static_cast<GuardianTodayBar *>(m_bar)->fill : 0;
}

QColor GuardianTodayUsage::barColour() const
{
    return hasBar() ? static_cast<GuardianTodayBar *>(m_bar)->colour : QColor();
}

// ---- GuardianUsageBars

class GuardianUsageBars::Chart : public QWidget {
public:
    // Keeps only the animated heights. Days, colours and the limit line are read from the owner
    // when painting, so the owner must update m_days and m_target before it calls showData.
    Chart(GuardianUsageBars *owner, int chartHeight) : m_owner(owner), m_height(chartHeight)
    {
        setFixedHeight(chartHeight + kBarsInitialRow);
        setMouseTracking(true);
    }

    // Bars are matched to days by position, not by date. Surplus bars go from the end, and new
    // ones start at the minimum height, so with animation they grow up from the base line.
    void showData(const Geometry &target, bool animate)
    {
        const qsizetype n = target.heights.size();
        while (qsizetype(m_bars.size()) > n)
            m_bars.pop_back();
        while (qsizetype(m_bars.size()) < n)
            m_bars.push_back(std::make_unique<ui::ValueAnimation>(kBarsMinHeight));
        for (qsizetype i = 0; i < n; ++i) {
            if (animate)
                m_bars[size_t(i)]->animateTo([this] { update(); }, target.heights[i], ui::duration::Ms300);
            else
                m_bars[size_t(i)]->jumpTo(target.heights[i]);
        }
        // Bars that jump have no repaint callback, and colours, initials or the limit line may
        // have changed without any height doing so.
        update();
    }

    // The heights held at this moment, which can lie between the old and the new data while an
    // animation runs.
    [[nodiscard]] QList<qreal> shown() const
    {
        QList<qreal> out;
        for (const auto &bar : m_bars)
            out << bar->value();
        return out;
    }

protected:
    // Shares the width among n days with n - 1 gaps, narrower ones above ten days. For 14 days in
    // 360 px at a gap of 4, each slot is (360 - 52) / 14 = 22 wide and the second starts at 26. n
    // must not be 0; both callers see to that.
    [[nodiscard]] QRectF slot(qsizetype i, qsizetype n) const
    {
        const qreal gap = n > 10 ? ui::space::Px4 : ui::space::Px6;
        const qreal w = (width() - gap * qreal(n - 1)) / qreal(n);
        return {qreal(i) * (w + gap), 0, w, qreal(m_height)};
    }

    void paintEvent(QPaintEvent *) override
    {
        const Geometry &g = m_owner->m_target;
        // The shorter of the two lists, so the index is valid for the bars and for the days alike.
        const qsizetype n = qMin(qsizetype(m_bars.size()), m_owner->m_days.size());
        if (n == 0)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        for (qsizetype i = 0; i < n; ++i) {
            const QRectF s = slot(i, n);
            const qreal h = std::clamp(m_bars[size_t(i)]->value(), kBarsMinHeight, qreal(m_height));
            p.setBrush(g.colours[i]);
            p.drawRoundedRect(QRectF(s.left(), s.bottom() - h, s.width(), h), kBarsRadius, kBarsRadius);
        }
        if (g.limitY) {
            // limitY is measured up from the base line while painting counts down from the top: 60
            // in a chart of 100 gives y = 40. The line is drawn after the bars, so it stays
            // visible across tall ones.
            const qreal y = m_height - *g.limitY;
            p.setPen(QPen(ui::withAlpha(guardian_color::LimitReached.color(), kBarsLineAlpha), 1));
            p.drawLine(QPointF(0, y + 0.5), QPointF(width(), y + 0.5));
        }
        p.setPen(ui::color::TextMuted.color());
        p.setFont(controlsFontOf(kBarsInitialPx, ui::FontWeight::Medium));
        for (qsizetype i = 0; i < n; ++i) {
            const QRectF s = slot(i, n);
            p.drawText(QRectF(s.left(), m_height, s.width(), kBarsInitialRow), Qt::AlignHCenter | Qt::AlignBottom,
                       weekdayInitial(m_owner->m_days[i].day));
        }
    }

    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::ToolTip) {
            auto *help = static_cast<QHelpEvent *>(e);
            const qsizetype n = m_owner->m_days.size();
            for (qsizetype i = 0; i < n; ++i) {
                // The slot covers the full chart height plus the row of initials, so pointing
                // above a short bar or at its letter works too.
                if (slot(i, n).adjusted(0, 0, 0, kBarsInitialRow).contains(help->pos())) {
                    QToolTip::showText(help->globalPos(), tooltipFor(m_owner->m_days[i]), this);
                    return true;
                }
            }
            // Between two slots the old tooltip goes away, and the ignored event leaves a parent
            // widget free to answer.
            QToolTip::hideText();
            e->ignore();
            return true;
        }
        return QWidget::event(e);
    }

private:
    GuardianUsageBars *m_owner;
    int m_height;
    std::vector<std::unique_ptr<ui::ValueAnimation>> m_bars;
};

// Scales all bars to the largest of the limit, the busiest day and the ten minute minimum. In a
// chart of 100 px with a limit of 120 min (7200 s), a busiest day of 3600 s is 50 high and the
// line is at 100. With a day of 9000 s that day is 100 high and the line drops to 80.
GuardianUsageBars::Geometry GuardianUsageBars::geometryFor(const QList<GuardianUsageDay> &days,
                                                           std::optional<qint64> limitMinutes, int chartHeight)
{
    Geometry g;
    const qint64 limitSeconds = limitMinutes ? std::max<qint64>(0, *limitMinutes * 60) : 0;
    qint64 scale = std::max(limitSeconds, kBarsMinScale);
    for (const GuardianUsageDay &d : days)
        scale = std::max(scale, d.seconds);
    g.scale = qreal(scale);
    const QColor teal = guardian_color::Teal.color();
    for (qsizetype i = 0; i < days.size(); ++i) {
        const qreal h = qreal(std::max<qint64>(0, days[i].seconds)) * chartHeight / g.scale;
        // A day without use still gets a 3 px stub, so its place in the row can be seen; negative
        // seconds count as zero.
        g.heights << std::clamp(h, kBarsMinHeight, qreal(chartHeight));
        // The last entry gets the full colour whatever its use, so the day to stress must come
        // last in the list.
        if (i == days.size() - 1)
            g.colours << teal;
        else
            g.colours << ui::withAlpha(teal, days[i].seconds > 0 ? kBarsUsedAlpha : kBarsIdleAlpha);
    }
    // No line for a missing limit or a limit of zero.
    if (limitSeconds > 0)
        g.limitY = chartHeight * qreal(limitSeconds) / g.scale;
    return g;
}

// Averages over the days with use, not over all of them: 3600, 0 and 1800 s give 5400 / 2 = 2700
// s, shown as 45 min. The early return for no used days also keeps the division away from zero.
QString GuardianUsageBars::summaryFor(const QList<GuardianUsageDay> &days, std::optional<qint64> limitMinutes)
{
    if (days.isEmpty())
        return QStringLiteral("Ainda sem uso registrado.");
    qint64 sum = 0;
    qint64 used = 0;
    for (const GuardianUsageDay &d : days) {
        sum += std::max<qint64>(0, d.seconds);
        if (d.seconds > 0)
            ++used;
    }
    if (used == 0)
        return QStringLiteral("Nenhum uso nos últimos 14 dias.");
    QString out = QStringLiteral("Média de ") + formatUsage(sum / used) + (used == 1 ? QStringLiteral(" no único dia com uso.") : QStringLiteral(" nos %1 dias com uso.").arg(used));
    // The same condition under which geometryFor sets limitY, so the sentence about the line
    // appears only when there is one.
    if (limitMinutes && *limitMinutes > 0)
        out += QStringLiteral(" A linha laranja é o limite.");
    return out;
}

// The initials of the Portuguese weekday names from Monday to Sunday. dayOfWeek() is 0 for an
// invalid date, which gives an empty string.
QString GuardianUsageBars::weekdayInitial(const QDate &day)
{
    static const char *const initials[] = {"S", "T", "Q", "Q", "S", "S", "D"};
    const int weekday = day.dayOfWeek(); // 1 = Monday
    return weekday >= 1 && weekday <= 7 ? QString::fromLatin1(initials[weekday - 1]) : QString();
}

QString GuardianUsageBars::tooltipFor(const GuardianUsageDay &day)
{
    // Noon, because formatDay needs an instant and midnight doesn't exist in some time zones on
    // the day the clocks change.
    return formatDay(QDateTime(day.day, QTime(12, 0))) + QStringLiteral(": ") + formatUsage(day.seconds);
}

GuardianUsageBars::GuardianUsageBars(QList<GuardianUsageDay> days, std::optional<qint64> limitMinutes, int chartHeight,
                                     QWidget *parent)
    : QWidget(parent), m_chartHeight(chartHeight)
{
    setObjectName(QStringLiteral("GuardianUsageBars"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::Gap);
    m_chart = new Chart(this, chartHeight);
    column->addWidget(m_chart);
    m_summary = guardianLabel(QString(), kBarsSummaryPx, ui::color::TextBody);
    m_summary->setObjectName(QStringLiteral("GuardianUsageSummary"));
    column->addWidget(m_summary);
    // Set before showData, since the chart paints from m_days and m_target. The first data appears
    // without animation; setData takes the same steps and lets the caller choose.
    m_days = std::move(days);
    m_limit = limitMinutes;
    m_target = geometryFor(m_days, m_limit, m_chartHeight);
    m_chart->showData(m_target, false);
    m_chart->setVisible(!m_days.isEmpty());
    m_summary->setText(summaryFor(m_days, m_limit));
}

void GuardianUsageBars::setData(QList<GuardianUsageDay> days, std::optional<qint64> limitMinutes, ui::Animated animated)
{
    m_days = std::move(days);
    m_limit = limitMinutes;
    m_target = geometryFor(m_days, m_limit, m_chartHeight);
    m_chart->showData(m_target, animated == ui::Animated::Yes);
    m_chart->setVisible(!m_days.isEmpty());
    m_summary->setText(summaryFor(m_days, m_limit));
}

// What is on screen now, not the target: during an animation it differs from the heights in
// m_target.
QList<qreal> GuardianUsageBars::shownHeights() const
{
    return m_chart->shown();
}

QString GuardianUsageBars::summary() const
{
    return m_summary->text();
}

} // namespace kelvra
