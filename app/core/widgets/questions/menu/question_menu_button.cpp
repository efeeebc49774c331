/*
 * Builds the buttons of a question card's menu and opens the remaining actions from "more". The
 * base row asks buildButtons for a presentation at the start and again when the window crosses the
 * width line, and the buttons read the inputs stored at construction. A tap on an icon button runs
 * a QuestionMenuActions function directly, while "more" opens either the popup made from
 * popupEntries or the bottom sheet made from the same inputs.
 */
#include "core/widgets/questions/menu/question_menu_button.h"

#include "core/user/guardian/ai_access.h"
#include "core/widgets/desktop_dialog.h"
#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/menu/menu_icon_button.h"
#include "core/widgets/questions/menu/question_actions_popup.h"
#include "core/widgets/questions/menu/question_menu_actions.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "platform/async/async.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/pressable.h"
#include "platform/ui/tokens.h"
#include "platform/ui/tooltip.h"

#include <QPainter>
#include <QTimer>

namespace kelvra {

namespace {
// Owns the opening task in its own frame until the popup or sheet is done.
QCoro::Task<> awaitMenuOpening(QCoro::Task<> opening)
{
    co_await std::move(opening);
}
} // namespace

QuestionMenuButton::QuestionMenuButton(const QuestionModel &question, std::optional<QString> selectedAlternativeId,
                                       bool isConfirmed, std::optional<AnswerResult> result, QWidget *parent)
    : QuestionMenuRow(parent), m_inputs{question, std::move(selectedAlternativeId), isConfirmed, std::move(result)}
{
    // Called here and not in the base constructor, because it reaches the virtual buildButtons,
    // which needs this class constructed and m_inputs filled.
    start();
}

QList<QWidget *> QuestionMenuButton::buildButtons(Presentation presentation)
{
    QList<QWidget *> buttons;
    const QuestionModel q = m_inputs.question;
    if (presentation == Presentation::inlineRow) {
        // The dereference of the result below relies on this check, which holds only when a result
        // is present.
        if (m_inputs.hasCommunityStats()) {
            auto *stats = new MenuIconButton(menu_glyph::Stats, QColor(kMenuPurple),
                                             QStringLiteral("Estatísticas da comunidade"), this);
            const AnswerResult result = *m_inputs.result;
            const std::optional<QString> selected = m_inputs.selectedAlternativeId;
            stats->onPressed = [this, q, result, selected] {
                QuestionMenuActions::showCommunityStats(this, q, result, selected);
            };
            ui::Tooltip::attach(stats, QStringLiteral("Estatísticas da comunidade"), ui::TooltipPlacement::Above);
            buttons.append(stats);
        }
        // Access is asked for when the row is built, not on each tap.
        if (AiAccess::allowed()) {
            auto *ai = new MenuIconButton(menu_glyph::Ai, QColor(kMenuPurple), QStringLiteral("Perguntar ao Kelvra AI"),
                                          this);
            ai->onPressed = [this, q] { QuestionMenuActions::askAi(this, q); };
            ui::Tooltip::attach(ai, QStringLiteral("Perguntar ao Kelvra AI"), ui::TooltipPlacement::Above);
            buttons.append(ai);
        }
    }
    // Must be appended last, since moreButton() takes the last of the buttons. Its timer has this
    // row as context, so a row destroyed before the timer fires opens nothing.
    auto *more = new MenuIconButton(menu_glyph::More, std::nullopt, QStringLiteral("Mais ações"), this);
    // Opened after the tap's own event, so the popup never sees the release that opened it.
    more->onPressed = [this] { QTimer::singleShot(0, this, [this] { openMore(); }); };
    buttons.append(more);
    return buttons;
}

QList<QuestionMenuEntry> QuestionMenuButton::popupEntries()
{
    // The entries hold a QPointer and their own copy of the question, so they can outlive this
    // row. Once it is gone the actions receive null: the copies still work without a toast, and
    // the statistics and report do nothing.
    const QPointer<QWidget> ctx(this);
    const QuestionModel q = m_inputs.question;
    return {
        {menu_glyph::Copy, QStringLiteral("Copiar enunciado"), std::nullopt,
         [ctx, q] { QuestionMenuActions::copyStatement(ctx, q); }, false},
        {menu_glyph::Link, QStringLiteral("Copiar link"), std::nullopt, [ctx, q] { QuestionMenuActions::copyLink(ctx, q); },
         false},
        {menu_glyph::About, QStringLiteral("Sobre a questão"), std::nullopt,
         [ctx, q] { QuestionMenuActions::showStats(ctx, q); }, false},
        {menu_glyph::Report, QStringLiteral("Reportar erro"), QColor(kMenuRed),
         [ctx, q] { QuestionMenuActions::showReport(ctx, q); }, true},
    };
}

void QuestionMenuButton::openMore()
{
    QWidget *more = moreButton();
    if (!more)
        return;
    // DesktopDialog makes this choice, not the row's current presentation. The popup is anchored
    // to the button, while the sheet takes the whole row as context.
    if (DesktopDialog::applies(this))
        fireAndForget(awaitMenuOpening(showQuestionActionsMenu(more, popupEntries())), "question menu popup");
    else
        fireAndForget(awaitMenuOpening(showQuestionActionsSheet(this, m_inputs)), "question menu sheet");
}

} // namespace kelvra

#include "moc_question_menu_button.cpp"
