/*
 * Shows a document in a read-only text view between fixed bars and lets the user copy or share it.
 * The hint band, panel and bottom bar are computed by hintRect, panelRect and bottomRect, which
 * both resizeEvent and paintEvent call, so the child widgets and the painted background line up.
 * Copying and sharing run as detached coroutines that own their data and can outlive the page. The
 * copied state changes only in setCopied, which passes it on to the three copy controls and to
 * listeners.
 */
#include "core/export/text_preview_screen.h"

#include "core/export/export_glyphs.h"
#include "core/export/export_page_bar.h"
#include "core/export/preview_control.h"
#include "core/export/terminal_top_bar.h"
#include "core/utils/responsive.h"
#include "platform/async/async.h"
#include "platform/async/clock_delay.h"
#include "platform/router/modal_route.h"
#include "platform/router/router.h"
#include "platform/system/clipboard.h"
#include "platform/system/share_sheet.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/shadow_painter.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>

namespace kelvra {

namespace {
constexpr std::chrono::milliseconds kCopiedFor{2000};
constexpr QRgb kJsonAccent = 0xFFECC855;
constexpr QRgb kTextAccent = 0xFF29B6F6;
constexpr QRgb kPanelFill = 0xFF0D0D0D;
constexpr QRgb kJsonInk = 0xFFFFFFFF;
constexpr QRgb kTextInk = 0xFFD4E8C2;
constexpr qreal kHintTint = 0.07;
constexpr qreal kPanelBorder = 0.2;
constexpr qreal kContentPx = 12;
constexpr qreal kLetterSpacing = 0.3;
constexpr int kLineHeightPercent = 160;
constexpr qreal kHintPx = 12;
constexpr qreal kHintGlyph = 16;
constexpr int kHintHeight = 44;
constexpr int kTextPreviewScreenButtonHeight = 52;
constexpr ui::ShadowSpec kPanelShadow = ui::elevation::Level8;
} // namespace

TextPreviewScreen::TextPreviewScreen(QString content, ExportFormat format, QString subtitle, QString fileBaseName,
                                     QWidget *parent)
    : QWidget(parent), m_content(std::move(content)), m_format(format), m_fileBaseName(std::move(fileBaseName))
{
    // Qt no longer clears the background before painting, so paintEvent has to cover the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_hint.setText(hint());
    const QColor tint = accent();
    m_bar = new ExportPageBar(title(), subtitle, this);
    connect(m_bar, &ExportPageBar::closeRequested, this, &TextPreviewScreen::closeScreen);
    m_chip = new PreviewControl(PreviewControl::Kind::Chip, tint);
    m_bar->setTrailing(m_chip);

    m_terminalBar = new TerminalTopBar(fileName(), tint, this);
    m_text = new QTextEdit(this);
    m_text->setReadOnly(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setLineWrapMode(QTextEdit::WidgetWidth);
    // View and viewport stay unfilled so that the panel drawn by this page's paintEvent shows
    // behind the text.
    m_text->viewport()->setAutoFillBackground(false);
    m_text->setAutoFillBackground(false);
    m_text->setAccessibleName(fileName());
    m_text->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; }"
                                         "QScrollBar:vertical { background: transparent; width: %1px; }"
                                         "QScrollBar::handle:vertical { background: %2; border-radius: %3px; min-height: %4px; }"
                                         "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                                         "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
                              .arg(ui::space::GapSmall)
                              .arg(QColor(ui::color::Outline).name())
                              .arg(ui::space::GapTight)
                              .arg(ui::space::GapSection));

    m_shareButton = new PreviewControl(PreviewControl::Kind::ShareButton, tint, this);
    m_copyButton = new PreviewControl(PreviewControl::Kind::CopyButton, tint, this);

    // All three end in the same copy(), so it can be asked for again while the copied state is
    // still shown.
    for (PreviewControl *control : {m_chip, m_terminalBar->copyControl(), m_copyButton})
        connect(control, &PreviewControl::tapped, this, &TextPreviewScreen::copy);
    connect(m_shareButton, &PreviewControl::tapped, this, &TextPreviewScreen::share);
}

TextPreviewScreen::~TextPreviewScreen() = default;

QCoro::Task<> TextPreviewScreen::push(QWidget *context, TextPreviewRequest request)
{
    // Without a context or a router the task completes at once and no page is built.
    Router *router = context ? Router::of(context) : nullptr;
    if (!router)
        co_return;
    ModalRoute route;
    route.content = new TextPreviewScreen(request.content, request.format, request.subtitle, request.fileBaseName);
    route.name = QStringLiteral("text_preview");
    route.barrierColor = ui::color::PageBackground;
    route.placement = ModalRoute::fill();
    const QPointer<Router> target(router);
    QCoro::Task<QVariant> closed = target->pushModal(std::move(route));
    (void)co_await std::move(closed);
}

QString TextPreviewScreen::fileName() const
{
    return m_fileBaseName + (isJson() ? QStringLiteral(".json") : QStringLiteral(".txt"));
}

QColor TextPreviewScreen::accent() const
{
    return QColor::fromRgba(isJson() ? kJsonAccent : kTextAccent);
}

QString TextPreviewScreen::title() const
{
    return isJson() ? QStringLiteral("Preview JSON") : QStringLiteral("Preview Texto");
}

QString TextPreviewScreen::hint() const
{
    return isJson() ? QStringLiteral("Copie o JSON completo ou compartilhe direto para outro app.")
                    : QStringLiteral("Copie o texto formatado ou compartilhe direto para outro app.");
}

void TextPreviewScreen::copy()
{
    // The coroutine gets a guarded pointer and its own copy of the content, because the page may
    // be closed and destroyed during the wait.
    fireAndForget(runCopy(QPointer<TextPreviewScreen>(this), m_content), "text preview copy");
}

QCoro::Task<> TextPreviewScreen::runCopy(QPointer<TextPreviewScreen> self, QString content)
{
    if (!system::Clipboard::setText(content))
        co_return; // no clipboard: the copied state is not shown
    if (!self)
        co_return;
    self->setCopied(true);
    // Each copy waits its own 2 s; the first wait to end clears the state, so a second
    // copy does not stretch it.
    co_await delayFor(kCopiedFor);
    // The page may have gone during the wait, so the guard is tested again after it.
    if (self)
        self->setCopied(false);
}

void TextPreviewScreen::share()
{
    // Content and name are passed by value and the page itself is not, so a share still open when
    // the page closes touches nothing of it.
    fireAndForget(runShare(m_content, fileName()), "text preview share");
}

QCoro::Task<> TextPreviewScreen::runShare(QString content, QString subject)
{
    // The share sheet's outcome, dismissal or failure alike, is not reported.
    try {
        co_await system::ShareSheet::current().shareText(std::move(content), std::move(subject));
    } catch (...) {
    }
}

void TextPreviewScreen::setCopied(bool copied)
{
    // Repeated values stop here, so copiedChanged marks real changes only. With copies at 0 s and
    // 1.5 s, the first wait clears the state at 2 s, and the second wait's clear at 3.5 s finds it
    // already false.
    if (copied == m_copied)
        return;
    m_copied = copied;
    m_chip->setCopied(copied);
    m_terminalBar->copyControl()->setCopied(copied);
    m_copyButton->setCopied(copied);
    Q_EMIT copiedChanged(copied);
}

void TextPreviewScreen::closeScreen()
{
    // Emitted before the pop and whether or not a router is found; without one, the signal is the
    // only effect.
    Q_EMIT closeRequested();
    if (Router *router = Router::of(this))
        router->pop();
}

// Also lays out m_hint for the current width, which is why that member is mutable. The band grows
// with the wrapped text but is not lower than the scaled kHintHeight. The bar must have its
// geometry first, since the band starts beneath it.
QRectF TextPreviewScreen::hintRect() const
{
    const Responsive rs(this);
    const qreal pad = rs.space(ui::space::GapLarge);
    m_hint.setStyle(ui::TextStyle{rs.text(kHintPx), ui::FontWeight::Medium, 0, 1.35});
    const qreal text = m_hint.layout(std::max<qreal>(1, width() - 2 * pad - rs.icon(kHintGlyph) - ui::space::GapSmall));
    const qreal h = std::max<qreal>(rs.space(kHintHeight), text + 2 * rs.space(ui::space::Gap));
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: a bar 56 high at y 0
    // has bottom 55, and the band starts at 56.
    return {0, qreal(m_bar->geometry().bottom() + 1), qreal(width()), h};
}

QRectF TextPreviewScreen::bottomRect() const
{
    const Responsive rs(this);
    const qreal pad = rs.space(ui::space::GapLarge);
    // The padding scales with the screen but the button height does not; resizeEvent uses the same
    // two values to place the buttons.
    const qreal h = kTextPreviewScreenButtonHeight + 2 * pad;
    return {0, height() - h, qreal(width()), h};
}

QRectF TextPreviewScreen::panelRect() const
{
    const Responsive rs(this);
    const qreal pad = rs.space(ui::space::GapLarge);
    const QRectF hint = hintRect();
    const QRectF bottom = bottomRect();
    // The panel starts one pad below the hint and reaches down to the bottom bar, whose own
    // padding separates it from the buttons. With the hint ending at 100, the bottom bar at 700
    // and a pad of 16, it runs from 116 to 700. In a window too short for it, the height is 0.
    return QRectF(pad, hint.bottom() + pad, width() - 2 * pad, std::max<qreal>(0, bottom.top() - hint.bottom() - pad));
}

//  ┌ [x] Preview JSON / subtitle        (Copiar) ┐  bar, fixed
//  ├ (i) hint ───────────────────────────────────┤  accent band, fixed
//  │ ┌ ● ● ● file.json                   [copy] ┐│
//  │ │ content, scrolling                        ││
//  │ └───────────────────────────────────────────┘│
//  ├ [Compartilhar 1/3]  [Copiar conteúdo 2/3]   ┤  bottom bar, fixed
void TextPreviewScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const Responsive rs(this);
    // Must come before panelRect(), which reaches the bar's geometry through hintRect().
    m_bar->setGeometry(0, 0, width(), m_bar->sizeHint().height());
    const QRect panel = panelRect().toRect();
    const int barHeight = m_terminalBar->sizeHint().height();
    // One pixel in on each side, so the child does not cover the panel's border.
    m_terminalBar->setGeometry(panel.left() + 1, panel.top() + 1, panel.width() - 2, barHeight);
    const int inset = int(rs.space(ui::space::Gap));
    // With a panel at 100 that is 400 high, a bar of 40 and an inset of 12, the view starts at 147
    // and is 342 high, ending at 489, 11 pixels above the panel's end.
    m_text->setGeometry(panel.left() + inset, panel.top() + 1 + barHeight + inset / 2, panel.width() - 2 * inset,
                        std::max(0, panel.height() - barHeight - inset - inset / 2));

    QFont mono(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPixelSize(int(std::round(rs.text(kContentPx))));
    mono.setLetterSpacing(QFont::AbsoluteSpacing, kLetterSpacing);
    // The document is rebuilt when the font differs, for instance after a change of the responsive
    // text size, or when the content has not been put in yet, as on the first resize. A resize
    // that needs neither keeps the scroll position and the selection.
    if (m_text->font() != mono || m_text->document()->isEmpty() != m_content.isEmpty()) {
        m_text->setFont(mono);
        m_text->clear();
        // Formats first, then the text, so every block is laid out once with its line height.
        QTextCursor cursor(m_text->document());
        QTextBlockFormat block;
        block.setLineHeight(kLineHeightPercent, QTextBlockFormat::ProportionalHeight);
        // Set on the single empty block that clear() leaves; the blocks that insertText starts at
        // line breaks take over its format.
        cursor.setBlockFormat(block);
        QTextCharFormat ink;
        ink.setForeground(QColor::fromRgba(isJson() ? kJsonInk : kTextInk));
        cursor.setCharFormat(ink);
        cursor.insertText(m_content);
        // The insertion leaves the view's cursor after the text; moving it back opens the page at
        // the top.
        m_text->moveCursor(QTextCursor::Start);
    }

    const QRectF bottom = bottomRect();
    const qreal pad = rs.space(ui::space::GapLarge);
    const qreal inner = width() - 2 * pad - ui::space::Gap;
    const int shareWidth = int(inner / 3);
    const int top = int(bottom.top() + pad);
    m_shareButton->setGeometry(int(pad), top, shareWidth, kTextPreviewScreenButtonHeight);
    // The width is taken from the right margin, not as two thirds, so rounding leaves no gap
    // there. For a width of 400, a pad of 16 and a Gap of 12, inner is 356: share takes 118, and
    // copy runs from 146 to 384, 238 wide.
    m_copyButton->setGeometry(int(pad) + shareWidth + ui::space::Gap, top,
                              int(width() - pad) - (int(pad) + shareWidth + ui::space::Gap), kTextPreviewScreenButtonHeight);
}

void TextPreviewScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(ui::color::PageBackground));
    const Responsive rs(this);
    const QColor tint = accent();

    // Called before m_hint is measured and painted below, because this call lays the text out for
    // the current width.
    const QRectF hintBand = hintRect();
    QColor band = tint;
    band.setAlphaF(float(kHintTint));
    p.fillRect(hintBand, band);
    const qreal glyph = rs.icon(kHintGlyph);
    const qreal pad = rs.space(ui::space::GapLarge);
    // The local variable glyph does not hide the namespace here: a name before :: is looked up
    // among namespaces and types only.
    ui::IconGlyph{glyph::Info, glyph, tint}.paint(p, QRectF(pad, hintBand.center().y() - glyph / 2, glyph, glyph));
    m_hint.paint(p, QPointF(pad + glyph + ui::space::GapSmall, hintBand.center().y() - m_hint.height() / 2), tint);

    const QRectF panel = panelRect();
    // Painted before the panel, whose fill then covers the part of the shadow under it.
    ui::paintShadow(p, panel, ui::radius::Card, kPanelShadow);
    QPainterPath shape;
    // The half-pixel inset puts the middle of a one-pixel stroke on pixel centres, so the straight
    // edges stay sharp under antialiasing.
    shape.addRoundedRect(panel.adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Card, ui::radius::Card);
    p.fillPath(shape, QColor::fromRgba(kPanelFill));
    QColor border = tint;
    border.setAlphaF(float(kPanelBorder));
    p.setPen(QPen(border, ui::space::Hairline));
    p.drawPath(shape);

    const QRectF bottom = bottomRect();
    p.fillRect(QRectF(0, bottom.top(), width(), ui::space::Hairline), QColor(ui::color::Hairline));
}

} // namespace kelvra

#include "moc_text_preview_screen.cpp"
