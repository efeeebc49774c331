/*
 * Shows the details of a question, or how the community answered it, as a dialog where
 * DesktopDialog applies and as a bottom sheet elsewhere. Each entry point is a coroutine that ends
 * once its view is closed. It takes the display notifier from the caller's context, builds the
 * body and wraps it in a theme scope made from that notifier, so the view has the opener's
 * colours. The sheet's frame paints its card, handle, icon and title itself and leaves the close
 * button and the scrolling body to a layout, so the constructor, heightForWidth and paintEvent
 * rely on the same constants.
 */
#include "features/screens/questions/widgets/stats/question_stats_views.h"

#include "core/widgets/desktop_dialog.h"
#include "features/screens/questions/services/questions_display_notifier.h"
#include "features/screens/questions/widgets/question/alternative_look.h"
#include "features/screens/questions/widgets/shared/questions_theme_scope.h"
#include "features/screens/questions/widgets/stats/question_stats_sheet.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/fonts.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/pressable.h"
#include "platform/ui/sheet_route.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kAboutGlyph = 0xE0F9;   // info
constexpr char32_t kStatsGlyph = 0xE2A3;   // chart-column
constexpr char32_t kStatsCloseGlyph = 0xE1B2;   // x
constexpr QRgb kCommunityPurple = 0xFF8B45A3;
constexpr int kAboutDialogWidth = 680;
constexpr int kCommunityDialogWidth = 640;
constexpr int kAboutDialogColumns = 3;
constexpr int kAboutSheetColumns = 2;
constexpr int kStatsHandleWidth = 40;
constexpr int kStatsHandleHeight = 4;
constexpr int kStatsHeaderHeight = 52;
constexpr int kStatsHandleSpace = 12;
constexpr qreal kStatsTitle = 16;
constexpr qreal kStatsTitleIcon = 20;
constexpr int kStatsClose = 32;
constexpr qreal kStatsCloseIcon = 18;
constexpr int kStatsSheetPad = 20;

class StatsSheetClose : public ui::Pressable {
public:
    explicit StatsSheetClose(QWidget *parent) : ui::Pressable(parent)
    {
        ui::setAccessibleRole(this, QAccessible::Button);
        setAccessibleName(QStringLiteral("Fechar"));
        setCursor(Qt::PointingHandCursor);
        setFixedSize(kStatsClose, kStatsClose);
        // The route is looked up on the press, not in the constructor, because the button is built
        // before its sheet is opened. Outside a route the press does nothing.
        onPressed = [this] {
            if (ui::ModalRoute *route = ui::ModalRoute::of(this))
                route->close();
        };
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Read on each paint, so the button takes the colours of the scope it sits in at that
        // moment.
        const QuestionsDisplayNotifier &n = QuestionsThemeScope::of(this);
        if (isPressed()) {
            p.setPen(Qt::NoPen);
            p.setBrush(n.surfaceLight());
            p.drawEllipse(QRectF(rect()));
        }
        ui::IconGlyph{kStatsCloseGlyph, kStatsCloseIcon, n.textSecondary()}.paint(p, QRectF(rect()));
    }
};

// The scope around a desktop dialog, sized by the dialog it holds: the dialog route asks
// its content for a height at the width it gives.
class StatsDialogScope : public QuestionsThemeScope {
public:
    using QuestionsThemeScope::QuestionsThemeScope;
    // The scope is created before its dialog, so each of these overrides also has to answer
    // without a child: no height for width, a height of 0 and invalid sizes.
    [[nodiscard]] bool hasHeightForWidth() const override { return child() && child()->hasHeightForWidth(); }
    [[nodiscard]] int heightForWidth(int width) const override { return child() ? child()->heightForWidth(width) : 0; }
    [[nodiscard]] QSize sizeHint() const override { return child() ? child()->sizeHint() : QSize(); }
    [[nodiscard]] QSize minimumSizeHint() const override { return child() ? child()->minimumSizeHint() : QSize(); }
};

// Needs a valid route, which is used at once. The task is taken out first, so the route is not
// touched after the wait, and the closing value is dropped because these views return nothing.
QCoro::Task<> awaitStatsRoute(ui::SheetRoute *route)
{
    QCoro::Task<QVariant> closed = route->result();
    (void)co_await std::move(closed);
}

// The sheet of a stats view over the window of context, in the opener's theme.
ui::SheetRoute *openStatsSheet(QWidget *context, QuestionsDisplayNotifier &notifier, QuestionStatsSheetFrame *frame,
                               qreal maxHeight)
{
    auto *scope = new QuestionsThemeScope(&notifier);
    // The smaller of the frame's natural height at the window's width and the allowed share of the
    // window. In a window 800 high with a share of 0.5 the limit is 400: a frame of 300 keeps 300,
    // one of 600 gets 400 and scrolls.
    scope->setMinimumHeight(std::min(frame->heightForWidth(context->window()->width()),
                                     int(context->window()->height() * maxHeight)));
    scope->setChild(frame);
    ui::SheetOptions options;
    options.maxHeightFraction = maxHeight;
    return ui::SheetRoute::show(context, scope, options);
}
} // namespace

// The body moves into the scroll area's inner widget, which owns it from then on; m_body stays as
// a plain pointer for measuring. It must not be null, since it is used without a test.
QuestionStatsSheetFrame::QuestionStatsSheetFrame(char32_t icon, QColor iconColor, QString title, QWidget *body,
                                                 QWidget *parent)
    : QuestionsThemedView(parent), m_title(std::move(title)), m_body(body), m_iconGlyph(icon), m_iconColor(std::move(iconColor))
{
    setAccessibleName(m_title);
    auto *column = new QVBoxLayout(this);
    // The top margin is the strip in which paintEvent draws the grab handle.
    column->setContentsMargins(0, kStatsHandleSpace, 0, 0);
    column->setSpacing(0);
    auto *header = new QWidget(this);
    header->setFixedHeight(kStatsHeaderHeight);
    auto *row = new QHBoxLayout(header);
    // The right margin is 20 - 6 = 14 because the 32 wide button has 7 of empty space around its
    // 18 wide glyph; the visible cross thus ends 21 from the edge, nearly in line with the padding
    // on the left.
    row->setContentsMargins(kStatsSheetPad, 0, kStatsSheetPad - ui::space::Px6, 0);
    row->setSpacing(ui::space::Px10);
    // The icon and the title are painted by the frame; the row holds the close button.
    row->addStretch(1);
    row->addWidget(new StatsSheetClose(header), 0, Qt::AlignVCenter);
    column->addWidget(header);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Ties the inner widget to the viewport's width, so the body is laid out to fit; with the
    // horizontal bar off, wider content could not be reached by one.
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto *padded = new QWidget;
    padded->setAutoFillBackground(false);
    auto *inner = new QVBoxLayout(padded);
    inner->setContentsMargins(kStatsSheetPad, kStatsSheetPad, kStatsSheetPad, kStatsSheetPad);
    inner->addWidget(body);
    // Takes up the spare height when the viewport is taller than the body, which keeps the body at
    // the top.
    inner->addStretch(1);
    scroll->setWidget(padded);
    column->addWidget(scroll, 1);
}

// Adds up what the constructor lays out, with the body measured at the width left between the
// paddings. At 390 the body gets 350; if it then needs 400, the result is 12 + 52 + 40 + 400 = 504
// plus the hairline.
int QuestionStatsSheetFrame::heightForWidth(int width) const
{
    const int inner = width - 2 * kStatsSheetPad;
    const int body = m_body->hasHeightForWidth() ? m_body->heightForWidth(inner) : m_body->sizeHint().height();
    return kStatsHandleSpace + kStatsHeaderHeight + ui::space::Hairline + 2 * kStatsSheetPad + body;
}

void QuestionStatsSheetFrame::paintEvent(QPaintEvent *)
{
    const QuestionsDisplayNotifier &n = notifier();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(n.borderSubtle(), ui::space::Hairline));
    p.setBrush(n.cardBackground());
    // The rectangle reaches past the widget's bottom by the corner radius, so the lower corners
    // and the bottom line are clipped away and only the top looks rounded.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, ui::radius::Dialog), ui::radius::Dialog, ui::radius::Dialog);
    p.setPen(Qt::NoPen);
    p.setBrush(n.borderDefault());
    // Starts at 5 and is 4 high, so it ends at 9, inside the 12 kept free above the header.
    p.drawRoundedRect(QRectF((width() - kStatsHandleWidth) / 2.0, ui::space::Px4 + 1, kStatsHandleWidth, kStatsHandleHeight),
                      ui::radius::Handle, ui::radius::Handle);
    // Centre of the header row, 12 + 26 = 38, which puts the 20 high icon at 28.
    const qreal mid = kStatsHandleSpace + kStatsHeaderHeight / 2.0;
    ui::IconGlyph{m_iconGlyph, kStatsTitleIcon, m_iconColor}.paint(
        p, QRectF(kStatsSheetPad, mid - kStatsTitleIcon / 2, kStatsTitleIcon, kStatsTitleIcon));
    const QFont f = ui::font(ui::TextStyle{kStatsTitle, ui::FontWeight::Bold});
    const qreal x = kStatsSheetPad + kStatsTitleIcon + ui::space::Px10;
    // Stops short of the close button: at a width of 390 the title runs from 50 to 338 and the
    // button begins at 344. A longer title is elided to this width.
    const qreal w = width() - x - kStatsSheetPad - kStatsClose;
    p.setFont(f);
    p.setPen(n.textPrimary());
    p.drawText(QRectF(x, kStatsHandleSpace, w, kStatsHeaderHeight), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(f).elidedText(m_title, Qt::ElideRight, w));
    p.fillRect(QRectF(0, kStatsHandleSpace + kStatsHeaderHeight, width(), ui::space::Hairline), n.borderSubtle());
}

// Labels and keys are parallel lists, one entry for each alternative in the question's order. The
// letter comes from orderIndex and not from the position in the list, and the key is the
// alternative's id, so that the correct and selected ids can be matched against it. Missing
// statistics become a default CommunityStats.
CommunityChartInputs communityChartInputsFor(const QuestionModel &question, const AnswerResult &result,
                                             const std::optional<QString> &selectedAlternativeId)
{
    CommunityChartInputs in;
    in.stats = result.communityStats.value_or(CommunityStats{});
    for (const AlternativeModel &a : question.alternatives) {
        in.labels.append(alternativeLetter(a.orderIndex));
        in.keys.append(a.id);
    }
    in.correctKey = result.correctAlternativeId;
    in.selectedKey = selectedAlternativeId;
    return in;
}

// With an olympiad name "X" and the year 2021 this gives "X · 2021"; without a name it is the year
// alone, with no separator.
QString questionStatsSubtitle(const QuestionModel &question)
{
    QStringList parts;
    if (question.olympiadName)
        parts.append(*question.olympiadName);
    parts.append(QString::number(question.year));
    return parts.join(QStringLiteral(" · "));
}

// The question is taken by value, so the coroutine holds its own copy and the caller's may go away
// while the view is open.
QCoro::Task<> showQuestionStats(QWidget *context, QuestionModel question)
{
    if (!context || !context->window())
        co_return;
    QuestionsDisplayNotifier &notifier = QuestionsThemeScope::of(context);
    const QPointer<QuestionsDisplayNotifier> n(&notifier);
    if (DesktopDialog::applies(context)) {
        // The builder captures copies and not references to this coroutine's locals, so it does
        // not depend on when it is called.
        QCoro::Task<QVariant> closed = DesktopDialog::show(context, [n, question] {
            auto *scope = new StatsDialogScope(n.data());
            DesktopDialogOptions options;
            options.icon = kAboutGlyph;
            options.accent = n->primaryAccent();
            options.title = QStringLiteral("Sobre a questão");
            options.subtitle = questionStatsSubtitle(question);
            // Three columns in the dialog, against two in the sheet further down.
            options.body = new QuestionStatsBody(question, kAboutDialogColumns, *n);
            options.maxWidth = kAboutDialogWidth;
            options.palette = n->dialogPalette();
            scope->setChild(new DesktopDialog(options));
            // The scope gets the same limit as the dialog inside it; the two widths must stay
            // equal, or the scope and its dialog would disagree on the size.
            scope->setMaximumWidth(kAboutDialogWidth);
            return scope;
        });
        (void)co_await std::move(closed);
        co_return;
    }
    auto *frame = new QuestionStatsSheetFrame(kAboutGlyph, notifier.primaryAccent(), QStringLiteral("Sobre a questão"),
                                              new QuestionStatsBody(question, kAboutSheetColumns, notifier));
    co_await awaitStatsRoute(openStatsSheet(context, notifier, frame, kAboutSheetMaxHeight));
}

// Besides a context with a window this needs communityStats in the result; without them it ends at
// once and opens nothing, so the default used by communityChartInputsFor is not reached from here.
QCoro::Task<> showQuestionCommunityStats(QWidget *context, QuestionModel question, AnswerResult result,
                                         std::optional<QString> selectedAlternativeId)
{
    if (!context || !context->window() || !result.communityStats)
        co_return;
    QuestionsDisplayNotifier &notifier = QuestionsThemeScope::of(context);
    const QPointer<QuestionsDisplayNotifier> n(&notifier);
    // Worked out once for the dialog and the sheet alike, so both show the same data; the builder
    // below carries its own copy.
    const CommunityChartInputs inputs = communityChartInputsFor(question, result, selectedAlternativeId);
    if (DesktopDialog::applies(context)) {
        QCoro::Task<QVariant> closed = DesktopDialog::show(context, [n, inputs] {
            auto *scope = new StatsDialogScope(n.data());
            DesktopDialogOptions options;
            options.icon = kStatsGlyph;
            // A fixed purple in either theme, where the question's own view uses the theme's
            // primary accent; the sheet below uses the same colour.
            options.accent = QColor(kCommunityPurple);
            options.title = QStringLiteral("Estatísticas da Comunidade");
            options.subtitle = QStringLiteral("Como a comunidade respondeu esta questão");
            options.body = new CommunityStatsChart(inputs);
            options.maxWidth = kCommunityDialogWidth;
            options.palette = n->dialogPalette();
            scope->setChild(new DesktopDialog(options));
            scope->setMaximumWidth(kCommunityDialogWidth);
            return scope;
        });
        (void)co_await std::move(closed);
        co_return;
    }
    auto *frame = new QuestionStatsSheetFrame(kStatsGlyph, QColor(kCommunityPurple),
                                              QStringLiteral("Estatísticas da Comunidade"), new CommunityStatsChart(inputs));
    // The coroutine stays suspended here until the sheet closes, so a caller that awaits it goes
    // on only afterwards.
    co_await awaitStatsRoute(openStatsSheet(context, notifier, frame, kCommunitySheetMaxHeight));
}

} // namespace kelvra

#include "moc_question_stats_views.cpp"
