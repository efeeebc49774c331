/*
 * Shows a guardian's invitation and takes the answer to it. The token is read once through load();
 * after that shows() derives the page from the stored fields, and render() builds it again only
 * when it differs. The form's buttons lead to accept() and decline(), which start coroutines that
 * call the service, store the result in the fields and render again. The screen can be destroyed
 * during any wait, so each coroutine tests a QPointer to it before touching a member. Name,
 * consent and error live in members, so they outlast the form's widgets.
 */
#include "features/user/guardian/screens/guardian_invite_screen.h"
#include "core/router/app_router.h"

#include "core/app/service_addresses.h"
#include "core/supabase/auth_guard_provider.h"
#include "core/user/widgets/user_avatar_widget.h"
#include "core/utils/open_url.h"
#include "core/widgets/app_message.h"
#include "features/user/guardian/controllers/guardian_panel_controller.h"
#include "features/user/guardian/screens/guardian_screen_parts.h"
#include "features/user/guardian/services/guardian_panel_service.h"
#include "core/user/guardian/guardian_button.h"
#include "features/user/guardian/widgets/guardian_panel_sections.h"
#include "features/user/guardian/widgets/guardian_split_layout.h"
#include "core/user/guardian/guardian_text_field.h"
#include "core/user/guardian/guardian_ui.h"
#include "platform/async/async.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/icon_glyph_view.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr qreal kInviteIconPx = 28;
constexpr qreal kInviteTitlePx = 18;
constexpr qreal kInviteTextPx = 13.5;
constexpr qreal kInviteUserPx = 17;
constexpr qreal kInviteSmallPx = 12.5;
constexpr qreal kInviteAccountPx = 13;
constexpr qreal kInviteErrorPx = 13;
constexpr qreal kInviteNotePx = 12;
constexpr int kInviteAvatar = 48; // 52 across with its ring
constexpr qreal kInviteRing = 2;
constexpr int kInviteCheckSide = 20;
// Counted after trimming; accept() refuses anything shorter.
constexpr int kInviteMinName = 2;

// The consent's checkbox, teal when checked.
class GuardianConsentCheck : public QCheckBox {
public:
    GuardianConsentCheck()
    {
        setFixedSize(kInviteCheckSide + 2, kInviteCheckSide + 2);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // Draws the whole box itself without calling the base class, so each state that should be
    // visible has to be drawn here.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The widget is 20 + 2 = 22 wide and loses 1.5 on each side, which leaves a box of 19. The
        // margin gives the 1.5 wide outline room, so it is not cut off at the edge.
        const QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        const bool on = isChecked();
        const QColor teal = isEnabled() ? guardian_color::Teal.color() : ui::color::TextMuted.color();
        p.setPen(QPen(on ? teal : ui::color::TextBody.color(), 1.5));
        p.setBrush(on ? teal : QColor(Qt::transparent));
        p.drawRoundedRect(box, ui::radius::Px4, ui::radius::Px4);
        if (on) {
            // The tick's points are fractions of the box, so it scales with it. In a box of 19
            // that starts at 1.5, the first point lies at 1.5 + 19 * 0.24 = 6.06 across and 1.5 +
            // 19 * 0.52 = 11.38 down.
            QPainterPath tick;
            tick.moveTo(box.left() + box.width() * 0.24, box.top() + box.height() * 0.52);
            tick.lineTo(box.left() + box.width() * 0.43, box.top() + box.height() * 0.70);
            tick.lineTo(box.left() + box.width() * 0.77, box.top() + box.height() * 0.32);
            p.setPen(QPen(ui::color::PageBackground.color(), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(tick);
        }
    }
};

// The whole consent row toggles its checkbox.
class GuardianConsentRow : public QWidget {
public:
    explicit GuardianConsentRow(QCheckBox *box) : m_box(box) { setCursor(Qt::PointingHandCursor); }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A release outside the row does nothing, so a press can be taken back by dragging away.
        // The row itself stays enabled while a request runs, since renderForm() disables only the
        // box; without the isEnabled() test the consent could change during the request.
        if (event->button() == Qt::LeftButton && m_box->isEnabled() && rect().contains(event->position().toPoint()))
            m_box->toggle();
        QWidget::mouseReleaseEvent(event);
    }

private:
    QCheckBox *m_box;
};

// A letter typed at the start of a word is written capitalised.
void capitaliseTypedWord(QLineEdit *edit, const QString &text)
{
    // The cursor stands just behind the letter that was typed, so that letter is at pos - 1 and
    // the one before it at pos - 2. For "ana s" with the cursor at 5, the "s" at 4 follows a space
    // and the text becomes "ana S".
    const int pos = edit->cursorPosition();
    // At position 0 there is no letter before the cursor, and at(pos - 1) would be out of range.
    if (pos < 1 || pos > text.size())
        return;
    const QChar typed = text.at(pos - 1);
    const bool wordStart = pos == 1 || text.at(pos - 2).isSpace();
    if (!wordStart || !typed.isLower())
        return;
    QString fixed = text;
    fixed[pos - 1] = typed.toUpper();
    // setText() does not emit textEdited, so this handler does not call itself. It does move the
    // cursor to the end, which would disturb typing in the middle of a name, so the position is
    // put back.
    edit->setText(fixed);
    edit->setCursorPosition(pos);
}
} // namespace

GuardianInviteScreen::GuardianInviteScreen(std::optional<QString> token, GuardianScreenParts parts, QWidget *parent)
    : QWidget(parent), m_token(std::move(token)), m_parts(parts)
{
    setObjectName(QStringLiteral("GuardianInviteScreen"));
    // A fixed host inside the split layout: rebuildContent() exchanges only what is in it, and the
    // frame with its title stays.
    m_contentHost = new QWidget;
    auto *hostLayout = new QVBoxLayout(m_contentHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    m_layout = new GuardianSplitLayout(
        QStringLiteral("Convite de responsável"),
        QStringLiteral("No Kelvra, quem tem de 12 a 15 anos usa o app ligado a um responsável legal. Enquanto ninguém confirma, "
                       "a conta fica com todas as proteções no máximo."),
        m_contentHost, true);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(m_layout);
    connect(&authGuardProvider(), &AuthGuardProvider::changed, this, &GuardianInviteScreen::render);
    // A token of the wrong length is not sent to the server. It ends on the same page as a failed
    // read, with the message for an invitation that was not found.
    if (!m_token || m_token->size() != kTokenLength) {
        m_loading = false;
        m_loadError = GuardianPanelService::messageFor(QStringLiteral("invite_not_found"));
    } else {
        fireAndForget(load(), "guardian invitation read");
    }
    // Shows the first page without waiting for the reply; load() renders again when it has one.
    render();
}

GuardianInviteScreen::~GuardianInviteScreen() = default;

// Null while the form is not the content shown.
QLineEdit *GuardianInviteScreen::nameEdit() const
{
    return m_name ? m_name->edit() : nullptr;
}

// The order of the tests matters, since several can hold at once. The invitation's own condition
// comes before the session's: a closed invitation is reported as closed even when a student is
// signed in here.
GuardianInviteScreen::Shows GuardianInviteScreen::shows() const
{
    if (m_loading)
        return Shows::Loading;
    // Tested before the invitation, because m_invite still holds what was read before the refusal
    // and may go on saying it is open.
    if (m_declined)
        return Shows::Declined;
    if (!m_invite)
        return Shows::Unavailable;
    if (!m_invite->isOpen())
        return Shows::Closed;
    // This is about the invited address, which already belongs to a student account. The next test
    // is about the account signed in on this device.
    if (m_invite->account == QLatin1String("student"))
        return Shows::StudentAddress;
    if (guardian_screen::studentSession())
        return Shows::StudentHere;
    return Shows::Form;
}

// Started only by the constructor and only with a token of the right length, so m_token can be
// dereferenced. Failures do not leave the coroutine: they become the text of the unavailable page.
QCoro::Task<> GuardianInviteScreen::load()
{
    // The coroutine does not keep the screen alive. The pointer turns null when the screen is
    // destroyed, and the reply is then dropped.
    const QPointer<GuardianInviteScreen> self(this);
    GuardianPanelService &service = m_parts.service ? *m_parts.service : GuardianPanelService::instance();
    const QString token = *m_token;
    std::optional<GuardianInviteView> invite;
    std::optional<QString> failure;
    try {
        invite = co_await service.viewInvite(token);
    } catch (const GuardianPanelException &e) {
        failure = e.message();
    } catch (...) {
        failure = GuardianPanelController::kGeneralFailure;
    }
    if (!self)
        co_return;
    m_invite = std::move(invite);
    m_loadError = failure;
    m_loading = false;
    render();
}

// Can be called at any time and any number of times. The title is set on each call, the content is
// rebuilt only for a new page, and an existing form just has its state brought up to date.
void GuardianInviteScreen::render()
{
    if (m_invite) {
        const QString who = m_invite->username.isEmpty() ? QStringLiteral("uma conta") : QStringLiteral("@") + m_invite->username;
        m_layout->setTitle(who + QStringLiteral(" quer você como responsável"));
    } else {
        m_layout->setTitle(QStringLiteral("Convite de responsável"));
    }
    const Shows now = shows();
    QString key = QString::number(int(now));
    // The page about an open student account names its user, so the username is part of the key.
    // If the profile arrives or changes while that page is shown, the page is built again with the
    // right name.
    if (now == Shows::StudentHere && authGuardProvider().profile())
        key += authGuardProvider().profile()->username;
    // Without this test each signal from the guard would replace the form, and the field being
    // typed in would lose its focus.
    if (m_shown != now || key != m_shownKey) {
        m_shown = now;
        m_shownKey = key;
        rebuildContent(now);
    }
    if (now == Shows::Form)
        renderForm();
}

// The shared form of the pages that only tell something: icon, title, text and, if given, one
// button. The column takes the button over, so the caller need not delete it.
QWidget *GuardianInviteScreen::message(const QString &title, const QString &text, GuardianButton *action)
{
    auto *block = new QWidget;
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::Px8);
    auto *glyph = new ui::IconGlyphView({guardian_glyph::Shield, kInviteIconPx, guardian_color::Teal});
    glyph->setFixedSize(int(kInviteIconPx), int(kInviteIconPx));
    column->addWidget(glyph, 0, Qt::AlignLeft);
    column->addSpacing(ui::space::Px4);
    column->addWidget(guardianLabel(title, kInviteTitlePx, ui::color::TextPrimary, ui::FontWeight::Bold));
    column->addWidget(guardianLabel(text, kInviteTextPx, ui::color::TextBody));
    if (action) {
        column->addSpacing(ui::space::Px16 - ui::space::Px8);
        column->addWidget(action);
    }
    return block;
}

void GuardianInviteScreen::rebuildContent(Shows shows)
{
    // Hidden at once and deleted later, because the click that led here may come from a button
    // inside the old content, whose handler is still running.
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    // These point into the content just given up. Null in m_name tells nameEdit(), renderForm()
    // and accept() that there is no form; buildForm() sets all five again.
    m_name = nullptr;
    m_consentBox = nullptr;
    m_errorLabel = nullptr;
    m_acceptButton = nullptr;
    m_declineButton = nullptr;
    switch (shows) {
    case Shows::Loading: {
        m_content = new QWidget;
        auto *column = new QVBoxLayout(m_content);
        column->setContentsMargins(ui::space::Px32, ui::space::Px32, ui::space::Px32, ui::space::Px32);
        column->addWidget(new GuardianSpinner(32), 0, Qt::AlignCenter);
        break;
    }
    case Shows::Declined:
        m_content = message(QStringLiteral("Convite recusado"),
                            QStringLiteral("Este e-mail não vai receber mais convites do Kelvra pelos próximos 180 dias. "
                                           "Não precisa fazer mais nada."));
        break;
    case Shows::Unavailable:
        m_content = message(QStringLiteral("Convite indisponível"), m_loadError.value_or(QString()));
        break;
    case Shows::Closed: {
        GuardianButton *toPanel = nullptr;
        // Only an accepted invitation offers the way to the panel; other closed ones get the text
        // alone.
        if (m_invite->status == QLatin1String("accepted")) {
            toPanel = new GuardianButton(GuardianButton::Look::Outlined, QStringLiteral("Ir para o painel"));
            connect(toPanel, &QPushButton::clicked, this, [this] { guardian_screen::go(this, QStringLiteral("/responsavel")); });
        }
        // teenLinked chooses the text independently of the status, so either text can come with
        // the panel button or without it.
        m_content = m_invite->teenLinked
                        ? message(QStringLiteral("Essa conta já tem responsável"),
                                  QStringLiteral("Essa conta já tem um responsável vinculado. Se não foi você, fale com o suporte."),
                                  toPanel)
                        : message(QStringLiteral("Este convite não vale mais"),
                                  QStringLiteral("O convite foi usado, recusado ou venceu. Peça um novo pelo app."), toPanel);
        break;
    }
    case Shows::StudentAddress:
        m_content = message(QStringLiteral("Esse e-mail é de uma conta de aluno"),
                            QStringLiteral("Esse e-mail já é de uma conta de aluno no Kelvra, e a conta de responsável precisa "
                                           "de um e-mail só dela. Peça para mandarem o convite para outro e-mail seu."));
        break;
    case Shows::StudentHere: {
        const auto &profile = authGuardProvider().profile();
        // Starts with a space because it is placed straight after "A conta". Without a profile or
        // username it is empty and the sentence still reads well.
        const QString who = profile && !profile->username.isEmpty() ? QStringLiteral(" @") + profile->username : QString();
        auto *signOut = new GuardianButton(GuardianButton::Look::Outlined, QStringLiteral("Sair desta conta"));
        // The lambda captures nothing, so the sign-out does not depend on this page's members.
        connect(signOut, &QPushButton::clicked, this, [] {
            // The guard's notification of the sign-out brings the form.
            fireAndForget(guardian_screen::signOutHere(), "student sign-out before a guardian invitation");
        });
        m_content = message(QStringLiteral("Este aparelho está com outra conta aberta"),
                            QStringLiteral("A conta") + who
                                + QStringLiteral(" está conectada aqui. Para confirmar, abra o link do e-mail em outro aparelho, "
                                                 "ou saia desta conta e abra o link de novo."),
                            signOut);
        break;
    }
    case Shows::Form:
        m_content = buildForm();
        break;
    }
    // The layout gives the new content its parent here; until then it has none.
    m_contentHost->layout()->addWidget(m_content);
}

// Called only for Shows::Form, which shows() returns only with an invitation, so m_invite can be
// dereferenced. The name and the consent are filled in from m_nameText and m_consent, so a form
// built again after another page starts with what was entered before.
QWidget *GuardianInviteScreen::buildForm()
{
    const GuardianInviteView &invite = *m_invite;
    auto *form = new QWidget;
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *head = new QHBoxLayout;
    head->setSpacing(ui::space::Gap);
    // An invitation without an avatar configuration passes an empty object.
    head->addWidget(new UserAvatarWidget({.userId = invite.username,
                                          .name = invite.username,
                                          .size = kInviteAvatar,
                                          .avatarConfig = invite.avatarConfig.value_or(Json::object()),
                                          .showRing = true,
                                          .ringColor = QColor(guardian_color::Teal),
                                          .ringWidth = kInviteRing}),
                    0, Qt::AlignVCenter);
    auto *who = new QVBoxLayout;
    who->setSpacing(ui::space::GapText);
    who->addWidget(guardianLabel(QStringLiteral("@") + invite.username, kInviteUserPx, ui::color::TextPrimary, ui::FontWeight::Bold));
    // Without an expiry date the line says only that the invitation is open.
    who->addWidget(guardianLabel(invite.expiresAt ? QStringLiteral("Convite vale até ") + formatDay(*invite.expiresAt)
                                                  : QStringLiteral("Convite aberto"),
                                 kInviteSmallPx, ui::color::TextBody));
    head->addLayout(who, 1);
    column->addLayout(head);

    column->addSpacing(ui::space::Px20);
    // Tells someone who already has a guardian account that this teen joins the same panel. The
    // "student" case does not get here, because shows() sends it to its own page.
    column->addWidget(guardianLabel(invite.account == QLatin1String("guardian")
                                        ? QStringLiteral("Você já tem conta de responsável com ") + invite.email
                                              + QStringLiteral(". Esta conta entra no mesmo painel.")
                                        : QStringLiteral("A sua conta de responsável vai usar ") + invite.email
                                              + QStringLiteral(". Para entrar depois, é só pedir um código para esse e-mail."),
                                    kInviteAccountPx, ui::color::TextBody));

    column->addSpacing(ui::space::Px16);
    m_name = new GuardianTextField(QStringLiteral("Seu nome"));
    QLineEdit *edit = m_name->edit();
    edit->setMaxLength(kNameMax);
    edit->setText(m_nameText);
    // textEdited is used for the capital letter because it follows typing only; textChanged below
    // also follows changes made in code.
    connect(edit, &QLineEdit::textEdited, this, [edit](const QString &text) { capitaliseTypedWord(edit, text); });
    connect(edit, &QLineEdit::textChanged, this, [this](const QString &text) { m_nameText = text; });
    column->addWidget(m_name);

    column->addSpacing(ui::space::Px12);
    m_consentBox = new GuardianConsentCheck;
    // The box has no text of its own: the sentence stands in a separate label. This gives screen
    // readers the consent to read out.
    m_consentBox->setAccessibleName(invite.consentText);
    // Set before the connection is made, so restoring the earlier choice does not run the handler.
    m_consentBox->setChecked(m_consent);
    connect(m_consentBox, &QCheckBox::toggled, this, [this](bool on) {
        m_consent = on;
        if (m_consentBox)
            m_consentBox->update();
    });
    auto *consentRow = new GuardianConsentRow(m_consentBox);
    auto *consentLayout = new QHBoxLayout(consentRow);
    consentLayout->setContentsMargins(0, 0, 0, 0);
    consentLayout->setSpacing(ui::space::Px10);
    consentLayout->addWidget(m_consentBox, 0, Qt::AlignTop);
    QLabel *consentText = guardianLabel(invite.consentText, kInviteSmallPx, ui::color::TextPrimary);
    // Lets clicks on the sentence through to the row, which toggles the box. The label would
    // otherwise be the widget under the mouse.
    consentText->setAttribute(Qt::WA_TransparentForMouseEvents);
    consentLayout->addWidget(consentText, 1);
    column->addWidget(consentRow);

    auto *links = new QWidget;
    auto *flow = new ui::FlowLayout(ui::space::Gap, links);
    auto *terms = new GuardianButton(GuardianButton::Look::Text, QStringLiteral("Termos de Uso"));
    auto *privacy = new GuardianButton(GuardianButton::Look::Text, QStringLiteral("Política de Privacidade"));
    connect(terms, &QPushButton::clicked, this, [this] { openSitePage(QStringLiteral("/termos")); });
    connect(privacy, &QPushButton::clicked, this, [this] { openSitePage(QStringLiteral("/privacidade")); });
    flow->addWidget(terms);
    flow->addWidget(privacy);
    column->addWidget(links);

    // Built empty; renderForm(), which render() calls after each build, decides whether it shows
    // and with which text.
    m_errorLabel = guardianLabel(QString(), kInviteErrorPx, ui::color::Danger);
    m_errorLabel->setObjectName(QStringLiteral("GuardianInviteError"));
    m_errorLabel->setContentsMargins(0, ui::space::Px8, 0, 0);
    column->addWidget(m_errorLabel);

    column->addSpacing(ui::space::Px16);
    m_acceptButton = new GuardianButton(GuardianButton::Look::Filled, QStringLiteral("Confirmar e abrir o painel"));
    connect(m_acceptButton, &QPushButton::clicked, this, &GuardianInviteScreen::accept);
    column->addWidget(m_acceptButton);
    column->addSpacing(ui::space::Px8);
    QLabel *note = guardianLabel(QStringLiteral("A supervisão começa com todas as proteções ligadas."), kInviteNotePx,
                                 ui::color::TextMuted);
    note->setAlignment(Qt::AlignHCenter);
    column->addWidget(note);
    column->addSpacing(ui::space::Px8);
    m_declineButton = new GuardianButton(GuardianButton::Look::Text, QStringLiteral("Não reconheço este convite"));
    m_declineButton->setInk(ui::color::TextBody);
    connect(m_declineButton, &QPushButton::clicked, this, &GuardianInviteScreen::decline);
    column->addWidget(m_declineButton, 0, Qt::AlignHCenter);
    return form;
}

// Carries m_busy and m_formError over to the widgets without building them again, so the typed
// text and the cursor stay. buildForm() sets the five pointers together, so testing m_name covers
// the others.
void GuardianInviteScreen::renderForm()
{
    if (!m_name)
        return;
    m_name->setInputEnabled(!m_busy);
    m_consentBox->setEnabled(!m_busy);
    // A hidden label takes no room in the column, so the form closes up when there is no error.
    m_errorLabel->setVisible(m_formError.has_value());
    m_errorLabel->setText(m_formError.value_or(QString()));
    m_acceptButton->setLoading(m_busy);
    m_declineButton->setEnabled(!m_busy);
}

void GuardianInviteScreen::openSitePage(const QString &path)
{
    // The paths passed in begin with a slash, so one at the end of the base address would be
    // doubled.
    const QString base = ServiceAddresses::fromBuild().webSiteUrl.toString(QUrl::StripTrailingSlash);
    try {
        openURL(base + path);
    } catch (const OpenUrlError &e) {
        AppMessage::error(this, e.message());
    }
}

// Checks the form and starts the request. The name is checked before the consent, so with both
// missing only the name is asked for first. The length is taken after trimming: " Jo " counts 2
// and passes, "J " counts 1 and does not.
void GuardianInviteScreen::accept()
{
    if (m_busy || !m_name)
        return;
    const QString name = m_name->text().trimmed();
    if (name.size() < kInviteMinName) {
        m_formError = QStringLiteral("Digite seu nome.");
        render();
        return;
    }
    if (!m_consent) {
        m_formError = QStringLiteral("Marque a declaração para continuar.");
        render();
        return;
    }
    // Set and rendered before the request starts, so a second click finds m_busy and returns. An
    // older error disappears at the same moment.
    m_busy = true;
    m_formError.reset();
    render();
    fireAndForget(doAccept(name), "guardian invitation acceptance");
}

// Accepting has two good endings. With a token hash the service verifies it as a second step;
// without one there is nothing to verify, and a notice goes along to the guardian's entry instead.
// A failure in either step is reported the same way.
QCoro::Task<> GuardianInviteScreen::doAccept(QString name)
{
    // Tested after the calls below, because the screen may be gone by the time they end.
    const QPointer<GuardianInviteScreen> self(this);
    GuardianPanelService &service = m_parts.service ? *m_parts.service : GuardianPanelService::instance();
    // Copied into the coroutine, so the request does not read a member of a screen that may be
    // destroyed during it.
    const QString token = *m_token;
    std::optional<QString> failure;
    std::optional<QString> notice;
    try {
        const std::optional<QString> tokenHash = co_await service.acceptInvite(name, token);
        if (!tokenHash)
            notice = kLinkedNotice;
        else
            co_await service.verifyTokenHash(*tokenHash);
    } catch (const GuardianPanelException &e) {
        failure = e.message();
    } catch (...) {
        failure = GuardianPanelController::kGeneralFailure;
    }
    if (!self)
        co_return;
    m_busy = false;
    // The form stays open with the message under it and the entries kept, and since m_busy is
    // already false the button can be pressed again.
    if (failure) {
        m_formError = failure;
        render();
        co_return;
    }
    render();
    // The notice travels as the route's extra value; an invalid QVariant means there is none.
    guardian_screen::go(this, QStringLiteral("/responsavel"), notice ? QVariant(*notice) : QVariant());
}

// Does nothing while an acceptance runs, so the two answers are not sent side by side.
void GuardianInviteScreen::decline()
{
    if (m_busy)
        return;
    fireAndForget(doDecline(), "guardian invitation decline");
}

// Asks for confirmation first and calls the service only after a yes. Failures end in a passing
// message, not in m_formError, which belongs to accepting.
QCoro::Task<> GuardianInviteScreen::doDecline()
{
    const QPointer<GuardianInviteScreen> self(this);
    GuardianPanelService &service = m_parts.service ? *m_parts.service : GuardianPanelService::instance();
    const QString token = *m_token;
    // Named first: GCC 12 destroys temporaries of a co_await's arguments twice.
    QString label = QStringLiteral("Não reconheço");
    QString text = QStringLiteral("O convite é fechado, e este e-mail deixa de receber convites do Kelvra por 180 dias.");
    QString title = QStringLiteral("Não reconhece este convite?");
    const bool confirmed = co_await guardianConfirm(this, std::move(label), std::move(text), std::move(title));
    // The dialog can stay open for long, so the screen is tested here as well as after the
    // request. A no leaves the page as it was.
    if (!self || !confirmed)
        co_return;
    std::optional<QString> failure;
    try {
        co_await service.declineInvite(token);
    } catch (const GuardianPanelException &e) {
        failure = e.message();
    } catch (...) {
        failure = GuardianPanelController::kGeneralFailure;
    }
    if (!self)
        co_return;
    // The invitation stays as it was read and the form remains, so both answers can still be
    // given.
    if (failure) {
        AppMessage::error(this, *failure);
        co_return;
    }
    // Nothing here sets it back, so this screen stays on the refusal page, whatever the session
    // does later.
    m_declined = true;
    render();
}

} // namespace kelvra

#include "moc_guardian_invite_screen.cpp"
