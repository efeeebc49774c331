/*
 * Places a remove button and a save pill by hand and forwards their presses to the owner's
 * callbacks. setState turns three flags into what is visible, enabled and coloured. The progress
 * ring is centred on the pill's place, so the remove button stays put when saving starts. sizeHint
 * and resizeEvent must keep using the same widths and gap.
 */
#include "features/user/avatar/widgets/avatar_editor_bar_actions.h"

#include "core/widgets/app_bar_icon_button.h"
#include "core/user/avatar/avatar_busy_ring.h"
#include "features/user/avatar/widgets/avatar_editor_look.h"
#include "features/user/avatar/widgets/avatar_pill_button.h"

namespace kelvra {

namespace {
constexpr qreal kBarRemoveIcon = 22;
constexpr int kBarRing = 20;
} // namespace

AvatarEditorBarActions::AvatarEditorBarActions(QWidget *parent)
    : QWidget(parent),
      m_remove(new AppBarIconButton(avatar_editor::look::kTrashGlyph, QStringLiteral("Remover avatar"), this)),
      m_save(new AvatarPillButton(QStringLiteral("Salvar"), 0, this)), m_ring(new AvatarBusyRing(kBarRing, this))
{
    m_remove->setAccessibleName(QStringLiteral("Remover avatar"));
    // The callback is read at press time, so the owner can set or replace it after construction.
    m_remove->onPressed = [this] {
        if (onRemove)
            onRemove();
    };
    m_save->onTap = [this] {
        if (onSave)
            onSave();
    };
    // Starts as loading, with all three children hidden until the owner reports otherwise.
    setState(true, false, false);
}

void AvatarEditorBarActions::setState(bool loading, bool saving, bool hasChanges)
{
    m_loading = loading;
    m_remove->setVisible(!loading);
    m_remove->setEnabled(!saving);
    m_remove->setIcon(kBarRemoveIcon, saving ? ui::color::TextMuted : ui::color::Danger);
    m_save->setVisible(!loading && !saving);
    m_save->setEnabled(hasChanges);
    m_save->setSelected(hasChanges, ui::Animated::No);
    // Loading wins over saving. When only saving is set, the remove button stays visible but
    // disabled and muted, and the ring stands in for the pill.
    m_ring->setVisible(!loading && saving);
    updateGeometry();
    // An unchanged size brings no resize event, so the children are placed directly. Passing null
    // works because the handler ignores its argument; it must stay that way.
    resizeEvent(nullptr);
}

// [🗑 remove] 8 [Salvar | ring]
QSize AvatarEditorBarActions::sizeHint() const
{
    if (m_loading)
        return {0, avatar_editor::look::kPillHeight};
    const QSize remove = m_remove->sizeHint();
    const QSize save = m_save->sizeHint();
    return {remove.width() + ui::space::GapSmall + save.width(), std::max(remove.height(), save.height())};
}

void AvatarEditorBarActions::resizeEvent(QResizeEvent *)
{
    const QSize remove = m_remove->sizeHint();
    const QSize save = m_save->sizeHint();
    m_remove->setGeometry(0, (height() - remove.height()) / 2, remove.width(), remove.height());
    const int saveLeft = remove.width() + ui::space::GapSmall;
    m_save->setGeometry(saveLeft, (height() - save.height()) / 2, save.width(), save.height());
    // The hidden pill's size still sets the position: with a pill 80 wide, the ring starts 30 in
    // from its left edge.
    m_ring->setGeometry(saveLeft + (save.width() - kBarRing) / 2, (height() - kBarRing) / 2, kBarRing, kBarRing);
}

} // namespace kelvra

#include "moc_avatar_editor_bar_actions.cpp"
