/*
 * Builds one pill per avatar style, reports taps through onPick and lays the pills out by hand
 * instead of with a QLayout. arrange does all the geometry: heightForWidth and sizeHint run it to
 * measure, resizeEvent runs it to place. A tap only calls onPick; the filled pill changes when the
 * owner calls setCurrent.
 */
#include "features/user/avatar/widgets/avatar_style_selector.h"

#include "core/user/avatar/avatar_options.h"
#include "features/user/avatar/widgets/avatar_pill_button.h"
#include "platform/ui/tokens.h"

#include <algorithm>

namespace kelvra {

AvatarStyleSelector::AvatarStyleSelector(QWidget *parent) : QWidget(parent), m_styles(avatar::styles())
{
    for (const QString &style : std::as_const(m_styles)) {
        auto *pill = new AvatarPillButton(labelOf(style), 0, this);
        // onPick is read at tap time, so it may be set after construction or left empty.
        pill->onTap = [this, style] {
            if (onPick)
                onPick(style);
        };
        m_pills << pill;
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QString AvatarStyleSelector::labelOf(const QString &style)
{
    if (style == QLatin1String(avatar::kStyleTovik))
        return QStringLiteral("Retratos");
    if (style == QLatin1String(avatar::kStyleOpenPeeps))
        return QStringLiteral("Peeps");
    if (style == QLatin1String(avatar::kStyleLorelei))
        return QStringLiteral("Lorelei");
    return style;
}

void AvatarStyleSelector::setCurrent(const QString &style)
{
    // The first call sets the pills without animation, so the initial style does not fade in;
    // later calls animate.
    const ui::Animated how = m_synced ? ui::Animated::Yes : ui::Animated::No;
    m_current = style;
    // m_pills and m_styles share their indexes, since the constructor adds one pill per style in
    // order.
    for (int i = 0; i < m_pills.size(); ++i)
        m_pills.at(i)->setSelected(m_styles.at(i) == style, how);
    m_synced = true;
}

// Rows of pills 8 apart, each row centred.
int AvatarStyleSelector::arrange(int width, bool place) const
{
    const int gap = ui::space::GapSmall;
    int y = 0;
    int i = 0;
    while (i < m_pills.size()) {
        int rowWidth = 0;
        int j = i;
        int rowHeight = 0;
        while (j < m_pills.size()) {
            const QSize hint = m_pills.at(j)->sizeHint();
            const int next = rowWidth + (j > i ? gap : 0) + hint.width();
            // The first pill of a row is taken even when wider than width; otherwise j would stay
            // at i and the outer loop would never end.
            if (j > i && next > width)
                break;
            rowWidth = next;
            rowHeight = std::max(rowHeight, hint.height());
            ++j;
        }
        if (place) {
            // With width 300 and pills of 100, 80 and 120, the first row is 100 + 8 + 80 = 188, as
            // the third would make it 316. It starts at x = 56, and the third pill sits alone at x
            // = 90.
            int x = std::max(0, (width - rowWidth) / 2);
            for (int k = i; k < j; ++k) {
                const QSize hint = m_pills.at(k)->sizeHint();
                m_pills.at(k)->setGeometry(x, y, hint.width(), hint.height());
                x += hint.width() + gap;
            }
        }
        y += rowHeight + (j < m_pills.size() ? gap : 0);
        i = j;
    }
    return y;
}

int AvatarStyleSelector::heightForWidth(int width) const
{
    return arrange(width, false);
}

QSize AvatarStyleSelector::sizeHint() const
{
    int w = 0;
    // The last pill adds a gap too, so w is slightly more than one row needs and the height comes
    // out as a single row.
    for (AvatarPillButton *pill : m_pills)
        w += pill->sizeHint().width() + ui::space::GapSmall;
    return {w, heightForWidth(w)};
}

void AvatarStyleSelector::resizeEvent(QResizeEvent *)
{
    arrange(width(), true);
}

} // namespace kelvra

#include "moc_avatar_style_selector.cpp"
