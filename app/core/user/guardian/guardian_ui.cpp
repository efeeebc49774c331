/*
 * Formats usage, limits and dates as Portuguese text and builds the static widgets of the guardian
 * panel. The card arranges child widgets and paints only its frame and the tint behind the icon,
 * while the pill and the badge have no children and paint themselves whole. Fonts are made by one
 * helper, so the pill measures its text with the same font it later draws. Widgets created here
 * start without a parent and are owned once their layout is attached to the card or list.
 */
#include "core/user/guardian/guardian_ui.h"

#include "core/utils/pt_calendar.h"
#include "core/utils/study_day.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/measured_label.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr qreal kGuardianCardIconBox = 36;
constexpr qreal kGuardianCardIconPx = 18;
constexpr qreal kGuardianCardTint = 0.14;
constexpr qreal kGuardianCardTitlePx = 15;
constexpr qreal kGuardianCardSubtitlePx = 12.5;
constexpr qreal kGuardianPillFill = 0.12;
constexpr qreal kGuardianPillBorder = 0.35;
constexpr qreal kGuardianPillIconPx = 14;
constexpr qreal kGuardianPillTextPx = 12;
constexpr int kGuardianPillHeight = 28;
constexpr qreal kGuardianBadgeBorder = 1.5;
constexpr qreal kGuardianBadgeGlyphShare = 0.46;
constexpr qreal kGuardianPowerIconPx = 18;
constexpr qreal kGuardianPowerTextPx = 13.5;

QFont guardianFontOf(qreal px, ui::FontWeight weight)
{
    return ui::font(ui::TextStyle{px, weight});
}

// The icon of a power or a header, fixed to its box.
ui::IconGlyphView *guardianIconView(char32_t glyph, qreal px, const QColor &colour)
{
    auto *view = new ui::IconGlyphView({glyph, px, colour});
    view->setFixedSize(int(px), int(px));
    return view;
}
} // namespace

QString formatUsage(qint64 seconds)
{
    // Integer division drops a started minute, so 119 s counts as 1 min. For 5400 s this gives 90
    // min, split below into 1 h and a rest of 30, while 3600 s has no rest and reads "1 h". Zero
    // and negative values end in the "menos de 1 min" branch.
    const qint64 minutes = seconds / 60;
    if (minutes < 1)
        return QStringLiteral("menos de 1 min");
    const qint64 hours = minutes / 60;
    const qint64 rest = minutes % 60;
    if (hours == 0)
        return QStringLiteral("%1 min").arg(minutes);
    if (rest == 0)
        return QStringLiteral("%1 h").arg(hours);
    return QStringLiteral("%1 h %2 min").arg(hours).arg(rest);
}

QString formatLimit(std::optional<qint64> minutes)
{
    // Only a missing value means no limit. A limit of 0 is still a limit and goes through
    // formatUsage, which writes it as "menos de 1 min".
    if (!minutes)
        return QStringLiteral("Sem limite");
    return formatUsage(*minutes * 60);
}

QString formatDay(const QDateTime &instant)
{
    // The day comes from StudyDay::dateOf, as in formatShortDay, so the long and the short form
    // name the same day for one instant.
    const QDate day = StudyDay::dateOf(instant);
    return QStringLiteral("%1 de %2 de %3")
        .arg(day.day())
        .arg(ptcal::monthLong(day.month()))
        .arg(day.year(), 4, 10, QLatin1Char('0'));
}

QString formatShortDay(const QDateTime &instant)
{
    const QDate day = StudyDay::dateOf(instant);
    return QStringLiteral("%1/%2/%3")
        .arg(day.day(), 2, 10, QLatin1Char('0'))
        .arg(day.month(), 2, 10, QLatin1Char('0'))
        .arg(day.year(), 4, 10, QLatin1Char('0'));
}

QLabel *guardianLabel(const QString &text, qreal px, QColor colour, ui::FontWeight weight)
{
    // Many panel labels carry the same texts (and a reload sets them again): they measure once.
    auto *label = new ui::MeasuredLabel(text);
    label->setWordWrap(true);
    label->setFont(guardianFontOf(px, weight));
    // The palette is a copy, so the colour takes effect only when it is set back on the label.
    // WindowText is the role QLabel draws plain text with.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// ---- GuardianCard

GuardianCard::GuardianCard(GuardianCardParams params, QWidget *parent) : QWidget(parent), m_accent(params.accent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(ui::space::PaddingCard + 2, ui::space::PaddingCard + 2, ui::space::PaddingCard + 2,
                               ui::space::PaddingCard + 2);
    column->setSpacing(ui::space::GapLarge);
    auto *header = new QHBoxLayout;
    header->setSpacing(ui::space::Gap);
    // An empty holder that reserves the square and centres the icon; its tint is painted by the
    // card in paintEvent, from this widget's geometry.
    m_iconBox = new QWidget;
    m_iconBox->setFixedSize(int(kGuardianCardIconBox), int(kGuardianCardIconBox));
    auto *iconLayout = new QVBoxLayout(m_iconBox);
    iconLayout->setContentsMargins(0, 0, 0, 0);
    iconLayout->addWidget(guardianIconView(params.icon, kGuardianCardIconPx, m_accent), 0, Qt::AlignCenter);
    header->addWidget(m_iconBox, 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(ui::space::GapText);
    m_title = guardianLabel(params.title, kGuardianCardTitlePx, ui::color::TextPrimary, ui::FontWeight::SemiBold);
    titles->addWidget(m_title);
    m_subtitle = guardianLabel(params.subtitle, kGuardianCardSubtitlePx, ui::color::TextBody);
    m_subtitle->setVisible(!params.subtitle.isEmpty());
    titles->addWidget(m_subtitle);
    // The titles take all the spare width, which keeps the trailing widget at the right edge.
    header->addLayout(titles, 1);
    if (params.trailing)
        header->addWidget(params.trailing, 0, Qt::AlignTop);
    // Attaching the header to the installed column makes its widgets direct children of the card.
    // paintEvent depends on that, since it reads the icon box's geometry in the card's
    // coordinates.
    column->addLayout(header);
    if (params.body)
        column->addWidget(params.body);
}

void GuardianCard::setTitle(const QString &title)
{
    m_title->setText(title);
}

void GuardianCard::setSubtitle(const QString &subtitle)
{
    m_subtitle->setText(subtitle);
    // A hidden label drops out of the layout, so neither its height nor the spacing above it
    // remains.
    m_subtitle->setVisible(!subtitle.isEmpty());
}

void GuardianCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ui::color::Outline.color(), ui::space::Hairline));
    p.setBrush(ui::color::Surface.color());
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Dialog, ui::radius::Dialog);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::withAlpha(m_accent, kGuardianCardTint));
    // Children are painted after their parent, so the icon lands on top of this tint.
    p.drawRoundedRect(QRectF(m_iconBox->geometry()), ui::radius::Px10, ui::radius::Px10);
}

// ---- GuardianPill

GuardianPill::GuardianPill(char32_t icon, QString label, QColor colour, QWidget *parent)
    : QWidget(parent), m_icon(icon), m_label(std::move(label)), m_colour(std::move(colour))
{
    setAccessibleName(m_label);
    // With Maximum the size hint is the upper bound: a layout may make the pill narrower, down to
    // minimumSizeHint, but does not stretch it.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void GuardianPill::setLabel(const QString &label)
{
    // An unchanged label needs no new layout or repaint.
    if (label == m_label)
        return;
    m_label = label;
    setAccessibleName(m_label);
    // sizeHint depends on the label's width, so the layout has to ask for it again; update() alone
    // would repaint at the old size.
    updateGeometry();
    update();
}

QSize GuardianPill::sizeHint() const
{
    const QFontMetricsF fm(guardianFontOf(kGuardianPillTextPx, ui::FontWeight::SemiBold));
    // The sum mirrors the positions in paintEvent. Of the 3 spare pixels, the half-pixel insets
    // there use 1 and int() can drop almost another, so the label still fits at this width. With
    // whole-pixel spacings, a text 50.6 px wide gets 52 px of room.
    return {int(ui::space::Px10 * 2 + kGuardianPillIconPx + ui::space::Px6 + fm.horizontalAdvance(m_label) + 3), kGuardianPillHeight};
}

QSize GuardianPill::minimumSizeHint() const
{
    // The label is left out on purpose of the minimum, so the pill can shrink below its text and
    // paintEvent cuts it.
    return {int(ui::space::Px10 * 2 + kGuardianPillIconPx), kGuardianPillHeight};
}

void GuardianPill::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel on each side keeps the 1 px border inside the widget instead of clipping its
    // outer half.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(ui::withAlpha(m_colour, kGuardianPillBorder), 1));
    p.setBrush(ui::withAlpha(m_colour, kGuardianPillFill));
    // Half the height as radius gives semicircular ends: a 28 px pill has a 27 px box and a radius
    // of 13.5.
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    const QRectF icon(box.left() + ui::space::Px10, box.center().y() - kGuardianPillIconPx / 2, kGuardianPillIconPx, kGuardianPillIconPx);
    ui::IconGlyph{m_icon, kGuardianPillIconPx, m_colour}.paint(p, icon);
    const QFont font = guardianFontOf(kGuardianPillTextPx, ui::FontWeight::SemiBold);
    p.setFont(font);
    p.setPen(m_colour);
    // The text gets what remains between the icon's gap and the right padding; this width is also
    // the limit for the ellipsis.
    const QRectF text(icon.right() + ui::space::Px6, box.top(), box.right() - ui::space::Px10 - icon.right() - ui::space::Px6,
                      box.height());
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, QFontMetricsF(font).elidedText(m_label, Qt::ElideRight, text.width()));
}

// ---- GuardianBadge

GuardianBadge::GuardianBadge(int size, QWidget *parent) : QWidget(parent), m_size(size)
{
    setFixedSize(size, size);
    setAccessibleName(QStringLiteral("Responsável"));
}

void GuardianBadge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on the outline, so insetting by half of 1.5 px, 0.75, keeps the whole
    // ring within the widget.
    const qreal inset = kGuardianBadgeBorder / 2;
    const QRectF circle = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    p.setPen(QPen(guardian_color::TealBorder.color(), kGuardianBadgeBorder));
    p.setBrush(guardian_color::TealFill.color());
    p.drawEllipse(circle);
    // The glyph scales with the badge: a size of 40 gives 18.4 px.
    ui::IconGlyph{guardian_glyph::Shield, m_size * kGuardianBadgeGlyphShare, guardian_color::Teal}.paint(p, QRectF(rect()));
}

// ---- GuardianPowersList

QList<GuardianPowersList::Power> GuardianPowersList::powers()
{
    // The rows appear in this order. The texts are UTF-8 literals, which is why the constructor
    // decodes them with fromUtf8.
    return {{guardian_glyph::Lock, "Privacidade", "ranking, estado e mapa de estudos"},
            {guardian_glyph::Sparkles, "Kelvra AI", "liberar ou desligar"},
            {guardian_glyph::Clock, "Tempo", "ver o uso e pôr um limite por dia"},
            {guardian_glyph::Users, "Contatos", "ver com quais adultos a conta interage"}};
}

GuardianPowersList::GuardianPowersList(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("GuardianPowersList"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::Gap);
    const QString secondary = ui::color::TextBody.color().name();
    for (const Power &power : powers()) {
        auto *row = new QHBoxLayout;
        row->setSpacing(ui::space::Gap);
        row->addWidget(guardianIconView(power.icon, kGuardianPowerIconPx, guardian_color::Teal), 0, Qt::AlignTop);
        // Title and description are escaped because the label renders HTML. Placeholders are
        // matched by number, so the colour is the third argument although %3 stands before %2.
        auto *text = new QLabel(QStringLiteral("<span style=\"color:#ffffff; font-weight:600\">%1: </span>"
                                               "<span style=\"color:%3\">%2</span>")
                                    .arg(QString::fromUtf8(power.title).toHtmlEscaped(),
                                         QString::fromUtf8(power.description).toHtmlEscaped(), secondary));
        text->setTextFormat(Qt::RichText);
        text->setWordWrap(true);
        text->setFont(guardianFontOf(kGuardianPowerTextPx, ui::FontWeight::Regular));
        // The stretch gives the text the rest of the row, so long lines wrap beside the icon and
        // not under it.
        row->addWidget(text, 1);
        column->addLayout(row);
    }
}

} // namespace kelvra

#include "moc_guardian_ui.cpp"
