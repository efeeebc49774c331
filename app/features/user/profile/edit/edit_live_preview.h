#pragma once
// The live preview of the edit page: the profile header as visitors will see it, drawn
// from the controller's edited values and the name and bio fields' texts. It follows the
// controller (every setter redraws it at once) and the fields (setTexts); the cover and
// the framed avatar are kept and updated in place, so a new cover draws itself in and a
// new frame spins in, while other changes only repaint. heightFor gives the height the
// pinned header reserves for it.
//
//   👁 COMO OS OUTROS VEEM                         eyebrow in the accent, 10 below
//   ╭──────────────────────────────────────╮      1 px border, radius 20
//   │ cover 116 (falloff 0.5)              │
//   │            ( ring 88 )               │      ring's top 72 px down
//   │             Nome                     │      display 20
//   │            @usuario                  │      body 12.5
//   │           [♛ título]                 │      +6 +chip    (with a title)
//   │        [⚑ OBMEP] [⚑ OBF]             │      +8 +chips   (with featured)
//   │      a bio em até duas linhas        │      +8 +bio     (bio shown)
//   │   [🔥 12] [📍 SP] [Liga Ouro]         │      10 above
//   ╰──────────────────────────────────────╯

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <optional>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace kelvra {

class AvatarFrameRing;
class ProfileCoverView;
class ProfileEditController;
class UserNameWidget;

// A chip of the preview: icon and label on a dark pill outlined in the colour.
class PreviewChip : public QWidget {
    Q_OBJECT
public:
    PreviewChip(char32_t icon, QString label, QColor colour, QWidget *parent = nullptr);
    [[nodiscard]] QString label() const { return m_label; }
    [[nodiscard]] QColor colour() const { return m_colour; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] static int heightOf();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char32_t m_icon;
    QString m_label;
    QColor m_colour;
};

class EditLivePreview : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBaseWithBio = 346;
    static constexpr int kBase = 302;
    static constexpr int kExtraLine = 32;
    static constexpr int kCoverHeight = 116;
    static constexpr int kAvatarSize = 88;
    static constexpr int kAvatarTop = 72;
    static constexpr int kHeadBlock = 160;

    EditLivePreview(ProfileEditController *controller, QString nameText, QString bioText, QWidget *parent = nullptr);

    // 346 with a bio (302 without), plus 32 with a title label, plus 32 with featured
    // olympiads; the most is 410.
    [[nodiscard]] static int heightFor(const ProfileEditController *controller, bool withBio);
    // Show bio is on and the trimmed bio is not empty.
    [[nodiscard]] static bool showsBio(const ProfileEditController *controller, const QString &bioText);

    void setTexts(const QString &nameText, const QString &bioText);

    // What the preview shows, for tests and the accessibility tree.
    [[nodiscard]] QString displayName() const;
    [[nodiscard]] std::optional<QString> titleChip() const;
    [[nodiscard]] QStringList olympiadChips() const;
    [[nodiscard]] QStringList statusChips() const;
    [[nodiscard]] std::optional<QString> bioLine() const { return m_bioShown; }
    [[nodiscard]] ProfileCoverView *cover() const { return m_cover; }
    [[nodiscard]] AvatarFrameRing *ring() const { return m_ring; }
    [[nodiscard]] QColor accent() const { return m_accent; }
    [[nodiscard]] int syncs() const { return m_syncs; }

private:
    void sync();
    void placeHead();

    QPointer<ProfileEditController> m_ctrl;
    QString m_nameText;
    QString m_bioText;
    QColor m_accent;
    QWidget *m_eyebrowIcon = nullptr;
    QLabel *m_eyebrow = nullptr;
    QWidget *m_card = nullptr;
    QWidget *m_head = nullptr;
    ProfileCoverView *m_cover = nullptr;
    AvatarFrameRing *m_ring = nullptr;
    UserNameWidget *m_name = nullptr;
    QLabel *m_handle = nullptr;
    QVBoxLayout *m_details = nullptr;
    QWidget *m_detailBox = nullptr;
    std::optional<QString> m_title;
    QStringList m_olympiads;
    QStringList m_status;
    std::optional<QString> m_bioShown;
    int m_syncs = 0;
};

} // namespace kelvra
