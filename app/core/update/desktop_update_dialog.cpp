/*
 * Offers a desktop update and runs it on request. maybeShow() checks for an offer, puts the dialog
 * on a route and waits until that route finishes. In the dialog, startUpdate() moves the phase
 * from idle or failed to working, and runUpdate() moves it on to done or failed. setPhase() stores
 * each change and refresh() derives the texts and buttons from it. Once m_closed is set, no update
 * starts and late progress or results are dropped.
 */
#include "core/update/desktop_update_dialog.h"

#include "core/app/service_addresses.h"
#include "core/update/desktop_update_button.h"
#include "core/update/desktop_update_button_row.h"
#include "core/update/desktop_update_progress_bar.h"
#include "core/update/desktop_update_service.h"
#include "core/utils/open_url.h"
#include "kelvra/build_config.h"
#include "platform/async/async.h"
#include "platform/ui/dialog_route.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/tokens.h"

#include <QDebug>
#include <functional>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {

constexpr char32_t kWarningGlyph = 0xE193;  // triangle-alert
constexpr char32_t kSparklesGlyph = 0xE412; // sparkles
constexpr char32_t kExternalGlyph = 0xE0B9; // external-link
constexpr char32_t kDownloadGlyph = 0xE0B2; // download
constexpr qreal kTitleIcon = 24;
constexpr int kUpdateDialogWidth = ui::space::Px48 * 9;

QLabel *updateTextLabel(const QString &text, ui::FontRole role, ui::Rgba color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setFont(ui::font(role));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color.color());
    label->setPalette(palette);
    return label;
}

void recolorUpdateLabel(QLabel *label, ui::Rgba color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color.color());
    label->setPalette(palette);
}

} // namespace

DesktopUpdateDialog::DesktopUpdateDialog(DesktopUpdateInfo offer, QWidget *parent)
    : QWidget(parent), m_offer(std::move(offer))
{
    // paintEvent() draws a rounded panel, so Qt must not fill the corners behind it.
    setAttribute(Qt::WA_NoSystemBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(ui::space::PaddingPanel, ui::space::PaddingPanel, ui::space::PaddingPanel,
                               ui::space::PaddingPanel);
    column->setSpacing(ui::space::Gap);

    auto *titleRow = new QHBoxLayout();
    titleRow->setSpacing(ui::space::Gap);
    const bool mandatory = m_offer.mandatory;
    auto *icon = new ui::IconGlyphView(
        ui::IconGlyph{mandatory ? kWarningGlyph : kSparklesGlyph, kTitleIcon,
                      mandatory ? ui::color::Danger.color() : ui::color::Gold.color()},
        this);
    titleRow->addWidget(icon, 0, Qt::AlignTop);
    titleRow->addWidget(updateTextLabel(mandatory ? QStringLiteral("Atualização obrigatória")
                                            : QStringLiteral("Tem versão nova do Kelvra"),
                                  ui::FontRole::HeadlineSmall, ui::color::TextPrimary, this),
                        1);
    column->addLayout(titleRow);

    column->addWidget(updateTextLabel(QStringLiteral("Você está na ") + QString::fromLatin1(build::kVersionName)
                                    + QStringLiteral(" e a nova é a ") + m_offer.version + QStringLiteral("."),
                                ui::FontRole::BodyMedium, ui::color::TextPrimary, this));
    column->addWidget(updateTextLabel(mandatory ? QStringLiteral("Esta versão saiu de circulação e precisa ser atualizada "
                                                           "para o app voltar a funcionar direito.")
                                          : QStringLiteral("Tem novidade no Kelvra. Atualizar leva menos de um minuto."),
                                ui::FontRole::BodyMedium, ui::color::TextBody, this));

    m_body = updateTextLabel(QString(), ui::FontRole::BodySmall, ui::color::TextMuted, this);
    column->addWidget(m_body);

    m_working = new QWidget(this);
    auto *workingColumn = new QVBoxLayout(m_working);
    workingColumn->setContentsMargins(0, 0, 0, 0);
    workingColumn->setSpacing(ui::space::GapSmall);
    m_bar = new DesktopUpdateProgressBar(m_working);
    workingColumn->addWidget(m_bar);
    workingColumn->addWidget(updateTextLabel(QStringLiteral("Baixando o instalador…"), ui::FontRole::BodySmall,
                                       ui::color::TextBody, m_working));
    column->addWidget(m_working);

    column->addSpacing(ui::space::GapSmall);
    m_buttons = new DesktopUpdateButtonRow(this);
    m_later = new DesktopUpdateButton(QStringLiteral("Depois"), 0, DesktopUpdateButton::Look::Text, m_buttons);
    m_later->onPressed = [this] { closeDialog(); };
    m_manual = new DesktopUpdateButton(QStringLiteral("Atualizar manualmente"), kExternalGlyph,
                                       DesktopUpdateButton::Look::Outlined, m_buttons);
    m_manual->onPressed = [] {
        const QUrl site = ServiceAddresses::fromBuild().webSiteUrl;
        QString text = site.toString();
        // Adds the slash only when it is absent, so the path comes out the same whether or not the
        // configured site address ends in one.
        if (!text.endsWith(QLatin1Char('/')))
            text += QLatin1Char('/');
        // Qt does not support exceptions passing through its event handling, so a failed open is
        // caught and logged here. The dialog stays as it is.
        try {
            openURL(text + QStringLiteral("downloads/"));
        } catch (const OpenUrlError &e) {
            qWarning() << "❌" << e.message();
        }
    };
    m_now = new DesktopUpdateButton(QStringLiteral("Atualizar agora"), kDownloadGlyph,
                                    DesktopUpdateButton::Look::FilledGold, m_buttons);
    m_now->onPressed = [this] { startUpdate(); };
    column->addWidget(m_buttons);
    // Must come last: it uses the body label, the bar and the buttons created above, and hides
    // what the idle phase does not show.
    refresh();
}

// Goes by isHidden(), so the labels are right even before the dialog is on screen. The order is
// fixed: later, manual, now.
QStringList DesktopUpdateDialog::buttonLabels() const
{
    QStringList labels;
    for (const DesktopUpdateButton *b : {m_later, m_manual, m_now})
        if (!b->isHidden())
            labels.append(b->label());
    return labels;
}

// The guard keeps a second press from starting a second download. The failed phase is let through,
// which is what makes a retry possible.
void DesktopUpdateDialog::startUpdate()
{
    if (m_closed || m_phase == Phase::working || m_phase == Phase::done || !m_offer.canInstallInApp)
        return;
    // Cleared before setPhase(), because refresh() passes it to the bar; a retry would otherwise
    // start at the fraction where the last attempt stopped.
    m_progress = std::nullopt;
    setPhase(Phase::working);
    fireAndForget(runUpdate(), "desktop update");
}

// The dialog can be destroyed while the download is awaited, so after the co_await only the
// guarded pointer may be used, not this or a bare member.
QCoro::Task<> DesktopUpdateDialog::runUpdate()
{
    QPointer<DesktopUpdateDialog> self(this);
    // The copy lives in the coroutine, so the offer stays valid even if the dialog goes away.
    const DesktopUpdateInfo offer = m_offer;
    // Progress can arrive after the dialog has closed or been destroyed, so each call checks for
    // both before touching the bar.
    std::function<void(std::optional<double>)> onProgress = [self](std::optional<double> fraction) {
        if (!self || self->m_closed)
            return;
        self->m_progress = fraction;
        self->m_bar->setFraction(fraction);
    };
    const bool started = co_await runDesktopUpdate(offer, std::move(onProgress));
    // Nothing here stops the update when the dialog closes; its result is simply ignored.
    if (!self || self->m_closed)
        co_return;
    self->setPhase(started ? Phase::done : Phase::failed);
}

// The widgets are brought up to date before the signal, so a listener that reads buttonLabels()
// sees those of the new phase.
void DesktopUpdateDialog::setPhase(Phase phase)
{
    m_phase = phase;
    refresh();
    Q_EMIT phaseChanged(phase);
}

// Sets each text and visibility from m_phase, m_offer and m_progress, so it can be run again at
// any time. For an optional offer that can install in the app, idle and failed show all three
// buttons, working shows none, and done shows only "Fechar".
void DesktopUpdateDialog::refresh()
{
    switch (m_phase) {
    case Phase::idle:
        m_body->setText(QStringLiteral("O app baixa o instalador e abre. O Windows vai pedir uma permissão."));
        recolorUpdateLabel(m_body, ui::color::TextMuted);
        break;
    // The body text is left alone because the label is hidden during this phase.
    case Phase::working:
        break;
    case Phase::done:
        m_body->setText(QStringLiteral("Confirme a permissão do Windows. O instalador fecha o Kelvra e abre de novo já "
                                       "atualizado."));
        recolorUpdateLabel(m_body, ui::color::Success);
        break;
    case Phase::failed:
        m_body->setText(QStringLiteral("Não deu para atualizar agora. Tente de novo em instantes."));
        recolorUpdateLabel(m_body, ui::color::Danger);
        break;
    }
    const bool working = m_phase == Phase::working;
    m_body->setHidden(working);
    m_working->setHidden(!working);
    m_bar->setFraction(m_progress);

    // A mandatory offer never shows this button, whatever the phase.
    m_later->setHidden(m_offer.mandatory || working);
    // "Fechar" once the installer is on its way: nothing else is left to do here.
    m_later->setLabel(m_phase == Phase::done ? QStringLiteral("Fechar") : QStringLiteral("Depois"));
    m_manual->setHidden(working || m_phase == Phase::done);
    // Without in-app installation the manual button is the only way to update.
    m_now->setHidden(!(m_phase == Phase::idle || m_phase == Phase::failed) || !m_offer.canInstallInApp);
    // Runs after the labels and hidden flags are set, since the row measures both. The dialog's
    // own height may change as well, so its geometry and the route are updated next.
    m_buttons->relayout();
    updateGeometry();
    // The constructor also calls refresh(), before the dialog has been given to a route, so there
    // may be none.
    if (auto *route = ui::ModalRoute::of(this))
        route->update();
}

void DesktopUpdateDialog::closeDialog()
{
    if (m_closed)
        return;
    // Set before the route closes, so a second call returns at once and progress arriving
    // meanwhile is dropped.
    m_closed = true;
    if (auto *route = ui::ModalRoute::of(this))
        route->close();
}

// The wrapped texts and the button row grow taller as the width shrinks, so the layout has to work
// out the height.
int DesktopUpdateDialog::heightForWidth(int width) const
{
    return layout()->heightForWidth(width);
}

QSize DesktopUpdateDialog::sizeHint() const
{
    return {kUpdateDialogWidth, heightForWidth(kUpdateDialogWidth)};
}

void DesktopUpdateDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ui::color::Outline.color(), ui::space::Hairline));
    p.setBrush(ui::color::Surface.color());
    // Half the line width of inset keeps the border from being cut off at the widget's edge.
    const qreal half = ui::space::Hairline / 2.0;
    p.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), ui::radius::Dialog, ui::radius::Dialog);
}

// Gives false when there is no offer or when the context widget was destroyed during the check.
// True comes only after the dialog has closed, not when it opens.
QCoro::Task<bool> DesktopUpdateDialog::maybeShow(QWidget *context)
{
    QPointer<QWidget> guard(context);
    const std::optional<DesktopUpdateInfo> offer = co_await checkForDesktopUpdate();
    if (!offer || !guard)
        co_return false;
    auto *dialog = new DesktopUpdateDialog(*offer);
    ui::DialogOptions options;
    // A mandatory offer cannot be dismissed.
    options.dismissible = !offer->mandatory;
    options.maxWidth = kUpdateDialogWidth;
    options.insets = QMargins(ui::space::Px24, ui::space::Px24, ui::space::Px24, ui::space::Px24);
    ui::DialogRoute *route = ui::DialogRoute::show(guard, dialog, options);
    QPointer<DesktopUpdateDialog> content(dialog);
    // The route can also finish without closeDialog(), for example when an optional offer is
    // dismissed, so the flag is set here too.
    QObject::connect(route, &ui::ModalRoute::finished, dialog, [content] {
        if (content)
            content->m_closed = true;
    });
    QCoro::Task<QVariant> closed = route->result();
    (void)co_await std::move(closed);
    co_return true;
}

} // namespace kelvra

#include "moc_desktop_update_dialog.cpp"
