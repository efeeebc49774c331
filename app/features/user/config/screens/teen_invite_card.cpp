/*
 * Draws the student's invitation card and runs its requests. What it shows follows from the
 * invitation, the busy flag and the wish to use another address, and render() rebuilds the whole
 * body from them after a change. The buttons that make a request hand run() an action on the
 * controller; it marks the card busy, awaits the action, reports the outcome and renders again.
 * The invitation itself is not updated by run() but through setInvite(), called from outside.
 */
#include "features/user/config/screens/teen_invite_card.h"

#include "core/user/guardian/guardian_link_exception.h"
#include "core/widgets/app_message.h"
#include "features/user/config/controllers/teen_guardian_controller.h"
#include "features/user/config/widgets/config_glyphs.h"
#include "features/user/config/widgets/teen_guardian_cards.h"
#include "core/user/guardian/guardian_button.h"
#include "core/user/guardian/guardian_text_field.h"
#include "core/user/guardian/guardian_ui.h"
#include "platform/async/async.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/icon_glyph_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr qreal kTeenInviteTitlePx = 15;
constexpr int kTeenInviteIconPx = 20;
const char *const kInviteFailure = "Não deu certo agora. Tenta de novo.";
} // namespace

TeenInviteCard::TeenInviteCard(TeenGuardianController &controller, QWidget *parent)
    : QWidget(parent), m_controller(&controller), m_field(new GuardianTextField(QStringLiteral("E-mail do responsável")))
{
    setObjectName(QStringLiteral("TeenInviteCard"));
    m_field->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    connect(m_field->edit(), &QLineEdit::returnPressed, this, [this] {
        if (!m_busy)
            send();
    });
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(ui::space::PaddingCard + 4, ui::space::PaddingCard + 2, ui::space::PaddingCard + 4,
                               ui::space::PaddingCard + 4);
    render();
}

void TeenInviteCard::setInvite(const std::optional<GuardianInviteInfo> &invite)
{
    // Dropping the flag when there is no invitation means the next one opens on its status view
    // instead of the form. With an invitation still pending the flag stays, so a refresh does not
    // close the form while an address is being typed.
    m_invite = invite;
    if (!invite)
        m_otherAddress = false;
    render();
}

QString TeenInviteCard::title() const
{
    return m_title;
}

QString TeenInviteCard::statusText() const
{
    return m_statusText;
}

void TeenInviteCard::render()
{
    // The field lives with the card: it keeps what was typed across every view.
    m_field->setParent(nullptr);
    // render() is often reached from a click on a button inside this body, so it is deleted only
    // once control is back in the event loop. It is hidden at once because until then it stays in
    // the card's layout next to the new one.
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::Gap);
    m_title = m_invite ? QStringLiteral("Convite enviado") : QStringLiteral("Ligar ao seu responsável");
    setAccessibleName(m_title);
    auto *header = new QHBoxLayout;
    header->setSpacing(ui::space::GapSmall + 2);
    header->addWidget(new ui::IconGlyphView({config_glyph::Mail, kTeenInviteIconPx, guardian_color::Teal}), 0, Qt::AlignVCenter);
    header->addWidget(guardianLabel(m_title, kTeenInviteTitlePx, ui::color::TextPrimary, ui::FontWeight::SemiBold), 1);
    column->addLayout(header);

    m_statusText.clear();
    // Here m_invite is set: showsForm() is true whenever it is empty, so the dereferences below
    // hold.
    if (!showsForm()) {
        const QString to = m_invite->emailMasked.value_or(QStringLiteral("o seu responsável"));
        if (m_invite->emailFailed)
            m_statusText = QStringLiteral("O e-mail para ") + to + QStringLiteral(" não saiu. Clique em reenviar.");
        else
            m_statusText = QStringLiteral("Mandamos o link para ") + to + QStringLiteral(". Ele vale até ")
                           + formatShortDay(m_invite->expiresAt)
                           + QStringLiteral(". Peça para o seu responsável abrir e confirmar (olhe o spam também).");
        column->addWidget(teenCardText(m_statusText));
        auto *buttons = new QWidget;
        auto *flow = new ui::FlowLayout(ui::space::GapSmall, buttons);
        flow->setContentsMargins(0, 0, 0, 0);
        const bool exhausted = m_invite->sendsLeft <= 0;
        m_resend = new GuardianButton(GuardianButton::Look::Outlined,
                                      exhausted ? QStringLiteral("Reenvios esgotados") : QStringLiteral("Reenviar"));
        m_resend->setEnabled(!exhausted && !m_busy);
        connect(m_resend, &QPushButton::clicked, this, [this] {
            const QPointer<TeenGuardianController> c = m_controller;
            run([c]() -> QCoro::Task<> {
                if (c)
                    co_await c->resendInvite();
            }, QStringLiteral("Convite reenviado."));
        });
        m_other = new GuardianButton(GuardianButton::Look::Outlined, QStringLiteral("Usar outro e-mail"));
        m_other->setEnabled(!m_busy);
        connect(m_other, &QPushButton::clicked, this, [this] {
            m_otherAddress = true;
            render();
        });
        m_cancel = new GuardianButton(GuardianButton::Look::Text, QStringLiteral("Cancelar convite"));
        m_cancel->setEnabled(!m_busy);
        connect(m_cancel, &QPushButton::clicked, this, [this] {
            const QPointer<TeenGuardianController> c = m_controller;
            run([c]() -> QCoro::Task<> {
                if (c)
                    co_await c->cancelInvite();
            }, QStringLiteral("Convite cancelado."));
        });
        for (GuardianButton *b : {m_resend.data(), m_other.data(), m_cancel.data()})
            flow->addWidget(b);
        column->addWidget(buttons);
        // The field was left without a parent above, so the card takes it back as owner. No layout
        // holds it in this view, hence the hide().
        m_field->setParent(this);
        m_field->hide();
    } else {
        column->addWidget(teenCardText(QStringLiteral("Digite o e-mail da sua mãe, pai ou de quem cuida de você. Ele recebe um "
                                                      "link, confirma, e a partir daí ajusta o que fica liberado na sua conta. "
                                                      "Nada é cobrado.")));
        m_field->setInputEnabled(!m_busy);
        column->addWidget(m_field);
        m_send = new GuardianButton(GuardianButton::Look::Filled, QStringLiteral("Mandar convite"));
        m_send->setLoading(m_busy);
        connect(m_send, &QPushButton::clicked, this, &TeenInviteCard::send);
        column->addWidget(m_send);
        if (m_otherAddress) {
            m_back = new GuardianButton(GuardianButton::Look::Text, QStringLiteral("Voltar"));
            m_back->setEnabled(!m_busy);
            connect(m_back, &QPushButton::clicked, this, [this] {
                m_otherAddress = false;
                render();
            });
            column->addWidget(m_back, 0, Qt::AlignLeft);
        }
        // Undoes the hide() of the other view, which being added to a layout does not.
        m_field->show();
    }
    m_body = body;
    layout()->addWidget(body);
}

void TeenInviteCard::send()
{
    const QString email = m_field->text().trimmed();
    // A text without an @ ends here, before the card turns busy. The trimmed copy goes into the
    // action, so later edits of the field do not reach the request.
    if (!email.contains(QLatin1Char('@'))) {
        AppMessage::error(this, QStringLiteral("Digite um e-mail válido."));
        return;
    }
    const QPointer<TeenGuardianController> c = m_controller;
    run([c, email]() -> QCoro::Task<> {
        if (c)
            co_await c->invite(email);
    }, QStringLiteral("Convite enviado. Agora é com o seu responsável."));
}

void TeenInviteCard::run(Action action, QString success)
{
    if (m_busy)
        return;
    m_busy = true;
    render();
    // The lambda captures nothing and takes everything as parameters, because parameters are kept
    // in the coroutine frame while captures would die with the temporary lambda when this
    // statement ends. Holding act in the frame also keeps the action's own captures alive while it
    // is awaited.
    fireAndForget([](QPointer<TeenInviteCard> self, QPointer<TeenGuardianController> c, Action act,
                     QString done) -> QCoro::Task<> {
        QString error;
        bool refreshAfter = false;
        try {
            co_await act();
        } catch (const GuardianLinkException &e) {
            error = e.message();
            // The invitation stays with its mail marked failed: the card shows it.
            refreshAfter = e.code() == QLatin1String("email_send_failed");
        } catch (const std::exception &) {
            error = QString::fromUtf8(kInviteFailure);
        }
        // The card may have been destroyed during the wait; no member may be touched before this
        // check.
        if (!self)
            co_return;
        // An empty error stands for success. Then the form for another address closes; on failure
        // it stays open with what was typed.
        if (error.isEmpty()) {
            self->m_otherAddress = false;
            AppMessage::success(self, done);
        } else {
            AppMessage::error(self, error);
        }
        // Busy is cleared before render() so the new buttons can come up enabled. The refresh
        // comes last and uses only the controller, since the card may go away during it.
        self->m_busy = false;
        self->render();
        if (refreshAfter && c)
            co_await c->refresh(true);
    }(this, m_controller, std::move(action), std::move(success)),
                  "guardian invitation");
}

void TeenInviteCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ui::color::Hairline.color(), ui::space::Hairline));
    p.setBrush(ui::color::Surface.color());
    // Insets by half a pixel so that a pen of width 1 falls on whole pixels inside the widget: a
    // width of 100 is drawn from 0.5 to 99.5.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Dialog, ui::radius::Dialog);
}

} // namespace kelvra

#include "moc_teen_invite_card.cpp"
