#include "features/screens/simulations/widgets/exam/exam_sync_indicator.h"

#include "features/screens/simulations/controllers/simulation_exam_controller.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QAccessible>
#include <QPainter>
#include <QToolTip>

namespace kelvra {

namespace {
constexpr qreal kSyncGlyph = 16;
constexpr ui::TextStyle kSyncLabel{12, ui::FontWeight::SemiBold};
constexpr auto kSyncCrossFade = ui::duration::Ms200;
constexpr char32_t kSyncSavedGlyph = 0xE66E;
constexpr char32_t kSyncSavingGlyph = 0xE091;
constexpr char32_t kSyncOfflineGlyph = 0xE08D;
} // namespace

ExamSyncLook ExamSyncLook::of(ExamSyncState state)
{
    switch (state) {
    case ExamSyncState::saving:
        return {QStringLiteral("Salvando"), QStringLiteral("Salvando suas respostas."), ui::color::TextBody, kSyncSavingGlyph};
    case ExamSyncState::offline:
        return {QStringLiteral("Sem conexão"),
                QStringLiteral("Sem conexão. As respostas estão no aparelho e sobem quando a rede voltar."), ui::color::Warning,
                kSyncOfflineGlyph};
    case ExamSyncState::saved: break;
    }
    return {QStringLiteral("Salvo"), QStringLiteral("Suas respostas estão salvas."), ui::color::Success, kSyncSavedGlyph};
}

ExamSyncIndicator::ExamSyncIndicator(SimulationExamController *controller, bool compact, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_compact(compact)
{
    setAttribute(Qt::WA_Hover);
    if (controller) {
        connect(controller, &SimulationExamController::syncStateChanged, this, [this](ExamSyncState s) { showState(s, true); });
        showState(controller->syncState(), false);
    } else {
        showState(ExamSyncState::saved, false);
    }
}

void ExamSyncIndicator::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    updateGeometry();
    update();
}

void ExamSyncIndicator::showState(ExamSyncState state, bool animated)
{
    const bool changed = state != m_state;
    m_previous = m_state;
    m_state = state;
    const ExamSyncLook look = ExamSyncLook::of(state);
    setToolTip(look.longText);
    setAccessibleName(look.longText);
    if (changed) {
        // A live region: the reader tells each new state without the student moving there.
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
    m_fade.start([this] { update(); }, 0, 1, kSyncCrossFade, {.animated = animated && changed ? ui::Animated::Yes : ui::Animated::No});
    updateGeometry();
}

QSize ExamSyncIndicator::sizeHint() const
{
    int width = int(kSyncGlyph);
    if (!m_compact) {
        const QFontMetrics fm(ui::font(kSyncLabel));
        width += ui::space::GapTight + fm.horizontalAdvance(ExamSyncLook::of(m_state).shortText);
    }
    return {width + 2 * ui::space::GapTight, int(kSyncGlyph) + 2 * ui::space::GapTight};
}

void ExamSyncIndicator::paintLook(QPainter &p, const ExamSyncLook &look, double opacity) const
{
    if (opacity <= 0)
        return;
    p.setOpacity(opacity);
    const QRectF box(ui::space::GapTight, (height() - kSyncGlyph) / 2, kSyncGlyph, kSyncGlyph);
    ui::IconGlyph{look.glyph, kSyncGlyph, look.color}.paint(p, box);
    if (m_compact)
        return;
    p.setFont(ui::font(kSyncLabel));
    p.setPen(look.color);
    const QRectF text(box.right() + ui::space::GapTight, 0, width() - box.right() - ui::space::GapTight, height());
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, look.shortText);
}

void ExamSyncIndicator::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = m_fade.value();
    if (t < 1)
        paintLook(p, ExamSyncLook::of(m_previous), 1 - t);
    paintLook(p, ExamSyncLook::of(m_state), t);
}

void ExamSyncIndicator::mousePressEvent(QMouseEvent *event)
{
    // A tap shows the sentence, and a second tap puts it away.
    if (QToolTip::isVisible())
        QToolTip::hideText();
    else
        QToolTip::showText(mapToGlobal(rect().bottomLeft()), toolTip(), this);
    QWidget::mousePressEvent(event);
}

} // namespace kelvra

#include "moc_exam_sync_indicator.cpp"
