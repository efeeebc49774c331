/*
 * Builds the sheet of question actions and shows it on a sheet route. tilesFor turns the
 * question's state into tiles that each carry their own action; QuestionActionsSheet stacks them
 * under a header in a scroll area, and showQuestionActionsSheet sizes it, presents it and waits
 * for it to close. A tapped tile closes the route without a value and queues its action on the
 * event loop, so the waiting coroutine never learns which tile was chosen. Theme colours come from
 * the scope copied from the opening widget.
 */
#include "core/widgets/questions/menu/question_actions_sheet.h"

#include "core/user/guardian/ai_access.h"
#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/attach/question_attachment.h"
#include "core/widgets/questions/menu/question_menu_actions.h"
#include "core/widgets/questions/menu/question_menu_entry.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/fonts.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/pressable.h"
#include "platform/ui/sheet_route.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace kelvra {

namespace {
// Used both as the tile's fixed height and in heightForWidth, so the two stay in step when it
// changes.
constexpr int kActionsTileHeight = 60;
constexpr int kTileSquare = 36;
constexpr qreal kActionsTileIcon = 18;
constexpr qreal kTileTitle = 14;
constexpr qreal kTileSubtitle = 12;
constexpr qreal kTileTint = 0.14;
constexpr qreal kSheetTitleSize = 15;
constexpr qreal kSheetTitleIcon = 20;
constexpr int kActionsHandleWidth = 40;
constexpr int kActionsHandleHeight = 4;
constexpr int kSheetPadH = ui::space::Px20;
constexpr int kActionsHeaderHeight = 52;

// One row of the sheet: a tinted square with the icon, then title and subtitle. Without an accent
// the square and icon use the secondary text colour.
class SheetTileView : public ui::Pressable {
public:
    SheetTileView(QuestionSheetTile tile, QWidget *parent) : ui::Pressable(parent), m_tile(std::move(tile))
    {
        ui::setAccessibleRole(this, QAccessible::Button);
        setAccessibleName(m_tile.title);
        setAccessibleDescription(m_tile.subtitle);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setFixedHeight(kActionsTileHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QuestionsDisplayNotifier &n = QuestionsThemeScope::of(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (isPressed())
            p.fillRect(rect(), ui::withAlpha(n.textPrimary(), kTileTint / 2));
        const QColor accent = m_tile.accent.value_or(n.textSecondary());
        // Centred vertically: (60 - 36) / 2.0 leaves 12 above and below. The icon inside it is
        // inset by (36 - 18) / 2 = 9 on each side.
        const QRectF square(kSheetPadH, (height() - kTileSquare) / 2.0, kTileSquare, kTileSquare);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::withAlpha(accent, kTileTint));
        p.drawRoundedRect(square, ui::radius::Control, ui::radius::Control);
        ui::IconGlyph{m_tile.icon, kActionsTileIcon, accent}.paint(p, square.adjusted((kTileSquare - kActionsTileIcon) / 2,
                                                                              (kTileSquare - kActionsTileIcon) / 2,
                                                                              -(kTileSquare - kActionsTileIcon) / 2,
                                                                              -(kTileSquare - kActionsTileIcon) / 2));
        const qreal x = square.right() + ui::space::Px14;
        const qreal w = width() - x - kSheetPadH;
        const QFont titleFont = ui::font(ui::TextStyle{kTileTitle, ui::FontWeight::SemiBold});
        const QFont subFont = ui::font(ui::TextStyle{kTileSubtitle, ui::FontWeight::Regular});
        const qreal th = QFontMetricsF(titleFont).height();
        const qreal sh = QFontMetricsF(subFont).height();
        const qreal top = (height() - th - sh - ui::space::Px2) / 2;
        // Only an accent equal to kMenuRed colours the title too; other accents stay on the icon
        // and its square.
        const bool red = m_tile.accent && m_tile.accent->rgba() == kMenuRed;
        p.setFont(titleFont);
        p.setPen(red ? QColor(kMenuRed) : n.textPrimary());
        // Both texts are cut with an ellipsis at the width left beside the icon and never wrap,
        // which is what lets every tile keep one fixed height.
        p.drawText(QRectF(x, top, w, th), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(titleFont).elidedText(m_tile.title, Qt::ElideRight, w));
        p.setFont(subFont);
        p.setPen(n.textTertiary());
        p.drawText(QRectF(x, top + th + ui::space::Px2, w, sh), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(subFont).elidedText(m_tile.subtitle, Qt::ElideRight, w));
    }

private:
    QuestionSheetTile m_tile;
};

// The grab handle and the title row.
class SheetHeader : public QuestionsThemedView {
public:
    SheetHeader(QString title, QWidget *parent) : QuestionsThemedView(parent), m_title(std::move(title))
    {
        // The extra Px12 is the strip above the title row that holds the handle; paintEvent starts
        // the row at the same offset, and heightForWidth adds the same sum.
        setFixedHeight(kActionsHeaderHeight + ui::space::Px12);
        setAccessibleName(m_title);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QuestionsDisplayNotifier &n = notifier();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(n.borderDefault());
        p.drawRoundedRect(QRectF((width() - kActionsHandleWidth) / 2.0, ui::space::Px10, kActionsHandleWidth, kActionsHandleHeight),
                          ui::radius::Handle, ui::radius::Handle);
        const qreal rowTop = ui::space::Px12;
        const qreal mid = rowTop + kActionsHeaderHeight / 2.0;
        ui::IconGlyph{menu_glyph::Question, kSheetTitleIcon, n.primaryAccent()}.paint(
            p, QRectF(kSheetPadH, mid - kSheetTitleIcon / 2, kSheetTitleIcon, kSheetTitleIcon));
        const QFont f = ui::font(ui::TextStyle{kSheetTitleSize, ui::FontWeight::Bold});
        const qreal x = kSheetPadH + kSheetTitleIcon + ui::space::Px10;
        const qreal w = width() - x - kSheetPadH;
        p.setFont(f);
        p.setPen(n.textPrimary());
        p.drawText(QRectF(x, rowTop, w, kActionsHeaderHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(f).elidedText(m_title, Qt::ElideRight, w));
        p.fillRect(QRectF(0, height() - ui::space::Hairline, width(), ui::space::Hairline), n.borderSubtle());
    }

private:
    QString m_title;
};
} // namespace

// True only for a confirmed answer whose result carries statistics with at least one attempt. The
// order matters: each optional is tested before it is read. tilesFor dereferences in.result on the
// strength of this check, so dropping the result test here would break it there.
bool QuestionMenuInputs::hasCommunityStats() const
{
    return isConfirmed && result && result->communityStats && result->communityStats->totalAttempts > 0;
}

QString QuestionActionsSheet::sheetTitle(const QuestionModel &question)
{
    const QString name = olympiadDisplayName(question);
    return name.isEmpty() ? QStringLiteral("Ações da Questão") : QStringLiteral("Questão · ") + name;
}

// Returns four to six tiles: copying the text, the link, the details and the report are always
// there, while statistics and the AI depend on state. The actions run later, when the inputs may
// be gone, so they capture the question by value and the context through a QPointer, which becomes
// null if that widget is destroyed.
QList<QuestionSheetTile> QuestionActionsSheet::tilesFor(const QuestionMenuInputs &in, QWidget *context)
{
    const QPointer<QWidget> ctx(context);
    const QuestionModel q = in.question;
    QList<QuestionSheetTile> tiles;
    tiles.append({menu_glyph::Copy, QStringLiteral("Copiar enunciado"), QStringLiteral("Copia o texto da questão"),
                  std::nullopt, [ctx, q] { QuestionMenuActions::copyStatement(ctx, q); }});
    tiles.append({menu_glyph::Link, QStringLiteral("Copiar link"), QuestionMenuActions::shortLink(q.id), std::nullopt,
                  [ctx, q] { QuestionMenuActions::copyLink(ctx, q); }});
    if (in.hasCommunityStats()) {
        const AnswerResult result = *in.result;
        const std::optional<QString> selected = in.selectedAlternativeId;
        tiles.append({menu_glyph::Stats, QStringLiteral("Estatísticas da Comunidade"),
                      QStringLiteral("Como a comunidade respondeu"), QColor(kMenuPurple),
                      [ctx, q, result, selected] { QuestionMenuActions::showCommunityStats(ctx, q, result, selected); }});
    }
    tiles.append({menu_glyph::About, QStringLiteral("Sobre a questão"), QStringLiteral("Dificuldade, ano e detalhes"),
                  std::nullopt, [ctx, q] { QuestionMenuActions::showStats(ctx, q); }});
    // Asked once, while the list is built; a change of access while the sheet is open does not add
    // or remove the tile.
    if (AiAccess::allowed())
        tiles.append({menu_glyph::Ai, QStringLiteral("Perguntar ao Kelvra AI"),
                      QStringLiteral("Tire dúvidas sobre esta questão"), QColor(kMenuPurple),
                      [ctx, q] { QuestionMenuActions::askAi(ctx, q); }});
    tiles.append({menu_glyph::Report, QStringLiteral("Reportar erro"), QStringLiteral("Encontrou algum problema?"),
                  QColor(kMenuRed), [ctx, q] { QuestionMenuActions::showReport(ctx, q); }});
    return tiles;
}

// context is the widget the actions work on, while parent only owns the sheet; they may differ.
QuestionActionsSheet::QuestionActionsSheet(const QuestionMenuInputs &inputs, QWidget *context, QWidget *parent)
    : QuestionActionsSheet(sheetTitle(inputs.question), tilesFor(inputs, context), parent)
{
}

QuestionActionsSheet::QuestionActionsSheet(QString title, const QList<QuestionSheetTile> &tiles, QWidget *parent)
    : QuestionsThemedView(parent), m_title(std::move(title))
{
    setAccessibleName(m_title);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, ui::space::Px12);
    column->setSpacing(0);
    column->addWidget(new SheetHeader(m_title, this));
    auto *list = new QWidget;
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, ui::space::Px8, 0, 0);
    rows->setSpacing(0);
    for (const QuestionSheetTile &tile : tiles) {
        auto *view = new SheetTileView(tile, list);
        // Copied because tile refers into the caller's list, which need not outlive this
        // constructor.
        const std::function<void()> action = tile.action;
        // The sheet closes first; the action runs once it is gone.
        view->onPressed = [this, action] {
            if (ui::ModalRoute *route = ui::ModalRoute::of(this))
                route->close();
            // Queued without a receiver object, so destroying the sheet does not cancel it. For
            // the same reason an action must not rely on the sheet and has to guard whatever it
            // captures. A tile with an empty action just closes the sheet.
            if (action)
                QTimer::singleShot(0, action);
        };
        rows->addWidget(view);
        m_tiles.append(view);
    }
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(list);
    // Stretches the list to the viewport's width, so the tiles fill the sheet from edge to edge.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget, which turns the list's background filling on. With either the
    // viewport or the list filled, the card colour painted by the sheet would be hidden behind the
    // tiles.
    list->setAutoFillBackground(false);
    scroll->setMinimumHeight(list->sizeHint().height());
    column->addWidget(scroll);
}

// Repeats the layout's arithmetic: the header, the margin above the rows, the tiles and the bottom
// margin. Going from four tiles to six adds 2 * 60 = 120. The width is ignored because no text
// wraps. A change to the constructor's margins or spacing must be made here too.
int QuestionActionsSheet::heightForWidth(int) const
{
    return kActionsHeaderHeight + ui::space::Px12 + ui::space::Px8 + int(m_tiles.size()) * kActionsTileHeight + ui::space::Px12;
}

void QuestionActionsSheet::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(notifier().borderSubtle(), ui::space::Hairline));
    p.setBrush(notifier().cardBackground());
    // The rectangle runs past the bottom edge by the corner radius, so the lower corners and
    // border are clipped away: only the top looks rounded and the sides reach straight down.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, ui::radius::Dialog), ui::radius::Dialog,
                      ui::radius::Dialog);
}

// A plain function, not a coroutine: it hands back the other overload's task. With a null context
// it skips building tiles and passes the null on, where the first check ends the task at once.
QCoro::Task<> showQuestionActionsSheet(QWidget *context, QuestionMenuInputs inputs)
{
    if (!context)
        return showQuestionActionsSheet(context, QString(), {});
    return showQuestionActionsSheet(context, QuestionActionsSheet::sheetTitle(inputs.question),
                                    QuestionActionsSheet::tilesFor(inputs, context));
}

QCoro::Task<> showQuestionActionsSheet(QWidget *context, QString title, QList<QuestionSheetTile> tiles)
{
    if (!context || !context->window())
        co_return;
    auto *scope = new QuestionsThemeScope(&QuestionsThemeScope::of(context));
    auto *sheet = new QuestionActionsSheet(title, tiles);
    // Asks for the full content height up front; maxHeightFraction below sets the limit for a long
    // list.
    scope->setMinimumHeight(sheet->heightForWidth(context->window()->width()));
    scope->setChild(sheet);
    ui::SheetOptions options;
    options.maxHeightFraction = QuestionActionsSheet::kMaxHeight;
    ui::SheetRoute *route = ui::SheetRoute::show(context, scope, options);
    // Finishes when the sheet closes, whether by a tile or by dismissal. The chosen action is
    // queued separately, so a caller must not assume that it has already run.
    QCoro::Task<QVariant> closed = route->result();
    (void)co_await std::move(closed);
}

} // namespace kelvra

#include "moc_question_actions_sheet.cpp"
