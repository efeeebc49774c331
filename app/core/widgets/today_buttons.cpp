/*
 * Builds the Today buttons from a painted face inside a TodayPressable, and the section heading
 * from text views in a row. The face holds label, icon, height and colours and paints them; the
 * button around it handles taps, focus and the accessible name, and takes its width hint from the
 * face. Some state lives in both and must change together: the label is also the accessible name,
 * and having an action also sets the face's dimming flag.
 */
#include "core/widgets/today_buttons.h"

#include "platform/ui/icon_glyph.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>

namespace kelvra {

namespace {
constexpr qreal kTodayButtonText = 14;
constexpr qreal kTodayButtonGlyph = 16;
constexpr int kTodayButtonPad = 16;
constexpr double kTodayDisabled = 0.45;
constexpr qreal kTodaySectionText = 15;
constexpr qreal kTodaySectionAction = 13;
} // namespace

// The painted inside of a Today button: icon, label, fill and outline.
class TodayButtonFace : public QWidget {
public:
    TodayButtonFace(QString label, char32_t icon, int height, QColor ink, QColor fill, QColor edge)
        : m_label(std::move(label)), m_icon(icon), m_height(height), m_ink(ink), m_fill(fill), m_edge(edge)
    {
    }
    QString m_label;
    char32_t m_icon;
    int m_height;
    QColor m_ink, m_fill, m_edge;
    bool m_enabled = true;

    [[nodiscard]] QFont labelFont() const { return ui::font(ui::TextStyle{kTodayButtonText, ui::FontWeight::SemiBold}); }
    [[nodiscard]] QSize sizeHint() const override
    {
        const qreal text = QFontMetricsF(labelFont()).horizontalAdvance(m_label);
        const qreal glyph = m_icon ? kTodayButtonGlyph + ui::space::GapSmall : 0;
        // The text is rounded up so that a fraction can't cause eliding: without an icon, a label
        // 50.3 wide gives 51 + 2 × 16 = 83.
        return {int(std::ceil(text + glyph)) + 2 * kTodayButtonPad, m_height};
    }
    // The button may shrink to a square; the label is then elided in paintEvent().
    [[nodiscard]] QSize minimumSizeHint() const override { return {m_height, m_height}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Off either way: without an action, or with the button disabled (a form that
        // refuses what it holds).
        if (!m_enabled || !isEnabled())
            p.setOpacity(kTodayDisabled);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        // A fully transparent edge means no outline at all, which is how the primary button is
        // drawn.
        p.setPen(m_edge.alpha() ? QPen(m_edge, ui::space::Hairline) : QPen(Qt::NoPen));
        p.setBrush(m_fill);
        p.drawRoundedRect(box, ui::radius::Card, ui::radius::Card);
        const QFont f = labelFont();
        const QFontMetricsF fm(f);
        const qreal glyph = m_icon ? kTodayButtonGlyph + ui::space::GapSmall : 0;
        // The side margins here are Px8, not the padding that sizeHint() adds, so a squeezed
        // button gives up padding before its label is shortened.
        const qreal room = width() - 2.0 * ui::space::Px8 - glyph;
        const QString shown = fm.elidedText(m_label, Qt::ElideRight, room);
        const qreal total = glyph + fm.horizontalAdvance(shown);
        qreal x = (width() - total) / 2;
        if (m_icon) {
            ui::IconGlyph{m_icon, kTodayButtonGlyph, m_ink}.paint(p, QRectF(x, 0, kTodayButtonGlyph, height()));
            x += glyph;
        }
        p.setFont(f);
        p.setPen(m_ink);
        p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
    }
};

// The face becomes the pressable's child, so the button owns it. The base gets no action at first:
// setEnabledAction() sets it afterwards together with the face's flag, so the two can't disagree.
TodayButton::TodayButton(TodayButtonFace *face, std::function<void()> onTap, QWidget *parent)
    : TodayPressable(face, nullptr, ui::radius::Card, face->m_label, parent), m_face(face)
{
    setFixedHeight(face->m_height);
    setEnabledAction(std::move(onTap));
}

void TodayButton::setLabel(const QString &label)
{
    m_face->m_label = label;
    setAccessibleName(label);
    // The button forwards the face's size hint, so its own geometry has to be announced as well
    // before the surrounding layout makes room for a longer label.
    m_face->updateGeometry();
    updateGeometry();
    m_face->update();
}

QString TodayButton::label() const
{
    return m_face->m_label;
}

void TodayButton::setEnabledAction(std::function<void()> onTap)
{
    // Tested before the move below, which may leave onTap empty.
    m_face->m_enabled = bool(onTap);
    setAction(std::move(onTap));
    m_face->update();
}

TodayGhostButton::TodayGhostButton(const QString &label, char32_t icon, std::function<void()> onTap, QWidget *parent)
    : TodayButton(new TodayButtonFace(label, icon, kHeight, ui::color::TextPrimary.color(), QColor(Qt::transparent),
                                      ui::color::Outline.color()),
                  std::move(onTap), parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TodayGhostButton::setInk(const QColor &ink, const QColor &fill, const QColor &edge)
{
    m_face->m_ink = ink;
    m_face->m_fill = fill;
    m_face->m_edge = edge;
    // No colour affects the size, so a repaint is enough.
    m_face->update();
}

TodayPrimaryButton::TodayPrimaryButton(const QString &label, char32_t icon, std::function<void()> onTap, bool fillWidth,
                                       QWidget *parent)
    : TodayButton(new TodayButtonFace(label, icon, kHeight, ui::color::PageBackground.color(), ui::color::Gold.color(),
                                      QColor(Qt::transparent)),
                  std::move(onTap), parent)
{
    setSizePolicy(fillWidth ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Fixed);
}

TodaySectionLabel::TodaySectionLabel(const QString &title, const QString &actionLabel, std::function<void()> onAction,
                                     QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::space::GapSmall);
    row->addWidget(new ui::TextBlockView(title, {kTodaySectionText, ui::FontWeight::Bold}, ui::color::TextPrimary.color(), 1), 1);
    // Without an action label onAction is dropped; with a label but no action the text is shown
    // but can't be pressed.
    if (!actionLabel.isEmpty()) {
        auto *text = new ui::TextBlockView(actionLabel, {kTodaySectionAction, ui::FontWeight::SemiBold}, ui::color::Gold.color(), 1);
        row->addWidget(new TodayPressable(text, std::move(onAction), ui::radius::Control, actionLabel));
    }
}

} // namespace kelvra

#include "moc_today_buttons.cpp"
