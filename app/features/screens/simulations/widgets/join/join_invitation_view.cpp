/*
 * Lays out the whole invitation once, in the constructor, from a preview snapshot. The action case
 * and the chip keys are worked out first; buildCard() then reads the chips and buildActions()
 * reads the case, so both must be set before either runs. A different snapshot needs a new view,
 * since setJoining() is the one method that changes it afterwards. The small widgets at the top
 * paint their own frames and leave their content to layouts.
 */
#include "features/screens/simulations/widgets/join/join_invitation_view.h"

#include "core/widgets/custom_dialog_button.h"
#include "features/screens/simulations/widgets/config/config_text.h"
#include "features/screens/simulations/widgets/join/join_brand_row.h"
#include "features/screens/simulations/widgets/join/join_detail_item.h"
#include "features/screens/simulations/widgets/join/join_primary_button.h"
#include "features/screens/simulations/widgets/join/join_status_chip.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/shadow_painter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kInvitationGlyphUsers = 0xE1A4;
constexpr char32_t kInvitationGlyphEnter = 0xE10D;
constexpr char32_t kInvitationGlyphQuestions = 0xE1D0;
constexpr char32_t kInvitationGlyphTimer = 0xE1E0;
constexpr char32_t kInvitationGlyphCode = 0xE0EF;
constexpr char32_t kInvitationGlyphAlert = 0xE077;
constexpr char32_t kInvitationGlyphHub = 0xE0FF;
constexpr qreal kInvitationPillText = 12;
constexpr qreal kInvitationTitleText = 24;
constexpr qreal kInvitationOlympiadText = 14;
constexpr qreal kInvitationNoteText = 13;
constexpr qreal kInvitationFooterText = 11.5;
constexpr double kInvitationCardGlow = 0.18;
constexpr double kInvitationCardBorder = 0.6;
constexpr double kInvitationNoticeTint = 0.1;
constexpr double kInvitationNoticeBorder = 0.45;
constexpr int kInvitationCardGlowRoom = ui::space::Px12;

// The card's frame: a gold border with a soft gold glow around the surface.
class JoinInvitationCard : public QWidget {
protected:
    // A widget can't paint outside its own rectangle, so the surface is inset by the glow room on
    // each side. The shadow is painted first, with no offset, so that it spreads evenly and the
    // opaque surface then covers its middle.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(kInvitationCardGlowRoom, kInvitationCardGlowRoom, -kInvitationCardGlowRoom, -kInvitationCardGlowRoom);
        ui::paintShadow(p, box, ui::radius::Dialog, {ui::color::Gold.withAlpha(kInvitationCardGlow), 0, 0, 2.0 * kInvitationCardGlowRoom});
        p.setPen(QPen(ui::color::Gold.withAlpha(kInvitationCardBorder).color(), 1.5));
        p.setBrush(ui::color::Surface.color());
        p.drawRoundedRect(box, ui::radius::Dialog, ui::radius::Dialog);
    }
};

// A gold pill with a glyph and a short text.
class JoinInvitePill : public QWidget {
public:
    JoinInvitePill()
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(ui::space::Px12, ui::space::Px6, ui::space::Px12, ui::space::Px6);
        row->setSpacing(ui::space::Px6);
        row->addWidget(new ui::IconGlyphView(ui::IconGlyph{kInvitationGlyphUsers, 14, ui::color::Gold}));
        QLabel *text = configLabel(QStringLiteral("Convite para simulado multiplayer"), kInvitationPillText, ui::color::Gold,
                                   ui::FontWeight::SemiBold);
        // On one line the label asks for its full text width, and the pill, which is centred in
        // the card rather than stretched, takes its width from that.
        text->setWordWrap(false);
        row->addWidget(text);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A 1 px pen is centred on its path, so without the half-pixel inset half of the border
        // would fall outside the widget and be cut off.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(ui::color::Gold.withAlpha(0.4).color(), 1));
        p.setBrush(ui::color::Gold.withAlpha(0.12).color());
        // Half the height as the radius makes both ends semicircles: a pill 30 px high has a 29 px
        // box after the inset and gets a radius of 14.5.
        p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    }
};

// The orange box telling that the exam has begun.
class JoinNotice : public QWidget {
public:
    // The caller builds the label and may keep its pointer; adding it to the row makes this box
    // its parent. The stretch gives the text the width left beside the glyph, so that it wraps
    // there, and the glyph stays at the top next to the first line.
    explicit JoinNotice(QLabel *text)
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(ui::space::Px14, ui::space::Px14, ui::space::Px14, ui::space::Px14);
        row->setSpacing(ui::space::Gap);
        row->addWidget(new ui::IconGlyphView(ui::IconGlyph{kInvitationGlyphAlert, 20, ui::color::Warning}), 0, Qt::AlignTop);
        row->addWidget(text, 1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(ui::color::Warning.withAlpha(kInvitationNoticeBorder).color(), 1));
        p.setBrush(ui::color::Warning.withAlpha(kInvitationNoticeTint).color());
        p.drawRoundedRect(box, ui::radius::Card, ui::radius::Card);
    }
};

// Changes the label it is given and returns the same pointer, so that a call can be nested inside
// addWidget().
QLabel *centred(QLabel *label)
{
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    return label;
}

// The host is created without a parent; the caller has to add it to a layout, which then owns it
// along with its items.
QWidget *flowOf(const QList<QWidget *> &items, int gap)
{
    auto *host = new QWidget;
    auto *flow = new ui::FlowLayout(gap, host);
    flow->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : items)
        flow->addWidget(w);
    return host;
}
} // namespace

// The order of the tests matters. A signed-out visitor gets signIn even when the exam is running,
// although the chips still say "started". For a signed-in student a full room gives full, but the
// same room with its countdown on gives join.
JoinActionCase joinActionCase(bool signedIn, const RoomPreviewData &preview)
{
    if (!signedIn)
        return JoinActionCase::signIn;
    if (preview.isRunning())
        return JoinActionCase::running;
    if (preview.isFull && !preview.isCountingDown())
        return JoinActionCase::full;
    return JoinActionCase::join;
}

// The countdown is tested before the running state, so at most one of those two keys appears. A
// full room that is counting down and not yet running gives "countdown", "full"; a full one that
// is running without a countdown gives just "started".
QStringList joinChipKeys(const RoomPreviewData &preview)
{
    QStringList keys;
    const bool running = preview.isRunning();
    if (preview.isCountingDown())
        keys << QStringLiteral("countdown");
    else if (running)
        keys << QStringLiteral("started");
    if (preview.isFull && !running)
        keys << QStringLiteral("full");
    return keys;
}

JoinInvitationView::JoinInvitationView(const RoomPreviewData &preview, const QString &code, bool signedIn,
                                       JoinInvitationActions actions, QWidget *parent)
    : QWidget(parent), m_case(joinActionCase(signedIn, preview)), m_chips(joinChipKeys(preview))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, ui::space::GapSection, 0, ui::space::GapSection);
    column->setSpacing(0);
    column->addWidget(new JoinBrandRow, 0, Qt::AlignHCenter);
    // The card widget has a transparent margin of kInvitationCardGlowRoom for its glow. Taking
    // that out of the spacing above and below keeps the visible gap to the painted border at
    // GapSection.
    column->addSpacing(ui::space::GapSection - kInvitationCardGlowRoom);
    column->addWidget(buildCard(preview, code));
    column->addSpacing(ui::space::GapSection - kInvitationCardGlowRoom);
    column->addWidget(buildActions(actions));
    column->addSpacing(ui::space::GapSection);
    column->addWidget(centred(configLabel(QStringLiteral("Kelvra · Plataforma para olimpíadas científicas"), kInvitationFooterText,
                                          ui::color::TextMuted)));
    // Takes up the spare height, so that the content stays together at the top of a tall window.
    column->addStretch(1);
}

// Fills m_details and uses m_chips, which the constructor has already set. The card is returned
// without a parent, and the column it is added to takes it over.
QWidget *JoinInvitationView::buildCard(const RoomPreviewData &preview, const QString &code)
{
    auto *card = new JoinInvitationCard;
    auto *column = new QVBoxLayout(card);
    // The layout counts from the widget's edge, the padding from the painted border, so the glow
    // room is added to keep the content PaddingPanel away from that border.
    const int pad = kInvitationCardGlowRoom + ui::space::PaddingPanel;
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(0);
    column->addWidget(new JoinInvitePill, 0, Qt::AlignHCenter);
    column->addSpacing(ui::space::GapLarge);
    column->addWidget(centred(configLabel(preview.title, kInvitationTitleText, ui::color::TextPrimary, ui::FontWeight::ExtraBold)));
    column->addSpacing(ui::space::GapTight);
    column->addWidget(centred(configLabel(preview.olympiadName, kInvitationOlympiadText, ui::color::TextBody)));
    column->addSpacing(ui::space::GapLarge);
    auto *divider = new QWidget;
    divider->setFixedHeight(ui::space::Hairline);
    divider->setStyleSheet(QStringLiteral("background:%1;").arg(ui::color::Hairline.color().name()));
    column->addWidget(divider);
    column->addSpacing(ui::space::GapLarge);
    const QString members = QStringLiteral("%1/%2 participantes").arg(preview.membersCount).arg(preview.maxMembers);
    // The order here is the order on screen and the one details() returns. The warning colour of
    // the members item follows isFull and not the two counts, so "8/8 participantes" turns orange
    // just when the snapshot also says the room is full.
    m_details = {new JoinDetailItem(kInvitationGlyphQuestions, QString::number(preview.questionCount) + QStringLiteral(" questões")),
                 new JoinDetailItem(kInvitationGlyphTimer, preview.durationLabel()),
                 new JoinDetailItem(kInvitationGlyphUsers, members,
                                    preview.isFull ? std::optional<QColor>(ui::color::Warning.color()) : std::nullopt),
                 new JoinDetailItem(kInvitationGlyphCode, code, std::nullopt, true)};
    // A QList<JoinDetailItem *> does not convert to a QList<QWidget *>, so the pointers are copied
    // into a list that flowOf() accepts.
    QList<QWidget *> details;
    for (JoinDetailItem *d : std::as_const(m_details))
        details << d;
    column->addWidget(flowOf(details, ui::space::GapLarge));
    // The spacing belongs inside the condition: without chips the card would otherwise end in an
    // empty band.
    if (!m_chips.isEmpty()) {
        column->addSpacing(ui::space::GapLarge);
        QList<QWidget *> chips;
        for (const QString &key : std::as_const(m_chips))
            chips << new JoinStatusChip(key);
        column->addWidget(flowOf(chips, ui::space::GapSmall));
    }
    return card;
}

// Builds the widgets of one case. The running case leaves m_primary null and the others leave
// m_simulations null, so users of these pointers have to check them first.
QWidget *JoinInvitationView::buildActions(const JoinInvitationActions &actions)
{
    auto *host = new QWidget;
    auto *column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::Gap);
    // Adds the line to the column and records it in m_actionTexts, which keeps actionTexts() in
    // the order shown.
    const auto note = [this, column](const QString &text, ui::Rgba color) {
        QLabel *label = centred(configLabel(text, kInvitationNoteText, color));
        m_actionTexts << label;
        column->addWidget(label);
    };
    switch (m_case) {
    case JoinActionCase::signIn:
        m_primary = new JoinPrimaryButton(kInvitationGlyphEnter, QStringLiteral("Criar conta / Entrar"));
        m_primary->setAction(actions.goToAuth);
        column->addWidget(m_primary);
        note(QStringLiteral("Você precisa de uma conta para participar.\nEm segundos você já estará na sala!"), ui::color::TextBody);
        break;
    case JoinActionCase::running: {
        QLabel *text = configLabel(QStringLiteral("A prova já começou. Não é possível entrar agora."), kInvitationNoteText + 1, ui::color::Warning,
                                   ui::FontWeight::SemiBold);
        text->setWordWrap(true);
        // This label goes inside the JoinNotice and not straight into the column, so note() can't
        // be used and the label is recorded by hand.
        m_actionTexts << text;
        column->addWidget(new JoinNotice(text));
        auto *simulations = new CustomDialogButton(QStringLiteral("Ir para Simulados"), kInvitationGlyphHub, false, false);
        simulations->onPressed = actions.goToSimulations;
        m_simulations = simulations;
        column->addWidget(simulations, 0, Qt::AlignHCenter);
        break;
    }
    case JoinActionCase::join:
    case JoinActionCase::full:
        m_primary = new JoinPrimaryButton(kInvitationGlyphEnter, QStringLiteral("Entrar na Sala"));
        // In the full case the button is left without an action, and JoinPrimaryButton then draws
        // itself disabled and takes no taps. The line below it tells the student why.
        if (m_case == JoinActionCase::join)
            m_primary->setAction(actions.join);
        column->addWidget(m_primary);
        if (m_case == JoinActionCase::full)
            note(QStringLiteral("Sala cheia. Aguarde uma vaga ou contate o host."), ui::color::Warning);
        break;
    }
    return host;
}

// Reads the labels themselves, so the result is what they show at the time of the call.
QStringList JoinInvitationView::actionTexts() const
{
    QStringList out;
    for (const QLabel *label : m_actionTexts)
        out << label->text();
    return out;
}

// May be called in any case. The running case has no primary button, and the signIn and full cases
// have one that must not show a spinner, hence the test of both the pointer and the case.
void JoinInvitationView::setJoining(bool joining)
{
    if (m_primary && m_case == JoinActionCase::join)
        m_primary->setLoading(joining);
}

} // namespace kelvra

#include "moc_join_invitation_view.cpp"
