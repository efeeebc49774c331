/*
 * Chooses what the guardian sees and swaps it when that choice changes. Each notification from the
 * controller, and each resize across the desktop width, leads to render, which compares the wanted
 * state and layout with those on screen and replaces the content only if needed. A single content
 * widget is in the layout's charge at a time, apart from an old one that is hidden and waiting for
 * deletion.
 */
#include "features/user/guardian/screens/guardian_panel_host.h"

#include "features/user/guardian/controllers/guardian_panel_controller.h"
#include "features/user/guardian/screens/guardian_panel_desktop_screen.h"
#include "features/user/guardian/screens/guardian_panel_mobile_screen.h"
#include "core/user/guardian/guardian_button.h"
#include "core/user/guardian/guardian_ui.h"
#include "platform/async/async.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr qreal kHostTextPx = 13.5;
} // namespace

GuardianPanelHost::GuardianPanelHost(QString userId, GuardianPanelService &service, QWidget *parent)
    : QWidget(parent), m_userId(std::move(userId)), m_controller(GuardianPanelController::create(service))
{
    setObjectName(QStringLiteral("GuardianPanelHost"));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    connect(m_controller.get(), &GuardianPanelController::changed, this, &GuardianPanelHost::render);
    render();
    // Started after the signal is connected, so no notification of the load is missed.
    fireAndForget(m_controller->load(), "guardian panel load");
}

GuardianPanelHost::~GuardianPanelHost()
{
    // The controller is shared, so a running task may still hold it when the host lets go; it is
    // therefore disposed explicitly.
    m_controller->dispose();
}

void GuardianPanelHost::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), ui::color::PageBackground.color());
}

void GuardianPanelHost::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The waiting content is the same at any width, so only a panel reacts: going from 979 to 980
    // px swaps the layout, from 980 to 1200 does not.
    if (m_shows == Shows::Panel && (width() >= kDesktopFrom) != m_wide)
        render();
}

void GuardianPanelHost::render()
{
    // An overview outranks loading and errors, so a panel with data stays up during a later load.
    // An error is rebuilt on each notification, as its message may differ.
    const Shows next = m_controller->overview() ? Shows::Panel : (m_controller->loading() ? Shows::Loading : Shows::Error);
    const bool wide = width() >= kDesktopFrom;
    // A panel screen follows the controller itself; only another layout is built anew.
    if (m_rendered && next == m_shows && (next == Shows::Loading || (next == Shows::Panel && wide == m_wide)))
        return;
    // Set before building: buildWaiting reads m_shows and buildPanel reads m_wide.
    m_rendered = true;
    m_shows = next;
    m_wide = wide;
    if (m_content) {
        // Deleted later: a button of the old content may be what led here.
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = next == Shows::Panel ? buildPanel() : buildWaiting();
    layout()->addWidget(m_content);
}

QWidget *GuardianPanelHost::buildWaiting()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setSpacing(ui::space::GapLarge);
    column->addStretch();
    if (m_shows == Shows::Loading) {
        column->addWidget(new GuardianSpinner(32), 0, Qt::AlignHCenter);
    } else {
        QLabel *message = guardianLabel(m_controller->error().value_or(QStringLiteral("Não deu para abrir o painel.")),
                                        kHostTextPx, ui::color::TextBody);
        message->setAlignment(Qt::AlignHCenter);
        column->addWidget(message, 0, Qt::AlignHCenter);
        auto *retry = new GuardianButton(GuardianButton::Look::Outlined, QStringLiteral("Tentar de novo"));
        connect(retry, &QPushButton::clicked, this, [this] { fireAndForget(m_controller->load(), "guardian panel load"); });
        column->addWidget(retry, 0, Qt::AlignHCenter);
    }
    column->addStretch();
    return page;
}

QWidget *GuardianPanelHost::buildPanel()
{
    if (m_wide)
        return new GuardianPanelDesktopScreen(*m_controller);
    return new GuardianPanelMobileScreen(*m_controller);
}

} // namespace kelvra

#include "moc_guardian_panel_host.cpp"
