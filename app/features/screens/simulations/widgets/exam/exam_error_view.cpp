/*
 * Builds a centred column of icon, message and two buttons once, in the constructor, and changes
 * none of it later. The error code is turned into its sentence there and is not kept; message()
 * reads the sentence back from the label. The buttons are wired to the router and to the given
 * retry action.
 */
#include "features/screens/simulations/widgets/exam/exam_error_view.h"

#include "core/widgets/custom_dialog_button.h"
#include "features/screens/simulations/models/simulation_error_message.h"
#include "platform/router/router.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kErrorViewErrorGlyph = 0xE1AF;
constexpr qreal kErrorViewGlyphSize = 64;
} // namespace

ExamErrorView::ExamErrorView(const QString &errorCode, std::function<void()> retry, QWidget *parent)
    : QWidget(parent), m_message(new QLabel(toSimulationErrorMessage(errorCode))),
      m_back(new CustomDialogButton(QStringLiteral("Voltar"), 0, false, false)),
      m_retry(new CustomDialogButton(QStringLiteral("Tentar novamente"), 0, true, false))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(ui::space::PaddingPanel, ui::space::PaddingPanel, ui::space::PaddingPanel, ui::space::PaddingPanel);
    // This stretch and the one at the end share the spare height, which centres the content
    // vertically.
    column->addStretch();
    column->addWidget(new ui::IconGlyphView(ui::IconGlyph{kErrorViewErrorGlyph, kErrorViewGlyphSize, ui::color::TextMuted}), 0, Qt::AlignHCenter);
    column->addSpacing(ui::space::GapLarge);
    // Plain text keeps the label from reading a message as rich text.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setFont(ui::font(ui::FontRole::BodyLarge));
    QPalette pal = m_message->palette();
    pal.setColor(QPalette::WindowText, ui::color::TextBody);
    m_message->setPalette(pal);
    column->addWidget(m_message);
    column->addSpacing(ui::space::GapSection);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(ui::space::Gap);
    buttons->addStretch();
    buttons->addWidget(m_back);
    buttons->addWidget(m_retry);
    buttons->addStretch();
    column->addLayout(buttons);
    column->addStretch();

    m_back->onPressed = [this] {
        // The router is looked up at the tap, as the view may have no parent yet while it is being
        // constructed; without a router the tap does nothing.
        if (Router *router = Router::of(this))
            router->go(QStringLiteral("/simulations"));
    };
    // The action moves into the button's own lambda, and an empty one is allowed: the tap then has
    // no effect.
    m_retry->onPressed = [retry = std::move(retry)] {
        if (retry)
            retry();
    };
}

QString ExamErrorView::message() const
{
    return m_message->text();
}

void ExamErrorView::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), ui::color::PageBackground.color());
}

} // namespace kelvra

#include "moc_exam_error_view.cpp"
