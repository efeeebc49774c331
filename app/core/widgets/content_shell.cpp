/*
 * Puts one child into a vertical scroll and gives it a height that fits its width. The scroll area
 * shows a Holder, which becomes the child's parent, works out the child's width and asks
 * preferredHeight() for the height. Its heightForWidth() reports that height plus padding and its
 * resizeEvent() places the child by the same sums, so the two must change together.
 */
#include "core/widgets/content_shell.h"

#include "core/widgets/preferred_height.h"
#include "platform/ui/bouncing_scroll.h"
#include "platform/ui/tokens.h"

#include <QScrollArea>
#include <algorithm>

namespace kelvra {

namespace {
constexpr int kShellDesktop = 700;
constexpr int kWide = 1100;
} // namespace

// The scrolled page: the child centred at the top, capped, padded by the shell's width.
class ContentShell::Holder : public QWidget {
public:
    Holder(ContentShell *shell, QWidget *child, int maxWidth) : m_shell(shell), m_child(child), m_maxWidth(maxWidth)
    {
        child->setParent(this);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override
    {
        // The padding follows the shell's width, not the holder's, so a holder narrowed by a
        // scroll bar does not fall into another padding step.
        const QMargins pad = paddingFor(m_shell->width());
        const int w = childWidth(width);
        const int h = preferredHeight(m_child, w);
        return pad.top() + h + pad.bottom();
    }
    [[nodiscard]] QSize sizeHint() const override { return {m_maxWidth, heightForWidth(m_maxWidth)}; }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        const QMargins pad = paddingFor(m_shell->width());
        const int w = childWidth(width());
        const int h = preferredHeight(m_child, w);
        const int inner = width() - pad.left() - pad.right();
        // With shell and holder both 1700 wide, inner is 1700 - 64 = 1636, and a child capped at
        // 1560 starts at 32 + 38 = 70.
        m_child->setGeometry(pad.left() + std::max(0, (inner - w) / 2), pad.top(), w, h);
    }

private:
    [[nodiscard]] int childWidth(int width) const
    {
        const QMargins pad = paddingFor(m_shell->width());
        // A width smaller than the padding gives 0 instead of a negative width.
        return std::clamp(width - pad.left() - pad.right(), 0, m_maxWidth);
    }

    ContentShell *m_shell;
    QWidget *m_child;
    int m_maxWidth;
};

ContentShell::ContentShell(QWidget *child, int maxContentWidth, QWidget *parent) : QWidget(parent), m_child(child)
{
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setWidget(new Holder(this, child, maxContentWidth));
    ui::enableBouncingScroll(m_scroll);
    ui::useKitScrollBars(m_scroll);
}

QMargins ContentShell::paddingFor(int width)
{
    if (width < kShellDesktop)
        return {ui::space::Px16, ui::space::Px16, ui::space::Px16, ui::space::Px16};
    if (width < kWide)
        return {ui::space::Px24, ui::space::Px20, ui::space::Px24, ui::space::Px20};
    return {ui::space::Px32, ui::space::Px24, ui::space::Px32, ui::space::Px24};
}

void ContentShell::resizeEvent(QResizeEvent *)
{
    m_scroll->setGeometry(rect());
    // The holder's height depends on the shell's width through the padding, so it has to be
    // measured again when the shell is resized.
    if (QWidget *holder = m_scroll->widget())
        holder->updateGeometry();
}

} // namespace kelvra

#include "moc_content_shell.cpp"
