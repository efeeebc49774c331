/*
 * Supplies the wording, colours and small widgets of the agenda and closing lists. The text
 * functions keep no state: they turn dates and counts into Portuguese labels, with separate forms
 * for one, for several and for the last day. The widgets are built from the shared theme values;
 * the empty-agenda block uses the text button for its clear action, and the panel owns and sizes a
 * single child. What a tap does is supplied by the caller as a function.
 */
#include "features/screens/calendar/screens/calendar_screen_parts.h"

#include "features/screens/calendar/models/calendar_date_texts.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace kelvra {

namespace {

constexpr qreal kPartsPanelAlpha = 0.55;
constexpr qreal kPartsPanelRadius = 20;
constexpr int kPartsTextButtonHeight = 32;
constexpr int kPartsTextButtonPad = ui::space::Px8;
constexpr qreal kPartsNoMatchGlyph = 40;
constexpr char32_t kPartsNoMatchIcon = 0xE4AD;
constexpr char32_t kPartsClearIcon = 0xE148;
constexpr ui::TextStyle kPartsNoMatchTitle{16, ui::FontWeight::Bold};
constexpr ui::TextStyle kPartsNoMatchHint{13, ui::FontWeight::Regular, 0, 1.4};
// The last day count that is still red: 3 gives the danger colour, 4 the warning colour.
constexpr int kPartsUrgentDays = 3;

} // namespace

QString calendarCapitalizedMonth(int month)
{
    QString name = calendarMonthName(month);
    // Indexing the first character of an empty string is not allowed, so a month without a name
    // passes through empty.
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return name;
}

QString calendarMonthLabelText(QDate day)
{
    return calendarCapitalizedMonth(day.month()) + QLatin1Char(' ') + QString::number(day.year());
}

QString calendarMonthDividerText(QDate day, int currentYear)
{
    const QString month = calendarCapitalizedMonth(day.month());
    // With currentYear 2026, a day in March 2026 gives "Março" and one in March 2027 gives "Março
    // 2027".
    return day.year() == currentYear ? month : month + QLatin1Char(' ') + QString::number(day.year());
}

// Expects an index below the list's size and items ordered by start day; in an unordered list the
// same month would be announced more than once.
bool calendarStartsMonth(const QList<CalendarEvent> &items, int index)
{
    if (index <= 0)
        return true;
    const QDate here = items[index].startDay();
    const QDate before = items[index - 1].startDay();
    // The year is compared too, otherwise March 2026 followed directly by March 2027 would share
    // one heading.
    return here.month() != before.month() || here.year() != before.year();
}

QString calendarAgendaSummary(int upcoming, int exams, int happening)
{
    // Zero upcoming dates ends the summary here, whatever the other two counts are.
    if (upcoming == 0)
        return QStringLiteral("Nada bate com esses filtros.");
    QStringList parts;
    parts << (upcoming == 1 ? QStringLiteral("1 data pela frente") : QStringLiteral("%1 datas pela frente").arg(upcoming));
    // Zero counts are left out instead of written: 3, 0 and 2 give "3 datas pela frente · 2
    // rolando agora."
    if (exams > 0)
        parts << (exams == 1 ? QStringLiteral("1 é prova") : QStringLiteral("%1 são provas").arg(exams));
    if (happening > 0)
        parts << (happening == 1 ? QStringLiteral("1 rolando agora") : QStringLiteral("%1 rolando agora").arg(happening));
    return parts.join(QStringLiteral(" · ")) + QLatin1Char('.');
}

QColor calendarClosingColor(int daysLeft)
{
    return daysLeft > kPartsUrgentDays ? QColor(ui::color::Warning) : QColor(ui::color::Danger);
}

QString calendarClosingRowStatus(int daysLeft)
{
    // Negative values count as the last day too, so a deadline already behind never reads as a
    // negative number of days.
    if (daysLeft <= 0)
        return QStringLiteral("último dia");
    if (daysLeft == 1)
        return QStringLiteral("fecha amanhã");
    return QStringLiteral("faltam %1 dias").arg(daysLeft);
}

QString calendarClosingCardStatus(int daysLeft)
{
    if (daysLeft <= 0)
        return QStringLiteral("Último dia!");
    if (daysLeft == 1)
        return QStringLiteral("Fecha amanhã");
    return QStringLiteral("Fecha em %1 dias").arg(daysLeft);
}

CalendarTextButton::CalendarTextButton(const QString &label, char32_t glyph, qreal textPx, std::function<void()> onTap,
                                       QWidget *parent)
    : ui::Pressable(parent), m_label(label), m_glyph(glyph), m_font(ui::font(ui::TextStyle{textPx, ui::FontWeight::SemiBold}))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui::setAccessibleRole(this, QAccessible::Button);
    setAccessibleName(label);
    // The caller's function is moved into the press handler, and an empty one makes the button do
    // nothing instead of throwing.
    onPressed = [tap = std::move(onTap)] {
        if (tap)
            tap();
    };
}

// The width is padding on both sides, the glyph with its gap if there is one, and the label. With
// a 14 px font, spacings of 8 and 6 and a label 50 px wide, that is 16 + 20 + 50 = 86. Rounding up
// keeps a fractional label width from being cut.
QSize CalendarTextButton::sizeHint() const
{
    const QFontMetricsF fm(m_font);
    const qreal glyph = m_glyph ? m_font.pixelSize() + ui::space::Px6 : 0;
    return {int(std::ceil(kPartsTextButtonPad * 2 + glyph + fm.horizontalAdvance(m_label))), kPartsTextButtonHeight};
}

void CalendarTextButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (isHovered() || isPressed()) {
        p.setPen(Qt::NoPen);
        // Pressed wins over hovered, since both usually hold during a click.
        p.setBrush(ui::withAlpha(ui::color::Gold, isPressed() ? 0.16 : 0.08));
        p.drawRoundedRect(QRectF(rect()), ui::radius::Control, ui::radius::Control);
    }
    const QColor gold = ui::color::Gold;
    // These steps must match the sums in sizeHint(), or the label no longer fits the fixed width.
    qreal x = kPartsTextButtonPad;
    if (m_glyph) {
        const qreal px = m_font.pixelSize();
        ui::IconGlyph{m_glyph, px, gold}.paint(p, QRectF(x, (height() - px) / 2, px, px));
        x += px + ui::space::Px6;
    }
    p.setFont(m_font);
    p.setPen(gold);
    // The text area runs to the right edge without subtracting the padding, which leaves some
    // slack for rounding.
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, m_label);
}

CalendarPanel::CalendarPanel(QWidget *parent) : QWidget(parent) {}

void CalendarPanel::setChild(QWidget *child)
{
    // Passing the current child again must stop here, because the next step would delete the very
    // widget about to be installed.
    if (child == m_child)
        return;
    delete m_child;
    m_child = child;
    if (m_child) {
        // Changing a widget's parent hides it, hence the explicit show() below. The geometry is
        // set here as well, since the panel may not be resized again soon.
        m_child->setParent(this);
        m_child->setGeometry(rect().adjusted(ui::space::Hairline, ui::space::Hairline, -ui::space::Hairline, -ui::space::Hairline));
        m_child->show();
    }
}

void CalendarPanel::resizeEvent(QResizeEvent *)
{
    // The child is placed by hand, without a layout, and inset by the border's width so it does
    // not cover the line.
    if (m_child)
        m_child->setGeometry(rect().adjusted(ui::space::Hairline, ui::space::Hairline, -ui::space::Hairline, -ui::space::Hairline));
}

void CalendarPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Moving the edges in by half a pixel centres a one pixel pen on whole pixels, which keeps the
    // border sharp and inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(QColor(ui::color::Hairline), ui::space::Hairline));
    p.setBrush(ui::withAlpha(ui::color::Surface, kPartsPanelAlpha));
    p.drawRoundedRect(box, kPartsPanelRadius, kPartsPanelRadius);
}

CalendarNoMatch::CalendarNoMatch(bool withHint, std::function<void()> onClear, QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(ui::space::Px24, withHint ? ui::space::Px48 : ui::space::Px24, ui::space::Px24,
                               withHint ? ui::space::Px48 : ui::space::Px24);
    column->setSpacing(ui::space::GapSmall);
    // This stretch and the one at the end share the spare height, which keeps the block vertically
    // centred.
    column->addStretch(1);
    auto *icon = new ui::IconGlyphView(ui::IconGlyph{kPartsNoMatchIcon, kPartsNoMatchGlyph, ui::color::TextMuted}, this);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto *title = new ui::TextBlockView(QStringLiteral("Nada com esses filtros"), kPartsNoMatchTitle, ui::color::TextPrimary, 1, this);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    // The hint and the larger top and bottom margins go together under the same flag.
    if (withHint) {
        auto *hint = new ui::TextBlockView(QStringLiteral("Tenta soltar um filtro pra ver mais coisa."), kPartsNoMatchHint,
                                           ui::color::TextBody, 0, this);
        hint->setAlignment(Qt::AlignHCenter);
        column->addWidget(hint);
    }
    m_clear = new CalendarTextButton(QStringLiteral("Limpar filtros"), kPartsClearIcon, 14, std::move(onClear), this);
    column->addWidget(m_clear, 0, Qt::AlignHCenter);
    column->addStretch(1);
    ui::setAccessibleRole(this, QAccessible::Grouping);
    setAccessibleName(QStringLiteral("Nada com esses filtros"));
}

} // namespace kelvra

#include "moc_calendar_screen_parts.cpp"
