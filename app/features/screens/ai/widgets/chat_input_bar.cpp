/*
 * Lays out the composer and routes between its controls and the screen's callbacks. State comes in
 * through setLoading and setPending, which drop unchanged values and hand new ones to the child
 * widgets through refreshControls and rebuildStrip. Text goes out through submit, reached both
 * from the field and from the send button, while the attachment menu runs as a coroutine that may
 * outlast the bar. The layout is compact until the first show, when AiLayoutScope is asked and
 * then listened to.
 */
#include "features/screens/ai/widgets/chat_input_bar.h"

#include "features/screens/ai/widgets/ai_chat_icons.h"
#include "features/screens/ai/widgets/ai_dropdown.h"
#include "features/screens/ai/widgets/chat_attachments.h"
#include "features/screens/ai/widgets/chat_input_buttons.h"
#include "features/screens/ai/widgets/chat_input_field.h"
#include "platform/async/async.h"
#include "platform/ui/tokens.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QTextCursor>

namespace kelvra {

namespace {
constexpr qreal kComposerRadius = ui::radius::Px32;
constexpr qreal kComposerBorder = 1.2;
constexpr auto kComposerEase = ui::duration::Ms200;
constexpr int kComposerInset = ui::space::Px6;
constexpr int kComposerGap = ui::space::Px4;
constexpr int kComposerStripGap = ui::space::Px8;

// The rounded box; its border follows the field's focus.
class ChatComposerBox : public QWidget {
public:
    using QWidget::QWidget;

    // Eases the border towards the accent colour (1) or back to the outline colour (0); each step
    // of the animation repaints the box.
    void setFocused(bool focused)
    {
        m_focus.animateTo([this] { update(); }, focused ? 1 : 0, kComposerEase);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor border = ui::blend(ui::color::Outline.withAlpha(0.5), ui::color::Accent.withAlpha(0.8), m_focus.value());
        p.setPen(QPen(border, kComposerBorder));
        p.setBrush(QColor(ui::color::Surface));
        // The pen is centred on the path, so the box is pulled in by half its width (0.6) on each
        // side; otherwise the outer half of the border would be clipped at the widget's edge.
        const qreal half = kComposerBorder / 2;
        const QRectF box = QRectF(rect()).adjusted(half, half, -half, -half);
        // A low box cannot hold the full radius and becomes a pill: a widget 56 high gives a box
        // of 54.8 and a radius of 27.4 instead of 32.
        const qreal r = std::min(kComposerRadius, box.height() / 2);
        p.drawRoundedRect(box, r, r);
    }

private:
    ui::ValueAnimation m_focus{0};
};
} // namespace

// The box is created before the buttons and the field because it is their parent; this relies on
// m_box being declared before them in the class. The button callbacks capture this, which is sound
// because the buttons are the bar's own descendants.
ChatInputBar::ChatInputBar(ChatInputBarActions actions, int maxImages, std::optional<QString> initialText,
                           QWidget *qualitySelector, QWidget *parent)
    : QWidget(parent), m_actions(std::move(actions)), m_maxImages(maxImages), m_qualitySelector(qualitySelector),
      m_strip(new ChatAttachmentStrip(this)), m_box(new ChatComposerBox(this)),
      m_plus(new ChatPlusButton([this] { fireAndForget(openAttachMenu()); }, m_box)), m_field(new ChatInputField(m_box)),
      m_send(new ChatSendStopButton([this] { submit(); }, [this] {
                 if (m_actions.onStop)
                     m_actions.onStop();
             }, m_box))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred); // height for width: a fixed policy would cap it at the size hint
    setAccessibleName(QStringLiteral("Mensagem para a Kelvra AI"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kComposerStripGap);
    column->addWidget(m_strip);
    column->addWidget(m_box);
    m_strip->hide();

    auto *row = new QHBoxLayout(m_box);
    row->setContentsMargins(kComposerInset, kComposerInset, kComposerInset, kComposerInset);
    row->setSpacing(kComposerGap);
    row->addWidget(m_plus, 0, Qt::AlignBottom);
    row->addWidget(m_field, 1, Qt::AlignBottom);
    if (m_qualitySelector) {
        m_qualitySelector->setParent(m_box);
        row->addWidget(m_qualitySelector, 0, Qt::AlignBottom);
    }
    row->addWidget(m_send, 0, Qt::AlignBottom);

    m_field->onSubmit = [this] { submit(); };
    m_field->installEventFilter(this);
    connect(m_field, &QTextEdit::textChanged, this, &ChatInputBar::handleTextChanged);
    // The signal is already connected here, so setting the text also runs handleTextChanged. The
    // caret is moved to the end so that typing continues after the given text.
    if (initialText && !initialText->isEmpty()) {
        m_field->setPlainText(*initialText);
        QTextCursor caret = m_field->textCursor();
        caret.movePosition(QTextCursor::End);
        m_field->setTextCursor(caret);
        m_hasText = !initialText->trimmed().isEmpty();
    }
    // The layout already is compact, so no strip is rebuilt; the call is needed because it gives
    // both buttons their fixed size.
    applyLayout(AiLayout::compact);
    refreshControls();
}

QString ChatInputBar::hintText() const
{
    return m_loading ? QStringLiteral("Aguarde a resposta...") : QStringLiteral("Pergunte algo...");
}

void ChatInputBar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The flag lets only the first show read the scope and register the listener; without it each
    // hide and show would add another listener.
    if (m_layoutKnown)
        return;
    m_layoutKnown = true;
    applyLayout(AiLayoutScope::of(this));
    AiLayoutScope::listen(this, [this](AiLayout layout) { applyLayout(layout); });
}

void ChatInputBar::applyLayout(AiLayout layout)
{
    const bool changed = layout != m_layout;
    m_layout = layout;
    m_plus->setLayoutFlavour(layout);
    m_send->setLayoutFlavour(layout);
    // The strip receives the layout as an argument when it is filled, so a change of layout has to
    // fill it again.
    if (changed)
        rebuildStrip();
}

void ChatInputBar::setLoading(bool isLoading)
{
    if (isLoading == m_loading)
        return;
    m_loading = isLoading;
    refreshControls();
    // Needed even though the attachments are the same: the remove callbacks are withheld while
    // loading and must come back afterwards.
    rebuildStrip();
}

void ChatInputBar::setPending(const QList<QByteArray> &imagePreviews, const QList<AiQuestionAttachment> &questions)
{
    // The sizes are compared first because this form of std::equal reads as many elements from the
    // second list as the first one has. Label and preview are checked besides ==, so a change in
    // either of them alone still reaches the strip.
    const bool sameQuestions = questions.size() == m_questions.size()
                               && std::equal(questions.begin(), questions.end(), m_questions.begin(),
                                             [](const AiQuestionAttachment &a, const AiQuestionAttachment &b) {
                                                 return a == b && a.label == b.label && a.preview == b.preview;
                                             });
    if (imagePreviews == m_images && sameQuestions)
        return;
    m_images = imagePreviews;
    m_questions = questions;
    refreshControls();
    rebuildStrip();
}

// Shows or hides the strip to match the stored lists. The guard runs on both ways out, so hiding
// the strip refreshes the layout just as filling it does.
void ChatInputBar::rebuildStrip()
{
    // Qt invalidates a layout for a child that changes while it is hidden only once the
    // parent is shown; the bar may be filled before that, so it says so itself.
    const auto relayout = qScopeGuard([this] {
        layout()->invalidate();
        updateGeometry();
    });
    if (!hasAttachments()) {
        m_strip->hide();
        return;
    }
    // Both stay empty while a reply is produced, so the strip gets no way to remove anything. They
    // are copies, so moving them below leaves m_actions intact for the next rebuild.
    std::function<void(int)> removeImage;
    std::function<void(int)> removeQuestion;
    if (!m_loading) {
        removeImage = m_actions.onRemoveImage;
        removeQuestion = m_actions.onRemoveQuestion;
    }
    m_strip->show();
    m_strip->setAttachments(m_layout, m_images, m_questions, std::move(removeImage), std::move(removeQuestion));
}

// Pushes the loading, attachment and text flags to the field and both buttons. It only reads
// members, so callers update those first.
void ChatInputBar::refreshControls()
{
    m_field->setEnabled(!m_loading);
    m_field->setHint(hintText());
    m_plus->setDimmed(m_loading);
    m_plus->setHighlighted(hasAttachments());
    m_send->setState(m_loading, m_hasText);
}

void ChatInputBar::handleTextChanged()
{
    // Trimmed in the same way as in submit, so a field holding only spaces or line breaks leaves
    // the send button inactive.
    const bool hasText = !m_field->text().trimmed().isEmpty();
    // Most keystrokes do not change the answer and stop here; the button is touched only when the
    // text becomes empty or stops being so.
    if (hasText == m_hasText)
        return;
    m_hasText = hasText;
    m_send->setState(m_loading, m_hasText);
}

void ChatInputBar::submit()
{
    // Checked here again because Return in the field arrives without passing the send button's own
    // check.
    const QString text = m_field->text().trimmed();
    if (text.isEmpty() || m_loading)
        return;
    // The text was copied above, so clearing is harmless. It fires textChanged, which means
    // hasText() is already false when onSend runs.
    m_field->clear();
    if (m_actions.onSend)
        m_actions.onSend(text);
    m_field->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<> ChatInputBar::openAttachMenu()
{
    // The plus button starts this without awaiting it, so with a reply under way it simply
    // finishes at once.
    if (m_loading)
        co_return;
    // The menu can still be open when the bar is destroyed, so its callbacks hold a guarded
    // pointer. The limits are read once here; the items do not follow attachments that change
    // while the menu is open.
    const QPointer<ChatInputBar> self(this);
    const bool imagesAreFull = imagesFull();
    const bool questionsAreFull = questionsFull();
    const int maxImages = m_maxImages;
    // A named builder: GCC 12 may destroy a lambda turned into a std::function twice when
    // it is a temporary argument inside co_await.
    const AiDropdown::Builder builder = [self, imagesAreFull, questionsAreFull, maxImages](AiDropdownMenu &menu) {
            QPointer<AiDropdownMenu> handle(&menu);
            // With a maximum of 4 and 4 pictures attached, the item is disabled and its subtitle
            // says that 4 images are already attached.
            menu.addItem({.label = QStringLiteral("Anexar imagem"),
                          .subtitle = imagesAreFull ? QStringLiteral("Você já anexou %1 imagens.").arg(maxImages)
                                                    : QStringLiteral("Foto de uma questão ou do seu caderno"),
                          .icon = ai_icon::Image,
                          .enabled = !imagesAreFull,
                          .onTap = [self, handle] {
                              // The menu is closed before the action starts; the guarded handle
                              // covers a menu that is already gone.
                              if (handle)
                                  handle->pop();
                              if (self && self->m_actions.onPickImages)
                                  self->m_actions.onPickImages();
                          }});
            menu.addDivider();
            // The 3 in the subtitle is written out and has to be changed together with
            // kMaxQuestions.
            menu.addItem({.label = QStringLiteral("Anexar questão"),
                          .subtitle = questionsAreFull ? QStringLiteral("Você já anexou 3 questões.")
                                                       : QStringLiteral("Escolha no banco de questões"),
                          .icon = ai_icon::Question,
                          .enabled = !questionsAreFull,
                          .onTap = [self, handle] {
                              if (handle)
                                  handle->pop();
                              if (self && self->m_actions.onAttachQuestions)
                                  self->m_actions.onAttachQuestions();
                          }});
    };
    co_await AiDropdown::show(this, builder, AiDropdownSide::above);
}

ChatInputBar::~ChatInputBar()
{
    // First: the field's focus-out while it goes must not reach a half-destroyed bar.
    m_field->removeEventFilter(this);
}

bool ChatInputBar::eventFilter(QObject *watched, QEvent *event)
{
    // The cast holds because the constructor always creates m_box as a ChatComposerBox. The event
    // is only observed and goes on to the field, which needs it for its caret.
    if (watched == m_field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        static_cast<ChatComposerBox *>(m_box)->setFocused(event->type() == QEvent::FocusIn);
    return QWidget::eventFilter(watched, event);
}

} // namespace kelvra

#include "moc_chat_input_bar.cpp"
