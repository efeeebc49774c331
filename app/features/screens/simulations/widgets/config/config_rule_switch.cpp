/*
 * Lays out and draws a settings row that acts as one large check box, with two text blocks at the
 * left and a sliding switch at the right. The on/off state is the selected flag of the tappable
 * base, so a tap goes through setChecked, which updates that flag and the accessible state, and
 * then to onToggled. heightForWidth and paintEvent wrap the texts to the same width, so the height
 * asked of a layout fits what is drawn.
 */
#include "features/screens/simulations/widgets/config/config_rule_switch.h"

#include "platform/ui/accessibility.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kRuleTitleText = 14;
constexpr qreal kRuleDescText = 12;
constexpr qreal kRuleTrackW = 40;
constexpr qreal kRuleTrackH = 22;
constexpr qreal kRuleThumbInset = 3;
constexpr int kRuleRowV = ui::space::Px4;
constexpr int kRuleSizeWidth = 320;
} // namespace

ConfigRuleSwitch::ConfigRuleSwitch(const QString &title, const QString &description, QWidget *parent)
    : ConfigTappable(ui::duration::Ms160, parent)
{
    m_title.setText(title);
    m_title.setStyle(ui::TextStyle{kRuleTitleText, ui::FontWeight::SemiBold});
    m_description.setText(description);
    m_description.setStyle(ui::TextStyle{kRuleDescText});
    setAccessibleName(title);
    setAccessibleDescription(description);
    ui::setAccessibleRole(this, QAccessible::CheckBox);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    onTap = [this] {
        // Taken before setChecked, because isChecked reads the very flag that call changes.
        const bool next = !isChecked();
        setChecked(next);
        if (onToggled)
            onToggled(next);
    };
}

void ConfigRuleSwitch::setChecked(bool checked)
{
    setSelected(checked);
    ui::setAccessibleChecked(this, checked);
}

int ConfigRuleSwitch::heightForWidth(int width) const
{
    // The texts get what the 40 px track and the gap leave, with a floor of 1 so a very narrow row
    // does not lay them out at a negative width. paintEvent repeats this formula; change both
    // together, or the drawn text no longer fits the reserved height.
    const qreal textW = std::max<qreal>(1, width - kRuleTrackW - ui::space::Gap);
    const qreal text = m_title.layout(textW) + ui::space::GapText + m_description.layout(textW);
    return int(std::ceil(std::max(text, kRuleTrackH))) + 2 * kRuleRowV;
}

QSize ConfigRuleSwitch::sizeHint() const
{
    return {kRuleSizeWidth, heightForWidth(kRuleSizeWidth)};
}

void ConfigRuleSwitch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal textW = std::max<qreal>(1, width() - kRuleTrackW - ui::space::Gap);
    const qreal th = m_title.layout(textW);
    const qreal dh = m_description.layout(textW);
    const qreal top = (height() - th - ui::space::GapText - dh) / 2;
    m_title.paint(p, QPointF(0, top), ui::color::TextPrimary);
    m_description.paint(p, QPointF(0, top + th + ui::space::GapText), ui::color::TextMuted);
    const double on = selectProgress();
    const QRectF track(width() - kRuleTrackW, (height() - kRuleTrackH) / 2, kRuleTrackW, kRuleTrackH);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::blend(ui::color::Outline, ui::color::Accent, on));
    p.drawRoundedRect(track, kRuleTrackH / 2, kRuleTrackH / 2);
    const qreal d = kRuleTrackH - 2 * kRuleThumbInset;
    // The thumb is 22 - 2 × 3 = 16 wide, so its left edge slides from 3 to 40 - 3 - 16 = 21 inside
    // the track as the progress goes from 0 to 1.
    const qreal x = ui::lerp(track.left() + kRuleThumbInset, track.right() - kRuleThumbInset - d, on);
    p.setBrush(ui::blend(ui::color::TextBody, ui::color::TextPrimary, on));
    p.drawEllipse(QRectF(x, track.top() + kRuleThumbInset, d, d));
}

} // namespace kelvra

#include "moc_config_rule_switch.cpp"
