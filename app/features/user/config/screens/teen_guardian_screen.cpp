/*
 * Shows the student's guardian status as cards and lays them out again from scratch when the
 * status changes or the page crosses the wide breakpoint. The controller's changed signal leads to
 * rebuild(), which shows the spinner while there is no status and otherwise asks statusCards() and
 * actionCards() for widgets and places them in one or two columns. The cards are dropped with the
 * old content, except the invitation card: it is created once, moved into each new content, and
 * parked on the page when it has no place there.
 */
#include "features/user/config/screens/teen_guardian_screen.h"

#include "core/widgets/custom_app_bar.h"
#include "features/user/config/controllers/teen_guardian_controller.h"
#include "features/user/config/screens/teen_invite_card.h"
#include "features/user/config/widgets/config_glyphs.h"
#include "features/user/config/widgets/teen_guardian_cards.h"
#include "core/user/guardian/guardian_button.h"
#include "platform/async/async.h"
#include "platform/ui/pull_to_refresh.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kTeenSpinner = 32;

QString cardTitleOf(const QWidget *card)
{
    if (const auto *c = qobject_cast<const TeenGuardianCard *>(card))
        return c->title();
    if (const auto *c = qobject_cast<const TeenInviteCard *>(card))
        return c->title();
    return {};
}

} // namespace

TeenGuardianScreen::TeenGuardianScreen(QWidget *parent)
    : QWidget(parent), m_controller(new TeenGuardianController(this))
{
    setObjectName(QStringLiteral("TeenGuardianScreen"));
    setAccessibleName(QStringLiteral("Responsável"));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(new CustomAppBar({.title = QStringLiteral("Responsável"), .bottomBorder = true}));
    m_spinner = new QWidget;
    auto *spin = new QVBoxLayout(m_spinner);
    spin->addWidget(new GuardianSpinner(kTeenSpinner), 0, Qt::AlignCenter);
    // Spinner and scroll area have the same stretch; rebuild() shows exactly one of them, so the
    // visible one fills the space under the bar.
    root->addWidget(m_spinner, 1);
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    root->addWidget(m_scroll, 1);
    m_pull = ui::PullToRefresh::attach(m_scroll, [c = QPointer<TeenGuardianController>(m_controller)]() -> QCoro::Task<> {
        if (c)
            co_await c->refresh(true);
    });
    connect(m_controller, &TeenGuardianController::changed, this, &TeenGuardianScreen::rebuild);
    // Runs before any resize, with Qt's default width below 980, so the first layout is a single
    // column until resizeEvent() sees the real width. The refresh starts only after the signal is
    // connected.
    rebuild();
    fireAndForget(m_controller->refresh(true), "guardian status");
}

TeenGuardianScreen::~TeenGuardianScreen() = default;

TeenInviteCard *TeenGuardianScreen::inviteCard() const
{
    return m_invite;
}

bool TeenGuardianScreen::isLoading() const
{
    return !m_controller->status().has_value();
}

void TeenGuardianScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), ui::color::PageBackground.color());
}

void TeenGuardianScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Rebuilds only when the breakpoint is crossed: 979 to 980 does, 1000 to 1200 does not.
    // rebuild() updates m_wide, which stops a second pass.
    if ((width() >= kWideFrom) != m_wide)
        rebuild();
}

// Needs a held status, which rebuild() checks first through isLoading(). Each path returns at
// least one card, and rebuild() relies on that when it calls first(). The cards have no parent
// until a layout takes them.
QList<QWidget *> TeenGuardianScreen::statusCards() const
{
    const TeenGuardianStatus &s = *m_controller->status();
    QList<QWidget *> cards;
    if (!s.required) {
        const QString body = s.lastEndedReason ? teenEndedText(*s.lastEndedReason)
                                               : QStringLiteral("Pela sua idade, você usa o Kelvra sem supervisão obrigatória.");
        cards << new TeenGuardianCard(config_glyph::Shield, QStringLiteral("Você não precisa de responsável vinculado"),
                                      teenCardText(body));
        return cards;
    }
    // A current link wins over an ended one. The ended card asks the student to send an
    // invitation, and actionCards() offers the invitation card whenever there is no link.
    if (s.link) {
        cards << teenLinkedCard(*s.link, s.controls, s.usageTodaySeconds);
    } else if (s.lastEndedReason) {
        cards << new TeenGuardianCard(config_glyph::History, QStringLiteral("A supervisão terminou"),
                                      teenCardText(teenEndedText(*s.lastEndedReason)
                                                   + QStringLiteral(" Para ligar de novo, mande um convite.")));
    }
    const MinorControls controls = s.controls.value_or(MinorControls::locked());
    cards << new TeenGuardianCard(config_glyph::Shield,
                                  s.link ? QStringLiteral("O que vale agora") : QStringLiteral("Como sua conta está"),
                                  new TeenControlsList(controls, m_controller->showsAiRow()));
    return cards;
}

QList<QWidget *> TeenGuardianScreen::actionCards()
{
    const TeenGuardianStatus &s = *m_controller->status();
    if (!s.required)
        return {};
    if (!s.link) {
        if (!m_invite)
            m_invite = new TeenInviteCard(*m_controller);
        m_invite->setInvite(s.invite);
        return {m_invite.data(), teenWhyCard()};
    }
    const QString text = QStringLiteral("Fale com o seu responsável: ele ajusta no painel, em ")
                         + TeenGuardianController::guardianPanelAddress()
                         + QStringLiteral(", e a mudança vale na hora. A data de nascimento também é ele quem corrige. Se algo "
                                          "estiver errado com o vínculo, escreva para ")
                         + TeenGuardianController::supportAddress() + QLatin1Char('.');
    return {new TeenGuardianCard(config_glyph::Help, QStringLiteral("Quer mudar alguma coisa?"), teenCardText(text))};
}

void TeenGuardianScreen::rebuild()
{
    const bool loading = isLoading();
    m_spinner->setVisible(loading);
    m_scroll->setVisible(!loading);
    m_wide = width() >= kWideFrom;
    // The invitation card outlives every content: it keeps what was typed.
    if (m_invite)
        m_invite->setParent(nullptr);
    // Deleting the content deletes its child cards, so the invitation card had to be detached
    // above. deleteLater() waits for the event loop, so a handler of an old widget that is still
    // running can finish.
    if (QWidget *old = m_scroll->takeWidget())
        old->deleteLater();
    m_cards.clear();
    if (loading) {
        park();
        return;
    }
    const QList<QWidget *> status = statusCards();
    const QList<QWidget *> actions = actionCards();
    // The invitation card has no parent at this point. If the new content does not take it,
    // parking gives it back to the page, which then still owns and frees it.
    if (!actions.contains(m_invite.data()))
        park();

    auto *content = new QWidget;
    auto *outer = new QHBoxLayout(content);
    outer->setContentsMargins(ui::space::GapLarge, ui::space::GapLarge, ui::space::GapLarge, ui::space::Px32);
    auto column = [](const QList<QWidget *> &cards) {
        auto *box = new QWidget;
        auto *stack = new QVBoxLayout(box);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(ui::space::GapLarge);
        for (QWidget *card : cards)
            stack->addWidget(card);
        stack->addStretch(1);
        return box;
    };
    QList<QWidget *> ordered;
    if (m_wide) {
        auto *row = new QWidget;
        row->setMaximumWidth(kWideMaxWidth);
        auto *columns = new QHBoxLayout(row);
        columns->setContentsMargins(0, 0, 0, 0);
        columns->setSpacing(ui::space::GapLarge + ui::space::Px4);
        columns->addWidget(column(status), 1, Qt::AlignTop);
        if (!actions.isEmpty())
            columns->addWidget(column(actions), 1, Qt::AlignTop);
        outer->addWidget(row, 1, Qt::AlignTop | Qt::AlignHCenter);
        ordered << status << actions;
    } else {
        // With a link, status holds the linked and controls cards and actions the help card, so
        // the list reads linked, help, controls. With a single status card mid(1) is empty.
        ordered << status.first() << actions << status.mid(1);
        outer->addWidget(column(ordered), 1);
    }
    // A layout does not show a widget that was hidden explicitly, as park() does, so show() is
    // needed. It comes after the cards have a parent, as a parentless widget would open as a
    // window.
    for (QWidget *card : std::as_const(ordered)) {
        card->show();
        m_cards << card;
    }
    m_scroll->setWidget(content);
    // The scroll area turns the fill on; the page paints its own background.
    content->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
}

void TeenGuardianScreen::park()
{
    if (m_invite) {
        m_invite->setParent(this);
        m_invite->hide();
    }
}

QStringList TeenGuardianScreen::cardTitles() const
{
    QStringList titles;
    for (const QPointer<QWidget> &card : m_cards) {
        if (card)
            titles << cardTitleOf(card);
    }
    return titles;
}

} // namespace kelvra

#include "moc_teen_guardian_screen.cpp"
