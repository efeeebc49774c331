#include "features/screens/ai/widgets/ai_unlock_dialog.h"

#include "core/app/app_paths.h"
#include "core/utils/audio_helper.h"
#include "core/widgets/celebration_button.h"
#include "core/widgets/celebration_dialog_card.h"
#include "core/widgets/celebration_icon_disc.h"
#include "core/widgets/celebration_entrance.h"
#include "core/widgets/celebration_message_box.h"
#include "core/widgets/centered_text.h"
#include "features/screens/ai/services/ai_unlock_service.h"
#include "platform/async/async.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/shadow_painter.h"
#include "platform/ui/tinted_svg.h"

#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
using namespace std::chrono_literals;

constexpr int kAiSparkles = 38;
constexpr ui::ShadowSpec kAiGlow{ui::color::Accent.withAlpha(0.55), 0, 0, 28, 4};
const ui::TextStyle kAiTitleStyle{20, ui::FontWeight::Black, 1};

QCoro::Task<> playTriumph()
{
    co_await AudioHelper::init();
    co_await AudioHelper::play(QStringLiteral("triumph"));
}
} // namespace

QString AiUnlockDialog::title()
{
    return QStringLiteral("KELVRA AI LIBERADO!");
}

QString AiUnlockDialog::message()
{
    return QStringLiteral("Você chegou ao nível 5!\nAgora o tutor de IA está disponível para tirar suas dúvidas e estudar com você.");
}

QCoro::Task<> AiUnlockDialog::show(QWidget *context)
{
    AiUnlockService::instance().markCelebrated();
    fireAndForget(playTriumph(), "AudioHelper.play triumph");
    if (!context)
        co_return;
    co_await CelebrationDialogCard::show(context, new AiUnlockBody);
}

AiUnlockBody::AiUnlockBody(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAccessibleName(AiUnlockDialog::title());
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(ui::space::Px24, ui::space::Px24, ui::space::Px24, ui::space::Px12);
    column->setSpacing(0);
    // Sparkles on the disc.
    m_icon = new CelebrationIconDisc(
        [](QPainter &p, const QRectF &box) {
            const QPixmap sparkles = ui::TintedSvg::pixmap(AppPaths::asset(QStringLiteral("icons/sparkles.svg")),
                                                           QSize(kAiSparkles, kAiSparkles), ui::color::Gold.color(),
                                                           p.device()->devicePixelRatioF());
            if (!sparkles.isNull())
                p.drawPixmap(QPointF(box.center().x() - kAiSparkles / 2.0, box.center().y() - kAiSparkles / 2.0), sparkles);
        },
        this);
    column->addWidget(m_icon, 0, Qt::AlignHCenter);
    column->addSpacing(ui::space::Px12);
    auto *title = new CenteredText(AiUnlockDialog::title(), kAiTitleStyle, Qt::white, this);
    column->addWidget(title);
    column->addSpacing(ui::space::Px14);
    auto *message = new CelebrationMessageBox(AiUnlockDialog::message(), this);
    column->addWidget(message);
    column->addSpacing(ui::space::Px20);
    auto *button = new CelebrationButton(QStringLiteral("VAMOS LÁ!"),
                                         {.fill = QBrush(ui::color::Accent.color()), .textColor = Qt::white}, this);
    column->addWidget(button);
    column->addSpacing(ui::space::Px8);
    connect(button, &CelebrationButton::clicked, this, [this] {
        if (auto *route = ui::ModalRoute::of(this))
            route->close();
    });
    ui::EntranceEffect::play(m_icon, celebrationEntrance(0ms, 280ms, 750ms, QEasingCurve::OutElastic, 0, 0.2));
    ui::EntranceEffect::play(title, celebrationEntrance(180ms, 300ms, 300ms, QEasingCurve::OutCubic, 0.25));
    ui::EntranceEffect::play(message, celebrationEntrance(350ms, 350ms));
    ui::EntranceEffect::play(button, celebrationEntrance(500ms, 350ms, 350ms, QEasingCurve::OutCubic, 0.15));
    if (auto *effect = ui::EntranceEffect::of(m_icon))
        connect(effect, &ui::EntranceEffect::progressChanged, this, qOverload<>(&QWidget::update));
}

int AiUnlockBody::heightForWidth(int width) const
{
    return layout()->heightForWidth(width);
}

void AiUnlockBody::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ui::EntranceEffect *effect = ui::EntranceEffect::of(m_icon);
    const qreal scale = effect ? effect->scale() : 1;
    const QRectF disc = m_icon->geometry();
    const QRectF scaled(disc.center().x() - disc.width() * scale / 2, disc.center().y() - disc.height() * scale / 2,
                        disc.width() * scale, disc.height() * scale);
    p.setOpacity(effect ? effect->opacity() : 1);
    ui::paintShadow(p, scaled, scaled.width() / 2, kAiGlow);
}

} // namespace kelvra

#include "moc_ai_unlock_dialog.cpp"
