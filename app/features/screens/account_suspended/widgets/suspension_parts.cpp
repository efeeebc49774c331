/*
 * Supplies the widgets from which the suspended-account page is put together. The texts come from
 * AccountSuspendedText or from the caller, and the widgets add layout, colours and painting.
 * SuspensionCard builds its header and an empty body column, which derived cards then fill through
 * body and addText. SuspensionLink measures and paints its text with the same icon and padding
 * constants, so the height it asks for matches what it draws. Sign-out is handed in as a callback,
 * while the terms link opens its page itself.
 */
#include "features/screens/account_suspended/widgets/suspension_parts.h"

#include "core/app/contact_addresses.h"
#include "core/utils/open_url.h"
#include "core/widgets/centered_text.h"
#include "core/services/account_suspended_text.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/text_block_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {

constexpr char32_t kSuspensionGlyph = 0xE159; // shield-ban
constexpr char32_t kFooterSignOutGlyph = 0xE10E; // log-out
// The icon's share of the badge's width: a badge of 100 pixels gets an icon of 46.
constexpr qreal kBadgeIconShare = 0.46;
constexpr qreal kSuspCardIcon = 18;
constexpr qreal kBulletIcon = 15;
constexpr qreal kSuspLinkIcon = 16;
constexpr qreal kLinkIconGap = 6;
constexpr int kLinkPadV = 6;
constexpr qreal kCountdownFigures = 34;
constexpr qreal kCountdownLargeFigures = 46;
const ui::TextStyle kSuspSubtitleStyle{14.5, ui::FontWeight::Regular, 0, 1.5};
const ui::TextStyle kCaseLineStyle{12, ui::FontWeight::Regular, 0, 1.4};
const ui::TextStyle kSuspCardTitleStyle{15, ui::FontWeight::Bold, 0, 1.3};
const ui::TextStyle kCardTextStyle{13.5, ui::FontWeight::Regular, 0, 1.5};
const ui::TextStyle kLinkStyle{13.5, ui::FontWeight::SemiBold, 0, 1.4};

} // namespace

SuspensionBadge::SuspensionBadge(int size, QWidget *parent) : QWidget(parent)
{
    setFixedSize(size, size);
    ui::setAccessibleRole(this, QAccessible::Graphic);
    setAccessibleName(QStringLiteral("Conta suspensa"));
}

void SuspensionBadge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel of inset keeps the thin ring, whose pen is centred on the path, within the
    // widget.
    const QRectF disc = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(kSuspensionRed.withAlpha(0.35).color(), ui::space::Hairline));
    p.setBrush(kSuspensionRed.withAlpha(0.14).color());
    p.drawEllipse(disc);
    ui::IconGlyph{kSuspensionGlyph, width() * kBadgeIconShare, kSuspensionRed.color()}.paint(p, disc);
}

SuspensionHeadline::SuspensionHeadline(const AccountSuspension &suspension, Qt::Alignment alignment, qreal titleSize,
                                       QWidget *parent)
    : QWidget(parent)
{
    m_title = new ui::TextBlockView(AccountSuspendedText::title(suspension), ui::TextStyle{titleSize, ui::FontWeight::Bold, 0, 1.25},
                                    ui::color::TextPrimary.color());
    m_subtitle = new ui::TextBlockView(AccountSuspendedText::subtitle(suspension), kSuspSubtitleStyle, ui::color::TextBody.color());
    m_caseLine = new ui::TextBlockView(AccountSuspendedText::caseLine(suspension), kCaseLineStyle, ui::color::TextMuted.color());
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::GapSmall);
    // The order of this list is the order of the lines on the page, and the three share one
    // alignment.
    for (ui::TextBlockView *view : {m_title, m_subtitle, m_caseLine}) {
        view->setAlignment(alignment);
        column->addWidget(view);
    }
}

QString SuspensionHeadline::title() const
{
    return m_title->text();
}

QString SuspensionHeadline::subtitle() const
{
    return m_subtitle->text();
}

QString SuspensionHeadline::caseLine() const
{
    return m_caseLine->text();
}

SuspensionCountdown::SuspensionCountdown(bool large, QWidget *parent) : MaintenanceCountdownCard(parent)
{
    setFigureSize(large ? kCountdownLargeFigures : kCountdownFigures);
    // The small box has no width limit of its own; the large one stops growing at kLargeMaxWidth.
    if (large)
        setMaximumWidth(kLargeMaxWidth);
}

// The two lines have different sources: the figures come from the remaining time the caller
// passes, the clock line from the case itself. The caller has to call again for the figures to
// move on.
void SuspensionCountdown::setRemaining(const AccountSuspension &suspension, std::chrono::milliseconds remaining)
{
    setTexts(AccountSuspendedText::countdown(remaining), AccountSuspendedText::endsLine(suspension));
}

// Builds the frame in full before a derived constructor runs, so derived cards can use body and
// addText from their first statement. The title is also kept in m_title, which texts needs to tell
// the header from the paragraphs.
SuspensionCard::SuspensionCard(char32_t icon, const QString &title, const QColor &accent, QWidget *parent)
    : QWidget(parent), m_title(title)
{
    setAccessibleName(title);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(ui::space::PaddingCard + ui::space::Px4, ui::space::PaddingCard + ui::space::Px2,
                               ui::space::PaddingCard + ui::space::Px4, ui::space::PaddingCard + ui::space::Px4);
    column->setSpacing(ui::space::Gap);
    auto *header = new QHBoxLayout;
    header->setSpacing(ui::space::GapSmall + ui::space::Px2);
    header->addWidget(new ui::IconGlyphView(ui::IconGlyph{icon, kSuspCardIcon, accent}), 0, Qt::AlignVCenter);
    // The stretch of 1 gives the title the width the icon leaves, so a long title wraps within the
    // card.
    header->addWidget(new ui::TextBlockView(title, kSuspCardTitleStyle, ui::color::TextPrimary.color()), 1, Qt::AlignVCenter);
    column->addLayout(header);
    m_body = new QVBoxLayout;
    m_body->setSpacing(ui::space::GapSmall + ui::space::Px2);
    // Nesting the body in the installed column lets later addWidget calls make the card the parent
    // of what they add.
    column->addLayout(m_body);
}

ui::TextBlockView *SuspensionCard::addText(const QString &text, const QColor &colour)
{
    // The view is created without a parent; adding it to the body hands it to the card, so the
    // returned pointer is not the caller's to delete.
    auto *view = new ui::TextBlockView(text, kCardTextStyle, colour);
    m_body->addWidget(view);
    return view;
}

QStringList SuspensionCard::texts() const
{
    QStringList out;
    // The search goes down through nested widgets, so the lines inside SuspensionBullets are found
    // too. Reason chips are neither text views nor links and are left out.
    for (QWidget *w : findChildren<QWidget *>()) {
        if (auto *view = qobject_cast<ui::TextBlockView *>(w); view && view->text() != m_title)
            out << view->text();
        else if (auto *link = qobject_cast<SuspensionLink *>(w))
            out << link->text();
    }
    return out;
}

void SuspensionCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ui::color::Outline.color(), ui::space::Hairline));
    p.setBrush(ui::color::Surface.color());
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Dialog, ui::radius::Dialog);
}

SuspensionBullets::SuspensionBullets(const QStringList &texts, char32_t icon, const QColor &colour, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::GapSmall);
    for (const QString &text : texts) {
        auto *row = new QHBoxLayout;
        row->setSpacing(ui::space::GapSmall + ui::space::Px2);
        auto *mark = new ui::IconGlyphView(ui::IconGlyph{icon, kBulletIcon, colour});
        // Aligning to the top keeps the icon beside the first line when the text wraps to several.
        row->addWidget(mark, 0, Qt::AlignTop);
        row->addWidget(new ui::TextBlockView(text, kCardTextStyle, ui::color::TextBody.color()), 1);
        column->addLayout(row);
    }
}

// An icon of 0 means none: measuring and painting then reserve no column for it, and the text
// starts at the left edge.
SuspensionLink::SuspensionLink(const QString &text, char32_t icon, const QColor &colour, QWidget *parent)
    : TapTarget(parent), m_text(text, kLinkStyle), m_icon(icon), m_colour(colour)
{
    ui::setAccessibleRole(this, QAccessible::Link);
    setAccessibleName(text);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Layouts ask for heightForWidth when the size policy carries this flag; without it a wrapped
    // link could be given the height of its single line.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Takes the icon column off before measuring: with an icon, a width of 200 leaves 200 - (16 + 6) =
// 178 for the text, and the padding adds 2 * 6 = 12 to its height.
int SuspensionLink::heightForWidth(int width) const
{
    const int icon = m_icon ? int(kSuspLinkIcon + kLinkIconGap) : 0;
    return textHeightForWidth(m_text, width - icon) + 2 * kLinkPadV;
}

QSize SuspensionLink::sizeHint() const
{
    const int icon = m_icon ? int(kSuspLinkIcon + kLinkIconGap) : 0;
    return textNaturalSize(m_text) + QSize(icon, 2 * kLinkPadV);
}

QSize SuspensionLink::minimumSizeHint() const
{
    // The narrowest link is four icons wide, 64 pixels, and its minimum height is that of the text
    // wrapped to this width.
    return {int(kSuspLinkIcon * 4), heightForWidth(int(kSuspLinkIcon * 4))};
}

void SuspensionLink::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // lighter(115) makes the colour 15 percent brighter while the link is hovered or pressed.
    const QColor ink = hovered() || pressed() ? m_colour.lighter(115) : m_colour;
    qreal x = 0;
    if (m_icon) {
        ui::IconGlyph{m_icon, kSuspLinkIcon, ink}.paint(p, QRectF(0, kLinkPadV + 1, kSuspLinkIcon, kSuspLinkIcon));
        x = kSuspLinkIcon + kLinkIconGap;
    }
    // The text starts after the same 22 pixels that heightForWidth reserved. The lower bound of 1
    // covers a widget narrower than that: at a width of 20 the difference would be -2.
    m_text.layout(std::max<qreal>(1, width() - x));
    m_text.paint(p, QPointF(x, kLinkPadV), ink);
}

SuspensionFooterLinks::SuspensionFooterLinks(std::function<void()> onSignOut, bool centred, QWidget *parent)
    : QWidget(parent)
{
    m_signOut = new MaintenanceButton(QStringLiteral("Sair da conta"), kFooterSignOutGlyph, MaintenanceButton::Look::quiet);
    m_signOut->setOnTap(std::move(onSignOut));
    auto *dot = new QLabel(QStringLiteral("·"));
    // name() gives the colour as #rrggbb, a form style sheets accept; it carries no alpha.
    dot->setStyleSheet(QStringLiteral("color:%1;").arg(ui::color::TextMuted.color().name()));
    dot->setFont(ui::font(ui::TextStyle{16, ui::FontWeight::Bold}));
    m_terms = new MaintenanceButton(QStringLiteral("Termos de Uso"), 0, MaintenanceButton::Look::quiet);
    m_terms->setOnTap([] {
        // The exception is caught here because it must not travel out of the tap handler into Qt's
        // event loop.
        try {
            openURL(webSitePage(QStringLiteral("/termos")));
        } catch (...) {
            // The browser did not open; nothing to tell.
        }
    });
    // Centred links stay in one row between two equal stretches. The other form uses a flow
    // layout, which can move items to a new line when the width runs short.
    if (centred) {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(ui::space::GapTight);
        row->addStretch(1);
        row->addWidget(m_signOut);
        row->addWidget(dot);
        row->addWidget(m_terms);
        row->addStretch(1);
    } else {
        auto *flow = new ui::FlowLayout(ui::space::GapTight, this);
        flow->setContentsMargins(0, 0, 0, 0);
        flow->addWidget(m_signOut);
        flow->addWidget(dot);
        flow->addWidget(m_terms);
    }
}

void SuspensionFooterLinks::setSigningOut(bool signingOut)
{
    m_signOut->setBusy(signingOut);
}

} // namespace kelvra

#include "moc_suspension_parts.cpp"
