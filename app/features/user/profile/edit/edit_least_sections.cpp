/*
 * Draws the simpler blocks of the profile edit page: a live preview card, chip pickers for cover,
 * frame, tone and accent colour, and text summaries of the showcase and olympiads. Each block
 * reads its values while it is being constructed and lays them out as labels or as a wrapping row
 * of EditOptionChip. A tap travels from the chip's onPressed to a controller setter or, for
 * covers, to the callback given by the caller. The controller must be non-null during
 * construction; the chip callbacks hold it through a QPointer, so they do nothing once it has been
 * destroyed.
 */
#include "features/user/profile/edit/edit_least_sections.h"

#include "core/theme/app_theme.h"
#include "core/widgets/profile_type.h"
#include "features/user/profile/controllers/profile_edit_controller.h"
#include "features/user/profile/cover/profile_covers.h"
#include "features/user/profile/models/avatar_frame.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/tokens.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kChipHeight = 34;
constexpr int kChipPad = 14;
constexpr int kChipGap = 8;
constexpr int kPreviewWithBio = 346;
constexpr int kPreviewWithoutBio = 302;
constexpr int kPreviewExtraLine = 32;
constexpr int kPreviewPadding = 20;
// The QRgb constructor ignores the alpha byte, so this is opaque; the translucent chip fill comes
// from withAlpha when painting.
const QColor kChipSelected{0xFF8B45A3};

QLabel *editLabel(const QString &text, const ProfileTextStyle &style)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(style.font());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, style.color);
    label->setPalette(palette);
    return label;
}

QFont chipFont()
{
    return ui::font(ui::TextStyle{13, ui::FontWeight::Medium});
}

// Stacks the widgets in list order. Adding them to the layout makes the box their parent, while
// the box itself comes back without one and belongs to the caller.
QWidget *editColumn(const QList<QWidget *> &widgets)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::GapSmall);
    for (QWidget *w : widgets)
        column->addWidget(w);
    return box;
}
} // namespace

EditOptionChip::EditOptionChip(QString label, bool selected, std::function<void()> onPick, QWidget *parent)
    : ui::Pressable(parent), m_label(std::move(label)), m_selected(selected)
{
    setAccessibleName(m_label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    onPressed = std::move(onPick);
}

QSize EditOptionChip::sizeHint() const
{
    // The text width is truncated, not rounded up: 51.7 becomes 51, plus 14 on either side = 79.
    // The padding absorbs the lost fraction.
    return {int(QFontMetricsF(chipFont()).horizontalAdvance(m_label)) + 2 * kChipPad, kChipHeight};
}

void EditOptionChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(m_selected ? kChipSelected : QColor(ui::color::Outline), 1));
    // Selection shows in three places at once: the border, a 20% tint of the same purple and,
    // below, white text.
    p.setBrush(m_selected ? ui::withAlpha(kChipSelected, 0.2) : QColor(ui::color::Hairline));
    p.drawRoundedRect(r, ui::radius::Control, ui::radius::Control);
    p.setFont(chipFont());
    // Both arms are wrapped in QColor because the conditional needs a single type, and Qt::white
    // is an enum value.
    p.setPen(m_selected ? QColor(Qt::white) : QColor(ui::color::TextBody));
    p.drawText(rect(), Qt::AlignCenter, m_label);
}

QWidget *editChipRow(const QList<EditOptionChip *> &chips)
{
    auto *row = new QWidget;
    auto *flow = new ui::FlowLayout(kChipGap, row);
    for (EditOptionChip *chip : chips)
        flow->addWidget(chip);
    return row;
}

// Works the height out from the controller's state without building the card. With a bio, an
// equipped title and featured olympiads it is 346 + 32 + 32 = 410; with none of them it is 302.
int EditLivePreview::heightFor(const ProfileEditController *controller, bool showsBio)
{
    int h = showsBio ? kPreviewWithBio : kPreviewWithoutBio;
    if (controller->equippedTitle())
        h += kPreviewExtraLine;
    if (!controller->featuredOlympiads().isEmpty())
        h += kPreviewExtraLine;
    return h;
}

EditLivePreview::EditLivePreview(ProfileEditController *controller, const QString &typedName, const QString &typedBio,
                                 QWidget *parent)
    : ProfileSurface(new QWidget, QMargins(kPreviewPadding, kPreviewPadding, kPreviewPadding, kPreviewPadding),
                     AppTheme::resolveAccent(controller->accentColor().value_or(QString())), {}, parent)
{
    setObjectName(QStringLiteral("EditLivePreview"));
    const QColor accent = AppTheme::resolveAccent(controller->accentColor().value_or(QString()));
    // Typed text wins once trimmed: "  Ana " shows as "Ana", while blanks alone fall back to the
    // controller's name. If that is empty too, the label reads "Seu Nome".
    const QString name = typedName.trimmed().isEmpty() ? controller->name() : typedName.trimmed();
    auto *column = new QVBoxLayout(child());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::GapTight);
    column->addWidget(editLabel(QStringLiteral("PRÉVIA"), ProfileType::eyebrow(accent)));
    column->addWidget(editLabel(name.isEmpty() ? QStringLiteral("Seu Nome") : name, ProfileType::title(22)));
    column->addWidget(editLabel(QStringLiteral("@") + controller->username(), ProfileType::caption()));
    // Needs both the controller's bio switch and some typed text; a blank field drops the line and
    // does not fall back to a stored bio.
    if (controller->showBio() && !typedBio.trimmed().isEmpty())
        column->addWidget(editLabel(typedBio.trimmed(), ProfileType::body(14)));
    column->addWidget(editLabel(QStringLiteral("Nv. %1 · Capa ").arg(controller->level()) +
                                    ProfileCovers::resolve(controller->coverTheme()).title,
                                ProfileType::caption()));
    // Takes up any spare height, so the lines stay together at the top of the card.
    column->addStretch(1);
    setAccessibleName(name);
}

CoverPicker::CoverPicker(const QString &chosen, const QColor &accent, std::function<void(const QString &)> onChoose,
                         QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CoverPicker"));
    // Chips are compared with the resolved cover's key, not with the raw chosen string, so the
    // selected chip and the description above the row come from the same cover.
    const ProfileCover &current = ProfileCovers::resolve(chosen);
    QList<EditOptionChip *> chips;
    for (const ProfileCover &c : ProfileCovers::all()) {
        // Copied so that the callback owns its key and does not depend on the loop's reference.
        const QString key = c.key;
        chips << new EditOptionChip(c.title, c.key == current.key, [onChoose, key] {
            if (onChoose)
                onChoose(key);
        });
    }
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::GapSmall);
    column->addWidget(editLabel(current.description, ProfileType::caption(accent)));
    column->addWidget(editChipRow(chips));
}

// Lists the pinned emblem names in the controller's order, joined by a middle dot, over a line
// with the title. An empty list and a missing title each have their own wording, so neither line
// is left blank.
EditShowcaseSection::EditShowcaseSection(ProfileEditController *controller, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("EditShowcaseSection"));
    QStringList pinned;
    for (const Achievement &a : controller->pinnedEmblems())
        pinned << a.name;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(editColumn({editLabel(pinned.isEmpty() ? QStringLiteral("Nenhum emblema na vitrine.")
                                                            : pinned.join(QStringLiteral(" · ")),
                                            ProfileType::body(14)),
                                  editLabel(QStringLiteral("Título: ") +
                                                controller->titleLabel(QString()).value_or(QStringLiteral("nenhum")),
                                            ProfileType::caption())}));
}

EditFrameSection::EditFrameSection(ProfileEditController *controller, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("EditFrameSection"));
    // The chips may outlive the controller; the QPointer turns null when it is destroyed, and a
    // later tap is then ignored.
    QPointer<ProfileEditController> ctrl = controller;
    QList<EditOptionChip *> frames;
    for (const AvatarFrameInfo &f : avatarFrames()) {
        const AvatarFrame frame = f.frame;
        frames << new EditOptionChip(QString::fromUtf8(f.label), f.frame == controller->frame(), [ctrl, frame] {
            if (ctrl)
                ctrl->setFrame(frame);
        });
    }
    QList<QWidget *> parts{editChipRow(frames)};
    // The tone row exists only if the frame chosen at construction takes a tone; otherwise the
    // column holds just the frame chips.
    if (avatarFrameInfo(controller->frame()).takesTone) {
        QList<EditOptionChip *> tones;
        for (const FrameToneInfo &t : frameTones()) {
            const FrameTone tone = t.tone;
            tones << new EditOptionChip(QString::fromUtf8(t.label), t.tone == controller->frameTone(), [ctrl, tone] {
                if (ctrl)
                    ctrl->setFrameTone(tone);
            });
        }
        parts << editChipRow(tones);
    }
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(editColumn(parts));
}

EditOlympicsSection::EditOlympicsSection(ProfileEditController *controller, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("EditOlympicsSection"));
    QStringList featured;
    for (const OlympiadRef &o : controller->featuredOlympiads())
        featured << o.shortName;
    const ShowcaseOlympics &o = controller->olympics();
    // An absent list counts as zero: three medals and no goals list give "3 medalhas · 0
    // objetivos".
    const qint64 medals = o.medals ? o.medals->size() : 0;
    const qint64 goals = o.goals ? o.goals->size() : 0;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(editColumn(
        {editLabel(featured.isEmpty() ? QStringLiteral("Nenhuma olimpíada em destaque.") : featured.join(QStringLiteral(" · ")),
                   ProfileType::body(14)),
         editLabel(QStringLiteral("%1 medalhas · %2 objetivos").arg(medals).arg(goals), ProfileType::caption())}));
}

const QStringList &AccentColorPicker::palette()
{
    // Built once and returned by reference. Each entry serves three times: as the chip's text, as
    // the colour compared with the current accent, and as the string handed to setAccentColor.
    static const QStringList colors{"#8B45A3", "#ECC855", "#29B6F6", "#4CAF50", "#EF5350", "#FFA726", "#D66BFF", "#FF6B35",
                                    "#F06292", "#26C6DA", "#7C83FF", "#4DD0A1", "#A8D84A", "#C98B5A", "#B0BEC5", "#1E88E5"};
    return colors;
}

AccentColorPicker::AccentColorPicker(ProfileEditController *controller, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AccentColorPicker"));
    QPointer<ProfileEditController> ctrl = controller;
    const QColor current = AppTheme::resolveAccent(controller->accentColor().value_or(QString()));
    QList<EditOptionChip *> chips;
    for (const QString &hex : palette()) {
        // Compares colours, not strings, so the letter case of a stored hex value does not matter.
        // An accent outside the palette leaves no chip selected.
        chips << new EditOptionChip(hex, QColor(hex) == current, [ctrl, hex] {
            if (ctrl)
                ctrl->setAccentColor(hex);
        });
    }
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(editChipRow(chips));
}

} // namespace kelvra

#include "moc_edit_least_sections.cpp"
