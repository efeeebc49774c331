/*
 * Builds the page from two parts that are replaced separately: an app bar, rebuilt when the PDF
 * offer changes, and a body, rebuilt when the controller's state asks for another kind. The
 * controller's change signal drives both. The list body sets the column, rows layout and filter
 * bar pointers, which the filter and resize code use and which are null while another body is
 * shown. The chosen filter belongs to the screen, not to the list, so it outlives a rebuilt body.
 */
#include "features/screens/simulations/screens/simulation_answer_key_screen.h"

#include "core/services/pdf/controllers/questions_pdf_controller.h"
#include "core/user/guardian/ai_access.h"
#include "core/utils/responsive.h"
#include "core/widgets/app_bar_icon_button.h"
#include "core/widgets/custom_app_bar.h"
#include "core/router/home_routes.h"
#include "features/screens/simulations/controllers/simulation_answer_key_controller.h"
#include "features/screens/simulations/widgets/answer_key/answer_key_views.h"
#include "platform/async/async.h"
#include "platform/router/router.h"
#include "platform/ui/bouncing_scroll.h"
#include "platform/ui/tokens.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantMap>

namespace kelvra {

namespace {
constexpr int kKeyRowGap = 10;

// Turns a push that yields a value into a task without one, for fireAndForget. The task is taken
// by value so that this coroutine's frame keeps it alive until it finishes.
QCoro::Task<> awaitAiPush(QCoro::Task<QVariant> push)
{
    (void)co_await std::move(push);
}
} // namespace

SimulationAnswerKeyScreen::SimulationAnswerKeyScreen(QString roomId, SimulationAnswerKeyController::Loader loader, QWidget *parent)
    : QWidget(parent), m_roomId(std::move(roomId)), m_controller(new SimulationAnswerKeyController(m_roomId, std::move(loader), this))
{
    setObjectName(QStringLiteral("SimulationAnswerKeyScreen"));
    setAccessibleName(QStringLiteral("Gabarito"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    m_bodyHost = new QWidget;
    auto *hostLayout = new QVBoxLayout(m_bodyHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    col->addWidget(m_bodyHost, 1);
    // Needs the layout made above, since the bar is inserted into it at index 0, over the body
    // host.
    rebuildAppBar();
    connect(m_controller, &SimulationAnswerKeyController::changed, this, &SimulationAnswerKeyScreen::onChanged);
    // Builds the first body before the load starts, so there is something to show while it waits.
    rebuildBody();
    fireAndForget(m_controller->load(), "answer key load");
}

SimulationAnswerKeyScreen::~SimulationAnswerKeyScreen() = default;

void SimulationAnswerKeyScreen::retry()
{
    fireAndForget(m_controller->load(), "answer key retry");
}

void SimulationAnswerKeyScreen::exportPdf()
{
    // Without a key there is nothing to export, so a call made before the load has finished does
    // nothing.
    const auto &key = m_controller->key();
    if (!key)
        return;
    fireAndForget(QuestionsPdfController::fromAnswerKey(this, *key), "answer key pdf");
}

void SimulationAnswerKeyScreen::backToResults()
{
    goFrom(this, QStringLiteral("/simulations/results/") + m_roomId);
}

void SimulationAnswerKeyScreen::onChanged()
{
    const bool offered = m_controller->key().has_value();
    // The bar is replaced only when a key has appeared or gone; other changes leave it, and its
    // buttons, in place.
    if (offered != m_pdfOffered)
        rebuildAppBar();
    rebuildBody();
}

void SimulationAnswerKeyScreen::rebuildAppBar()
{
    // Records what this bar was built with, for onChanged to compare against.
    m_pdfOffered = m_controller->key().has_value();
    CustomAppBarOptions o;
    o.title = QStringLiteral("Gabarito");
    o.showBack = true;
    // Guarded, because the bar's callbacks may be called after the screen is gone.
    QPointer<SimulationAnswerKeyScreen> self(this);
    const auto back = [self] {
        if (self)
            self->backToResults();
    };
    o.onBack = back;
    o.onDesktopBack = back;
    o.showAiButton = true;
    o.bottomBorder = true;
    o.featureIcon = answer_key_glyph::Feature;
    if (m_pdfOffered) {
        const auto pdf = [self] {
            if (self)
                self->exportPdf();
        };
        auto *button = new AppBarIconButton(answer_key_glyph::Pdf, QStringLiteral("PDF com gabarito"));
        button->setObjectName(QStringLiteral("answerKeyPdf"));
        button->onPressed = pdf;
        o.actions = {button};
        // The same action is given twice, as a ready button and as a description for the desktop
        // form of the bar; both run the same callback.
        o.desktopActions = {DesktopAppBarAction{.icon = answer_key_glyph::Pdf, .label = QStringLiteral("PDF com gabarito"), .callback = pdf}};
    }
    auto *bar = new CustomAppBar(std::move(o));
    // The cast relies on the constructor having installed a QVBoxLayout.
    auto *col = static_cast<QVBoxLayout *>(layout());
    if (m_appBar) {
        // replaceWidget puts the new bar in the old one's place and hands back the old layout
        // item, which the caller must delete. The old bar itself is not deleted by this, hence the
        // hide and deleteLater.
        delete col->replaceWidget(m_appBar, bar);
        m_appBar->hide();
        m_appBar->deleteLater();
    } else {
        col->insertWidget(0, bar);
    }
    m_appBar = bar;
}

void SimulationAnswerKeyScreen::rebuildBody()
{
    // Neither loading nor error means the list, and buildList dereferences the key, so the
    // controller must hold one in that state.
    Body wanted = Body::list;
    if (m_controller->loading())
        wanted = Body::loading;
    else if (m_controller->error())
        wanted = Body::error;
    // An unchanged loading or list body is kept, and with it the scroll position and open rows. An
    // error is always rebuilt, because its code may differ. The test of m_body lets the first call
    // through, when m_bodyKind already says loading but nothing has been built.
    if (m_body && wanted == m_bodyKind && wanted != Body::error)
        return;
    m_bodyKind = wanted;
    QWidget *next = nullptr;
    QPointer<SimulationAnswerKeyScreen> self(this);
    switch (wanted) {
    case Body::loading: next = new AnswerKeySkeleton; break;
    case Body::error:
        next = new AnswerKeyErrorView(
            *m_controller->error(),
            [self] {
                if (self)
                    self->backToResults();
            },
            [self] {
                if (self)
                    self->retry();
            });
        break;
    case Body::list: next = buildList(); break;
    }
    // The old body is hidden at once, so it takes no room beside the new one, but deleted later:
    // the retry click being handled may come from a button inside it.
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    // These point into the list that is about to be deleted. For a new list buildList has already
    // set them to its own widgets, so they must not be cleared then.
    if (wanted != Body::list) {
        m_column = nullptr;
        m_rowsLayout = nullptr;
        m_filterBar = nullptr;
    }
    m_body = next;
    m_bodyHost->layout()->addWidget(next);
}

QWidget *SimulationAnswerKeyScreen::buildList()
{
    const SimulationAnswerKeyModel &key = *m_controller->key();
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("answerKeyList"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    ui::useKitScrollBars(scroll);
    auto *content = new QWidget;
    auto *centre = new QHBoxLayout(content);
    centre->setContentsMargins(ui::space::Px16, ui::space::Px16, ui::space::Px16, ui::space::GapSection);
    centre->setSpacing(0);
    m_column = new QWidget;
    auto *col = new QVBoxLayout(m_column);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(kKeyRowGap);
    col->addWidget(new AnswerKeyScoreHeader(key));
    QPointer<SimulationAnswerKeyScreen> self(this);
    m_filterBar = new AnswerKeyFilterBar(answer_key::countsOf(key), [self](answer_key::Filter f) {
        if (self)
            self->setFilter(f);
    });
    col->addWidget(m_filterBar);
    auto *rowsHost = new QWidget;
    rowsHost->setObjectName(QStringLiteral("answerKeyRows"));
    m_rowsLayout = new QVBoxLayout(rowsHost);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(kKeyRowGap);
    col->addWidget(rowsHost);
    col->addStretch(1);
    centre->addStretch(1);
    // The column takes nearly all the width until its maximum from applyColumnWidth is reached;
    // past that the two side stretches centre it.
    centre->addWidget(m_column, 100);
    centre->addStretch(1);
    scroll->setWidget(content);
    // The page's own background shows through (setWidget turns the fill on).
    content->setAutoFillBackground(false);
    applyColumnWidth();
    // A list built after a retry starts with the filter chosen before, so the bar has to be told.
    m_filterBar->setCurrent(m_filter);
    // Comes last because it fills m_rowsLayout and ends by applying the filter to it.
    buildRows();
    return scroll;
}

void SimulationAnswerKeyScreen::buildRows()
{
    if (!m_rowsLayout || !m_controller->key())
        return;
    const SimulationAnswerKeyModel &key = *m_controller->key();
    AnswerKeyRowOptions options;
    options.enem = key.isEnem();
    options.multiplayer = key.isMultiplayer;
    // Read once for the whole list; rows already built do not follow a later change.
    options.aiAllowed = AiAccess::allowed();
    QPointer<SimulationAnswerKeyScreen> self(this);
    options.onAskAi = [self](const AiQuestionAttachment &attachment) {
        // Both the screen and its router are looked up at the moment of the click, and without
        // either the click does nothing.
        Router *router = self ? Router::of(self) : nullptr;
        if (!router)
            return;
        QVariantMap stored;
        const Json json = attachment.toJson();
        // Copies the attachment key by key into a plain map for the route's extra. Each value is
        // read as a string, so the attachment's JSON has to stay flat and textual.
        for (auto it = json.begin(); it != json.end(); ++it)
            stored.insert(QString::fromStdString(it.key()), it.value().get<QString>());
        QVariantMap extra;
        extra.insert(QStringLiteral("questionAttachment"), stored);
        fireAndForget(awaitAiPush(router->push(QString::fromLatin1(kAiChatLocation), extra)), "answer key asks the AI");
    };
    // One row per question, in the key's order, built once: a filter only hides rows, so
    // an open row stays open with its question.
    for (const SimulationAnswerKeyQuestion &q : key.questions)
        m_rowsLayout->addWidget(new AnswerKeyQuestionRow(q, options));
    applyFilter();
}

void SimulationAnswerKeyScreen::applyFilter()
{
    if (!m_rowsLayout)
        return;
    // A row shown inside a shown host lays out every layout above it at once, so rows
    // shown one by one would lay out the whole list once per row. With the host hidden
    // meanwhile the list is laid out once, when the host shows again.
    QWidget *host = m_rowsLayout->parentWidget();
    // False while buildList is still at work, because the host is not on screen yet; the rows are
    // then set without the hide and show.
    const bool batched = host && host->isVisible();
    // Hiding the host makes Qt move the focus away from a control inside it, so that control is
    // remembered here. Focus outside the rows is left alone.
    QPointer<QWidget> focused = QApplication::focusWidget();
    if (focused && !host->isAncestorOf(focused))
        focused = nullptr;
    if (batched)
        host->hide();
    for (int i = 0; i < m_rowsLayout->count(); ++i)
        if (auto *row = qobject_cast<AnswerKeyQuestionRow *>(m_rowsLayout->itemAt(i)->widget()))
            row->setVisible(answer_key::matches(row->question(), m_filter));
    if (batched)
        host->show();
    // The focus goes back only if the control's row passed the filter; one in a row now hidden
    // does not get it.
    if (focused && focused->isVisible())
        focused->setFocus(Qt::OtherFocusReason);
}

void SimulationAnswerKeyScreen::setFilter(answer_key::Filter filter)
{
    // Choosing the current filter again would change no row, so the pass over the list is skipped.
    if (filter == m_filter)
        return;
    // Stored even when no list is shown; the next buildList picks it up.
    m_filter = filter;
    if (m_filterBar)
        m_filterBar->setCurrent(filter);
    applyFilter();
}

QList<AnswerKeyQuestionRow *> SimulationAnswerKeyScreen::rows() const
{
    QList<AnswerKeyQuestionRow *> out;
    if (!m_rowsLayout)
        return out;
    for (int i = 0; i < m_rowsLayout->count(); ++i)
        if (auto *row = qobject_cast<AnswerKeyQuestionRow *>(m_rowsLayout->itemAt(i)->widget()); row && !row->isHidden())
            out.append(row);
    return out;
}

int SimulationAnswerKeyScreen::columnWidth() const
{
    return m_column ? m_column->width() : 0;
}

void SimulationAnswerKeyScreen::applyColumnWidth()
{
    if (!m_column)
        return;
    const bool centred = Responsive(this).width() >= kCentredFrom;
    // QWIDGETSIZE_MAX is Qt's default maximum, so setting it lifts the limit again when the window
    // shrinks below the threshold.
    m_column->setMaximumWidth(centred ? kColumnWidth : QWIDGETSIZE_MAX);
}

void SimulationAnswerKeyScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The width may have crossed the threshold; before a list exists this does nothing.
    applyColumnWidth();
}

void SimulationAnswerKeyScreen::paintEvent(QPaintEvent *)
{
    // Fills the whole page, since the list's viewport and content leave their own background
    // unpainted.
    QPainter(this).fillRect(rect(), ui::color::PageBackground.color());
}

} // namespace kelvra

#include "moc_simulation_answer_key_screen.cpp"
