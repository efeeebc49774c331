/*
 * Builds the ENEM card's menu in two shapes from one question and one answer state: a row of icon
 * buttons, or a single button that opens a sheet of tiles. The base class asks for buttons through
 * buildButtons, and sheetTiles makes the matching list for the sheet, so both must offer the same
 * actions in the same order. Both leave out community statistics and the AI entry under the same
 * two conditions, and both hand the work to EnemMenuActions. Taps on the row's buttons run one
 * event-loop turn later, since the action may cover or replace the view that was tapped.
 */
#include "features/screens/questions/widgets/enem/enem_question_menu_button.h"

#include "core/user/guardian/ai_access.h"
#include "features/screens/questions/widgets/enem/enem_menu_actions.h"
#include "core/widgets/questions/menu/menu_icon_button.h"
#include "core/widgets/questions/menu/question_menu_entry.h"
#include "platform/async/async.h"
#include "platform/ui/tokens.h"
#include "platform/ui/tooltip.h"

#include <QTimer>

namespace kelvra {

namespace {
// Applied to the inline icons only; the sheet's tiles use the same purple and red at full
// strength.
constexpr qreal kEnemMenuAccentAlpha = 0.8;
constexpr qreal kEnemMenuReportAlpha = 0.65;

// Holds the sheet's task in its own coroutine frame until the sheet is done, which gives
// fireAndForget one plain task to run.
QCoro::Task<> awaitEnemSheet(QCoro::Task<> opening)
{
    co_await std::move(opening);
}

// One icon of the inline row before its widget exists. A color of nullopt is passed on as it is,
// so the button gets no accent from here.
struct EnemInlineAction {
    char32_t icon;
    QString tooltip;
    std::optional<QColor> color;
    std::function<void()> action;
};
} // namespace

EnemQuestionMenuButton::EnemQuestionMenuButton(EnemQuestionModel question, EnemAnswerState answerState, QWidget *parent)
    : QuestionMenuRow(parent), m_question(std::move(question)), m_state(std::move(answerState))
{
    // Called from this body and not from the base constructor: buildButtons is virtual and reads
    // m_question and m_state, which are set only once the base part is complete.
    start();
}

QList<QuestionSheetTile> EnemQuestionMenuButton::sheetTiles(const EnemQuestionModel &q, const EnemAnswerState &state,
                                                            QWidget *context)
{
    // The actions run later than this call, so they hold copies of q and state and only a guarded
    // pointer to context. If the widget is destroyed in the meantime, ctx reads as null instead of
    // dangling.
    const QPointer<QWidget> ctx(context);
    QList<QuestionSheetTile> tiles;
    tiles.append({menu_glyph::Copy, QStringLiteral("Copiar enunciado"), QStringLiteral("Copia o texto do enunciado"),
                  std::nullopt, [ctx, q] { EnemMenuActions::copyStatement(ctx, q); }});
    tiles.append({menu_glyph::Link, QStringLiteral("Copiar link"), EnemMenuActions::linkSubtitle(q.id), std::nullopt,
                  [ctx, q] { EnemMenuActions::copyLink(ctx, q); }});
    // Tested while the list is built, so a tile reflects the state passed in and does not appear
    // or vanish in an open sheet.
    if (EnemMenuActions::hasCommunityStats(state))
        tiles.append({menu_glyph::Stats, QStringLiteral("Estatísticas da comunidade"),
                      QStringLiteral("Como a comunidade respondeu"), QColor(kMenuPurple),
                      [ctx, state] { EnemMenuActions::showCommunityStats(ctx, state); }});
    tiles.append({menu_glyph::About, QStringLiteral("Sobre a questão"), QStringLiteral("Disciplina, ano e detalhes"),
                  std::nullopt, [ctx, q] { EnemMenuActions::showStats(ctx, q); }});
    if (AiAccess::allowed())
        tiles.append({menu_glyph::Ai, QStringLiteral("Perguntar ao Kelvra AI"),
                      QStringLiteral("Tire dúvidas sobre esta questão"), QColor(kMenuPurple),
                      [ctx, q] { EnemMenuActions::askAi(ctx, q); }});
    tiles.append({menu_glyph::Report, QStringLiteral("Reportar erro"), QStringLiteral("Encontrou algum problema?"),
                  QColor(kMenuRed), [ctx, q] { EnemMenuActions::showReport(ctx, q); }});
    return tiles;
}

// Gives four to six buttons for the inline row, depending on the two conditions, or exactly one
// otherwise. An action added here needs its twin in sheetTiles, or it will exist at one window
// width only.
QList<QWidget *> EnemQuestionMenuButton::buildButtons(Presentation presentation)
{
    QList<QWidget *> buttons;
    if (presentation == Presentation::inlineRow) {
        const EnemQuestionModel q = m_question;
        const EnemAnswerState state = m_state;
        const QColor purple = ui::withAlpha(QColor(kMenuPurple), kEnemMenuAccentAlpha);
        QList<EnemInlineAction> actions;
        actions.append({menu_glyph::Copy, QStringLiteral("Copiar enunciado"), std::nullopt,
                        [this, q] { EnemMenuActions::copyStatement(this, q); }});
        actions.append({menu_glyph::Link, QStringLiteral("Copiar link"), std::nullopt,
                        [this, q] { EnemMenuActions::copyLink(this, q); }});
        if (EnemMenuActions::hasCommunityStats(state))
            actions.append({menu_glyph::Stats, QStringLiteral("Estatísticas da comunidade"), purple,
                            [this, state] { EnemMenuActions::showCommunityStats(this, state); }});
        actions.append({menu_glyph::About, QStringLiteral("Sobre a questão"), std::nullopt,
                        [this, q] { EnemMenuActions::showStats(this, q); }});
        if (AiAccess::allowed())
            actions.append({menu_glyph::Ai, QStringLiteral("Perguntar ao Kelvra AI"), purple,
                            [this, q] { EnemMenuActions::askAi(this, q); }});
        actions.append({menu_glyph::Report, QStringLiteral("Reportar erro"),
                        ui::withAlpha(QColor(kMenuRed), kEnemMenuReportAlpha),
                        [this, q] { EnemMenuActions::showReport(this, q); }});
        for (const EnemInlineAction &a : std::as_const(actions)) {
            auto *button = new MenuIconButton(a.icon, a.color, a.tooltip, this);
            // Copied out because actions is a local list that is gone when the button is pressed.
            // The timer takes this as its context, so a press is dropped if the menu is destroyed
            // before the timer fires.
            const std::function<void()> run = a.action;
            // After the tap's own event: an action may open a view over this one.
            button->onPressed = [this, run] { QTimer::singleShot(0, this, run); };
            ui::Tooltip::attach(button, a.tooltip, ui::TooltipPlacement::Above);
            buttons.append(button);
        }
    } else {
        auto *more = new MenuIconButton(menu_glyph::More, std::nullopt, QStringLiteral("Mais ações"), this);
        more->onPressed = [this] { QTimer::singleShot(0, this, [this] { openSheet(); }); };
        buttons.append(more);
    }
    return buttons;
}

// The tiles are built at each opening, so the statistics and AI conditions are tested again at
// that moment.
void EnemQuestionMenuButton::openSheet()
{
    fireAndForget(awaitEnemSheet(showQuestionActionsSheet(this, EnemMenuActions::sheetTitle(m_question),
                                                          sheetTiles(m_question, m_state, this))),
                  "ENEM question menu sheet");
}

} // namespace kelvra

#include "moc_enem_question_menu_button.cpp"
