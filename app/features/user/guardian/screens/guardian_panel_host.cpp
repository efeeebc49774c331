#include "features/user/guardian/screens/guardian_panel_host.h"

#include "core/utils/responsive.h"
#include "features/user/guardian/controllers/guardian_panel_controller.h"
#include "features/user/guardian/widgets/guardian_button.h"
#include "features/user/guardian/widgets/guardian_ui.h"
#include "platform/async/async.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kHostColumnMax = 560;
constexpr int kHostBadge = 56;
constexpr qreal kHostNamePx = 24;
constexpr qreal kHostTextPx = 13.5;
constexpr qreal kHostTeenPx = 15;
constexpr qreal kHostNotePx = 12.5;
} // namespace

GuardianPanelHost::GuardianPanelHost(QString userId, GuardianPanelService &service, QWidget *parent)
    : QWidget(parent), m_userId(std::move(userId)), m_controller(GuardianPanelController::create(service))
{
    setObjectName(QStringLiteral("GuardianPanelHost"));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    connect(m_controller.get(), &GuardianPanelController::changed, this, &GuardianPanelHost::render);
    render();
    fireAndForget(m_controller->load(), "guardian panel load");
}

GuardianPanelHost::~GuardianPanelHost()
{
    m_controller->dispose();
}

void GuardianPanelHost::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), ui::color::PageBackground.color());
}

void GuardianPanelHost::render()
{
    const Shows next = m_controller->overview() ? Shows::Panel : (m_controller->loading() ? Shows::Loading : Shows::Error);
    // The panel page shows the overview as it is now, so it is built again on every change.
    if (m_rendered && next == m_shows && next == Shows::Loading)
        return;
    m_rendered = true;
    m_shows = next;
    if (m_content) {
        // Deleted later: a button of the old content may be what led here.
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = next == Shows::Panel ? buildPanelPage() : buildWaiting();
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

QWidget *GuardianPanelHost::buildPanelPage()
{
    const GuardianMe &me = *m_controller->overview();
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(ui::space::Px20, ui::space::Px32, ui::space::Px20, ui::space::Px32);
    layout->setSpacing(ui::space::Gap);
    layout->addWidget(new GuardianBadge(kHostBadge), 0, Qt::AlignLeft);
    layout->addWidget(guardianLabel(me.name.isEmpty() ? QStringLiteral("Responsável") : me.name, kHostNamePx,
                                    ui::color::TextPrimary, ui::FontWeight::Bold));
    if (!me.email.isEmpty())
        layout->addWidget(guardianLabel(me.email, kHostTextPx, ui::color::TextBody));
    layout->addSpacing(ui::space::Px8);
    auto *teens = new QWidget;
    auto *teensLayout = new QVBoxLayout(teens);
    teensLayout->setContentsMargins(0, 0, 0, 0);
    teensLayout->setSpacing(ui::space::Gap);
    if (me.teens.isEmpty())
        teensLayout->addWidget(guardianLabel(QStringLiteral("Nenhuma conta ligada agora."), kHostTextPx, ui::color::TextBody));
    for (const GuardianTeenSummary &teen : me.teens) {
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("GuardianTeenRow"));
        auto *rowLayout = new QVBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(ui::space::GapText);
        rowLayout->addWidget(guardianLabel(QStringLiteral("@") + teen.username, kHostTeenPx, ui::color::TextPrimary,
                                           ui::FontWeight::SemiBold));
        if (!teen.name.isEmpty())
            rowLayout->addWidget(guardianLabel(teen.name, kHostTextPx, ui::color::TextBody));
        rowLayout->addWidget(guardianLabel(QStringLiteral("Uso hoje: ") + formatUsage(teen.usageTodaySeconds), kHostTextPx,
                                           ui::color::TextBody));
        if (teen.suspended)
            rowLayout->addWidget(new GuardianPill(guardian_glyph::Warning, QStringLiteral("Conta suspensa"), guardian_color::Suspended),
                                 0, Qt::AlignLeft);
        teensLayout->addWidget(row);
    }
    layout->addWidget(new GuardianCard({.icon = guardian_glyph::Users,
                                        .title = QStringLiteral("Contas acompanhadas"),
                                        .subtitle = me.teens.size() == 1 ? QStringLiteral("1 conta")
                                                                         : QStringLiteral("%1 contas").arg(me.teens.size()),
                                        .body = teens}));
    layout->addSpacing(ui::space::Px8);
    layout->addWidget(guardianLabel(QStringLiteral("Os controles do painel ainda não chegaram a esta versão do app."),
                                    kHostNotePx, ui::color::TextMuted));
    layout->addSpacing(ui::space::Px8);
    auto *signOut = new GuardianButton(GuardianButton::Look::Outlined, QStringLiteral("Sair"));
    connect(signOut, &QPushButton::clicked, this, [this] { fireAndForget(m_controller->signOut(), "guardian sign-out"); });
    layout->addWidget(signOut, 0, Qt::AlignLeft);
    layout->addStretch();

    auto *centred = new CenteredBox(column, [] { return double(kHostColumnMax); });
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("GuardianPanelPage"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(centred);
    centred->setAutoFillBackground(false); // the scroll area turned it on
    return scroll;
}

} // namespace kelvra

#include "moc_guardian_panel_host.cpp"
