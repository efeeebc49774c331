/*
 * Takes a written or photographed solution from entry to graded result, as a state machine of
 * idle, expanded, loading, result and error. The idle button and the input area are built once and
 * shown or hidden, while the loading, result and error views are built on entering their state and
 * deleted on leaving it. setState is where the state changes and the visible parts follow. Picking
 * images and grading run as detached coroutines that hold copies of what they need and a weak
 * pointer to the panel, which they check after waiting. Text and images stay in the panel during
 * grading, so a failure can return to them.
 */
#include "core/widgets/questions/discursive/discursive_answer_panel.h"

#include "core/services/questions/discursive_answer_exception.h"
#include "core/widgets/questions/discursive/discursive_input_parts.h"
#include "core/widgets/questions/discursive/discursive_look.h"
#include "core/widgets/questions/discursive/discursive_result_parts.h"
#include "platform/async/async.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/fonts.h"
#include "platform/ui/horizontal_scroll_row.h"
#include "platform/ui/tokens.h"

#include <cmath>
#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kEditorMin = 80;
constexpr int kEditorMax = 200;
constexpr qreal kEditorText = 14;
constexpr qreal kInputRadius = 14;
constexpr qreal kGradingText = 13;
constexpr qreal kGradingRing = 16;
constexpr qreal kLoadingStroke = 2;
constexpr int kLoadingHeight = 56;
constexpr int kLoadingSpan = 270;
constexpr std::chrono::milliseconds kLoadingTurn{900};

// The box around the text field and its buttons; purple while the field has the focus.
class DiscursiveInputBox : public QWidget {
public:
    using QWidget::QWidget;
    // Called from the panel's event filter, since the focus belongs to the editor inside the box
    // and not to the box.
    void setFocused(bool focused)
    {
        m_focused = focused;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(m_focused ? discursive::Purple : discursive::Border), ui::space::Hairline));
        p.setBrush(QColor(discursive::SurfaceRaised));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kInputRadius, kInputRadius);
    }

private:
    bool m_focused = false;
};

// A small ring turning beside "Avaliando sua resposta...".
class DiscursiveSpinner : public QWidget {
public:
    explicit DiscursiveSpinner(QWidget *parent) : QWidget(parent)
    {
        setFixedSize(int(kGradingRing), int(kGradingRing));
        // Turns for as long as the widget exists; deleting the loading view ends it.
        m_turn.start([this] { update(); }, 0, 1, kLoadingTurn,
                     ui::AnimationOptions{.easing = QEasingCurve(QEasingCurve::Linear), .loop = true});
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(discursive::LightPurple), kLoadingStroke, Qt::SolidLine, Qt::RoundCap));
        // Half the stroke, here 1, keeps the ring's line inside the 16-pixel widget.
        const qreal inset = kLoadingStroke / 2;
        p.drawArc(QRectF(rect()).adjusted(inset, inset, -inset, -inset), int(-m_turn.value() * 360 * 16), kLoadingSpan * 16);
    }

private:
    ui::ValueAnimation m_turn{0};
};

// The widget takes ownership of the effect, so the returned pointer is valid only while the widget
// lives and keeps this effect. Later code finds it again through graphicsEffect().
QGraphicsOpacityEffect *discursiveFade(QWidget *widget)
{
    auto *effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(1);
    widget->setGraphicsEffect(effect);
    return effect;
}
} // namespace

DiscursiveAnswerPanel::DiscursiveAnswerPanel(QuestionModel question, QWidget *parent, DiscursiveAnswerPorts ports)
    : QWidget(parent), m_question(std::move(question)), m_ports(std::move(ports))
{
    setAccessibleName(QStringLiteral("Resposta discursiva"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(ui::space::Px12);

    auto *idle = new DiscursiveIdleButton(this);
    // Presses in this panel are put off by a zero timer, so the state change, which hides or
    // deletes widgets, runs after the pressed button has finished its own handling. The panel as
    // context drops the call if it is destroyed first.
    idle->onPressed = [this] { QTimer::singleShot(0, this, [this] { expand(); }); };
    m_idle = idle;
    m_column->addWidget(m_idle);

    m_input = new QWidget(this);
    auto *inputColumn = new QVBoxLayout(m_input);
    inputColumn->setContentsMargins(0, 0, 0, 0);
    inputColumn->setSpacing(ui::space::Px10);
    m_thumbs = new ui::HorizontalScrollRow(m_input);
    inputColumn->addWidget(m_thumbs);
    auto *box = new DiscursiveInputBox(m_input);
    m_inputBox = box;
    auto *boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(ui::space::Px12, ui::space::Px10, ui::space::Px12, ui::space::Px10);
    boxColumn->setSpacing(ui::space::Px8);
    m_editor = new QTextEdit(box);
    // Pasted formatting is dropped, which matches toPlainText being what is sent.
    m_editor->setAcceptRichText(false);
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setPlaceholderText(QStringLiteral("Escreva sua resolução..."));
    m_editor->setAccessibleName(QStringLiteral("Sua resolução"));
    m_editor->setFont(ui::font(ui::TextStyle{kEditorText}));
    m_editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_editor->viewport()->setAutoFillBackground(false);
    QPalette pal = m_editor->palette();
    pal.setColor(QPalette::Text, QColor(discursive::Text));
    pal.setColor(QPalette::PlaceholderText, QColor(discursive::TextMuted));
    pal.setColor(QPalette::Base, Qt::transparent);
    m_editor->setPalette(pal);
    m_editor->installEventFilter(this);
    m_editor->setFixedHeight(kEditorMin);
    // The height is fitted on each change, but the buttons are refreshed only when the text turns
    // from blank to not blank or back. Spaces and line breaks alone count as blank.
    connect(m_editor, &QTextEdit::textChanged, this, [this] {
        const bool hasText = !m_editor->toPlainText().trimmed().isEmpty();
        fitEditor();
        if (hasText == m_hasText)
            return;
        m_hasText = hasText;
        refreshButtons();
    });
    boxColumn->addWidget(m_editor);
    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(ui::space::Px8);
    m_chipSlot = new QWidget(box);
    auto *chipRow = new QHBoxLayout(m_chipSlot);
    chipRow->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(m_chipSlot, 0, Qt::AlignVCenter);
    bottom->addStretch(1);
    m_attach = new DiscursiveRoundButton(DiscursiveRoundButton::Kind::Attach, box);
    m_attach->onPressed = [this] { QTimer::singleShot(0, this, [this] { pickImages(); }); };
    m_send = new DiscursiveRoundButton(DiscursiveRoundButton::Kind::Send, box);
    m_send->onPressed = [this] { QTimer::singleShot(0, this, [this] { submit(); }); };
    bottom->addWidget(m_attach);
    bottom->addWidget(m_send);
    boxColumn->addLayout(bottom);
    inputColumn->addWidget(box);
    // applyExpand uses this effect without a null check, so it must be in place before the input
    // can be expanded.
    discursiveFade(m_input);
    m_column->addWidget(m_input);

    // These calls need the thumbnail row, the chip slot and both round buttons, so they stay at
    // the end of construction.
    rebuildThumbs();
    refreshButtons();
    setState(State::Idle);
}

DiscursiveAnswerPanel::~DiscursiveAnswerPanel()
{
    // The editor is a child and is destroyed later, by the base class. Without this, its last
    // focus events would still be sent to a panel that is already partly destroyed.
    if (m_editor)
        m_editor->removeEventFilter(this);
}

// Affects the next submission. A grading already under way keeps the id it was started with, and
// the state and the entered work are left alone.
void DiscursiveAnswerPanel::setQuestion(QuestionModel question)
{
    m_question = std::move(question);
}

QString DiscursiveAnswerPanel::text() const
{
    return m_editor->toPlainText();
}

void DiscursiveAnswerPanel::setText(const QString &text)
{
    // Fires textChanged, so the editor height and the send button follow by the same path as
    // typing.
    m_editor->setPlainText(text);
}

// One image is enough without text, and text without images. The same test sets the look of the
// send button and guards submit, so the two cannot disagree.
bool DiscursiveAnswerPanel::canSubmit() const
{
    return m_state == State::Expanded && (m_hasText || !m_images.isEmpty());
}

bool DiscursiveAnswerPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The cast relies on the constructor having stored a DiscursiveInputBox there. The event is
    // only observed and goes on to the editor.
    if (watched == m_editor && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        static_cast<DiscursiveInputBox *>(m_inputBox)->setFocused(event->type() == QEvent::FocusIn);
    return QWidget::eventFilter(watched, event);
}

// Setting the current state again rebuilds its view but emits nothing. The signal comes last, so
// listeners find the panel already in its new shape.
void DiscursiveAnswerPanel::setState(State state)
{
    const bool changed = state != m_state;
    m_state = state;
    m_idle->setVisible(state == State::Idle);
    m_input->setVisible(state == State::Expanded);
    showStateView();
    refreshButtons();
    updateGeometry();
    if (changed)
        Q_EMIT stateChanged(state);
}

void DiscursiveAnswerPanel::showStateView()
{
    // Deleted at once so that the old view has left the column before the new one is added. This
    // relies on the retry links deferring their handlers: a direct call would delete the link
    // during its own press.
    if (m_stateView)
        delete m_stateView.data();
    QWidget *view = nullptr;
    if (m_state == State::Loading)
        view = buildLoadingView();
    else if (m_state == State::Result)
        view = buildResultView();
    else if (m_state == State::Error)
        view = buildErrorView();
    if (!view)
        return;
    m_column->addWidget(view);
    m_stateView = view;
    // The loading view appears at once, without a fade.
    if (m_state == State::Loading)
        return;
    QGraphicsOpacityEffect *fade = discursiveFade(view);
    // The animation belongs to the panel and can outlast the view, which takes its effect with it
    // when deleted. The guard then turns a late frame into nothing.
    const QPointer<QGraphicsOpacityEffect> guard(fade);
    m_resultFade.start(
        [this, guard] {
            if (guard)
                guard->setOpacity(m_resultFade.value());
        },
        0, 1, kResultFadeDuration);
}

QWidget *DiscursiveAnswerPanel::buildLoadingView()
{
    auto *view = new QWidget(this);
    view->setFixedHeight(kLoadingHeight);
    auto *row = new QHBoxLayout(view);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::space::Px10);
    row->addStretch(1);
    row->addWidget(new DiscursiveSpinner(view), 0, Qt::AlignVCenter);
    auto *label = new QLabel(QStringLiteral("Avaliando sua resposta..."), view);
    label->setFont(ui::font(ui::TextStyle{kGradingText, ui::FontWeight::Medium}));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, QColor(discursive::TextBody));
    label->setPalette(pal);
    row->addWidget(label, 0, Qt::AlignVCenter);
    row->addStretch(1);
    view->setAccessibleName(label->text());
    return view;
}

QWidget *DiscursiveAnswerPanel::buildResultView()
{
    auto *view = new QWidget(this);
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::Px12);
    // m_result must hold a value here; runGrading stores it before it enters the result state.
    const DiscursiveAnswerResult &r = *m_result;
    column->addWidget(new DiscursiveScoreBanner(r, view));
    // The open flag lives in the panel, so the section starts out as the panel remembers it. A
    // missing or empty analysis gets no section.
    if (r.analysis && !r.analysis->isEmpty())
        column->addWidget(new DiscursiveAnalysisSection(*r.analysis, m_analysisOpen, [self = QPointer(this)] {
            if (self)
                self->toggleAnalysis();
        },
                                                        view));
    if (r.feedback)
        column->addWidget(new DiscursiveFeedbackSection(*r.feedback, view));
    auto *retry = new DiscursiveRetryLink(view);
    // The explicit this-> is needed because the local variable retry hides the method of that
    // name.
    retry->onPressed = [this] { QTimer::singleShot(0, this, [this] { this->retry(); }); };
    column->addWidget(retry, 0, Qt::AlignLeft);
    return view;
}

QWidget *DiscursiveAnswerPanel::buildErrorView()
{
    auto *view = new QWidget(this);
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::Px8);
    // The general sentence stands in when the failure arrived with an empty message.
    column->addWidget(new DiscursiveErrorBox(m_error.isEmpty() ? QStringLiteral("Erro ao avaliar resposta.") : m_error, view));
    auto *retry = new DiscursiveRetryLink(view);
    retry->onPressed = [this] { QTimer::singleShot(0, this, [this] { this->retry(); }); };
    column->addWidget(retry, 0, Qt::AlignLeft);
    return view;
}

// Each thumbnail's callback holds its index, so the row must be rebuilt after each change of
// m_images. Of three images 0, 1 and 2, removing 1 turns the last into 1, and an old thumbnail
// would still ask for 2.
void DiscursiveAnswerPanel::rebuildThumbs()
{
    auto *row = static_cast<ui::HorizontalScrollRow *>(m_thumbs);
    row->clearItems();
    const QPointer<DiscursiveAnswerPanel> self(this);
    for (int i = 0; i < m_images.size(); ++i)
        row->addItem(new DiscursiveImageThumb(m_images.at(i).bytes, i,
                                              [self, i] {
                                                  if (self)
                                                      self->removeImage(i);
                                              }),
                     ui::space::Px8);
    row->setVisible(!m_images.isEmpty());
    QLayout *chips = m_chipSlot->layout();
    while (QLayoutItem *item = chips->takeAt(0)) {
        // A layout item does not own its widget, so both are deleted here.
        delete item->widget();
        delete item;
    }
    if (!m_images.isEmpty())
        chips->addWidget(new DiscursiveImageCountChip(int(m_images.size()), kMaxImages, m_chipSlot));
    // New thumbnails change the height of the input, so its cap is set again. While the animation
    // runs, its next frame does this anyway.
    if (m_state == State::Expanded && !m_expand.animating())
        applyExpand();
}

// Has to run after a change of images, text or state, because canSubmit reads all three.
void DiscursiveAnswerPanel::refreshButtons()
{
    m_attach->setLook(m_images.size() < kMaxImages, !m_images.isEmpty());
    m_send->setLook(canSubmit(), true);
}

void DiscursiveAnswerPanel::fitEditor()
{
    const QTextDocument *doc = m_editor->document();
    const int content = int(std::ceil(doc->documentLayout()->documentSize().height())) + 2 * m_editor->frameWidth();
    // The editor grows with its text between the two limits: a content height of 50 gives 80, 130
    // stays 130, and 450 gives 200, with the rest reached by scrolling.
    m_editor->setFixedHeight(std::clamp(content, kEditorMin, kEditorMax));
}

void DiscursiveAnswerPanel::applyExpand()
{
    const double v = m_expand.value();
    auto *fade = static_cast<QGraphicsOpacityEffect *>(m_input->graphicsEffect());
    fade->setOpacity(v);
    // At full opacity the effect is switched off, so the input is painted directly and not through
    // an offscreen image.
    fade->setEnabled(v < 1);
    // The area grows from nothing, anchored at its top.
    m_input->setMaximumHeight(v >= 1 ? QWIDGETSIZE_MAX : int(v * m_input->sizeHint().height()));
}

void DiscursiveAnswerPanel::expand()
{
    // A second press that was queued before the first one took effect ends here.
    if (m_state != State::Idle)
        return;
    // Comes before the animation because the input must be visible for its growth to be seen.
    setState(State::Expanded);
    m_expand.start([this] { applyExpand(); }, 0, 1, kExpandDuration);
    QTimer::singleShot(kFocusDelay, this, [this] {
        // The state is checked again because the panel may have left the expanded state during the
        // delay.
        if (m_state == State::Expanded)
            m_editor->setFocus(Qt::OtherFocusReason);
    });
}

void DiscursiveAnswerPanel::pickImages()
{
    if (m_state != State::Expanded || m_images.size() >= kMaxImages)
        return;
    fireAndForget(runPick(QPointer(this), m_ports), "pick discursive images");
}

// The panel can be destroyed while the picker is open, so the ports are a copy and the panel is
// reached through self, which is checked after the wait.
QCoro::Task<> DiscursiveAnswerPanel::runPick(QPointer<DiscursiveAnswerPanel> self, DiscursiveAnswerPorts ports)
{
    if (!ports.pickImages)
        co_return;
    QList<PickedCompressedImage> picked;
    try {
        // Asks for the full maximum whatever is already attached; the surplus is cut off below.
        QCoro::Task<QList<PickedCompressedImage>> task = ports.pickImages(kMaxImages);
        picked = co_await std::move(task);
    } catch (...) {
        // A failed pick or compression attaches nothing and says nothing.
        co_return;
    }
    if (!self || picked.isEmpty())
        co_return;
    // Earlier images keep their place and the surplus is cut from the end: with one attached and
    // kMaxImages picked, the last picked one is dropped.
    self->m_images.append(picked);
    if (self->m_images.size() > kMaxImages)
        self->m_images.resize(kMaxImages);
    self->rebuildThumbs();
    self->refreshButtons();
}

void DiscursiveAnswerPanel::removeImage(int position)
{
    // Ignores a position that no longer exists, such as one from a thumbnail made before the list
    // shrank.
    if (position < 0 || position >= m_images.size())
        return;
    m_images.removeAt(position);
    rebuildThumbs();
    refreshButtons();
}

void DiscursiveAnswerPanel::submit()
{
    if (!canSubmit())
        return;
    // Done while the editor is still visible, so the focus-out event also takes the purple off the
    // box.
    m_editor->clearFocus();
    const QString trimmed = m_editor->toPlainText().trimmed();
    // Blank text is passed on as no value, not as an empty string; canSubmit has made sure that
    // there is then at least one image.
    std::optional<QString> text;
    if (!trimmed.isEmpty())
        text = trimmed;
    // Text and images are copied for the request, while the originals stay in place for a return
    // after an error.
    const QList<PickedCompressedImage> images = m_images;
    setState(State::Loading);
    fireAndForget(runGrading(QPointer(this), m_ports, m_question.id, text, images), "grade discursive answer");
}

// Ends with either a result or a failure message, and errors from analyze are caught here, so the
// panel leaves the loading state in both cases. If the panel is gone, the outcome is dropped.
QCoro::Task<> DiscursiveAnswerPanel::runGrading(QPointer<DiscursiveAnswerPanel> self, DiscursiveAnswerPorts ports,
                                                QString id, std::optional<QString> text,
                                                QList<PickedCompressedImage> images)
{
    std::optional<DiscursiveAnswerResult> result;
    QString failure;
    try {
        QCoro::Task<DiscursiveAnswerResult> task = ports.analyze(id, text, images);
        result = co_await std::move(task);
    } catch (const DiscursiveAnswerException &e) {
        // The text of this exception type is shown to the student as it is; other errors get the
        // fixed fallback below.
        failure = e.message();
    } catch (...) {
        failure = QString::fromUtf8(kErrorFallback);
    }
    if (!self)
        co_return;
    if (!result) {
        // Stored before setState, because buildErrorView reads it during that call.
        self->m_error = failure;
        self->setState(State::Error);
        co_return;
    }
    // Has to precede setState, which builds the result view from it straight away.
    self->m_result = std::move(result);
    self->setState(State::Result);
    // A listener to stateChanged may have destroyed the panel by now. The ports are a local copy
    // and still valid, and the callback then receives a null pointer.
    if (ports.answerCompleted)
        ports.answerCompleted(QPointer<QWidget>(self.data()));
}

void DiscursiveAnswerPanel::toggleAnalysis()
{
    m_analysisOpen = !m_analysisOpen;
    if (!m_stateView)
        return;
    // Changes the section in place; going through setState would rebuild the whole view and fade
    // it in again.
    if (auto *section = m_stateView->findChild<DiscursiveAnalysisSection *>())
        section->setOpen(m_analysisOpen);
}

void DiscursiveAnswerPanel::clearAll()
{
    m_result.reset();
    m_error.clear();
    m_images.clear();
    m_analysisOpen = false;
    m_editor->clear();
    m_hasText = false;
    // Runs once the images are cleared, so that it empties the row and removes the count chip.
    rebuildThumbs();
}

// After an error the input comes back with its text and images. After a result everything is
// cleared and the panel returns to the idle button.
void DiscursiveAnswerPanel::retry()
{
    if (m_state == State::Error) {
        // The written work survives a failed grading: back to the input as it was.
        m_error.clear();
        setState(State::Expanded);
        // Puts the input at full size without a second growth; applyExpand then brings opacity and
        // height cap in line with that value.
        m_expand.jumpTo(1);
        applyExpand();
        return;
    }
    if (m_state != State::Result)
        return;
    m_resultFade.jumpTo(0);
    // Makes the result invisible at once, though its view stays in the layout until the state
    // changes.
    if (m_stateView)
        if (auto *fade = qobject_cast<QGraphicsOpacityEffect *>(m_stateView->graphicsEffect()))
            fade->setOpacity(0);
    const QPointer<DiscursiveAnswerPanel> self(this);
    // The step function is empty because the input is hidden in the result state. The animation
    // supplies the pause before clearing and brings its value back to 0.
    m_expand.animateTo([] {}, 0, kExpandDuration, ui::AnimationOptions{.onFinished = [self] {
                                                      if (!self)
                                                          return;
                                                      self->clearAll();
                                                      self->setState(State::Idle);
                                                  }});
}

} // namespace kelvra

#include "moc_discursive_answer_panel.cpp"
