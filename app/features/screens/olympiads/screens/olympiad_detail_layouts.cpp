/*
 * Builds the two layouts of an olympiad's page: a column under a collapsing header for mobile, and
 * a top bar over a hero, a sidebar and the description for desktop. Both create their widgets
 * once, in the constructor, from the olympiad and a set of actions, sharing the small builders of
 * the unnamed namespace. On mobile the scroll value and each resize reach the header through
 * placeHeader(); the header sets its own height and passes the progress on to the hero. On desktop
 * the bar stays outside the scroll area, so nothing has to follow the scroll.
 */
#include "features/screens/olympiads/screens/olympiad_detail_layouts.h"

#include "core/utils/responsive.h"
#include "core/models/olympiad_list_rules.h"
#include "features/screens/olympiads/screens/olympiad_detail_screen.h"
#include "features/screens/olympiads/widgets/olympiad_controls.h"
#include "platform/ui/bouncing_scroll.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/pressable.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {
constexpr char32_t kDetailBackGlyph = 0xE048;  // arrow-left
constexpr char32_t kDetailSiteGlyph = 0xE0B9;  // external-link
constexpr int kDetailButton = 38;
constexpr int kDetailBottom = 80;
constexpr int kDetailMobilePad = 16;
constexpr double kDetailHeroPace = 0.5;
constexpr char kDetailNoDescription[] = "Nenhuma descrição disponível.";

// Replaces the alpha instead of multiplying it: a colour at 0.5 tinted with 0.2 ends at 0.2.
QColor olympiadTint(QColor c, double a)
{
    c.setAlphaF(float(a));
    return c;
}

QColor olympiadAccentOf(const Olympiad &o)
{
    return olympiadListAreaColor(o.area, kOlympiadBrandPurple);
}

// A text of nothing but white space counts as none. After a true result descriptionMd can be
// dereferenced, which both layouts rely on.
bool olympiadHasDescription(const Olympiad &o)
{
    return o.descriptionMd && !o.descriptionMd->trimmed().isEmpty();
}

// Wraps content, which the scroll area then owns. The result has no parent, so the caller must
// give it one or add it to a layout.
QScrollArea *olympiadDetailScroll(QWidget *content)
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette page = scroll->viewport()->palette();
    page.setColor(QPalette::Window, ui::color::PageBackground.color());
    // The colour goes on the viewport, the widget that lies behind the content, and it is painted
    // only with the auto fill below.
    scroll->viewport()->setPalette(page);
    scroll->viewport()->setAutoFillBackground(true);
    scroll->setWidget(content);
    ui::useKitScrollBars(scroll);
    ui::enableBouncingScroll(scroll);
    return scroll;
}

OlympiadSquareButton *olympiadDetailBack(const OlympiadDetailActions &a, int size)
{
    auto *b = new OlympiadSquareButton(kDetailBackGlyph, size, QStringLiteral("Voltar"), a.back);
    b->setObjectName(QStringLiteral("olympiad-back"));
    return b;
}

// The desktop bar asks for the labelled look; the mobile header passes false, which hands over an
// empty label while the constructor's text stays the same.
OlympiadSquareButton *olympiadDetailSite(const OlympiadDetailActions &a, int size, bool labelled)
{
    auto *b = new OlympiadSquareButton(kDetailSiteGlyph, size, QStringLiteral("Site oficial"), a.openSite);
    b->setObjectName(QStringLiteral("olympiad-site"));
    b->setSiteLook(labelled ? QStringLiteral("Site oficial") : QString());
    return b;
}

QWidget *olympiadLabel(const QString &text, qreal size, ui::FontWeight weight, QColor color, int lines = 0, qreal spacing = 0)
{
    return new ui::TextBlockView(text, {size, weight, spacing}, color, lines);
}

QWidget *olympiadNoDescription()
{
    auto *t = new ui::TextBlockView(QString::fromUtf8(kDetailNoDescription), {14, ui::FontWeight::Regular}, ui::color::TextMuted.color());
    t->setAlignment(Qt::AlignHCenter);
    t->setObjectName(QStringLiteral("olympiad-no-description"));
    return t;
}

// The mobile hero, painted: a diagonal wash of the area colour, and at its bottom the
// area pill, the short name and the full name.
class OlympiadMobileHero : public QWidget {
public:
    // Mouse events go to the widget below as if the hero were not there. The olympiad is copied,
    // so painting does not depend on the caller's object.
    OlympiadMobileHero(const Olympiad &o) : m_o(o), m_area(olympiadAccentOf(o)) { setAttribute(Qt::WA_TransparentForMouseEvents); }
    void setCollapse(double scrolled, double progress)
    {
        m_scrolled = scrolled;
        m_progress = progress;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient wash(0, 0, width(), height());
        wash.setColorAt(0, olympiadTint(m_area, 0.2));
        wash.setColorAt(1, ui::color::PageBackground.color());
        // The wash starts at an alpha of 0.2, so the page colour goes under it to cover the column
        // scrolling behind the header.
        p.fillRect(rect(), ui::color::PageBackground.color());
        p.fillRect(rect(), wash);
        // Set after the wash, so only the texts and the pill fade. They are gone before the header
        // is fully collapsed: progress 0.5 gives 0.3, and from about 0.71 the result would be
        // negative and is held at 0.
        p.setOpacity(std::max(0.0, 1.0 - m_progress * 1.4));
        // The widget itself moves at the slower pace; this is its own bottom.
        qreal y = height() - 18;
        ui::TextBlock fullName(m_o.name, ui::TextStyle{13, ui::FontWeight::Regular});
        fullName.setMaxLines(2);
        const qreal fullH = fullName.layout(width() - 2 * kDetailMobilePad);
        // The texts are stacked from the bottom up: y is the lower edge of the free room, and each
        // block takes its height off before it is drawn. A full name of two lines therefore pushes
        // the short name and the pill up.
        y -= fullH;
        fullName.paint(p, QPointF(kDetailMobilePad, y), ui::color::TextBody.color());
        const QFont big = ui::font(ui::TextStyle{46, ui::FontWeight::Black, -1});
        const QFontMetricsF bm(big);
        y -= bm.height();
        p.setFont(big);
        p.setPen(m_area);
        p.drawText(QRectF(kDetailMobilePad, y, width() - 2 * kDetailMobilePad, bm.height()), Qt::AlignLeft | Qt::AlignVCenter, m_o.shortName);
        if (m_o.area) {
            const QFont pf = ui::font(ui::TextStyle{12, ui::FontWeight::SemiBold});
            const QFontMetricsF pm(pf);
            // The pill ends 2 px above the short name: with a text height of 15 it starts at y -
            // 27 and is 25 high. The 24 added to the width leaves 12 px on each side of the text.
            const QRectF pill(kDetailMobilePad, y - pm.height() - 12, pm.horizontalAdvance(*m_o.area) + 24, pm.height() + 10);
            p.setPen(QPen(olympiadTint(m_area, 0.3), 1));
            p.setBrush(olympiadTint(m_area, 0.12));
            p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
            p.setFont(pf);
            p.setPen(m_area);
            p.drawText(pill, Qt::AlignCenter, *m_o.area);
        }
    }

private:
    Olympiad m_o;
    QColor m_area;
    double m_scrolled = 0;
    double m_progress = 0;
};

// The collapsing header: the hero behind, the bar's controls in front.
class OlympiadCollapsingHeader : public QWidget {
public:
    OlympiadCollapsingHeader(const Olympiad &o, const OlympiadDetailActions &a) : m_hero(new OlympiadMobileHero(o))
    {
        setObjectName(QStringLiteral("olympiad-collapsing-header"));
        m_hero->setParent(this);
        m_back = olympiadDetailBack(a, kDetailButton);
        m_back->setParent(this);
        // Without an official address there is no button and m_site stays null, which
        // layoutParts() has to test.
        if (o.officialUrl) {
            m_site = olympiadDetailSite(a, kDetailButton, false);
            m_site->setParent(this);
        }
    }
    // The header loses a pixel of height for each pixel scrolled until it reaches kHeaderMin; the
    // clamp also holds a negative value at kHeaderMax.
    void setScrolled(int scrolled)
    {
        m_scrolled = scrolled;
        const int h = std::clamp(OlympiadDetailScreen::kHeaderMax - scrolled, OlympiadDetailScreen::kHeaderMin,
                                 OlympiadDetailScreen::kHeaderMax);
        resize(width(), h);
        // resize() brings an immediate resize event only when the size changes on a visible
        // widget, so the parts are placed here in the other cases too.
        layoutParts();
    }

protected:
    void resizeEvent(QResizeEvent *) override { layoutParts(); }

private:
    void layoutParts()
    {
        // Kept as a double so that the progress below is a fraction; an integer division would
        // stay at 0 until the end of the span.
        const double span = OlympiadDetailScreen::kHeaderMax - OlympiadDetailScreen::kHeaderMin;
        const double progress = std::clamp(m_scrolled / span, 0.0, 1.0);
        // The hero keeps its full height and moves up at half the scroll.
        const int heroTop = height() - OlympiadDetailScreen::kHeaderMax + int(std::lround(std::min<double>(m_scrolled, span) * kDetailHeroPace));
        // Within the span the header is kHeaderMax minus the scroll high, so 40 px scrolled gives
        // a top of -40 + 20 = -20. Past the span both terms stop changing and the hero rests at
        // minus half the span.
        m_hero->setGeometry(0, heroTop, width(), OlympiadDetailScreen::kHeaderMax);
        m_hero->setCollapse(m_scrolled, progress);
        // Centred in the collapsed height, not the current one, so the controls stay still while
        // the header shrinks.
        const int barY = (OlympiadDetailScreen::kHeaderMin - kDetailButton) / 2;
        m_back->move(kDetailMobilePad - 4, barY);
        m_back->raise();
        if (m_site) {
            m_site->move(width() - kDetailMobilePad - m_site->width(), barY);
            m_site->raise();
        }
    }
    OlympiadMobileHero *m_hero;
    QWidget *m_back;
    QWidget *m_site = nullptr;
    int m_scrolled = 0;
};

// The short bar above the mobile description.
class OlympiadDescriptionBar : public QWidget {
public:
    explicit OlympiadDescriptionBar(QColor c) : m_c(olympiadTint(c, 0.3)) { setFixedHeight(4); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_c);
        // The bar is 40 px wide and centred whatever the widget's width: at 360 it starts at 160.
        p.drawRoundedRect(QRectF((width() - 40) / 2.0, 0, 40, 4), 2, 2);
    }

private:
    QColor m_c;
};

class OlympiadHairline : public QWidget {
public:
    OlympiadHairline() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), ui::color::Hairline.color()); }
};

// The desktop hero: pill, short name and full name; the short name again as a faint
// watermark on the right.
class OlympiadDesktopHero : public QWidget {
public:
    OlympiadDesktopHero(const Olympiad &o, double s) : m_o(o), m_area(olympiadAccentOf(o))
    {
        auto *col = new QVBoxLayout(this);
        // The scale applies to the margins and the spacing, cut to whole pixels: at 1.25 they are
        // 30 and 7. The font sizes are passed unscaled.
        col->setContentsMargins(0, int(24 * s), 0, int(24 * s));
        col->setSpacing(int(6 * s));
        if (o.area)
            col->addWidget(new OlympiadAreaPill(*o.area, m_area), 0, Qt::AlignLeft);
        col->addWidget(olympiadLabel(o.shortName, 50, ui::FontWeight::Black, m_area, 1, -1));
        col->addWidget(olympiadLabel(o.name, 15, ui::FontWeight::Regular, ui::color::TextBody.color()));
    }

protected:
    // A parent paints before its children, so the watermark stays behind the labels.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setFont(ui::font(ui::TextStyle{88, ui::FontWeight::Black}));
        p.setPen(olympiadTint(m_area, 0.06));
        p.drawText(rect(), Qt::AlignRight | Qt::AlignVCenter, m_o.shortName);
    }

private:
    Olympiad m_o;
    QColor m_area;
};

QWidget *olympiadSidebarSection(const QString &title, QWidget *child)
{
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    col->addWidget(olympiadLabel(title.toUpper(), 10, ui::FontWeight::Bold, ui::color::TextMuted.color(), 1, 1.5));
    // Aligned left, the child keeps its own width instead of being stretched across the sidebar.
    col->addWidget(child, 0, Qt::AlignLeft);
    return w;
}

class OlympiadTintedBox : public QWidget {
public:
    explicit OlympiadTintedBox(QColor c) : m_c(c) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(olympiadTint(m_c, 0.15), 1));
        p.setBrush(olympiadTint(m_c, 0.05));
        // Moved in by half a pixel so that the 1 px outline lies wholly inside the widget; on the
        // bare edge its outer half would be cut off.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    }

private:
    QColor m_c;
};

QWidget *olympiadShowAllLink(const OlympiadDetailActions &a)
{
    auto *press = new ui::Pressable;
    press->setObjectName(QStringLiteral("olympiad-show-all"));
    press->setAccessibleName(QStringLiteral("Ver todas as olimpíadas"));
    press->setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(press);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(6);
    class Arrow : public QWidget {
    public:
        Arrow() { setFixedSize(14, 14); }

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter p(this);
            ui::IconGlyph{kDetailBackGlyph, 13, ui::color::TextMuted.color()}.paint(p, QRectF(rect()));
        }
    };
    row->addWidget(new Arrow);
    row->addWidget(olympiadLabel(QStringLiteral("Ver todas as olimpíadas"), 12, ui::FontWeight::Medium, ui::color::TextMuted.color(), 1));
    // Takes the spare width, so the arrow and the text stay together on the left.
    row->addStretch(1);
    press->onPressed = a.showAll;
    return press;
}
} // namespace

OlympiadDetailMobile::OlympiadDetailMobile(const Olympiad &o, const OlympiadDetailActions &a, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("OlympiadDetailMobile"));
    const QColor area = olympiadAccentOf(o);
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    // The header lies over the scroll area and takes no room in a layout, so the top margin keeps
    // the first block clear of it at full height.
    col->setContentsMargins(kDetailMobilePad, OlympiadDetailScreen::kHeaderMax + kDetailMobilePad, kDetailMobilePad, 0);
    col->setSpacing(20);
    col->addWidget(new OlympiadNotice(o, a));
    if (olympiadHasDescription(o)) {
        col->addWidget(new OlympiadDescriptionBar(area));
        col->addWidget(new OlympiadDescription(*o.descriptionMd, area, false, r(this).space(1), a.openLink));
        // This button comes only with a description; without one, the header's button still offers
        // the site.
        if (o.officialUrl)
            col->addWidget(new OlympiadOutlinedButton(QStringLiteral("Acessar site oficial de ") + o.shortName, a.openSite));
    } else {
        col->addWidget(olympiadNoDescription());
    }
    col->addSpacing(kDetailBottom);
    // The room the always-scrollable column has beyond its blocks stays below them.
    col->addStretch(1);
    // Always scrollable: the column is at least a header's span taller than the window.
    content->setMinimumHeight(OlympiadDetailScreen::kHeaderMax * 2);
    m_scroll = olympiadDetailScroll(content);
    m_scroll->setParent(this);
    // Created after the scroll area, as its sibling, so it is stacked above it.
    m_header = new OlympiadCollapsingHeader(o, a);
    m_header->setParent(this);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeHeader(); });
}

int OlympiadDetailMobile::headerHeight() const
{
    return m_header->height();
}

// Brings the header in line with the page's width and the current scroll value. It runs on each
// scroll step and at the end of each resize.
void OlympiadDetailMobile::placeHeader()
{
    // The cast holds because the constructor stores an object of this class in m_header.
    auto *header = static_cast<OlympiadCollapsingHeader *>(m_header);
    // The width is set first because setScrolled() keeps the width it finds and changes only the
    // height.
    header->resize(width(), header->height());
    header->setScrolled(m_scroll->verticalScrollBar()->value());
    header->raise();
}

void OlympiadDetailMobile::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_scroll->setGeometry(rect());
    // The column is made taller than the window by the header's span, so that even a short page
    // can collapse the header fully. With a window of 800 and a span of 200 it is at least 1000
    // high, which leaves 200 to scroll.
    m_scroll->widget()->setMinimumHeight(height() + OlympiadDetailScreen::kHeaderMax - OlympiadDetailScreen::kHeaderMin);
    // This height is provisional, as placeHeader() derives the final one from the scroll value. It
    // comes last because the new geometry can change that value.
    m_header->setGeometry(0, 0, width(), m_header->height() ? m_header->height() : OlympiadDetailScreen::kHeaderMax);
    placeHeader();
}

OlympiadDetailDesktop::OlympiadDetailDesktop(const Olympiad &o, const OlympiadDetailActions &a, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("OlympiadDetailDesktop"));
    const Responsive rr(this);
    // Read once, here: the sizes computed from it do not follow a later change of the window.
    const double s = rr.space(1);
    const QColor area = olympiadAccentOf(o);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("olympiad-top-bar"));
    // A plain widget does not paint its palette's background unless this is on.
    bar->setAutoFillBackground(true);
    QPalette bp = bar->palette();
    bp.setColor(QPalette::Window, ui::color::Surface.color());
    bar->setPalette(bp);
    auto *barRow = new QHBoxLayout;
    barRow->setContentsMargins(0, 10, 0, 10);
    barRow->setSpacing(ui::space::Gap);
    // Rounded to the nearest pixel: 38 at a scale of 1.25 is 47.5 and gives 48.
    barRow->addWidget(olympiadDetailBack(a, int(std::lround(kDetailButton * s))));
    barRow->addWidget(olympiadLabel(o.name, 14, ui::FontWeight::Regular, ui::color::TextBody.color(), 1), 1, Qt::AlignVCenter);
    if (o.officialUrl)
        barRow->addWidget(olympiadDetailSite(a, int(std::lround(kDetailButton * s)), true));
    auto *barInner = new QWidget;
    barInner->setLayout(barRow);
    auto *barCol = new QVBoxLayout(bar);
    // The same margin is used for the scrolled page below, so the bar and the content line up.
    const int side = int(rr.paddingH().left());
    barCol->setContentsMargins(side, 0, side, 0);
    barCol->setSpacing(0);
    // The limit is passed as a function, so the box can ask for it again after a resize. Capturing
    // this is sound because the box is a descendant of the page.
    barCol->addWidget(new CenteredBox(barInner, [this] { return Responsive(this).maxWidth(); }));
    outer->addWidget(bar);
    outer->addWidget(new OlympiadHairline);

    auto *column = new QWidget;
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(int(20 * s));
    col->addWidget(new OlympiadDesktopHero(o, s));
    col->addWidget(new OlympiadHairline);
    col->addWidget(new OlympiadNotice(o, a));

    auto *row = new QHBoxLayout;
    row->setSpacing(int(std::lround(32 * s)));
    auto *sidebar = new QWidget;
    sidebar->setObjectName(QStringLiteral("olympiad-sidebar"));
    sidebar->setFixedWidth(int(std::lround(kSidebar * s)));
    auto *sc = new QVBoxLayout(sidebar);
    sc->setContentsMargins(0, 0, 0, 0);
    sc->setSpacing(16);
    // The sidebar keeps its area section and shows a dash when there is none, while the hero
    // leaves the pill out.
    QWidget *areaValue = o.area ? static_cast<QWidget *>(new OlympiadAreaPill(*o.area, area))
                                : olympiadLabel(QStringLiteral("—"), 14, ui::FontWeight::Regular, ui::color::TextBody.color(), 1);
    sc->addWidget(olympiadSidebarSection(QStringLiteral("Área"), areaValue));
    auto *box = new OlympiadTintedBox(area);
    auto *bc = new QVBoxLayout(box);
    bc->setContentsMargins(16, 14, 16, 14);
    bc->setSpacing(4);
    bc->addWidget(olympiadLabel(o.shortName, 30, ui::FontWeight::Black, olympiadTint(area, 0.7), 1));
    bc->addWidget(olympiadLabel(o.name, 11, ui::FontWeight::Regular, ui::color::TextBody.color()));
    sc->addWidget(box);
    if (o.officialUrl)
        sc->addWidget(new OlympiadOutlinedButton(QStringLiteral("Site oficial"), a.openSite));
    sc->addWidget(olympiadShowAllLink(a));
    sc->addStretch(1);
    // Aligned to the top, the sidebar starts level with the description and is not stretched to
    // its height.
    row->addWidget(sidebar, 0, Qt::AlignTop);
    // Either widget takes the stretch, so the sidebar keeps its fixed width and place with or
    // without a description.
    if (olympiadHasDescription(o))
        row->addWidget(new OlympiadDescription(*o.descriptionMd, area, true, s, a.openLink), 1, Qt::AlignTop);
    else
        row->addWidget(olympiadNoDescription(), 1, Qt::AlignTop);
    col->addLayout(row);
    col->addSpacing(int(std::lround(kDetailBottom * s)));
    // In a window taller than the content the spare height gathers here instead of spreading the
    // blocks apart.
    col->addStretch(1);

    auto *page = new QWidget;
    auto *pl = new QVBoxLayout(page);
    pl->setContentsMargins(side, 0, side, 0);
    pl->addWidget(new CenteredBox(column, [this] { return Responsive(this).maxWidth(); }));
    m_scroll = olympiadDetailScroll(page);
    // The scroll area takes all the height that the bar and the hairline leave.
    outer->addWidget(m_scroll, 1);
}

} // namespace kelvra

#include "moc_olympiad_detail_layouts.cpp"
