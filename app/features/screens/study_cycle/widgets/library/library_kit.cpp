/*
 * Builds the widgets that library screens share: labels, icons, item cards, tag and filter chips,
 * the empty state and a text button. The free functions return new widgets without a parent, so
 * the caller has to put them in a layout or otherwise own them. Measures given here are design
 * sizes that pass through Responsive before they reach a layout or font. The clickable classes
 * fill onPressed in their constructors and draw their own background in paintEvent, mostly through
 * one rounded-rectangle helper. Text and icon colours are picked while a widget is built, whereas
 * backgrounds are worked out again at each paint.
 */
#include "features/screens/study_cycle/widgets/library/library_kit.h"

#include "features/screens/study_cycle/models/study_cycle_visuals.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/capped_row.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/fonts.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/tooltip.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QVBoxLayout>

namespace kelvra {

namespace {

// These code points lie in Unicode's private use area, so they only draw the intended shapes with
// the icon font they were taken from.
constexpr char32_t kLibGlyphInstalled = 0xE226;
constexpr char32_t kLibGlyphSize = 0xE529;
constexpr char32_t kLibGlyphDownloads = 0xE455;
constexpr char32_t kLibGlyphVerified = 0xE241;
constexpr char32_t kLibGlyphClose = 0xE1B2;
constexpr char32_t kLibGlyphLibrary = 0xE54E;
constexpr char32_t kLibGlyphNoResults = 0xE4AD;
// Used here for the hover fade of LibraryItemCard, not for the chips.
constexpr auto kLibChipFade = std::chrono::milliseconds(160);

QColor libAlpha(ui::Rgba c, double a)
{
    return c.withAlpha(a);
}

// Fills and outlines a rounded box. A negative radius asks for fully round ends, whatever the
// height. The painter keeps the antialiasing, brush and pen set here, so a caller that goes on
// drawing must set its own brush and pen.
void libPaintPill(QPainter &p, const QRectF &r, QColor fill, QColor border, qreal radius, qreal width = 1)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(fill);
    // A fully transparent border gets no pen at all, but the box below is still inset as if it had
    // one.
    p.setPen(border.alpha() ? QPen(border, width) : Qt::NoPen);
    // A stroke is centred on its path, so the box shrinks by half the pen width to keep the outer
    // half from being clipped. A 100 by 30 widget with width 1 gives a 99 by 29 box, and a
    // negative radius then becomes 14.5.
    const QRectF box = r.adjusted(width / 2, width / 2, -width / 2, -width / 2);
    const qreal rad = radius < 0 ? box.height() / 2 : radius;
    p.drawRoundedRect(box, rad, rad);
}

} // namespace

// Only the font size is scaled; letter spacing and line height go through as given. The style
// takes letter spacing before line height, the reverse of this parameter list, so swapping them
// would still compile.
ui::TextStyle libText(const Responsive &r, qreal size, ui::FontWeight weight, qreal lineHeight, qreal letterSpacing)
{
    return ui::TextStyle{r.text(size), weight, letterSpacing, lineHeight};
}

ui::TextBlockView *libLabel(const Responsive &r, const QString &text, qreal size, QColor color, ui::FontWeight weight, int maxLines,
                            qreal lineHeight)
{
    return new ui::TextBlockView(text, libText(r, size, weight, lineHeight), color, maxLines);
}

QWidget *libIcon(const Responsive &r, char32_t glyph, qreal size, QColor color)
{
    auto *view = new ui::IconGlyphView(ui::IconGlyph{glyph, r.icon(size), color});
    // Rounded up because a scaled size is often fractional: 19.32 becomes a 20 pixel square, where
    // truncation would leave the glyph short of room.
    view->setFixedSize(int(std::ceil(r.icon(size))), int(std::ceil(r.icon(size))));
    return view;
}

QWidget *libraryPageHolder(const Responsive &r, QWidget *page)
{
    auto *holder = new QWidget;
    auto *col = new QVBoxLayout(holder);
    col->setContentsMargins(int(r.space(16)), int(r.space(8)), int(r.space(16)), int(r.space(16)));
    col->addWidget(ui::cappedRow(page));
    // The stretch takes the spare height, so a short page stays at the top instead of spreading
    // out.
    col->addStretch(1);
    return holder;
}

LibraryBox::LibraryBox(QColor fill, QColor border, qreal radius, QWidget *parent)
    : QWidget(parent), m_fill(fill), m_border(border), m_radius(radius)
{
}

// The new colours and width only show at the next paint, which update() schedules. The widget's
// size and layout are left alone.
void LibraryBox::setColors(QColor fill, QColor border, qreal borderWidth)
{
    m_fill = fill;
    m_border = border;
    m_borderWidth = borderWidth;
    update();
}

void LibraryBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    libPaintPill(p, QRectF(rect()), m_fill, m_border, m_radius, m_borderWidth);
}

// One item colour serves three times: at 0.16 opacity for the fill, 0.3 for the border and
// unchanged for the glyph. With size 42 the box side is r.space(42) rounded, and the glyph is 42 *
// 0.46 = 19.32 before r.icon scales it.
QWidget *libraryItemIcon(const Responsive &r, const LibraryItem &item, qreal size)
{
    const QColor c = item.color().color();
    QColor fill = c, border = c;
    fill.setAlphaF(0.16f);
    border.setAlphaF(0.3f);
    auto *box = new LibraryBox(fill, border, ui::radius::Px12);
    const int side = int(std::round(r.space(size)));
    box->setFixedSize(side, side);
    auto *row = new QHBoxLayout(box);
    // Without this the style's default margins would eat into the small fixed box and squeeze the
    // glyph.
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(libIcon(r, StudyCycleVisuals::iconFor(item.iconName.value_or(QString())).codePoint, size * 0.46, c), 0, Qt::AlignCenter);
    return box;
}

QWidget *libraryAuthorLine(const Responsive &r, const LibraryItem &item, qreal textSize)
{
    auto *line = new QWidget;
    line->setObjectName(QStringLiteral("LibraryAuthorLine"));
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(r.space(4)));
    // Official items show the plain author name; any other gets a handle, so "ana" reads "@ana".
    // The verified mark below depends on its own flag, not on this one.
    const QString name = item.official ? item.authorName : QLatin1Char('@') + item.authorName;
    row->addWidget(libLabel(r, name, textSize, ui::color::TextBody, ui::FontWeight::SemiBold, 1), 0);
    if (item.verified) {
        QWidget *mark = libIcon(r, kLibGlyphVerified, textSize + 3, ui::color::Info);
        mark->setObjectName(QStringLiteral("LibraryVerifiedMark"));
        ui::Tooltip::attach(mark, QStringLiteral("Verificado pela Kelvra"));
        row->addWidget(mark);
    }
    row->addStretch(1);
    return line;
}

QWidget *libraryMeta(const Responsive &r, char32_t glyph, const QString &text, QColor color)
{
    auto *meta = new QWidget;
    auto *row = new QHBoxLayout(meta);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(r.space(4)));
    row->addWidget(libIcon(r, glyph, 13, color));
    row->addWidget(libLabel(r, text, 11.5, color, ui::FontWeight::Medium, 1));
    return meta;
}

LibraryTagChip::LibraryTagChip(const Responsive &r, const QString &tag, bool selected, std::function<void()> onTap)
    : m_tag(tag), m_selected(selected)
{
    setObjectName(QStringLiteral("LibraryTagChip"));
    ui::setAccessibleRole(this, QAccessible::Button);
    setAccessibleName(QLatin1Char('#') + tag);
    // A chip given no callback keeps the normal cursor and leaves onPressed as it was.
    if (onTap) {
        setCursor(Qt::PointingHandCursor);
        onPressed = std::move(onTap);
    }
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(int(r.space(10)), int(r.space(4)), int(r.space(10)), int(r.space(4)));
    row->addWidget(libLabel(r, QLatin1Char('#') + tag, 11, selected ? QColor(ui::color::Accent) : QColor(ui::color::TextBody),
                            ui::FontWeight::Medium, 1));
}

// Passes -1 as the radius, so the chip's ends stay round at any height the scaled text gives it.
void LibraryTagChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_selected)
        libPaintPill(p, QRectF(rect()), libAlpha(ui::color::Accent, 0.16), libAlpha(ui::color::Accent, 0.5), -1);
    else
        libPaintPill(p, QRectF(rect()), ui::color::PageBackground, ui::color::Hairline, -1);
}

// The fade starts at its end value, 1 or 0, so a newly built chip shows its state at once. The ink
// colour is fixed here as well, which means a change of selection needs a new chip for its text
// and icon to follow.
LibraryFilterChip::LibraryFilterChip(const Responsive &r, const QString &label, std::optional<char32_t> glyph, bool selected,
                                     std::optional<int> count, std::function<void()> onTap)
    : m_label(label), m_selected(selected), m_fade(selected ? 1 : 0)
{
    setObjectName(QStringLiteral("LibraryFilterChip"));
    ui::setAccessibleRole(this, QAccessible::Button);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    onPressed = std::move(onTap);
    const QColor ink = selected ? QColor(ui::color::TextPrimary) : QColor(ui::color::TextBody);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(int(r.space(12)), int(r.space(7)), int(r.space(12)), int(r.space(7)));
    row->setSpacing(int(r.space(6)));
    if (glyph)
        row->addWidget(libIcon(r, *glyph, 14, ink));
    row->addWidget(libLabel(r, label, 12.5, ink, ui::FontWeight::SemiBold, 1));
    // A missing count and a count of zero look the same: no number is added.
    if (count && *count > 0) {
        auto *n = libLabel(r, QString::number(*count), 11, ui::color::TextMuted, ui::FontWeight::Regular, 1);
        n->setObjectName(QStringLiteral("LibraryChipCount"));
        row->addWidget(n);
    }
}

// Fill and border are blended by the same fade value, from the plain Hairline look towards two
// strengths of the accent colour.
void LibraryFilterChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const double t = m_fade.value();
    const QColor fill = ui::blend(ui::color::Hairline, libAlpha(ui::color::Accent, 0.22), t);
    const QColor border = ui::blend(ui::color::Hairline, libAlpha(ui::color::Accent, 0.6), t);
    libPaintPill(p, QRectF(rect()), fill, border, -1);
    // A faint white veil, alpha 10 of 255 or about 4%, goes over the finished chip, and a selected
    // chip doesn't get it. Brush and pen are replaced because libPaintPill left its own on the
    // painter.
    if (isHovered() && !m_selected) {
        p.setBrush(QColor(255, 255, 255, 10));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    }
}

// Serves two cases: filters that match nothing, and a library with nothing in it. Only the
// filtered case has a clear button, so onClear is ignored in the other. The equal stretches at top
// and bottom centre the block vertically.
QWidget *libraryEmptyState(const Responsive &r, bool filtered, std::function<void()> onClear)
{
    auto *box = new QWidget;
    box->setObjectName(filtered ? QStringLiteral("LibraryEmptyFiltered") : QStringLiteral("LibraryEmpty"));
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(int(r.space(24)), 0, int(r.space(24)), 0);
    col->setSpacing(0);
    col->addStretch(1);
    col->addWidget(libIcon(r, filtered ? kLibGlyphNoResults : kLibGlyphLibrary, 34, ui::color::TextMuted), 0, Qt::AlignHCenter);
    col->addSpacing(int(r.space(12)));
    auto *title = libLabel(r, filtered ? QStringLiteral("Nenhum ciclo com esses filtros") : QStringLiteral("A biblioteca está sendo montada"),
                           15, ui::color::TextPrimary, ui::FontWeight::Bold);
    // The label is added without a layout alignment so it gets the full column width to wrap in;
    // its text therefore has to be centred by the label itself.
    title->setAlignment(Qt::AlignHCenter);
    col->addWidget(title);
    col->addSpacing(int(r.space(6)));
    auto *text = libLabel(r,
                          filtered ? QStringLiteral("Tente outra palavra ou outra categoria.")
                                   : QStringLiteral("Os primeiros ciclos prontos chegam em breve. Enquanto isso, dá para montar o seu do zero."),
                          12.5, ui::color::TextBody, ui::FontWeight::Regular, 0, 1.4);
    text->setAlignment(Qt::AlignHCenter);
    col->addWidget(text);
    if (filtered) {
        col->addSpacing(int(r.space(14)));
        auto *clear = new LibraryTextButton(r, kLibGlyphClose, QStringLiteral("Limpar filtros"), ui::color::Accent);
        clear->setObjectName(QStringLiteral("LibraryClearFilters"));
        clear->onPressed = std::move(onClear);
        col->addWidget(clear, 0, Qt::AlignHCenter);
    }
    col->addStretch(1);
    return box;
}

// Lays out the icon, title and author on top, then the description, then the figures. The title,
// description and figures are kept as members because resizeEvent adjusts them once real widths
// are known.
LibraryItemCard::LibraryItemCard(const Responsive &r, const LibraryItem &item, bool grid, std::function<void()> onTap)
    : m_item(item), m_grid(grid)
{
    setObjectName(QStringLiteral("LibraryItemCard"));
    ui::setAccessibleRole(this, QAccessible::Button);
    setAccessibleName(item.title);
    setCursor(Qt::PointingHandCursor);
    onPressed = std::move(onTap);
    auto *col = new QVBoxLayout(this);
    const int pad = int(r.space(14));
    col->setContentsMargins(pad, pad, pad, pad);
    // Gaps are added by hand further down, so an item without a description leaves no empty gap
    // behind.
    col->setSpacing(0);
    auto *top = new QHBoxLayout;
    top->setSpacing(int(r.space(12)));
    top->addWidget(libraryItemIcon(r, item, 42), 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(int(r.space(3)));
    m_title = libLabel(r, item.title, 15, ui::color::TextPrimary, ui::FontWeight::Bold, 2, 1.25);
    titles->addWidget(m_title);
    titles->addWidget(libraryAuthorLine(r, item, 12));
    // The stretch factor gives the titles all the spare width, which holds the installed mark
    // against the right edge.
    top->addLayout(titles, 1);
    if (item.installed) {
        QWidget *mark = libIcon(r, kLibGlyphInstalled, 16, ui::color::Success);
        mark->setObjectName(QStringLiteral("LibraryInstalledMark"));
        ui::Tooltip::attach(mark, QStringLiteral("Você já usou este ciclo"));
        top->addWidget(mark, 0, Qt::AlignTop);
    }
    col->addLayout(top);
    // With no description no label is made, and resizeEvent skips its line adjustment.
    if (!item.description.isEmpty()) {
        col->addSpacing(int(r.space(10)));
        auto *desc = libLabel(r, item.description, 12.5, ui::color::TextBody, ui::FontWeight::Regular, 2, 1.4);
        desc->setObjectName(QStringLiteral("LibraryCardDescription"));
        col->addWidget(desc);
        m_description = desc;
    }
    // In a grid the spare height goes above the figures, so they line up at the bottom of cells of
    // equal height.
    if (grid)
        col->addStretch(1);
    col->addSpacing(int(r.space(12)));
    // The figures wrap rather than elide: a grid cell of three columns has no room for both.
    auto *metas = new QWidget;
    metas->setObjectName(QStringLiteral("LibraryCardMetas"));
    auto *flow = new ui::FlowLayout(int(r.space(12)), int(r.space(6)), metas);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->addWidget(libraryMeta(r, kLibGlyphSize, item.sizeLabel(), ui::color::TextMuted));
    flow->addWidget(libraryMeta(r, kLibGlyphDownloads, item.downloadsLabel(), ui::color::TextMuted));
    col->addWidget(metas);
    m_metas = metas;
}

void LibraryItemCard::resizeEvent(QResizeEvent *event)
{
    ui::Pressable::resizeEvent(event);
    // A row of icon and titles takes its height from size hints: the title's wrapped
    // height is made its minimum once its width is known.
    if (m_title && m_title->width() > 0)
        m_title->setMinimumHeight(m_title->heightForWidth(m_title->width()));
    // A grid cell has a fixed height: when the figures take a second line, the
    // description gives up its second one.
    if (m_grid && m_description && m_metas) {
        // The first figure's own height stands for one line. If it is 16 and the row gap is 6, two
        // lines measure 38, which is more than 16 and counts as wrapped. The constructor always
        // adds two figures, so item 0 exists.
        const int oneLine = m_metas->layout()->itemAt(0)->sizeHint().height();
        const bool wrapped = m_metas->heightForWidth(layout()->contentsRect().width()) > oneLine;
        // Set both ways on each resize, so a card that grows wide enough gets its second
        // description line back.
        m_description->setMaxLines(wrapped ? 1 : 2);
    }
}

void LibraryItemCard::hoveredChanged()
{
    // The animation holds on to this callback, so it goes through a QPointer: a tick that comes
    // after the card is destroyed does nothing.
    QPointer<LibraryItemCard> self(this);
    m_hover.animateTo([self] { if (self) self->update(); }, isHovered() ? 1 : 0, kLibChipFade);
}

// Both colours follow the hover value that hoveredChanged animates, so fill and border change
// together.
void LibraryItemCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const double t = m_hover.value();
    libPaintPill(p, QRectF(rect()), ui::blend(ui::color::PageBackground, ui::color::Hairline, t), ui::blend(ui::color::Hairline, ui::color::Outline, t),
              ui::radius::Px16);
}

LibraryTextButton::LibraryTextButton(const Responsive &r, std::optional<char32_t> glyph, const QString &label, QColor color, qreal size)
    : m_label(label)
{
    ui::setAccessibleRole(this, QAccessible::Button);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(int(r.space(8)), int(r.space(6)), int(r.space(8)), int(r.space(6)));
    row->setSpacing(int(r.space(6)));
    // The icon is drawn two units larger than the text, so a size of 12 gives a 14 icon before
    // scaling.
    if (glyph)
        row->addWidget(libIcon(r, *glyph, size + 2, color));
    row->addWidget(libLabel(r, label, size, color, ui::FontWeight::SemiBold, 1));
    // Maximum makes the size hint the upper limit, so in a wide column the button stays as wide as
    // its icon and label.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

// Paints nothing at rest, leaving just the label. The press is tested first when choosing the
// veil, so a pressed button gets the stronger 22 even while hovered.
void LibraryTextButton::paintEvent(QPaintEvent *)
{
    if (!isHovered() && !isPressed())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, isPressed() ? 22 : 12));
    p.drawRoundedRect(QRectF(rect()), ui::radius::Px8, ui::radius::Px8);
}

} // namespace kelvra
