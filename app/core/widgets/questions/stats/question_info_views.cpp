/*
 * Opens an information view in one of two forms and waits until it closes. showQuestionInfo takes
 * the notifier from the opener's scope, lets DesktopDialog decide whether the dialog form applies,
 * and otherwise builds a QuestionInfoSheet and shows it as a sheet route. In both forms the body
 * comes from the caller's factory and the content sits in a new theme scope holding that same
 * notifier. The sheet paints its own background and handle, while its title and divider get their
 * colours through palettes.
 */
#include "core/widgets/questions/stats/question_info_views.h"

#include "core/widgets/desktop_dialog.h"
#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/menu/menu_icon_button.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/fonts.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/sheet_route.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr qreal kInfoSheetTitle = 16;
constexpr qreal kInfoSheetIcon = 20;
constexpr int kInfoHandleWidth = 40;
constexpr int kInfoHandleHeight = 4;
constexpr int kInfoPadH = ui::space::Px20;
constexpr int kInfoHeaderHeight = 52;
constexpr char32_t kInfoCloseGlyph = 0xE1B2;  // x

// Awaits the close result and drops its value. The task is taken by value, so it lives in this
// coroutine's frame for the whole wait.
QCoro::Task<> awaitInfoClosed(QCoro::Task<QVariant> closed)
{
    (void)co_await std::move(closed);
}
} // namespace

// Stacks header, divider and scroll area from top to bottom. The body must not be null: it is
// reparented into the scrolling holder here and measured later in heightForWidth.
QuestionInfoSheet::QuestionInfoSheet(const QuestionInfoSheetSpec &spec, QWidget *body, QWidget *parent)
    : QuestionsThemedView(parent), m_title(spec.title), m_body(body)
{
    setAccessibleName(m_title);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, ui::space::Px20, 0, ui::space::Px16);
    column->setSpacing(0);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(kInfoPadH, 0, ui::space::Px12, 0);
    header->setSpacing(ui::space::Px10);
    auto *icon = new ui::IconGlyphView(ui::IconGlyph{spec.icon, kInfoSheetIcon, spec.iconColor}, this);
    icon->setFixedSize(int(kInfoSheetIcon), int(kInfoSheetIcon));
    header->addWidget(icon);
    auto *title = new QLabel(m_title, this);
    title->setFont(ui::font(ui::TextStyle{kInfoSheetTitle, ui::FontWeight::Bold}));
    m_titleLabel = title;
    header->addWidget(title, 1);
    auto *close = new MenuIconButton(kInfoCloseGlyph, std::nullopt, QStringLiteral("Fechar"), this);
    // The route is looked up at press time, because showQuestionInfo builds the sheet before the
    // route exists. When none is found, the press does nothing.
    close->onPressed = [this] {
        if (ui::ModalRoute *route = ui::ModalRoute::of(this))
            route->close();
    };
    m_close = close;
    header->addWidget(close);
    // The wrapper pins the header to a constant height, which heightForWidth counts on.
    auto *headerBox = new QWidget(this);
    headerBox->setFixedHeight(kInfoHeaderHeight);
    headerBox->setLayout(header);
    column->addWidget(headerBox);
    auto *divider = new QWidget(this);
    divider->setFixedHeight(ui::space::Hairline);
    divider->setAutoFillBackground(true);
    m_divider = divider;
    column->addWidget(divider);
    auto *holder = new QWidget;
    auto *holderColumn = new QVBoxLayout(holder);
    holderColumn->setContentsMargins(kInfoPadH, ui::space::Px16, kInfoPadH, 0);
    body->setParent(holder);
    holderColumn->addWidget(body);
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(holder);
    // The holder follows the viewport's width, so the body is laid out to the room there is while
    // the horizontal bar stays off.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // Cleared after setWidget, which turns the fill on. With it on, the holder would cover the
    // card colour drawn by paintEvent.
    holder->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    // Has to come last, since it dereferences the title label and the divider.
    themeChanged();
}

void QuestionInfoSheet::themeChanged()
{
    QPalette pal = m_titleLabel->palette();
    pal.setColor(QPalette::WindowText, notifier().textPrimary());
    m_titleLabel->setPalette(pal);
    QPalette dp = m_divider->palette();
    dp.setColor(QPalette::Window, notifier().borderSubtle());
    m_divider->setPalette(dp);
    update();
}

// Adds up the same vertical parts the constructor lays out, so a margin or height changed there
// must change here too. The body is measured at the width less both side paddings, never below 1;
// a body without height-for-width counts with its size hint.
int QuestionInfoSheet::heightForWidth(int width) const
{
    const int inner = std::max(1, width - kInfoPadH * 2);
    const int bodyH = m_body->hasHeightForWidth() ? m_body->heightForWidth(inner) : m_body->sizeHint().height();
    return ui::space::Px20 + kInfoHeaderHeight + ui::space::Hairline + ui::space::Px16 + bodyH + ui::space::Px16;
}

void QuestionInfoSheet::paintEvent(QPaintEvent *)
{
    const QuestionsDisplayNotifier &n = notifier();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(n.cardBackground());
    // The rectangle runs one radius past the bottom edge, so the lower rounded corners are clipped
    // and the sheet ends square.
    p.drawRoundedRect(QRectF(rect()).adjusted(0, 0, 0, ui::radius::Dialog), ui::radius::Dialog, ui::radius::Dialog);
    p.setBrush(n.borderDefault());
    p.drawRoundedRect(QRectF((width() - kInfoHandleWidth) / 2.0, ui::space::Px8, kInfoHandleWidth, kInfoHandleHeight),
                      ui::radius::Handle, ui::radius::Handle);
}

// Finishes at once without a context or window. The specs and the body factory are by-value
// parameters, so they last across the suspension; the notifier is held as a plain pointer and must
// outlive the view.
QCoro::Task<> showQuestionInfo(QWidget *context, QuestionInfoDialog dialog, QuestionInfoSheetSpec sheet,
                               QuestionInfoBody body)
{
    if (!context || !context->window())
        co_return;
    QuestionsDisplayNotifier *notifier = &QuestionsThemeScope::of(context);
    if (DesktopDialog::applies(context)) {
        // Captures copies, and creates scope, body and dialog only when called.
        const std::function<QWidget *()> builder = [notifier, dialog, body]() -> QWidget * {
            auto *scope = new QuestionsThemeScope(notifier);
            DesktopDialogOptions o;
            o.icon = dialog.icon;
            o.accent = dialog.accent;
            o.title = dialog.title;
            o.subtitle = dialog.subtitle;
            o.body = body(true);
            o.maxWidth = dialog.maxWidth;
            o.scrollable = true;
            o.palette = notifier->dialogPalette();
            scope->setChild(new DesktopDialog(o));
            scope->setMaximumWidth(dialog.maxWidth);
            return scope;
        };
        QCoro::Task<QVariant> shown = DesktopDialog::show(context, builder);
        co_await awaitInfoClosed(std::move(shown));
        co_return;
    }
    auto *scope = new QuestionsThemeScope(notifier);
    auto *view = new QuestionInfoSheet(sheet, body(false));
    scope->setChild(view);
    // Asks for the sheet's natural height, capped at its share of the window: 800 high at 0.85
    // allows 680, and a taller body scrolls.
    scope->setMinimumHeight(std::min(view->heightForWidth(context->window()->width()),
                                     int(context->window()->height() * sheet.maxHeightFraction)));
    ui::SheetOptions options;
    options.maxHeightFraction = sheet.maxHeightFraction;
    ui::SheetRoute *route = ui::SheetRoute::show(context, scope, options);
    QCoro::Task<QVariant> closed = route->result();
    co_await awaitInfoClosed(std::move(closed));
}

} // namespace kelvra

#include "moc_question_info_views.cpp"
