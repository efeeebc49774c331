#pragma once
// The editing pieces of the profile edit screen in their least form: each takes the
// ProfileEditController (or the inputs its full piece will take) and offers its choices as
// plain option chips calling the controller's setters; the preview draws the edited name,
// username and bio on a ProfileSurface. The full pickers and the live header replace them,
// keeping the names and inputs.

#include "features/user/profile/widgets/profile_surface.h"
#include "platform/ui/pressable.h"

#include <QPointer>
#include <QString>
#include <functional>

namespace kelvra {

class ProfileEditController;

// A selectable option: tinted and outlined in purple when selected, neutral otherwise.
class EditOptionChip : public ui::Pressable {
    Q_OBJECT
public:
    EditOptionChip(QString label, bool selected, std::function<void()> onPick, QWidget *parent = nullptr);
    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    bool m_selected;
};

// A wrapping row of chips, 8 px apart.
[[nodiscard]] QWidget *editChipRow(const QList<EditOptionChip *> &chips);

class EditLivePreview : public ProfileSurface {
    Q_OBJECT
public:
    EditLivePreview(ProfileEditController *controller, const QString &typedName, const QString &typedBio,
                    QWidget *parent = nullptr);
    // 346 with a bio, 302 without; plus 32 with a title equipped, plus 32 with featured olympiads.
    [[nodiscard]] static int heightFor(const ProfileEditController *controller, bool showsBio);
};

class CoverPicker : public QWidget {
    Q_OBJECT
public:
    CoverPicker(const QString &chosen, const QColor &accent, std::function<void(const QString &)> onChoose,
                QWidget *parent = nullptr);
};

class EditShowcaseSection : public QWidget {
    Q_OBJECT
public:
    explicit EditShowcaseSection(ProfileEditController *controller, QWidget *parent = nullptr);
};

class EditFrameSection : public QWidget {
    Q_OBJECT
public:
    explicit EditFrameSection(ProfileEditController *controller, QWidget *parent = nullptr);
};

class EditOlympicsSection : public QWidget {
    Q_OBJECT
public:
    explicit EditOlympicsSection(ProfileEditController *controller, QWidget *parent = nullptr);
};

class AccentColorPicker : public QWidget {
    Q_OBJECT
public:
    static const QStringList &palette();
    explicit AccentColorPicker(ProfileEditController *controller, QWidget *parent = nullptr);
};

} // namespace kelvra
