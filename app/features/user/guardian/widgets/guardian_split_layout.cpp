/*
 * Lays out a guardian entry screen in a wide and a narrow page, both built once in the
 * constructor, and shows one of them in a scroll area over the animated backdrop. There is a
 * single form card: arrange() moves it into the slot of the page being shown, so what the user
 * typed survives a change of width. resizeEvent() chooses the page, while the two Pane records
 * keep the widgets that differ between them.
 */
#include "features/user/guardian/widgets/guardian_split_layout.h"

#include "core/utils/responsive.h"
#include "core/user/guardian/guardian_ui.h"
#include "core/widgets/animated_gradient_background.h"
#include "platform/ui/entrance_effect.h"
#include "platform/ui/shadow_painter.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr auto kSplitLoop = std::chrono::milliseconds(14000);
constexpr auto kSplitFade = ui::duration::Ms300;
constexpr ui::Rgba kSplitBaseA{0xFF1A1A1A};
constexpr ui::Rgba kSplitBaseB{0xFF14211F};
constexpr qreal kSplitCardOpacity = 0.92;
constexpr qreal kSplitCardRadius = ui::radius::Px24;
constexpr ui::ShadowSpec kSplitCardShadow = ui::elevation::Level16;
constexpr int kSplitBadgeWide = 72;
constexpr int kSplitBadgeNarrow = 56;
constexpr qreal kSplitKickerPx = 11;
constexpr qreal kSplitKickerSpacing = 1.6;
constexpr qreal kSplitTitleWide = 32;
constexpr qreal kSplitTitleNarrow = 24;
constexpr qreal kSplitSubtitlePx = 14;
constexpr int kSplitNarrowMax = 560;
constexpr int kSplitHalvesGap = ui::space::Px48;
constexpr int kSplitEdge = ui::space::Px20;
constexpr int kSplitCardPadding = ui::space::Px24;

// The form card: a dark card at 92 % over the backdrop with a thin border and corners of
// 24. It paints its whole rectangle (the backdrop under it first), so the backdrop's
// ticks do not repaint the form; its page draws the soft shadow around it.
class GuardianFormCard : public QWidget {
public:
    // The layout makes the form a child of the card, which deletes it in the end.
    explicit GuardianFormCard(QWidget *form)
    {
        setObjectName(QStringLiteral("GuardianFormCard"));
        // Qt draws nothing beneath a widget with this attribute, so paintEvent() must cover every
        // pixel, including the corners outside the rounded border.
        setAttribute(Qt::WA_OpaquePaintEvent);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(kSplitCardPadding, kSplitCardPadding, kSplitCardPadding, kSplitCardPadding);
        column->addWidget(form);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), kSplitBaseA.color()); // outside a backdrop (captures)
        // Must come before the translucent card, which is blended over it; the corners keep
        // showing the backdrop.
        AnimatedGradientBackground::paintUnder(p, this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(ui::color::Outline.color(), ui::space::Hairline));
        p.setBrush(ui::withAlpha(ui::color::Surface, kSplitCardOpacity));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kSplitCardRadius, kSplitCardRadius);
    }
};

// A page of the layout: transparent over the backdrop, with the card's shadow.
class GuardianSplitPage : public QWidget {
public:
    // The page does not own the card, which moves between two pages; the QPointer turns null if
    // the card is deleted.
    explicit GuardianSplitPage(QWidget *card) : m_card(card) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Both pages point to the same card but only one contains it at a time. The other must
        // stop here, as mapTo() requires the target to be an ancestor of the widget.
        if (!m_card || !isAncestorOf(m_card))
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The card sits several widgets deep, so its corner is mapped to the page's coordinates.
        // The page paints the shadow because a widget cannot paint outside its own rectangle.
        const QRectF card(m_card->mapTo(this, QPoint()), QSizeF(m_card->size()));
        ui::paintShadow(p, card, kSplitCardRadius, kSplitCardShadow);
    }

private:
    QPointer<QWidget> m_card;
};

QLabel *splitTitle(const QString &text, qreal px)
{
    QLabel *label = guardianLabel(text, px, ui::color::TextPrimary, ui::FontWeight::Bold);
    label->setObjectName(QStringLiteral("GuardianSplitTitle"));
    return label;
}

// An empty holder whose layout receives the card in arrange(), so the card can change pages
// without either page's layout being rebuilt.
QWidget *splitCardSlot()
{
    auto *slot = new QWidget;
    auto *layout = new QVBoxLayout(slot);
    layout->setContentsMargins(0, 0, 0, 0);
    return slot;
}
} // namespace

GuardianSplitLayout::GuardianSplitLayout(const QString &title, const QString &subtitle, QWidget *form, bool withPowers,
                                         QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("GuardianSplitLayout"));
    // Comes before the pages, since buildPage() hands m_card to each of them.
    m_card = new GuardianFormCard(form);
    m_widePane.page = buildPage(true, title, subtitle, withPowers, m_widePane);
    m_narrowPane.page = buildPage(false, title, subtitle, withPowers, m_narrowPane);
    // A page outside the scroll area belongs to this widget and stays hidden; arrange() restores
    // that state whenever it takes a page out.
    m_widePane.page->setParent(this);
    m_widePane.page->hide();
    m_narrowPane.page->setParent(this);
    m_narrowPane.page->hide();

    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical{background:transparent;width:8px;margin:2px;}"
                       "QScrollBar::handle:vertical{background:%1;border-radius:2px;min-height:24px;}"
                       "QScrollBar::add-line,QScrollBar::sub-line{height:0;}"
                       "QScrollBar::add-page,QScrollBar::sub-page{background:transparent;}")
            .arg(ui::color::Outline.color().name()));
    m_background = new AnimatedGradientBackground(m_scroll, kSplitLoop, {kSplitBaseA.color(), kSplitBaseB.color()}, this);
    // Puts the narrow page in place before any size is known; the first resizeEvent() corrects it.
    // m_arranged lets this call through although m_wide is already false.
    arrange(false);
    ui::EntranceEffect::play(m_scroll, {.duration = kSplitFade, .curve = QEasingCurve::OutQuad, .fadeFrom = 0});
}

GuardianSplitLayout::~GuardianSplitLayout() = default;

// Fills in the pane's title and card slot and returns the page, which the caller stores. The slot
// stays empty until arrange() puts the card there.
QWidget *GuardianSplitLayout::buildPage(bool wide, const QString &title, const QString &subtitle, bool withPowers, Pane &pane)
{
    auto *page = new GuardianSplitPage(m_card);
    pane.title = splitTitle(title, wide ? kSplitTitleWide : kSplitTitleNarrow);
    QLabel *sub = guardianLabel(subtitle, kSplitSubtitlePx, ui::color::TextBody);
    pane.cardSlot = splitCardSlot();
    // Has no parent yet; the setLayout() call in either branch installs it and gives its widgets
    // their parent.
    auto *text = new QVBoxLayout;
    text->setSpacing(ui::space::Px12);
    if (wide) {
        text->addWidget(new GuardianBadge(kSplitBadgeWide));
        text->addSpacing(ui::space::Px8);
        QLabel *kicker = guardianLabel(QStringLiteral("KELVRA · RESPONSÁVEL"), kSplitKickerPx, guardian_color::Teal,
                                       ui::FontWeight::Bold);
        QFont f = kicker->font();
        f.setLetterSpacing(QFont::AbsoluteSpacing, kSplitKickerSpacing);
        kicker->setFont(f);
        text->addWidget(kicker);
        text->addWidget(pane.title);
        text->addWidget(sub);
        if (withPowers) {
            text->addSpacing(ui::space::Px12);
            text->addWidget(new GuardianPowersList);
        }
        auto *row = new QHBoxLayout;
        row->setSpacing(kSplitHalvesGap);
        auto *left = new QWidget;
        left->setLayout(text);
        text->setContentsMargins(0, 0, 0, 0);
        // Equal stretch makes the halves equal. At a window width of 1200 with margins of 40, 1120
        // px are free but 1080 are used, so each half gets (1080 - 48) / 2 = 516.
        row->addWidget(left, 1, Qt::AlignVCenter);
        row->addWidget(pane.cardSlot, 1, Qt::AlignVCenter);
        auto *halves = new QWidget;
        halves->setLayout(row);
        row->setContentsMargins(0, 0, 0, 0);
        auto *outer = new QVBoxLayout(page);
        outer->setContentsMargins(ui::space::Px40, ui::space::Px40, ui::space::Px40, ui::space::Px40);
        outer->addStretch();
        outer->addWidget(new CenteredBox(halves, [] { return double(kWideMax); }));
        outer->addStretch();
        return page;
    }
    text->setContentsMargins(0, 0, 0, 0);
    // Without the alignment the layout would give the badge the full width of the column.
    text->addWidget(new GuardianBadge(kSplitBadgeNarrow), 0, Qt::AlignLeft);
    text->addSpacing(ui::space::Px4);
    text->addWidget(pane.title);
    text->addWidget(sub);
    text->addSpacing(ui::space::Px8);
    text->addWidget(pane.cardSlot);
    if (withPowers) {
        text->addSpacing(ui::space::Px12);
        text->addWidget(new GuardianPowersList);
    }
    // Takes up the spare height of a tall window, so the column's contents stay together at the
    // top.
    text->addStretch();
    auto *column = new QWidget;
    column->setLayout(text);
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(kSplitEdge, ui::space::Px24, kSplitEdge, ui::space::Px24);
    outer->addWidget(new CenteredBox(column, [] { return double(kSplitNarrowMax); }));
    return page;
}

// Both pages are updated, so the hidden one is right when a resize brings it up, and title() may
// read either.
void GuardianSplitLayout::setTitle(const QString &title)
{
    m_widePane.title->setText(title);
    m_narrowPane.title->setText(title);
}

QString GuardianSplitLayout::title() const
{
    return m_widePane.title->text();
}

QWidget *GuardianSplitLayout::currentPage() const
{
    return m_wide ? m_widePane.page : m_narrowPane.page;
}

void GuardianSplitLayout::arrange(bool wide)
{
    // Resizes that stay on one side of the limit end here; only crossing it, as from 899 to 900
    // px, swaps the pages.
    if (m_arranged && wide == m_wide)
        return;
    m_arranged = true;
    m_wide = wide;
    Pane &shown = wide ? m_widePane : m_narrowPane;
    // takeWidget() must come before setWidget(), which would delete the page still in the scroll
    // area. The page it returns has no parent, so this widget takes it back.
    if (QWidget *previous = m_scroll->takeWidget()) {
        previous->hide();
        previous->setParent(this);
        previous->hide();
    }
    // Adding the card to the new slot's layout also takes it out of the old one and changes its
    // parent.
    shown.cardSlot->layout()->addWidget(m_card);
    m_scroll->setWidget(shown.page);
    shown.page->setAutoFillBackground(false); // the scroll area turned it on
    // The page was hidden explicitly, so it would stay hidden inside the scroll area without this
    // call.
    shown.page->show();
}

void GuardianSplitLayout::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange(width() >= kWideFrom);
    // The backdrop is in no layout, so its size has to follow the widget's here.
    m_background->setGeometry(rect());
}

} // namespace kelvra

#include "moc_guardian_split_layout.cpp"
