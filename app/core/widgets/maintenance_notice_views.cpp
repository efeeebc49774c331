/*
 * Turns ready-made notice texts into nested widgets: the sheet stacks a headline row, a
 * MaintenanceNoticeBody and a button, and the body stacks the scope, the time box and the optional
 * Markdown. Height follows width, so wrapped text decides how tall the sheet becomes, while the
 * Markdown part stops at a cap and scrolls beyond it. The content is read only in the
 * constructors, so a changed notice needs new views.
 */
#include "core/widgets/maintenance_notice_views.h"

#include "core/widgets/announcement_markdown_body.h"
#include "core/widgets/custom_dialog_button.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelvra {

namespace {

const ui::TextStyle kNoticeScopeStyle{14, ui::FontWeight::Regular, 0, 1.45};
const ui::TextStyle kNoticeRangeStyle{14, ui::FontWeight::Bold};
const ui::TextStyle kNoticeWhenStyle{12.5, ui::FontWeight::Regular};
const ui::TextStyle kNoticeHeadlineStyle{17, ui::FontWeight::Bold, 0, 1.3};
constexpr qreal kNoticeSmallIcon = 18;
constexpr qreal kNoticeSheetIcon = 22;
constexpr int kNoticeSheetInset = 12;
// The tallest the Markdown part may get, in pixels; the rest is reached by scrolling.
constexpr int kNoticeMarkdownCap = 280;

// The maintenance icon drawn in gold.
class NoticeGlyph : public QWidget {
public:
    NoticeGlyph(qreal size, QWidget *parent) : QWidget(parent), m_size(size) { setFixedSize(int(size), int(size)); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        ui::IconGlyph{MaintenanceNoticeBody::kMaintenanceGlyph, m_size, ui::color::Gold.color()}.paint(p, QRectF(rect()));
    }

private:
    qreal m_size;
};

// A long body scrolls inside the notice, so the dialog and the sheet keep their button.
class NoticeMarkdownScroll : public QScrollArea {
public:
    // The body is kept as a plain pointer for measuring; setWidget makes the scroll area its
    // owner, so both go together.
    NoticeMarkdownScroll(AnnouncementMarkdownBody *body, QWidget *parent) : QScrollArea(parent), m_body(body)
    {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // as every scroll view here: the wheel and drag scroll
        // The body follows the viewport's width, so its text wraps instead of running off
        // sideways, where no scroll bar would show it.
        setWidgetResizable(true);
        setAutoFillBackground(false);
        viewport()->setAutoFillBackground(false);
        setWidget(body);
        // This has to come after setWidget, which switches the widget's background filling on;
        // otherwise the body would cover the card's colour.
        body->setAutoFillBackground(false);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override
    {
        // A body 120 px tall gets 120; one of 500 px gets 280 and scrolls through the other 220.
        return std::min(kNoticeMarkdownCap, m_body->heightForWidth(width));
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        // The hint answers for the current width, and 360 is used only while the width is zero.
        const int w = width() > 0 ? width() : 360;
        return {w, heightForWidth(w)};
    }

private:
    AnnouncementMarkdownBody *m_body;
};

// The time box: a small gold icon beside the range in bold and the Brasília line.
class NoticeTimeBox : public QWidget {
public:
    NoticeTimeBox(const QString &range, const QString &when, QWidget *parent) : QWidget(parent)
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(ui::space::PaddingControl, ui::space::PaddingControl, ui::space::PaddingControl,
                                ui::space::PaddingControl);
        row->setSpacing(ui::space::Gap);
        // Top alignment keeps the icon beside the first line when the range wraps onto more lines.
        row->addWidget(new NoticeGlyph(kNoticeSmallIcon, this), 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(ui::space::GapText);
        texts->addWidget(new ui::TextBlockView(range, kNoticeRangeStyle, ui::color::TextPrimary.color(), 0, this));
        texts->addWidget(new ui::TextBlockView(QStringLiteral("horário de Brasília · ") + when, kNoticeWhenStyle,
                                               ui::color::TextBody.color(), 0, this));
        // The stretch gives the texts all the width the icon leaves.
        row->addLayout(texts, 1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(ui::color::Outline.color(), ui::space::Hairline));
        p.setBrush(ui::color::Hairline.color());
        // The half-pixel inset keeps a 1 px outline wholly inside the widget, where it would
        // otherwise be cut at the edges.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Card, ui::radius::Card);
    }
};


} // namespace

MaintenanceNoticeBody::MaintenanceNoticeBody(const MaintenanceNoticeContent &content, QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::Gap);
    column->addWidget(new ui::TextBlockView(content.scope, kNoticeScopeStyle, ui::color::TextBody.color(), 0, this));
    column->addWidget(new NoticeTimeBox(content.range, content.when, this));
    // The same texts as the views above, on three lines, kept for text() and for screen readers;
    // the Markdown is not part of it.
    m_text = content.scope + QLatin1Char('\n') + content.range + QStringLiteral("\nhorário de Brasília · ") + content.when;
    // Without a Markdown text m_markdown stays null, so callers of markdown() must check it.
    if (content.bodyMd) {
        // Created without a parent because the scroll area adopts it on the next line.
        m_markdown = new AnnouncementMarkdownBody(*content.bodyMd, {}, kMarkdownSize);
        column->addWidget(new NoticeMarkdownScroll(m_markdown, this));
    }
    setAccessibleName(m_text);
}

QString MaintenanceNoticeBody::text() const
{
    return m_text;
}

// The sheet does not hide or delete itself: onClose moves into the button, and closing is left to
// that callback.
MaintenanceNoticeSheet::MaintenanceNoticeSheet(const MaintenanceNoticeContent &content, std::function<void()> onClose,
                                               QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    const int pad = ui::space::PaddingPanel;
    // The margin is the card's inset plus its inner padding, because paintEvent draws the card
    // kNoticeSheetInset inside the widget. Changing the inset in only one of the two places would
    // push the contents off centre or over the card's edge.
    column->setContentsMargins(kNoticeSheetInset + pad, kNoticeSheetInset + pad, kNoticeSheetInset + pad,
                               kNoticeSheetInset + pad);
    column->setSpacing(ui::space::GapLarge);
    auto *head = new QHBoxLayout;
    head->setSpacing(ui::space::Gap);
    head->addWidget(new NoticeGlyph(kNoticeSheetIcon, this), 0, Qt::AlignTop);
    head->addWidget(new ui::TextBlockView(content.headline, kNoticeHeadlineStyle, ui::color::TextPrimary.color(), 0, this), 1);
    column->addLayout(head);
    m_body = new MaintenanceNoticeBody(content, this);
    column->addWidget(m_body);
    m_close = new CustomDialogButton(QStringLiteral("Entendi"), 0, true, false, this);
    m_close->onPressed = std::move(onClose);
    column->addWidget(m_close);
    setAccessibleName(content.headline);
}

int MaintenanceNoticeSheet::heightForWidth(int width) const
{
    // The layout's margins already contain the inset, so this is the height of the whole widget
    // and not just of the card.
    return layout()->heightForWidth(width);
}

QSize MaintenanceNoticeSheet::sizeHint() const
{
    // The 390 stands in only for a zero width, as the layout needs some width to wrap the texts
    // at.
    const int w = width() > 0 ? width() : 390;
    return {w, heightForWidth(w)};
}

void MaintenanceNoticeSheet::paintEvent(QPaintEvent *)
{
    // A card inset from the screen's edges; what lies around it stays the barrier's.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // In a sheet 390 px wide the card runs from x = 12 to x = 378, so it is 366 px wide.
    const QRectF card = QRectF(rect()).adjusted(kNoticeSheetInset, kNoticeSheetInset, -kNoticeSheetInset, -kNoticeSheetInset);
    p.setPen(QPen(ui::color::Outline.color(), ui::space::Hairline));
    p.setBrush(ui::color::Surface.color());
    p.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Dialog, ui::radius::Dialog);
}

} // namespace kelvra

#include "moc_maintenance_notice_views.cpp"
