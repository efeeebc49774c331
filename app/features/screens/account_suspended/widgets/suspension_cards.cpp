/*
 * Fills the SuspensionCard frame with fixed Portuguese copy and the data of one suspension: its
 * reasons, what it locks and leaves, the appeal state and the deletion request. Constructors read
 * the records once and build their widgets on the spot, so a changed state needs new cards. The
 * appeal card takes its paragraphs from bodyTexts, which depends on the AppealState alone and can
 * run without a widget. The mail links keep copies of the address and the case code, because the
 * records passed in need not outlive the constructor.
 */
#include "features/screens/account_suspended/widgets/suspension_cards.h"

#include "core/app/contact_addresses.h"
#include "core/services/account_suspended_text.h"
#include "features/screens/account_suspended/suspension_mail.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/text_block_view.h"

#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {

constexpr char32_t kReasonGlyph = 0xE193;  // triangle-alert
constexpr char32_t kScopeGlyph = 0xE10B;   // lock
constexpr char32_t kAppealGlyph = 0xE212;  // scale
constexpr char32_t kDeleteGlyph = 0xE0CC;  // file-text
constexpr char32_t kLockMark = 0xE10B;     // lock
constexpr char32_t kCheckMark = 0xE06C;    // check
constexpr char32_t kMailGlyph = 0xE10F;    // mail
constexpr char32_t kAppealSendGlyph = 0xE152; // send
constexpr int kSuspChipPadH = 10;
constexpr int kSuspChipPadV = 4;
const ui::TextStyle kSuspChipStyle{12, ui::FontWeight::Medium};
const ui::TextStyle kSubheadingStyle{13.5, ui::FontWeight::SemiBold, 0, 1.4};

// A red-tinted chip holding one reason label.
class SuspensionReasonChip : public QWidget {
public:
    // The chip is a fixed-size pill: sizeHint measures the label unwrapped and adds the padding,
    // and paintEvent takes the same padding off again, so both have to use the same two constants.
    explicit SuspensionReasonChip(const QString &text, QWidget *parent = nullptr) : QWidget(parent), m_text(text, kSuspChipStyle)
    {
        m_text.setMaxLines(1);
        setAccessibleName(text);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        // Laying out at Qt's largest widget width keeps the label from wrapping, so naturalWidth
        // is the full width of the text.
        m_text.layout(QWIDGETSIZE_MAX);
        // Rounding up keeps a fractional width from clipping the last letter: a label 61.3 wide
        // and 16.2 high gives 62 + 20 = 82 by 17 + 8 = 25.
        return {int(std::ceil(m_text.naturalWidth())) + 2 * kSuspChipPadH, int(std::ceil(m_text.height())) + 2 * kSuspChipPadV};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kSuspensionRed.withAlpha(0.4).color(), ui::space::Hairline));
        p.setBrush(kSuspensionRed.withAlpha(0.14).color());
        // The pen is centred on the path, so half a pixel of inset keeps a thin outline inside the
        // widget. The radius of half the height then makes the ends full half circles.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        // The last layout may be the unlimited one from sizeHint, so the text is laid out again
        // for the real width before it is painted.
        m_text.layout(width() - 2 * kSuspChipPadH);
        m_text.paint(p, QPointF(kSuspChipPadH, kSuspChipPadV), kSuspensionRed.color());
    }

private:
    // Mutable because the const sizeHint has to lay the text out to measure it.
    mutable ui::TextBlock m_text;
};

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

SuspensionReasonCard::SuspensionReasonCard(const AccountSuspension &suspension, QWidget *parent)
    : SuspensionCard(kReasonGlyph, QStringLiteral("Por quê"), kSuspensionRed.color(), parent)
{
    // Without reasons no chip container is added, so the body gets no empty row with its spacing
    // above the message.
    if (!suspension.reasons.isEmpty()) {
        auto *chips = new QWidget;
        auto *flow = new ui::FlowLayout(ui::space::GapSmall - ui::space::Px2, chips);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const QString &reason : suspension.reasons)
            flow->addWidget(new SuspensionReasonChip(reason));
        body()->addWidget(chips);
    }
    addText(suspension.publicMessage, ui::color::TextBody.color());
}

SuspensionScopeCard::SuspensionScopeCard(const AccountSuspension &suspension, QWidget *parent)
    : SuspensionCard(kScopeGlyph, QStringLiteral("Enquanto durar"), ui::color::TextBody.color(), parent)
{
    body()->addWidget(new SuspensionBullets({QStringLiteral("Banco de questões, simulados, Modo Foco e Ciclo de Estudos ficam travados."),
                                             QStringLiteral("Seu perfil e seu nome somem do ranking e de quem te segue."),
                                             QStringLiteral("A Kelvra AI fica indisponível.")},
                                            kLockMark, ui::color::Danger.color()));
    body()->addWidget(new ui::TextBlockView(QStringLiteral("O que continua seu"), kSubheadingStyle, ui::color::TextPrimary.color()));
    body()->addWidget(new SuspensionBullets({QStringLiteral("Seu progresso, XP, conquistas e histórico ficam guardados."),
                                             QStringLiteral("Seu username continua reservado para você.")},
                                            kCheckMark, ui::color::Success.color()));
    // This paragraph appears just for a case whose username was replaced, after both lists.
    if (suspension.usernameReset)
        addText(QStringLiteral("O seu username antigo foi trocado por um provisório. Quando a conta voltar, você escolhe um novo."),
                ui::color::Gold.color());
}

// Picks the paragraphs by the last appeal's status first and by canAppeal second. A rejected
// appeal with a decision message, a next review date and canAppeal false gives three: the outcome,
// the quoted message and the review date.
QStringList SuspensionAppealCard::bodyTexts(const AppealState &appeal)
{
    // The status is optional in itself, so "no appeal yet" and "an appeal without a status" both
    // end up empty here and fall through to the canAppeal branches. A status that is set proves
    // that appeal.last is set, which the branches below rely on when they dereference it.
    const std::optional<AppealStatus> status = appeal.last ? appeal.last->status : std::nullopt;
    QStringList out;
    if (status == AppealStatus::open) {
        out << AccountSuspendedText::appealOpen(appeal.last->createdAt);
    } else if (status == AppealStatus::rejected || status == AppealStatus::partial) {
        out << (status == AppealStatus::rejected ? QStringLiteral("Sua apelação foi analisada e a suspensão foi mantida.")
                                                 : QStringLiteral("Sua apelação foi aceita em parte: a suspensão ficou mais curta."));
        const QString decision = appeal.last->decisionMessage.value_or(QString());
        if (!decision.isEmpty())
            out << quoted(decision);
        // The review date is left out while an appeal is already possible, since there is then
        // nothing to wait for.
        if (appeal.nextReviewAt && !appeal.canAppeal)
            out << AccountSuspendedText::appealNextReview(*appeal.nextReviewAt);
    } else if (appeal.canAppeal) {
        out << QStringLiteral("Conta pra gente o que aconteceu. Uma pessoa da equipe lê e responde aqui mesmo em até 3 dias úteis.");
        if (appeal.deadline)
            out << AccountSuspendedText::appealDeadline(*appeal.deadline);
    } else {
        // This text points at the e-mail below, so the constructor has to keep adding the mail
        // link even when there is no button.
        out << QStringLiteral("O prazo para apelar pelo app terminou. Se precisar, escreva para o e-mail abaixo.");
    }
    return out;
}

SuspensionAppealCard::SuspensionAppealCard(const AccountSuspension &suspension, const AppealState &appeal,
                                           std::function<void()> onAppeal, bool showButton, QWidget *parent)
    : SuspensionCard(kAppealGlyph, QStringLiteral("Achou injusto?"), ui::color::Gold.color(), parent)
{
    const std::optional<AppealStatus> status = appeal.last ? appeal.last->status : std::nullopt;
    // For a decided appeal the first paragraph is the outcome, and it alone gets the brighter
    // primary colour.
    const bool decided = status == AppealStatus::rejected || status == AppealStatus::partial;
    const QStringList texts = bodyTexts(appeal);
    for (int i = 0; i < texts.size(); ++i)
        addText(texts[i], decided && i == 0 ? ui::color::TextPrimary.color() : ui::color::TextBody.color());
    // Both conditions are needed: the caller may turn the button off, and the state may not allow
    // an appeal. Otherwise m_button stays null and appealButton returns null.
    if (showButton && appeal.canAppeal) {
        m_button = new MaintenanceButton(QStringLiteral("Fazer apelação"), kAppealSendGlyph, suspensionPrimaryButton);
        m_button->setFullWidth(true);
        m_button->setOnTap(std::move(onAppeal));
        body()->addWidget(m_button);
    }
    const QString address = appealEmailAddress();
    m_mail = new SuspensionLink(QStringLiteral("Prefere por e-mail? ") + address, 0, ui::color::Gold.color());
    // The lambda runs long after the constructor, so it holds its own copies of the address and
    // code instead of a reference to suspension.
    m_mail->setOnTap([address, code = suspension.code] { openMail(address, AccountSuspendedText::appealSubject(code)); });
    body()->addWidget(m_mail);
}

SuspensionDeleteCard::SuspensionDeleteCard(const QString &code, QWidget *parent)
    : SuspensionCard(kDeleteGlyph, QStringLiteral("Quer excluir sua conta?"), ui::color::TextBody.color(), parent)
{
    addText(QStringLiteral("Durante a suspensão, a exclusão é feita pela equipe. Mande um e-mail para o suporte a partir do "
                           "e-mail desta conta pedindo a exclusão."),
            ui::color::TextBody.color());
    const QString address = supportEmailAddress();
    m_mail = new SuspensionLink(QStringLiteral("Pedir exclusão por e-mail (") + address + QLatin1Char(')'), kMailGlyph,
                                ui::color::Gold.color());
    // Capturing code by value matters here, because the parameter is a reference that ends with
    // the constructor's call.
    m_mail->setOnTap([address, code] { openMail(address, AccountSuspendedText::deleteSubject(code)); });
    body()->addWidget(m_mail);
}

} // namespace kelvra

#include "moc_suspension_cards.cpp"
