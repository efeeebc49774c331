/*
 * Builds the olympiad page's pieces, two around a MarkdownView and two painted directly. For the
 * notice, text is generated with internal link targets, the view reports an activated target, and
 * the handler maps it back to a page callback. The description instead passes its link targets on
 * to the callback it was given. Both hold their view through a layout, which makes it a child of
 * the widget. The pill and the outlined button measure their text with the same font they draw it
 * with, and the helpers at the top supply the shared text styles, alpha changes and escaping.
 */
#include "features/screens/olympiads/widgets/olympiad_detail_parts.h"

#include "platform/text/markdown_view.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {
constexpr char32_t kNoticeInfoGlyph = 0xE0F9;     // info
constexpr char32_t kOutlinedLinkGlyph = 0xE0B9;   // external-link
constexpr qreal kIndependenceNoticeText = 12;
constexpr int kOutlinedHeight = 46;

// Starts from a default MarkdownTextStyle and sets the interface font family; fields not named
// here keep their defaults, so callers adjust the result afterwards for italics or another family.
MarkdownTextStyle olympiadMdText(qreal size, const QColor &color, int weight = QFont::Normal, qreal lineHeight = 0)
{
    MarkdownTextStyle t;
    t.families = {QString::fromLatin1(ui::FontFamily)};
    t.size = size;
    t.color = color;
    t.weight = weight;
    t.lineHeight = lineHeight;
    return t;
}

// Works on a copy, so the caller's colour is untouched. The alpha is replaced, not multiplied: a
// half-transparent colour given 0.9 comes out at 0.9.
QColor olympiadPartsAlpha(QColor c, double a)
{
    c.setAlphaF(float(a));
    return c;
}

// Puts a backslash before each character Markdown could read as syntax, so a name such as "A*B-1"
// becomes "A\*B\-1" and shows as typed. Only the input is scanned, never the output, so a
// backslash in the name is escaped once and the added ones are left alone.
QString olympiadMdEscaped(QString text)
{
    static const QString special = QStringLiteral("\\`*_{}[]()#+-.!<>|~$");
    QString out;
    for (const QChar c : text) {
        if (special.contains(c))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}
} // namespace

// s multiplies the heading gaps and the paddings of code blocks, quotes and table cells; text
// sizes, paragraph and list spacing, radii and line widths stay fixed. With s = 0.5 the first
// heading's gap above falls from 28 to 14 while its text stays 24 or 22. wide picks the sizes of
// the first three headings and the horizontal cell padding.
MarkdownStyle olympiadDescriptionStyle(const QColor &area, bool wide, double s)
{
    const QColor white = ui::color::TextPrimary.color();
    const QColor grey = ui::color::TextBody.color();
    const QColor gold = ui::color::Gold.color();
    MarkdownStyle m;
    m.paragraph = olympiadMdText(15, white, QFont::Normal, 1.7);
    m.paragraphSpaceBelow = 14;
    m.headings[0] = olympiadMdText(wide ? 24 : 22, area, QFont::Bold, 1.3);
    m.headings[1] = olympiadMdText(wide ? 19 : 18, gold, QFont::Bold, 1.3);
    m.headings[2] = olympiadMdText(wide ? 16 : 15, white, QFont::DemiBold);
    m.headings[3] = olympiadMdText(15, white, QFont::DemiBold);
    m.headings[4] = olympiadMdText(14, grey, QFont::DemiBold);
    m.headings[5] = olympiadMdText(14, grey, QFont::DemiBold);
    m.headingSpaceAbove = {28 * s, 22 * s, 18 * s, 12 * s, 10 * s, 10 * s};
    m.headingSpaceBelow = {8 * s, 6 * s, 4 * s, 4 * s, 4 * s, 4 * s};
    m.strongWeight = QFont::Bold;
    m.strongColor = olympiadPartsAlpha(area, 0.9);
    m.emphasisColor = grey;
    m.linkColor = gold;
    m.linkHoverColor = gold;
    m.linkUnderline = true;
    m.linkHoverUnderline = true;
    m.codeFamilies = {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")};
    // Relative to the 15 of a paragraph this makes inline code 13, the same size as the code block
    // below.
    m.codeScale = 13.0 / 15.0;
    m.codeColor = gold;
    m.codeBackground = ui::color::Hairline.color();
    m.codeBlock = olympiadMdText(13, white, QFont::Normal, 1.5);
    // olympiadMdText has put in the interface font, so the monospace families must replace it
    // after the call, and codeFamilies must already be filled.
    m.codeBlock.families = m.codeFamilies;
    // White at 8 of 255, about 3 % opacity, so the block is only slightly lighter than the page.
    m.codeBlockBackground = QColor(0xFF, 0xFF, 0xFF, 0x08);
    m.codeBlockBorder = olympiadPartsAlpha(area, 0.2);
    m.codeBlockRadius = 12;
    m.codeBlockPadding = 16 * s;
    m.quote = olympiadMdText(14, grey, QFont::Normal, 1.6);
    // The quote style has to be assigned first; italic is then set on the stored value.
    m.quote->italic = true;
    m.quoteBackground = ui::color::Hairline.color();
    m.quoteBarColor = area;
    m.quoteBarWidth = 3;
    m.quoteRadius = 8;
    m.quotePadding = QMarginsF(16 * s, 10 * s, 16 * s, 10 * s);
    m.bulletColor = area;
    m.listIndent = 20;
    m.listItemSpacing = 6;
    m.tableBorderColor = ui::color::Outline.color();
    m.tableHead = olympiadMdText(13, white, QFont::DemiBold);
    m.tableBody = olympiadMdText(13, grey);
    m.tableCellPadding = 8 * s;
    m.tableCellPaddingX = (wide ? 14 : 10) * s;
    m.tableEqualColumns = true;
    m.ruleColor = olympiadPartsAlpha(area, 0.25);
    m.ruleThickness = 1;
    m.selectionBackground = ui::color::Accent.withAlpha(0.45).color();
    return m;
}

QString olympiadNoticeMarkdown(const Olympiad &olympiad)
{
    // Both values go into one arg() call, which fills the markers in a single pass. Chained calls
    // would also replace a "%2" that happened to be part of the name, since the percent sign is
    // not escaped.
    QString md = QStringLiteral("**%1** é uma competição independente, sem vínculo com o [Kelvra](%2). "
                                "As informações aqui são de caráter informativo.")
                     .arg(olympiadMdEscaped(olympiad.shortName), QString::fromLatin1(kNoticeWebTarget));
    // Without an official address the sentence is dropped whole, so the notice never offers a site
    // link that leads nowhere.
    if (olympiad.officialUrl)
        md += QStringLiteral(" Consulte o [site oficial](%1) para dados oficiais e atualizados.").arg(QString::fromLatin1(kNoticeSiteTarget));
    return md;
}

OlympiadAreaPill::OlympiadAreaPill(QString area, QColor color, double textSize, QWidget *parent)
    : QWidget(parent), m_area(std::move(area)), m_color(color), m_size(textSize)
{
    setObjectName(QStringLiteral("olympiad-area-pill"));
    // Reads the member because the parameter has been moved from by now. sizeHint() likewise needs
    // m_area and m_size already set.
    setAccessibleName(m_area);
    setFixedSize(sizeHint());
}

QSize OlympiadAreaPill::sizeHint() const
{
    const QFontMetricsF fm(ui::font(ui::TextStyle{m_size, ui::FontWeight::SemiBold}));
    // Adds 12 at each side and 5 above and below: text measuring 60.2 by 15.1 gives a pill of 85
    // by 26.
    return {int(std::ceil(fm.horizontalAdvance(m_area))) + 24, int(std::ceil(fm.height())) + 10};
}

void OlympiadAreaPill::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(olympiadPartsAlpha(m_color, 0.3), 1));
    p.setBrush(olympiadPartsAlpha(m_color, 0.12));
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    p.setFont(ui::font(ui::TextStyle{m_size, ui::FontWeight::SemiBold}));
    p.setPen(m_color);
    p.drawText(rect(), Qt::AlignCenter, m_area);
}

OlympiadNotice::OlympiadNotice(const Olympiad &olympiad, const OlympiadDetailActions &actions, QWidget *parent)
    : QWidget(parent), m_view(new MarkdownView)
{
    setObjectName(QStringLiteral("olympiad-notice"));
    MarkdownStyle style;
    style.paragraph = olympiadMdText(kIndependenceNoticeText, ui::color::TextMuted.color(), QFont::Normal, 1.55);
    style.strongWeight = QFont::DemiBold;
    style.strongColor = ui::color::TextBody.color();
    style.linkColor = ui::color::Gold.color();
    style.linkHoverColor = ui::color::Gold.color();
    style.linkUnderline = true;
    style.linkHoverUnderline = true;
    style.selectionBackground = ui::color::Accent.withAlpha(0.45).color();
    m_view->setMarkdownStyle(style);
    m_view->setMathEnabled(false);
    // This is the scheme of both notice targets in the header; a change there has to be repeated
    // here.
    m_view->setLinkSchemes({QStringLiteral("kelvra-notice")});
    m_view->setMarkdown(olympiadNoticeMarkdown(olympiad));
    const OlympiadDetailActions a = actions;
    // The handler keeps its own copy of the actions, as the constructor's reference may be gone
    // when a link is clicked. A target whose callback is empty matches neither branch and is
    // ignored.
    connect(m_view, &MarkdownView::linkActivated, this, [a](const QString &target) {
        if (target == QLatin1String(kNoticeWebTarget) && a.openWeb)
            a.openWeb();
        else if (target == QLatin1String(kNoticeSiteTarget) && a.openSite)
            a.openSite();
    });
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(ui::space::Gap);
    // Declared locally because nothing else uses it. It has no Q_OBJECT, which moc cannot process
    // for a class inside a function.
    class Info : public QWidget {
    public:
        Info() { setFixedSize(18, 18); }

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter p(this);
            ui::IconGlyph{kNoticeInfoGlyph, 16, ui::color::TextMuted.color()}.paint(p, QRectF(rect()));
        }
    };
    // Aligned to the top so the icon stays by the first line when the paragraph wraps.
    row->addWidget(new Info, 0, Qt::AlignTop);
    row->addWidget(m_view, 1);
}

void OlympiadNotice::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ui::color::Hairline.color(), 1));
    p.setBrush(ui::color::Surface.color());
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

OlympiadDescription::OlympiadDescription(const QString &markdown, const QColor &area, bool wide, double scale,
                                         std::function<void(const QString &)> onLink, QWidget *parent)
    : QWidget(parent), m_view(new MarkdownView)
{
    setObjectName(QStringLiteral("olympiad-description"));
    m_view->setMarkdownStyle(olympiadDescriptionStyle(area, wide, scale));
    m_view->setSelectable(true);
    m_view->setMarkdown(markdown);
    // Targets that are empty or only spaces are dropped; others are passed on exactly as written,
    // untrimmed. onLink is captured by value so it outlives the constructor.
    connect(m_view, &MarkdownView::linkActivated, this, [onLink](const QString &target) {
        if (onLink && !target.trimmed().isEmpty())
            onLink(target);
    });
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_view);
}

OlympiadOutlinedButton::OlympiadOutlinedButton(const QString &label, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_label(label), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("olympiad-outlined-site"));
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    // Only the height is fixed; the width is left to the layout, and paintEvent adapts the label
    // to it.
    setFixedHeight(kOutlinedHeight);
}

void OlympiadOutlinedButton::click()
{
    if (m_onTap)
        m_onTap();
}

void OlympiadOutlinedButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor gold = ui::color::Gold.color();
    p.setPen(QPen(olympiadPartsAlpha(gold, m_hovered ? 0.8 : 0.45), 1.2));
    p.setBrush(m_hovered ? olympiadPartsAlpha(gold, 0.08) : QColor(Qt::transparent));
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
    const QFont f = ui::font(ui::TextStyle{14, ui::FontWeight::SemiBold});
    const QFontMetricsF fm(f);
    // The label may use the width less 60, which leaves room for the 16 px icon, the gap and side
    // margins. At width 300 a label over 240 is shortened with an ellipsis.
    const QString shown = fm.elidedText(m_label, Qt::ElideRight, width() - 60);
    const qreal total = 16 + ui::space::GapSmall + fm.horizontalAdvance(shown);
    // Icon, gap and label are centred as one group, using the shortened text's width: a label of
    // 100 with a gap of g gives total = 116 + g, and x is half of what remains.
    const qreal x = (width() - total) / 2;
    ui::IconGlyph{kOutlinedLinkGlyph, 16, gold}.paint(p, QRectF(x, 0, 16, height()));
    p.setFont(f);
    p.setPen(gold);
    // The rectangle is wider than the text by the icon and gap; left alignment keeps the text
    // beside the icon and the spare room prevents clipping from rounding.
    p.drawText(QRectF(x + 16 + ui::space::GapSmall, 0, total, height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
}

// Hover is a plain flag here, so the border and fill switch at the next repaint without a
// transition.
void OlympiadOutlinedButton::enterEvent(QEnterEvent *)
{
    m_hovered = true;
    update();
}

void OlympiadOutlinedButton::leaveEvent(QEvent *)
{
    m_hovered = false;
    update();
}

// Only a left release inside the button counts, so dragging off it before letting go cancels the
// click.
void OlympiadOutlinedButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        click();
}

} // namespace kelvra

#include "moc_olympiad_detail_parts.cpp"
