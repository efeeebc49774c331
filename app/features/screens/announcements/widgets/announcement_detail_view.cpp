/*
 * Lays out one announcement as a single column and puts that column either straight into the view
 * or inside a scroll area. The constructor does all the building: it takes the record over, then
 * adds the rows from top to bottom, leaving out the handle, picture and action button when they
 * don't apply. A press on the action button comes out as actionPressed with the stored record.
 * heightForWidth measures the column itself, which lets a surrounding frame size itself to the
 * content.
 */
#include "features/screens/announcements/widgets/announcement_detail_view.h"

#include "core/widgets/announcement_markdown_body.h"
#include "core/widgets/cover_picture.h"
#include "core/widgets/filled_action_button.h"
#include "features/screens/announcements/widgets/announcement_action_badge.h"
#include "platform/ui/bouncing_scroll.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kDetailClockGlyph = 0xE087; // clock
constexpr ui::TextStyle kDetailTitle{22, ui::FontWeight::Bold, 0, 1.3};
constexpr ui::TextStyle kDetailDate{12, ui::FontWeight::Regular};
constexpr qreal kDetailClockIcon = 14;
constexpr qreal kDetailBodySize = 15;
constexpr int kDetailHandleWidth = 40;
constexpr int kDetailHandleHeight = 4;

class DetailGrabHandle : public QWidget {
public:
    DetailGrabHandle() { setFixedHeight(ui::space::Px24); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::color::Outline.color());
        // Centres the bar in whatever width the row gets: at a width of 400 it starts at x = (400
        // - 40) / 2 = 180.
        p.drawRoundedRect(QRectF((width() - kDetailHandleWidth) / 2.0, (height() - kDetailHandleHeight) / 2.0, kDetailHandleWidth,
                                 kDetailHandleHeight),
                          ui::radius::Handle, ui::radius::Handle);
    }
};

class AnnouncementDetailDivider : public QWidget {
public:
    AnnouncementDetailDivider() { setFixedHeight(ui::space::Hairline); }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), ui::color::Outline.color()); }
};

// Wraps a child in a row with equal left and right margins. The layout makes the row the child's
// parent; the row itself has no parent until the caller adds it to a layout, so the result must
// not be dropped.
QWidget *insetRow(QWidget *child, int inset)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(inset, 0, inset, 0);
    layout->addWidget(child);
    return row;
}
} // namespace

// The record is moved into m_record before the body runs, so everything below has to read m_record
// and not the parameter.
AnnouncementDetailView::AnnouncementDetailView(AnnouncementModel record, bool grabHandle, bool scrolling, int sideInset, QWidget *parent)
    : QWidget(parent), m_record(std::move(record))
{
    setAccessibleName(m_record.title);
    m_column = new QWidget;
    m_column->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, ui::space::Px32);
    column->setSpacing(0);
    if (grabHandle)
        column->addWidget(new DetailGrabHandle);
    // The check has to come before imageUrl is dereferenced. Without an image m_picture stays
    // null, and picture() returns null.
    if (m_record.hasImage()) {
        // The grab handle sits above the picture in a sheet, so the picture no longer touches the
        // panel's rounded top and takes a radius of 0.
        m_picture = new CoverPicture(*m_record.imageUrl, kPictureHeight, grabHandle ? 0 : ui::radius::Px16, ui::color::Hairline.color());
        column->addWidget(m_picture);
    }
    column->addSpacing(ui::space::Px20);
    column->addWidget(insetRow(new ui::TextBlockView(m_record.title, kDetailTitle, ui::color::TextPrimary.color()), sideInset));
    column->addSpacing(ui::space::Px10);
    auto *date = new QWidget;
    auto *dateRow = new QHBoxLayout(date);
    dateRow->setContentsMargins(0, 0, 0, 0);
    dateRow->setSpacing(ui::space::GapTight + ui::space::Px2);
    dateRow->addWidget(new ui::IconGlyphView(ui::IconGlyph{kDetailClockGlyph, kDetailClockIcon, ui::color::TextMuted.color()}), 0,
                       Qt::AlignVCenter);
    dateRow->addWidget(new ui::TextBlockView(m_record.formattedDate(), kDetailDate, ui::color::TextMuted.color(), 1), 1,
                       Qt::AlignVCenter);
    column->addWidget(insetRow(date, sideInset));
    column->addSpacing(ui::space::GapLarge);
    column->addWidget(insetRow(new AnnouncementDetailDivider, sideInset));
    column->addSpacing(ui::space::Px20 - ui::space::Px2);
    // The body gets the side inset as its own margins instead of going through insetRow, so its
    // widget spans the full column width.
    m_body = new AnnouncementMarkdownBody(m_record.content, QMargins(sideInset, 0, sideInset, 0), kDetailBodySize);
    column->addWidget(m_body);
    // m_action is created in this branch alone, so actionButton() returns null for a record
    // without an action.
    if (m_record.hasAction()) {
        column->addSpacing(ui::space::Px24);
        FilledActionButtonStyle style{.fill = ui::color::Accent.color(), .disabledFill = ui::color::Hairline.color(),
                                      .text = Qt::white, .radius = ui::radius::Px12, .height = 50};
        m_action = new FilledActionButton(announcementActionLabel(m_record.actionType), announcementActionIcon(m_record.actionType), style);
        // The signal carries the record held by this view, so a receiver needs no lookup of its
        // own to know which announcement was pressed.
        m_action->onPressedAction = [this] { Q_EMIT actionPressed(m_record); };
        column->addWidget(insetRow(m_action, sideInset));
    }
    // A short announcement keeps its rows together at the top of a taller view.
    column->addStretch(1);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    if (scrolling) {
        m_scroll = new QScrollArea;
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Lets the scroll area resize the column to the viewport's width, so text wraps to the
        // space there is. With the horizontal bar off, a wider column would be cut off with no bar
        // to reach the rest.
        m_scroll->setWidgetResizable(true);
        m_scroll->setAutoFillBackground(false);
        m_scroll->viewport()->setAutoFillBackground(false);
        m_scroll->setWidget(m_column);
        ui::enableBouncingScroll(m_scroll);
        ui::useKitScrollBars(m_scroll);
        root->addWidget(m_scroll);
    } else {
        // Without scrolling the column is a direct child and m_scroll stays null, so callers of
        // scrollArea() have to allow for that.
        root->addWidget(m_column);
    }
}

int AnnouncementDetailView::heightForWidth(int width) const
{
    // Asks the column's layout and not the scroll area, so the answer is the full content height
    // even when the view scrolls. AnnouncementDialogFrame relies on this to shrink around short
    // announcements.
    return m_column->layout()->totalHeightForWidth(width);
}

} // namespace kelvra

#include "moc_announcement_detail_view.cpp"
