/*
 * Keeps a question's action buttons in step with the width of the window around them. event()
 * notices when the widget lands in another window and moves an event filter there; the filter
 * turns that window's resizes into rebuild() calls, which replace the buttons when the
 * presentation changes. The inline buttons run their action directly, while the last button opens
 * a popup or a sheet through openMore(). All actions work from the inputs stored at construction.
 */
#include "features/screens/questions/widgets/menu/question_menu_button.h"

#include "core/user/guardian/ai_access.h"
#include "core/widgets/desktop_dialog.h"
#include "features/screens/questions/services/questions_display_notifier.h"
#include "features/screens/questions/widgets/menu/menu_icon_button.h"
#include "features/screens/questions/widgets/menu/question_actions_popup.h"
#include "features/screens/questions/widgets/menu/question_menu_actions.h"
#include "features/screens/questions/widgets/shared/questions_theme_scope.h"
#include "platform/async/async.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/pressable.h"
#include "platform/ui/tokens.h"
#include "platform/ui/tooltip.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>

namespace kelvra {

namespace {
// Takes the task by value, so the coroutine's own frame keeps it alive until the opening has
// finished.
QCoro::Task<> awaitMenuOpening(QCoro::Task<> opening)
{
    co_await std::move(opening);
}
} // namespace

QuestionMenuButton::QuestionMenuButton(const QuestionModel &question, std::optional<QString> selectedAlternativeId,
                                       bool isConfirmed, std::optional<AnswerResult> result, QWidget *parent)
    : QuestionsThemedView(parent), m_inputs{question, std::move(selectedAlternativeId), isConfirmed, std::move(result)}
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::space::Px2);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Without a parent the widget is its own window, which counts as width 0 and gives the sheet
    // button; event() rebuilds once a real window is known.
    rebuild();
}

QuestionMenuButton::Presentation QuestionMenuButton::presentationFor(int windowWidth)
{
    // The limit itself is inline: 699 gives the sheet button, 700 the row.
    return windowWidth >= kInlineFrom ? Presentation::inlineRow : Presentation::sheetButton;
}

void QuestionMenuButton::rebuild()
{
    const int width = window() && window() != this ? window()->width() : 0;
    const Presentation wanted = presentationFor(width);
    // Resizes arrive in quick succession, and most do not cross the limit. m_built lets the first
    // call through, because m_presentation already starts as sheetButton and would otherwise look
    // up to date with no button made.
    if (m_built && wanted == m_presentation)
        return;
    m_built = true;
    m_presentation = wanted;
    // Deleted later, because a rebuild may be reached while one of these buttons is still handling
    // an event.
    for (QWidget *b : std::as_const(m_buttons))
        b->deleteLater();
    m_buttons.clear();
    auto *row = static_cast<QHBoxLayout *>(layout());
    const QuestionModel q = m_inputs.question;
    if (m_presentation == Presentation::inlineRow) {
        if (m_inputs.hasCommunityStats()) {
            auto *stats = new MenuIconButton(menu_glyph::Stats, QColor(kMenuPurple),
                                             QStringLiteral("Estatísticas da comunidade"), this);
            // Relies on hasCommunityStats() being true only when a result is present;
            // dereferencing an empty optional is undefined.
            const AnswerResult result = *m_inputs.result;
            const std::optional<QString> selected = m_inputs.selectedAlternativeId;
            // The button is a child of this widget and goes with it, so its handler can hold a
            // plain this, with copies of the values it needs.
            stats->onPressed = [this, q, result, selected] {
                QuestionMenuActions::showCommunityStats(this, q, result, selected);
            };
            ui::Tooltip::attach(stats, QStringLiteral("Estatísticas da comunidade"), ui::TooltipPlacement::Above);
            m_buttons.append(stats);
        }
        if (AiAccess::allowed()) {
            auto *ai = new MenuIconButton(menu_glyph::Ai, QColor(kMenuPurple), QStringLiteral("Perguntar ao Kelvra AI"),
                                          this);
            ai->onPressed = [this, q] { QuestionMenuActions::askAi(this, q); };
            ui::Tooltip::attach(ai, QStringLiteral("Perguntar ao Kelvra AI"), ui::TooltipPlacement::Above);
            m_buttons.append(ai);
        }
    }
    auto *more = new MenuIconButton(menu_glyph::More, std::nullopt, QStringLiteral("Mais ações"), this);
    // Opened after the tap's own event, so the popup never sees the release that opened it.
    more->onPressed = [this] { QTimer::singleShot(0, this, [this] { openMore(); }); };
    // Has to be appended last: moreButton() returns the last entry, and openMore() anchors the
    // popup to it.
    m_buttons.append(more);
    for (QWidget *b : std::as_const(m_buttons))
        row->addWidget(b);
    updateGeometry();
}

QList<QuestionMenuEntry> QuestionMenuButton::popupEntries()
{
    // The entries can outlive this widget while the popup is open, so they hold a guarded pointer,
    // which turns null, and their own copy of the question.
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
    // DesktopDialog::applies() makes this choice, not m_presentation. The popup is anchored to the
    // button and gets its entries here; the sheet gets the raw inputs.
    if (DesktopDialog::applies(this))
        fireAndForget(awaitMenuOpening(showQuestionActionsMenu(more, popupEntries())), "question menu popup");
    else
        fireAndForget(awaitMenuOpening(showQuestionActionsSheet(this, m_inputs)), "question menu sheet");
}

bool QuestionMenuButton::event(QEvent *e)
{
    // Both events are needed: Qt sends ParentChange to the widget that is reparented, not to its
    // descendants, so a move of some ancestor is picked up at the next Show.
    if (e->type() == QEvent::ParentChange || e->type() == QEvent::Show) {
        QWidget *w = window();
        if (w != m_window) {
            // The old window must lose the filter, or its resizes would still arrive here.
            // m_window is null if that window has been destroyed.
            if (m_window)
                m_window->removeEventFilter(this);
            m_window = w != this ? w : nullptr;
            if (m_window)
                m_window->installEventFilter(this);
        }
        // Runs even when the window is the same, since its width may have changed before the
        // filter was in place.
        rebuild();
    }
    return QuestionsThemedView::event(e);
}

bool QuestionMenuButton::eventFilter(QObject *watched, QEvent *e)
{
    // A resize event is delivered after the widget has its new geometry, so rebuild() already
    // reads the new width.
    if (watched == m_window && e->type() == QEvent::Resize)
        rebuild();
    return QuestionsThemedView::eventFilter(watched, e);
}

} // namespace kelvra

#include "moc_question_menu_button.cpp"
