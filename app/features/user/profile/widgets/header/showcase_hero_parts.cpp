/*
 * Draws the small widgets of the profile hero by hand with QPainter. They take their data in the
 * constructor and have no setters for it, so new data means a new widget. What sizeHint() measures
 * is what paintEvent() draws, using the same constants and fonts, and a change to one must be made
 * in the other. Mouse release and key press both end in click(), which runs the stored callback.
 * The strip owns its cells, places them in resizeEvent() and then paints lines in the gaps, while
 * a cell shrinks its value to the column it gets.
 */
#include "features/user/profile/widgets/header/showcase_hero_parts.h"

#include "core/utils/level_utils.h"
#include "core/widgets/app_progress_bar.h"
#include "core/widgets/profile_type.h"
#include "platform/ui/canvas.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace kelvra {

namespace {
// The kHpChip sizes serve title and league, the kHpTag ones olympiad; sizeHint() and paintEvent()
// pick between them by the same test.
constexpr qreal kHpChipIcon = 13;
constexpr qreal kHpTagIcon = 12;
constexpr int kHpChipIconGap = ui::space::Px5;
constexpr int kHpTagIconGap = ui::space::GapTight;
constexpr int kHpChipPadH = ui::space::Px10;
constexpr int kHpChipPadV = ui::space::Px5;
constexpr int kHpTagPadH = ui::space::GapSmall;
constexpr int kHpTagPadV = ui::space::GapTight;
constexpr qreal kHpTagRadius = ui::radius::Px8;
constexpr double kHpTitleFill = 0.16;
constexpr double kHpTitleBorder = 0.6;
constexpr double kHpTitleTextMix = 0.35;
constexpr double kHpLeagueFill = 0.55;
constexpr double kHpLeagueBorder = 0.3;
constexpr double kHpTagFill = 0.14;
constexpr double kHpTagBorder = 0.45;
constexpr qreal kHpCellIcon = 17;
constexpr int kHpCellIconGap = ui::space::Px5;
constexpr int kHpCellLabelGap = ui::space::Px6;
constexpr int kHpCellPadV = ui::space::Gap;
constexpr int kHpCellPadH = ui::space::GapSmall;
constexpr qreal kHpCellValue = 24;
constexpr double kHpStripFill = 0.62;
constexpr qreal kHpStripRadius = ui::radius::Px16;
constexpr int kHpPillPadH = ui::space::Px20;
constexpr int kHpPillPadV = ui::space::Px10;
constexpr int kHpPillIconGap = ui::space::GapSmall;
constexpr qreal kHpSpinnerSide = 15;
constexpr qreal kHpSpinnerLine = 2;
constexpr auto kHpSpinnerTurn = std::chrono::milliseconds(900);
// Keep this a whole number: the bar's geometry casts it to int, while sizeHint() uses it as it is.
constexpr qreal kHpLevelBarHeight = 9;
constexpr int kHpLevelBarGap = ui::space::GapSmall;
constexpr double kHpLevelTrack = 0.75;
constexpr double kHpFocusOpacity = 0.7;
constexpr qreal kHpFocusLine = 1.5;

// The keyboard focus: a light line just inside the shape.
void paintHeroFocus(QPainter &p, const QRectF &box, qreal radius)
{
    // Pen and brush stay changed on return, so callers set their own before drawing on.
    p.setPen(QPen(ui::withAlpha(ui::color::TextPrimary.color(), kHpFocusOpacity), kHpFocusLine));
    p.setBrush(Qt::NoBrush);
    // The path moves in by one line width and the radius shrinks by as much, which keeps the
    // corners parallel to the outer shape: 14 becomes 12.5, and a radius under 1.5 stops at 0.
    const QRectF inner = box.adjusted(kHpFocusLine, kHpFocusLine, -kHpFocusLine, -kHpFocusLine);
    p.drawRoundedRect(inner, std::max<qreal>(0, radius - kHpFocusLine), std::max<qreal>(0, radius - kHpFocusLine));
}

// QFont takes pixel sizes as whole numbers, so 12.5 is rounded to 13. The floor of 1 is there
// because QFont refuses a size of zero or less.
QFont heroFont(qreal px, int weight, qreal spacing = 0)
{
    QFont f(QString::fromLatin1(ui::FontFamily));
    f.setPixelSize(std::max(1, int(std::lround(px))));
    f.setWeight(QFont::Weight(weight));
    if (spacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return f;
}

// Other reasons, such as a plain setFocus() call or the window becoming active again, give false
// and the ring stays off.
bool heroKeyboardFocus(const QFocusEvent *event)
{
    return event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason ||
           event->reason() == Qt::ShortcutFocusReason;
}

bool heroActivationKey(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
}

QFont chipFontFor(HeroChip::Kind kind)
{
    switch (kind) {
    case HeroChip::Kind::title: return heroFont(12.5, 700, 0.2);
    case HeroChip::Kind::league: return heroFont(12.5, 600);
    case HeroChip::Kind::olympiad: return heroFont(12, 700, 0.4);
    }
    return heroFont(12, 600);
}

// Breaks the text with QTextLayout and returns the lines as plain strings; a maxLines of 0 or less
// sets no limit. With a limit of 2 and text that needs four lines, the first is taken as laid out
// and the second is everything after it, cut with an ellipsis.
QStringList heroWrappedLines(const QString &text, const QFont &font, qreal width, int maxLines)
{
    QStringList lines;
    QTextLayout layout(text, font);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max<qreal>(1, width));
        if (maxLines > 0 && lines.size() == maxLines - 1) {
            // Takes all the text from here on, not just this line's share, so that elidedText()
            // has something to cut. simplified() folds line breaks and runs of spaces into single
            // spaces first.
            const QString rest = text.mid(line.textStart());
            if (line.textStart() + line.textLength() < text.size())
                lines << QFontMetricsF(font).elidedText(rest.simplified(), Qt::ElideRight, width);
            else
                lines << rest.trimmed();
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}
} // namespace

// An empty onTap makes a chip for show only: no hand cursor, no tab stop, and click() does
// nothing.
HeroChip::HeroChip(Kind kind, std::optional<char32_t> icon, QString label, QColor colour, std::function<void()> onTap,
                   QWidget *parent)
    : QWidget(parent), m_kind(kind), m_icon(icon), m_label(std::move(label)), m_colour(colour), m_onTap(std::move(onTap))
{
    setAccessibleName(m_label);
    if (m_onTap) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }
    // sizeHint() reads kind, icon and label, which the initialiser list has set by now; none of
    // them changes later, so measuring once is enough.
    setFixedSize(sizeHint());
}

QFont HeroChip::labelFont() const
{
    return chipFontFor(m_kind);
}

// The icon counts with its gap only when there is one, and the height follows the taller of text
// and icon. Rounding up keeps a fraction of a pixel from cutting the label.
QSize HeroChip::sizeHint() const
{
    const bool tag = m_kind == Kind::olympiad;
    const QFontMetricsF metrics(labelFont());
    const qreal icon = m_icon ? (tag ? kHpTagIcon + kHpTagIconGap : kHpChipIcon + kHpChipIconGap) : 0;
    const qreal w = metrics.horizontalAdvance(m_label) + icon + 2 * (tag ? kHpTagPadH : kHpChipPadH);
    const qreal h = std::max(metrics.height(), tag ? kHpTagIcon : kHpChipIcon) + 2 * (tag ? kHpTagPadV : kHpChipPadV);
    return {int(std::ceil(w)), int(std::ceil(h))};
}

void HeroChip::click()
{
    if (m_onTap)
        m_onTap();
}

// Acts on release, and only with the pointer still inside, so dragging out cancels the tap. A
// handled release stops here; others go to QWidget, which ignores them and so lets the parent have
// them.
void HeroChip::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        click();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void HeroChip::focusInEvent(QFocusEvent *event)
{
    m_keyboardFocus = heroKeyboardFocus(event);
    update();
    QWidget::focusInEvent(event);
}

void HeroChip::focusOutEvent(QFocusEvent *event)
{
    m_keyboardFocus = false;
    update();
    QWidget::focusOutEvent(event);
}

void HeroChip::keyPressEvent(QKeyEvent *event)
{
    if (m_onTap && heroActivationKey(event)) {
        click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void HeroChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its path, so the path moves in by half a pixel to keep a one-pixel
    // border inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill;
    QColor border;
    QColor text;
    QColor iconColour = m_colour;
    qreal radius = box.height() / 2;
    switch (m_kind) {
    case Kind::title:
        fill = ui::withAlpha(m_colour, kHpTitleFill);
        border = ui::withAlpha(m_colour, kHpTitleBorder);
        text = ui::canvas::mix(m_colour, Qt::white, kHpTitleTextMix);
        break;
    case Kind::league:
        fill = ui::withAlpha(ui::color::PageBackground.color(), kHpLeagueFill);
        border = ui::withAlpha(m_colour, kHpLeagueBorder);
        text = ui::color::TextPrimary.color();
        break;
    case Kind::olympiad:
        fill = ui::withAlpha(m_colour, kHpTagFill);
        border = ui::withAlpha(m_colour, kHpTagBorder);
        text = m_colour;
        radius = kHpTagRadius;
        break;
    }
    p.setPen(QPen(border, ui::space::Hairline));
    p.setBrush(fill);
    p.drawRoundedRect(box, radius, radius);
    if (m_keyboardFocus && hasFocus())
        paintHeroFocus(p, box, radius);
    const bool tag = m_kind == Kind::olympiad;
    qreal x = tag ? kHpTagPadH : kHpChipPadH;
    if (m_icon) {
        const qreal side = tag ? kHpTagIcon : kHpChipIcon;
        ui::IconGlyph{*m_icon, side, iconColour}.paint(p, QRectF(x, (height() - side) / 2, side, side));
        x += side + (tag ? kHpTagIconGap : kHpChipIconGap);
    }
    p.setFont(labelFont());
    p.setPen(text);
    // The text box runs over the right padding to the widget's edge, so a small difference between
    // measured and drawn width does not clip the label.
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, m_label);
}

HeroStatCell::HeroStatCell(QString value, QString label, std::optional<char32_t> icon, QColor colour,
                           std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_value(std::move(value)), m_label(std::move(label)), m_icon(icon), m_colour(colour),
      m_onTap(std::move(onTap))
{
    setAccessibleName(m_label.isEmpty() ? m_value : m_value + QLatin1Char(' ') + m_label);
    if (m_onTap) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }
}

// The width of the value row at scale 1. paintEvent() centres the row by this number, so it must
// count the same icon and gap that are drawn there.
double HeroStatCell::naturalValueWidth() const
{
    const ProfileTextStyle style = ProfileType::display(kHpCellValue, m_colour);
    return style.advance(m_value) + (m_icon ? kHpCellIcon + kHpCellIconGap : 0);
}

// Shrinks by the ratio of room to need: a row 80 wide in 60 of room gives 0.75, one of 50 stays at
// 1. The room is at least 1, so a cell narrower than its padding still gets a positive scale.
double HeroStatCell::valueScale() const
{
    const double room = std::max(1, width() - 2 * kHpCellPadH);
    const double natural = naturalValueWidth();
    return natural > room ? room / natural : 1.0;
}

// Asks for the unscaled width; using valueScale() here would make the size depend on itself.
QSize HeroStatCell::sizeHint() const
{
    const QFontMetricsF caption(ProfileType::caption().font());
    const qreal h = 2 * kHpCellPadV + kHpCellValue + kHpCellLabelGap + caption.height();
    return {int(std::ceil(naturalValueWidth())) + 2 * kHpCellPadH, int(std::ceil(h))};
}

void HeroStatCell::click()
{
    if (m_onTap)
        m_onTap();
}

void HeroStatCell::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        click();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void HeroStatCell::keyPressEvent(QKeyEvent *event)
{
    if (m_onTap && heroActivationKey(event)) {
        click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void HeroStatCell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double scale = valueScale();
    const double natural = naturalValueWidth();
    const ProfileTextStyle style = ProfileType::display(kHpCellValue, m_colour);
    p.save();
    // The origin moves to the centre of the value row before scaling, so the row shrinks towards
    // its middle and stays centred in the cell.
    p.translate(width() / 2.0, kHpCellPadV + kHpCellValue / 2);
    p.scale(scale, scale);
    qreal x = -natural / 2;
    if (m_icon) {
        ui::IconGlyph{*m_icon, kHpCellIcon, m_colour}.paint(p, QRectF(x, -kHpCellIcon / 2, kHpCellIcon, kHpCellIcon));
        x += kHpCellIcon + kHpCellIconGap;
    }
    const QFontMetricsF metrics(style.font());
    // A baseline below the centre by half of ascent minus descent centres the font's box on the
    // row: 20 and 6 give 7, and the box runs from -13 to 13.
    style.draw(p, QPointF(x, (metrics.ascent() - metrics.descent()) / 2), m_value);
    // The caption is drawn unscaled; it is elided when too wide.
    p.restore();
    const ProfileTextStyle caption = ProfileType::caption();
    const QFontMetricsF cm(caption.font());
    const QRectF labelBox(kHpCellPadH, kHpCellPadV + kHpCellValue + kHpCellLabelGap, width() - 2 * kHpCellPadH, cm.height());
    p.setFont(caption.font());
    p.setPen(caption.color);
    p.drawText(labelBox, Qt::AlignCenter, cm.elidedText(m_label, Qt::ElideRight, labelBox.width()));
}

// Reparenting hands the cells to the strip, which deletes them with itself. The list holds plain
// pointers used with no null test, so it must have no null entry, and no cell may be deleted while
// the strip is in use.
HeroStatStrip::HeroStatStrip(const QList<HeroStatCell *> &cells, QWidget *parent) : QWidget(parent), m_cells(cells)
{
    for (HeroStatCell *cell : m_cells)
        cell->setParent(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
}

QSize HeroStatStrip::sizeHint() const
{
    int h = 0;
    int w = 0;
    for (const HeroStatCell *cell : m_cells) {
        h = std::max(h, cell->sizeHint().height());
        w += cell->sizeHint().width() + ui::space::Hairline;
    }
    return {w, h + 2 * ui::space::Hairline};
}

// The zero width lets a layout squeeze the strip below its preferred width; the cells answer by
// scaling values and eliding labels.
QSize HeroStatStrip::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void HeroStatStrip::resizeEvent(QResizeEvent *)
{
    const int n = int(m_cells.size());
    // An empty strip must stop here, before the divisions by n.
    if (n == 0)
        return;
    const int inner = width() - 2 * ui::space::Hairline - (n - 1) * ui::space::Hairline;
    int x = ui::space::Hairline;
    for (int i = 0; i < n; ++i) {
        // The difference of two running totals spreads the remainder, so the widths add up to
        // inner exactly. An inner of 100 with three cells gives 33, 33 and 34; a plain 100 / 3 for
        // each would leave a pixel over.
        const int w = inner * (i + 1) / n - inner * i / n;
        m_cells[i]->setGeometry(x, ui::space::Hairline, w, height() - 2 * ui::space::Hairline);
        x += w + ui::space::Hairline;
    }
}

void HeroStatStrip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(ui::color::Hairline.color(), ui::space::Hairline));
    p.setBrush(ui::withAlpha(ui::color::PageBackground.color(), kHpStripFill));
    p.drawRoundedRect(box, kHpStripRadius, kHpStripRadius);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Starts at the second cell and fills the gap that resizeEvent() left before it, so the lines
    // follow the real cell positions.
    for (qsizetype i = 1; i < m_cells.size(); ++i) {
        const int x = m_cells[i]->x() - ui::space::Hairline;
        p.fillRect(QRect(x, ui::space::Hairline, ui::space::Hairline, height() - 2 * ui::space::Hairline),
                   ui::color::Hairline.color());
    }
}

HeroPillButton::HeroPillButton(Look look, bool busy, std::function<void()> onPress, QWidget *parent)
    : QWidget(parent), m_look(std::move(look)), m_busy(busy), m_onPress(std::move(onPress))
{
    setAccessibleName(m_look.label);
    // Qt sends no mouse or key events to a disabled widget; click() tests m_busy again because
    // code can call it directly.
    setEnabled(!m_busy);
    setCursor(m_busy ? Qt::ArrowCursor : Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
    if (m_busy) {
        ui::AnimationOptions options;
        // Linear, so that the spinner does not slow down where one turn ends and the next begins.
        options.easing = QEasingCurve(QEasingCurve::Linear);
        options.loop = true;
        options.keepsDurationWhenReduced = true;
        m_spinner.start([this] { update(); }, 0, 1, kHpSpinnerTurn, options);
    }
}

// The icon slot counts whether an icon or the spinner fills it, so the button has the same size in
// both states.
QSize HeroPillButton::sizeHint() const
{
    const QFontMetricsF metrics(heroFont(14, 600));
    const qreal w = metrics.horizontalAdvance(m_look.label) + m_look.iconSize + kHpPillIconGap + 2 * kHpPillPadH;
    const qreal h = std::max(metrics.height(), m_look.iconSize) + 2 * kHpPillPadV;
    return {int(std::ceil(w)), int(std::ceil(h))};
}

void HeroPillButton::click()
{
    if (!m_busy && m_onPress)
        m_onPress();
}

// Takes a left release inside the pill even when there is no callback, unlike HeroChip, and leaves
// the decision to click().
void HeroPillButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        click();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void HeroPillButton::focusInEvent(QFocusEvent *event)
{
    m_keyboardFocus = heroKeyboardFocus(event);
    update();
    QWidget::focusInEvent(event);
}

void HeroPillButton::focusOutEvent(QFocusEvent *event)
{
    m_keyboardFocus = false;
    update();
    QWidget::focusOutEvent(event);
}

void HeroPillButton::keyPressEvent(QKeyEvent *event)
{
    if (heroActivationKey(event)) {
        click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void HeroPillButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(m_look.border ? QPen(*m_look.border, ui::space::Hairline) : QPen(Qt::NoPen));
    p.setBrush(m_look.background);
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    if (m_keyboardFocus && hasFocus())
        paintHeroFocus(p, box, box.height() / 2);
    const QFont font = heroFont(14, 600);
    const QFontMetricsF metrics(font);
    const qreal content = m_look.iconSize + kHpPillIconGap + metrics.horizontalAdvance(m_look.label);
    qreal x = (width() - content) / 2;
    const QColor fg = ui::color::TextPrimary.color();
    if (m_busy) {
        // Centres the spinner in the icon's slot: with a 17 px icon it starts 1 px in, and the
        // label stays where it was.
        const QRectF spin(x + (m_look.iconSize - kHpSpinnerSide) / 2, (height() - kHpSpinnerSide) / 2, kHpSpinnerSide, kHpSpinnerSide);
        p.setPen(QPen(fg, kHpSpinnerLine, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // QPainter counts angles in sixteenths of a degree, anticlockwise, so the minus sign turns
        // the spinner clockwise. A value of 0.25 gives -1440, a quarter turn.
        const int start = int(std::lround(-m_spinner.value() * 360 * 16));
        // Pulling the box in by half the line width keeps the stroke inside the 15 px square. The
        // arc covers 270 degrees, and the gap is what makes the turning visible.
        p.drawArc(spin.adjusted(kHpSpinnerLine / 2, kHpSpinnerLine / 2, -kHpSpinnerLine / 2, -kHpSpinnerLine / 2), start, 270 * 16);
    } else {
        ui::IconGlyph{m_look.icon, m_look.iconSize, fg}.paint(
            p, QRectF(x, (height() - m_look.iconSize) / 2, m_look.iconSize, m_look.iconSize));
    }
    x += m_look.iconSize + kHpPillIconGap;
    p.setFont(font);
    p.setPen(fg);
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, m_look.label);
}

// The bar is worked out from xp alone and the text from both numbers, so level and xp must belong
// together or the two will disagree.
HeroLevelLine::HeroLevelLine(qint64 level, qint64 xp, const QColor &accent, QWidget *parent)
    : QWidget(parent), m_level(level), m_xp(xp)
{
    // Created before the height is set, because resizeEvent() uses m_bar with no null test.
    m_bar = new AppProgressBar(LevelUtils::progressInLevel(xp), accent, kHpLevelBarHeight,
                               ui::withAlpha(ui::color::PageBackground.color(), kHpLevelTrack), this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
    setAccessibleName(levelText() + QStringLiteral(", ") + remaining());
}

QString HeroLevelLine::remainingText(qint64 level, qint64 xp)
{
    // A level ends at 25 times its square in total XP. Level 12 with 3100 XP has 3600 - 3100 = 500
    // left for level 13; level 50 with 62500 has 0 left and reads as complete, as does any XP
    // beyond the mark.
    const qint64 remaining = 25 * level * level - xp;
    if (remaining < 1)
        return QStringLiteral("Nível completo");
    return QStringLiteral("%1 XP para o nível %2").arg(remaining).arg(level + 1);
}

QString HeroLevelLine::levelText() const
{
    return QStringLiteral("Nível %1").arg(m_level);
}

QSize HeroLevelLine::sizeHint() const
{
    const qreal row = std::max(QFontMetricsF(heroFont(14, 700)).height(), QFontMetricsF(ProfileType::caption().font()).height());
    return {240, int(std::ceil(row + kHpLevelBarGap + kHpLevelBarHeight))};
}

void HeroLevelLine::resizeEvent(QResizeEvent *)
{
    m_bar->setGeometry(0, height() - int(kHpLevelBarHeight), width(), int(kHpLevelBarHeight));
}

void HeroLevelLine::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QFont left = heroFont(14, 700);
    const ProfileTextStyle caption = ProfileType::caption(ui::color::TextBody.color());
    const QFontMetricsF lm(left);
    const QFontMetricsF cm(caption.font());
    const qreal row = std::max(lm.height(), cm.height());
    // One baseline serves both texts though their fonts differ. The block from the larger ascent
    // to the smaller descent is centred in the row: with a row of 20, an ascent of 15 and a
    // descent of 3, the spare 2 is halved and the baseline is 20 - 3 - 1 = 16.
    const qreal baseline = row - std::min(lm.descent(), cm.descent()) - (row - std::max(lm.ascent(), cm.ascent()) -
                                                                          std::min(lm.descent(), cm.descent())) / 2;
    p.setFont(left);
    p.setPen(ui::color::TextPrimary.color());
    p.drawText(QPointF(0, baseline), levelText());
    p.setFont(caption.font());
    p.setPen(caption.color);
    const QString right = remaining();
    p.drawText(QPointF(width() - cm.horizontalAdvance(right), baseline), right);
}

HeroWrappedText::HeroWrappedText(QString text, QFont font, QColor colour, qreal lineHeight, int maxLines, QWidget *parent)
    : QWidget(parent), m_text(std::move(text)), m_font(std::move(font)), m_colour(colour), m_lineHeight(lineHeight),
      m_maxLines(maxLines)
{
    setAccessibleName(m_text);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Lets a layout ask heightForWidth(), so the height follows the wrapping at the width it
    // gives.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Wraps afresh on each call. Measuring and painting both come through here, so they agree on the
// lines for the same width.
QStringList HeroWrappedText::linesAt(int width) const
{
    return heroWrappedLines(m_text, m_font, width, m_maxLines);
}

// Counts at least one line and rounds up: three lines at 18.9 make 56.7, so 57.
int HeroWrappedText::heightForWidth(int width) const
{
    return int(std::ceil(std::max<qsizetype>(1, linesAt(width).size()) * m_lineHeight));
}

QSize HeroWrappedText::sizeHint() const
{
    return {320, heightForWidth(320)};
}

QSize HeroWrappedText::minimumSizeHint() const
{
    return {0, int(std::ceil(m_lineHeight))};
}

void HeroWrappedText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(m_font);
    p.setPen(m_colour);
    qreal y = 0;
    // Each line is centred in a box of m_lineHeight, so the spacing follows the given line height
    // and not the font's own.
    for (const QString &line : linesAt(width())) {
        p.drawText(QRectF(0, y, width(), m_lineHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += m_lineHeight;
    }
}

} // namespace kelvra

#include "moc_showcase_hero_parts.cpp"
