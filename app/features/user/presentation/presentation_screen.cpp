#include "features/user/presentation/presentation_screen.h"

#include "core/app/app_paths.h"
#include "core/widgets/app_message.h"
#include "features/user/presentation/presentation_service.h"
#include "platform/async/async.h"
#include "platform/router/router.h"
#include "platform/ui/tinted_svg_view.h"
#include "platform/ui/tokens.h"

#include <QDebug>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace kelvra {

namespace {
constexpr int kColumnWidth = 380;
constexpr QSize kMarkSize{88, 88};
constexpr QSize kWordmarkSize{176, 48};

QString hexOf(ui::Rgba color)
{
    return color.color().name();
}

QString pageStyle()
{
    using namespace ui::color;
    return QStringLiteral(
               "QLabel#PresentationLead { color: %1; font-family: Poppins; font-size: 16px; }"
               "QPushButton#PresentationStart { background: %2; color: %3; border: none; border-radius: 12px;"
               "  padding: 14px; font-family: Poppins; font-size: 15px; font-weight: 600; }"
               "QPushButton#PresentationStart:hover { background: %4; }"
               "QPushButton#PresentationSignIn { background: transparent; color: %5; border: none; padding: 10px;"
               "  font-family: Poppins; font-size: 14px; font-weight: 500; }")
        .arg(hexOf(TextBody), hexOf(Accent), hexOf(TextPrimary), ui::blend(Accent, TextPrimary, 0.12).name(), hexOf(Gold));
}

// Recorded first; a visitor whose flag could not be saved stays here and may try again.
QCoro::Task<> exitPresentation(QPointer<QWidget> page, bool toSignup)
{
    try {
        co_await PresentationService::markSeen();
    } catch (const std::exception &e) {
        qDebug() << "❌ presentation: could not record that it was seen:" << e.what();
        if (page)
            AppMessage::error(page, QStringLiteral("Não foi possível continuar agora. Tente de novo."));
        co_return;
    }
    if (!page)
        co_return;
    // A named local: GCC 12 mishandles conditional temporaries inside coroutines.
    const QString target = toSignup ? QStringLiteral("/auth/signup") : QStringLiteral("/auth");
    if (Router *router = Router::of(page))
        router->go(target);
}
} // namespace

PresentationScreen::PresentationScreen(QWidget *parent)
    : QWidget(parent), m_start(new QPushButton(QStringLiteral("Começar"))),
      m_signIn(new QPushButton(QStringLiteral("Já tenho uma conta")))
{
    setObjectName(QStringLiteral("PresentationScreen"));
    setAccessibleName(QStringLiteral("Kelvra"));
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ui::color::PageBackground.color());
    setPalette(pal);
    setStyleSheet(pageStyle());

    auto *mark = new ui::TintedSvgView(AppPaths::asset(QStringLiteral("app_icons/icon_svg/icon.svg")), kMarkSize);
    mark->setAccessibleName(QStringLiteral("Kelvra"));
    auto *wordmark = new ui::TintedSvgView(AppPaths::asset(QStringLiteral("app_icons/icon_svg/text_gold.svg")), kWordmarkSize);
    auto *lead = m_lead = new QLabel(QStringLiteral("O Kelvra é o app de estudos para olimpíadas e ENEM: questões de provas reais, "
                                           "simulados com a turma, um ciclo que organiza o que estudar e uma IA que "
                                           "acompanha você."));
    lead->setObjectName(QStringLiteral("PresentationLead"));
    lead->setWordWrap(true);
    lead->setAlignment(Qt::AlignHCenter);
    m_start->setObjectName(QStringLiteral("PresentationStart"));
    m_signIn->setObjectName(QStringLiteral("PresentationSignIn"));
    for (QPushButton *button : {m_start, m_signIn})
        button->setCursor(Qt::PointingHandCursor);

    mark->setFixedSize(kMarkSize);
    wordmark->setFixedSize(kWordmarkSize);
    auto *column = new QWidget;
    m_column = column;
    auto *inner = new QVBoxLayout(column);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);
    inner->addWidget(mark, 0, Qt::AlignHCenter);
    inner->addSpacing(ui::space::GapLarge);
    inner->addWidget(wordmark, 0, Qt::AlignHCenter);
    inner->addSpacing(ui::space::GapLarge);
    inner->addWidget(lead);
    inner->addSpacing(ui::space::Px40);
    inner->addWidget(m_start);
    inner->addSpacing(ui::space::GapSmall);
    inner->addWidget(m_signIn, 0, Qt::AlignHCenter);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(ui::space::PaddingPanel, ui::space::PaddingPanel, ui::space::PaddingPanel,
                              ui::space::PaddingPanel);
    outer->addStretch();
    outer->addWidget(column, 0, Qt::AlignHCenter);
    outer->addStretch();

    connect(m_start, &QPushButton::clicked, this, [this] { leave(true); });
    connect(m_signIn, &QPushButton::clicked, this, [this] { leave(false); });
}

void PresentationScreen::resizeEvent(QResizeEvent *)
{
    // Fixed sizes from the width shown: the layout then never sizes the wrapped lead for
    // another width than its own.
    const int columnWidth = std::clamp(width() - 2 * ui::space::PaddingPanel, 1, kColumnWidth);
    m_lead->setFixedHeight(m_lead->heightForWidth(columnWidth));
    m_column->setFixedWidth(columnWidth);
}

void PresentationScreen::keyPressEvent(QKeyEvent *event)
{
    // Escape leaves for sign-in, as the full tour's does.
    if (event->key() == Qt::Key_Escape && !event->isAutoRepeat()) {
        event->accept();
        leave(false);
        return;
    }
    QWidget::keyPressEvent(event);
}

void PresentationScreen::leave(bool toSignup)
{
    fireAndForget(exitPresentation(this, toSignup), "presentation exit");
}

} // namespace kelvra

#include "moc_presentation_screen.cpp"
