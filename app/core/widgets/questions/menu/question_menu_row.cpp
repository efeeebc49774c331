/*
 * Keeps a row of buttons matched to the width of its window. A subclass calls start() once its
 * state is ready; after that, show and parent changes and the relay's resize calls all lead to
 * rebuild(), which replaces the buttons only when the presentation changes.
 */
#include "core/widgets/questions/menu/question_menu_row.h"

#include "core/widgets/questions/menu/window_width_relay.h"
#include "platform/ui/tokens.h"

#include <QEvent>
#include <QHBoxLayout>

namespace kelvra {

QuestionMenuRow::QuestionMenuRow(QWidget *parent) : QuestionsThemedView(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::space::Px2);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QuestionMenuRow::~QuestionMenuRow()
{
    // The relay keeps raw row pointers, so a dying row must leave its list. If the relay went
    // first, the QPointer is already null.
    if (m_relay)
        m_relay->unfollow(this);
}

QuestionMenuRow::Presentation QuestionMenuRow::presentationFor(int windowWidth)
{
    // 700 is already inline; 699 is not.
    return windowWidth >= kInlineFrom ? Presentation::inlineRow : Presentation::sheetButton;
}

void QuestionMenuRow::start()
{
    m_started = true;
    rebuild();
}

void QuestionMenuRow::rebuild()
{
    // Before the subclass is built there is nothing to ask it for.
    if (!m_started)
        return;
    // A row that is its own window counts as width 0 and so gets the single button.
    const int width = window() && window() != this ? window()->width() : 0;
    const Presentation wanted = presentationFor(width);
    // m_built lets the first build through even when the wanted presentation equals the member's
    // default.
    if (m_built && wanted == m_presentation)
        return;
    m_built = true;
    m_presentation = wanted;
    // Deletion waits for the event loop, as a button may still be handling an event.
    for (QWidget *b : std::as_const(m_buttons))
        b->deleteLater();
    m_buttons = buildButtons(m_presentation);
    auto *row = static_cast<QHBoxLayout *>(layout());
    for (QWidget *b : std::as_const(m_buttons))
        row->addWidget(b);
    updateGeometry();
}

bool QuestionMenuRow::event(QEvent *e)
{
    if (e->type() == QEvent::ParentChange || e->type() == QEvent::Show) {
        QWidget *w = window() != this ? window() : nullptr;
        WindowWidthRelay *relay = w ? WindowWidthRelay::of(w) : nullptr;
        if (relay != m_relay) {
            if (m_relay)
                m_relay->unfollow(this);
            m_relay = relay;
            if (relay)
                relay->follow(this);
        }
        rebuild();
    }
    return QuestionsThemedView::event(e);
}

} // namespace kelvra

#include "moc_question_menu_row.cpp"
