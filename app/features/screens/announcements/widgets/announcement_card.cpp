/*
 * Shows one record as a card that can be filled again with another. Mouse and keyboard both end in
 * onTap with the record held at that moment. Hover and selection are two values running between 0
 * and 1; their steps only ask for a repaint, and paintEvent mixes the colours from wherever they
 * stand.
 */
#include "features/screens/announcements/widgets/announcement_card.h"

#include "core/widgets/cover_picture.h"
#include "features/screens/announcements/widgets/announcement_action_badge.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kCardClockGlyph = 0xE087; // clock
constexpr ui::TextStyle kCardTitleSelected{14, ui::FontWeight::Bold};
constexpr ui::TextStyle kNewsCardTitle{14, ui::FontWeight::SemiBold};
constexpr ui::TextStyle kCardPreview{12.5, ui::FontWeight::Regular, 0, 1.4};
constexpr ui::TextStyle kCardDate{11, ui::FontWeight::Regular};
constexpr qreal kNewsCardRadius = ui::radius::Px12;
constexpr qreal kCardClockIcon = 12;
constexpr int kNewsCardPadding = ui::space::PaddingCard;
constexpr auto kCardFade = std::chrono::milliseconds(180);
constexpr ui::Rgba kCardPurple = ui::color::Accent;
} // namespace

AnnouncementCard::AnnouncementCard(QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_picture = new CoverPicture(QString(), kPictureHeight, kNewsCardRadius, ui::color::Hairline.color());
    m_picture->hide();
    column->addWidget(m_picture);
    auto *content = new QVBoxLayout;
    content->setContentsMargins(kNewsCardPadding, kNewsCardPadding - ui::space::Px2, kNewsCardPadding, kNewsCardPadding - ui::space::Px2);
    content->setSpacing(ui::space::GapTight + ui::space::Px2);
    m_title = new ui::TextBlockView(QString(), kNewsCardTitle, ui::color::TextPrimary.color(), 2);
    content->addWidget(m_title);
    m_preview = new ui::TextBlockView(QString(), kCardPreview, ui::color::TextBody.color(), 3);
    content->addWidget(m_preview);
    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(0, ui::space::GapTight, 0, 0);
    footer->setSpacing(ui::space::GapTight + ui::space::Px2);
    footer->addWidget(new ui::IconGlyphView(ui::IconGlyph{kCardClockGlyph, kCardClockIcon, ui::color::TextMuted.color()}), 0,
                      Qt::AlignVCenter);
    m_date = new ui::TextBlockView(QString(), kCardDate, ui::color::TextMuted.color(), 1);
    footer->addWidget(m_date, 1, Qt::AlignVCenter);
    m_badge = new AnnouncementActionBadge;
    footer->addWidget(m_badge, 0, Qt::AlignVCenter);
    content->addLayout(footer);
    column->addLayout(content);
    // Must come after the layouts are joined: widgets in a nested layout become children of the
    // card only when that layout is attached, and findChildren would miss them before. With the
    // children passing the mouse by, each press lands on the card itself.
    for (QWidget *child : findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Fills the card for a row, and may be called again for the same record or for another one. The
// parts that depend on the record are set each time; the title style and the selection tint only
// when the mark or the record changes.
void AnnouncementCard::setRecord(const AnnouncementModel &record, bool selected)
{
    // Compared before m_record is overwritten, or the answer would be true each time.
    const bool sameRecord = record.id == m_record.id;
    m_record = record;
    m_title->setText(record.title);
    m_preview->setText(record.contentPreview());
    m_date->setText(record.formattedDate());
    m_badge->setVisible(record.hasAction());
    // The type is set only for a record with an action; otherwise the badge is hidden and keeps
    // its old one.
    if (record.hasAction())
        m_badge->setType(record.actionType);
    if (record.hasImage())
        m_picture->setUrl(*record.imageUrl);
    else
        m_picture->hide();
    setAccessibleName(record.title);
    if (m_selected != selected || !sameRecord) {
        m_selected = selected;
        m_title->setStyle(selected ? kCardTitleSelected : kNewsCardTitle);
        // A record that is selected or deselected in place fades. A card taken over by another
        // record jumps, or it would fade out a selection that belonged to the record before.
        if (sameRecord)
            m_selection.animateTo([this] { update(); }, selected ? 1 : 0, kCardFade);
        else
            m_selection.jumpTo(selected ? 1 : 0);
    }
    setAccessibleDescription(selected ? QStringLiteral("selecionado") : QString());
    update();
}

// Answers from the selection flag, which setRecord keeps in step with the title's style.
bool AnnouncementCard::titleBold() const
{
    return m_selected;
}

int AnnouncementCard::heightForWidth(int width) const
{
    return layout()->totalHeightForWidth(width);
}

// The height depends on how the texts wrap, so the hint works it out for its own width of 360.
QSize AnnouncementCard::sizeHint() const
{
    return {360, heightForWidth(360)};
}

void AnnouncementCard::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_hovered = true;
    m_hover.animateTo([this] { update(); }, 1, kCardFade);
}

void AnnouncementCard::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_hovered = false;
    // Leaving also forgets a press, so a release that comes later does not count as a tap.
    m_pressed = false;
    m_hover.animateTo([this] { update(); }, 0, kCardFade);
}

void AnnouncementCard::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        // Accepted without the base class, whose handler would ignore the press and let it travel
        // on to the parent.
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void AnnouncementCard::mouseReleaseEvent(QMouseEvent *event)
{
    // A tap needs the press and the release on the card: dragging off before letting go cancels
    // it.
    const bool inside = rect().contains(event->position().toPoint());
    const bool tap = m_pressed && event->button() == Qt::LeftButton && inside;
    // Cleared before the handler runs, so the card is already at rest whatever the handler opens
    // or rebuilds.
    m_pressed = false;
    if (tap && onTap)
        onTap(m_record);
    QWidget::mouseReleaseEvent(event);
}

void AnnouncementCard::keyPressEvent(QKeyEvent *event)
{
    // Without a handler the keys go on to the base class instead of being swallowed.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) && onTap) {
        onTap(m_record);
        return;
    }
    QWidget::keyPressEvent(event);
}

void AnnouncementCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double s = m_selection.value();
    const double h = m_hover.value();
    // normal surface → raised surface at 70 % (hover) → purple tint (selected)
    const QColor normal = ui::color::Surface.color();
    const QColor raised = ui::blend(normal, ui::color::Hairline.color(), 0.7);
    // Selection outweighs hover. With h = 1 and s = 0 the fill is the raised surface; with s = 1
    // the hover share is 1 × (1 − 1) = 0 and only the 12 % purple tint is left, so hovering a
    // selected card changes nothing.
    const QColor fill = ui::blend(ui::blend(normal, raised, h * (1 - s)), ui::blend(normal, kCardPurple.color(), 0.12), s);
    // The border follows the selection alone; hover does not touch it.
    const QColor border = ui::blend(ui::color::Outline.color(), kCardPurple.withAlpha(0.55).color(), s);
    p.setPen(QPen(border, ui::space::Hairline));
    p.setBrush(fill);
    p.drawRoundedRect(box, kNewsCardRadius, kNewsCardRadius);
}

} // namespace kelvra

#include "moc_announcement_card.cpp"
