#include "features/screens/simulations/widgets/exam/exam_submitting_overlay.h"

#include "platform/ui/tokens.h"

#include <QPainter>

namespace kelvra {

namespace {
constexpr double kSubmittingVeil = 0.72;
constexpr qreal kSubmittingSpinner = 40;
constexpr qreal kSubmittingStroke = 3.5;
constexpr int kSubmittingWidth = 320;
constexpr auto kSubmittingTurn = std::chrono::milliseconds(1000);
constexpr ui::TextStyle kSubmittingTitle{16, ui::FontWeight::SemiBold};
constexpr ui::TextStyle kSubmittingNote{13, ui::FontWeight::Regular};

// The spinner and the two lines.
class SubmittingContent : public QWidget {
public:
    SubmittingContent() { setAttribute(Qt::WA_NoSystemBackground); }
    QSize sizeHint() const override
    {
        return {kSubmittingWidth, int(kSubmittingSpinner) + ui::space::GapLarge + QFontMetrics(ui::font(kSubmittingTitle)).height()
                                      + ui::space::GapTight + QFontMetrics(ui::font(kSubmittingNote)).height()};
    }

protected:
    void showEvent(QShowEvent *) override
    {
        m_spin.start([this] { update(); }, 0, 1, kSubmittingTurn,
                     {.easing = QEasingCurve::Linear, .loop = true, .keepsDurationWhenReduced = true});
    }
    void hideEvent(QHideEvent *) override { m_spin.stop(); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal inset = kSubmittingStroke / 2;
        const QRectF ring((width() - kSubmittingSpinner) / 2, 0, kSubmittingSpinner, kSubmittingSpinner);
        p.setPen(QPen(ui::color::Accent.color(), kSubmittingStroke, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(ring.adjusted(inset, inset, -inset, -inset), int(-m_spin.value() * 360 * 16), 270 * 16);
        double y = kSubmittingSpinner + ui::space::GapLarge;
        for (const auto &[text, style, colour] : {std::tuple{QStringLiteral("Enviando suas respostas..."), kSubmittingTitle, ui::color::TextPrimary},
                                                  std::tuple{QStringLiteral("Não feche o aplicativo."), kSubmittingNote, ui::color::TextMuted}}) {
            const QFont f = ui::font(style);
            const int h = QFontMetrics(f).height();
            p.setFont(f);
            p.setPen(colour.color());
            p.drawText(QRectF(0, y, width(), h), Qt::AlignCenter, text);
            y += h + ui::space::GapTight;
        }
    }

private:
    ui::ValueAnimation m_spin{0};
};
} // namespace

ExamSubmittingOverlay::ExamSubmittingOverlay(QWidget *parent)
    : FullscreenOverlay(new SubmittingContent, parent, ui::withAlpha(ui::color::Shadow, kSubmittingVeil))
{
    setAccessibleName(QStringLiteral("Enviando suas respostas..."));
}

} // namespace kelvra

#include "moc_exam_submitting_overlay.cpp"
