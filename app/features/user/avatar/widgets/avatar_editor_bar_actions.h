#pragma once
// The phone-width app bar actions of the avatar editor: the remove icon button and the
// "Salvar" pill, which a small progress ring replaces while saving. Nothing shows while
// the editor loads.

#include <QWidget>
#include <functional>

namespace kelvra {

class AppBarIconButton;
class AvatarBusyRing;
class AvatarPillButton;

class AvatarEditorBarActions : public QWidget {
    Q_OBJECT
public:
    explicit AvatarEditorBarActions(QWidget *parent = nullptr);

    void setState(bool loading, bool saving, bool hasChanges);

    [[nodiscard]] AppBarIconButton *removeButton() const { return m_remove; }
    [[nodiscard]] AvatarPillButton *saveButton() const { return m_save; }
    [[nodiscard]] AvatarBusyRing *savingRing() const { return m_ring; }

    std::function<void()> onRemove;
    std::function<void()> onSave;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    AppBarIconButton *m_remove;
    AvatarPillButton *m_save;
    AvatarBusyRing *m_ring;
    bool m_loading = true;
};

} // namespace kelvra
