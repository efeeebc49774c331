/*
 * Builds the card for pinned emblems and the equipped title, and keeps it in step with the
 * controller. Each change signal reaches sync, which compares a text key of what determines the
 * card's structure with the key of the last build. A different key makes rebuild replace the whole
 * content; otherwise the existing chips just get their selection updated and can animate. User
 * actions go the other way, through controller setters or the emblem picker coroutine, and the
 * card does not alter its own selection on a press.
 */
#include "features/user/profile/edit/edit_showcase_section.h"

#include "core/user/league/league_skin.h"
#include "core/widgets/profile_type.h"
#include "core/widgets/achievements/emblem_medallion.h"
#include "core/models/emblem_tier.h"
#include "features/user/profile/controllers/profile_edit_controller.h"
#include "features/user/profile/edit/edit_kit.h"
#include "platform/async/async.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"
#include "platform/ui/tooltip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr char32_t kShowcaseRankGlyph = 0xE373;
constexpr char32_t kShowcaseTitleGlyph = 0xE1D6;
constexpr qreal kMedallionSize = 52;
constexpr int kMedallionGap = ui::space::Px12;
constexpr int kTcGap = ui::space::Px8;
constexpr qreal kTcText = 13;
constexpr qreal kTcIcon = 13;
constexpr int kTcIconGap = ui::space::Px5;
constexpr int kTcPadH = ui::space::Px14;
constexpr int kTcPadV = 7;
constexpr double kTcFill = 0.18;
constexpr qreal kTcBorderSelected = 1.5;
constexpr std::chrono::milliseconds kTcTime = ui::duration::Ms150;
const QColor kNoTitleGrey = ui::color::TextMuted;

// The weight depends on the selection, so the same label has a different width when selected;
// sizeHint and paintEvent both pass m_selected to stay in agreement.
ProfileTextStyle chipStyle(bool selected)
{
    ProfileTextStyle s = ProfileType::body(kTcText);
    s.weight = int(selected ? ui::FontWeight::Bold : ui::FontWeight::Medium);
    s.color = selected ? QColor(ui::color::TextPrimary) : QColor(ui::color::TextBody);
    s.lineHeight = 1.3;
    return s;
}

QString placesLine(int pinned, qint64 slots)
{
    return QStringLiteral("%1 de %2 lugares").arg(pinned).arg(slots);
}
} // namespace

// The animation value starts at its end point, so a chip built as selected appears that way at
// once instead of fading in.
TitleOptionChip::TitleOptionChip(QString label, QString tooltip, QColor colour, bool selected, QWidget *parent)
    : ui::Pressable(parent), m_label(std::move(label)), m_colour(std::move(colour)), m_selected(selected),
      m_selection(selected ? 1 : 0)
{
    setObjectName(QStringLiteral("TitleOptionChip"));
    setAccessibleName(m_label);
    ui::setAccessibleRole(this, QAccessible::RadioButton);
    ui::setAccessibleSelected(this, selected);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (!tooltip.isEmpty())
        ui::Tooltip::attach(this, tooltip);
}

// The icon, font weight and size switch immediately with m_selected, while the colours and border
// width glide with m_selection. The early return matters because sync calls this for every chip on
// each change, which would otherwise restart the animation.
void TitleOptionChip::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    ui::setAccessibleSelected(this, selected);
    updateGeometry();
    m_selection.animateTo([this] { update(); }, selected ? 1 : 0, kTcTime);
}

QSize TitleOptionChip::sizeHint() const
{
    const ProfileTextStyle s = chipStyle(m_selected);
    const qreal icon = m_selected ? kTcIcon + kTcIconGap : 0;
    // For an advance of 60.4 the selected chip adds 13 + 5 for the icon, and 78.4 rounds up to 79,
    // plus 14 on each side makes 107.
    return {int(std::ceil(s.advance(m_label) + icon)) + 2 * kTcPadH,
            int(std::ceil(s.lineHeightPixels())) + 2 * kTcPadV};
}

void TitleOptionChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = m_selection.value();
    const qreal border = ui::lerp(ui::space::Hairline, kTcBorderSelected, s);
    // The inset follows the animated border, so the stroke stays inside the widget as it thickens;
    // at 1.5 px it is 0.75.
    const qreal half = border / 2;
    const QRectF pill = QRectF(rect()).adjusted(half, half, -half, -half);
    p.setBrush(ui::blend(ui::color::Hairline, ui::withAlpha(m_colour, kTcFill), s));
    p.setPen(QPen(ui::blend(ui::color::Hairline, m_colour, s), border));
    p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    const ProfileTextStyle text = chipStyle(m_selected);
    qreal x = kTcPadH;
    if (m_selected) {
        ui::IconGlyph{kShowcaseTitleGlyph, kTcIcon, m_colour}.paint(
            p, QRectF(x, (height() - kTcIcon) / 2, kTcIcon, kTcIcon));
        x += kTcIcon + kTcIconGap;
    }
    p.setFont(text.font());
    p.setPen(ui::blend(ui::color::TextBody, ui::color::TextPrimary, s));
    // Text is left-aligned after the padding, and after the icon if there is one, so it starts at
    // 14 or at 14 + 13 + 5 = 32, matching the width from sizeHint.
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, m_label);
}

EditShowcaseSection::EditShowcaseSection(ProfileEditController *controller, QWidget *parent)
    : QWidget(parent), m_ctrl(controller)
{
    setObjectName(QStringLiteral("EditShowcaseSection"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    connect(controller, &ProfileEditController::changed, this, &EditShowcaseSection::sync);
    sync();
}

QString EditShowcaseSection::placesText() const
{
    // Empty until the first rebuild has created the label.
    return m_places ? m_places->text() : QString();
}

QStringList EditShowcaseSection::pinnedNames() const
{
    return m_pinnedNames;
}

void EditShowcaseSection::sync()
{
    if (!m_ctrl)
        return;
    const LeagueSkin &skin = LeagueSkin::of(tierForLevel(m_ctrl->level()));
    // The key holds the league tier, the slot count, the pinned ids and the titles' codes and
    // labels. The equipped title is left out on purpose: a change to that alone keeps the chips,
    // so their colours can animate.
    QStringList shape{QString::number(int(skin.tier)), QString::number(m_ctrl->showcaseSlots())};
    for (const Achievement &a : m_ctrl->pinnedEmblems())
        shape << a.id;
    // The bar separates the two lists, so an entry at the end of the emblems cannot be mistaken
    // for one at the start of the titles.
    shape << QStringLiteral("|");
    for (const TitleOption &t : m_ctrl->titles())
        shape << t.code + QLatin1Char('=') + t.label;
    const QString key = shape.join(QLatin1Char('\n'));
    if (key != m_shape || !m_content) {
        m_shape = key;
        rebuild();
        // Rebuild creates the chips with the right selection, so nothing is left to update.
        return;
    }
    const std::optional<QString> &code = m_ctrl->equippedTitle();
    // m_chips and m_chipCodes run in parallel by index. With no equipped title the empty code
    // matches the "Nenhum" chip; a code without a chip leaves all of them unselected.
    for (int i = 0; i < m_chips.size(); ++i)
        m_chips[i]->setSelected(m_chipCodes[i] == code);
}

// Needs a live controller, which sync has checked.
void EditShowcaseSection::rebuild()
{
    if (m_content) {
        // The call can come from a press on a button or chip inside the old content, so deletion
        // waits for the event loop. Hiding it at once keeps old and new content from being visible
        // together.
        m_content->hide();
        m_content->deleteLater();
    }
    // These lists describe the old content; keeping the chip pointers would leave them dangling
    // once it is deleted.
    m_chips.clear();
    m_chipCodes.clear();
    m_pinnedNames.clear();
    m_content = new QWidget;
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Guarded pointers for the callbacks below, which are stored in widgets and run long after
    // this method has returned.
    QPointer<ProfileEditController> ctrl = m_ctrl;
    QPointer<EditShowcaseSection> self(this);

    const QList<Achievement> pinned = m_ctrl->pinnedEmblems();
    auto *head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(ui::space::Gap);
    m_places = editText(pinned.isEmpty() ? kNoChoice : placesLine(int(pinned.size()), m_ctrl->showcaseSlots()),
                        ProfileType::caption());
    head->addWidget(m_places, 1);
    const QColor gold = ui::color::Gold;
    auto *pick = new EditOutlinedButton({kShowcaseRankGlyph, 15, gold, QStringLiteral("Escolher emblemas"), gold,
                                         ui::withAlpha(gold, 0.6)},
                                        [self] {
                                            // The press returns without waiting for the picker;
                                            // the coroutine carries on by itself.
                                            if (self)
                                                fireAndForget(self->pickEmblems(), "edit showcase pick");
                                        });
    head->addWidget(pick, 0, Qt::AlignVCenter);
    column->addLayout(head);

    if (!pinned.isEmpty()) {
        column->addSpacing(ui::space::Px14);
        auto *shelf = new QWidget;
        auto *flow = new ui::FlowLayout(kMedallionGap, kMedallionGap, shelf);
        for (const Achievement &a : pinned) {
            auto *m = new EmblemMedallion(a, kMedallionSize, false);
            m->setAccessibleName(a.name);
            ui::Tooltip::attach(m, a.name);
            flow->addWidget(m);
            m_pinnedNames << a.name;
        }
        column->addWidget(shelf);
        column->addSpacing(ui::space::Px6);
        // Storing an empty list drops the user's picks. This button and the shelf are built only
        // while at least one emblem is pinned.
        auto *reset = new EditTextButton(QStringLiteral("Deixar a vitrine escolher sozinha"), [ctrl] {
            if (ctrl)
                ctrl->setShowcase({});
        });
        column->addWidget(reset, 0, Qt::AlignLeft);
    }

    column->addSpacing(ui::space::Px20);
    column->addWidget(editEyebrow(QStringLiteral("TÍTULO")));
    column->addSpacing(ui::space::Px4);
    column->addWidget(editText(QStringLiteral("O apelido embaixo do seu nome. Sai das conquistas mais difíceis."),
                               ProfileType::caption()));
    column->addSpacing(ui::space::Px10);

    const LeagueSkin &skin = LeagueSkin::of(tierForLevel(m_ctrl->level()));
    const std::optional<QString> code = m_ctrl->equippedTitle();
    auto *chips = new QWidget;
    auto *flow = new ui::FlowLayout(kTcGap, kTcGap, chips);
    // Adds the chip and its code together, which keeps the two lists parallel. The helper may
    // capture by reference because it is used only within this method, whereas onPressed outlives
    // it and captures by value.
    const auto addChip = [&](const QString &label, const QString &tip, const QColor &colour, std::optional<QString> chipCode) {
        auto *chip = new TitleOptionChip(label, tip, colour, chipCode == code);
        // The tooltip is closed first and without animation, since setTitle may lead to a rebuild
        // that discards this chip. For the same reason the chip is not used after setTitle.
        chip->onPressed = [ctrl, chipCode, chip] {
            if (auto *t = ui::Tooltip::of(chip))
                t->hide(ui::Animated::No);
            if (ctrl)
                ctrl->setTitle(chipCode);
        };
        flow->addWidget(chip);
        m_chips << chip;
        m_chipCodes << chipCode;
    };
    // The empty code stands for no title, so this chip is the selected one when none is equipped.
    addChip(QStringLiteral("Nenhum"), QString(), kNoTitleGrey, std::nullopt);
    addChip(skin.title, QStringLiteral("Liga ") + skin.name, skin.primary, QStringLiteral("liga"));
    // The league title has its own chip (its label follows the level), so an option coded
    // "liga" among the earned ones is not offered twice.
    for (const TitleOption &t : m_ctrl->titles())
        if (t.code != QLatin1String("liga"))
            addChip(t.label, tierLabel(t.tier), tierColor(t.tier), t.code);
    column->addWidget(chips);
    // The league title does not count as earned, so a list holding just "liga" still shows the
    // hint.
    const bool earned = std::any_of(m_ctrl->titles().cbegin(), m_ctrl->titles().cend(),
                                    [](const TitleOption &t) { return t.code != QLatin1String("liga"); });
    if (!earned) {
        column->addSpacing(ui::space::Px8);
        column->addWidget(editText(kNoTitles, ProfileType::caption()));
    }
    m_column->addWidget(m_content);
    // Shown now, not when the layout gets round to it, so a caller reads it at once.
    m_content->show();
}

// Runs up to the picker, suspends until it finishes, then stores the result.
QCoro::Task<> EditShowcaseSection::pickEmblems()
{
    if (!m_ctrl)
        co_return;
    // The section or the controller can be destroyed while the picker is open, so both are guarded
    // before the await and no member is touched afterwards until self is checked.
    QPointer<EditShowcaseSection> self(this);
    QPointer<ProfileEditController> ctrl = m_ctrl;
    // The picker gets the stored ids, not the resolved emblems the shelf is built from.
    const QStringList pinned = m_ctrl->showcaseIds();
    const int slots = int(m_ctrl->showcaseSlots());
    const auto picker = EditPickers::current().emblems;
    const std::optional<QStringList> picked = co_await picker(this, pinned, slots);
    // No value means nothing was confirmed, and the showcase stays as it is. An empty list is a
    // value and is stored, which clears the picks.
    if (!self || !ctrl || !picked)
        co_return;
    ctrl->setShowcase(*picked);
}

} // namespace kelvra

#include "moc_edit_showcase_section.cpp"
