/*
 * Lets the user choose an ordered set of emblems and hands the ordered ids back to an awaiting
 * caller. pickShowcaseEmblems() opens the editor, whose picker starts from the pinned ids, loads
 * the catalogue in the background and fills a grid with tiles. A press on a tile changes the
 * shared EmblemPick, and refresh() then pushes the new positions and count to the tiles and the
 * counter. Confirming closes the shell with the ids, which resumes the caller.
 */
#include "features/user/profile/widgets/editors/emblem_picker.h"

#include "core/widgets/desktop_dialog.h"
#include "core/widgets/profile_type.h"
#include "features/user/profile/widgets/boards/emblem_picture_cache.h"
#include "features/user/profile/widgets/boards/board_text.h"
#include "features/user/profile/widgets/boards/showcase_grid.h"
#include "features/user/profile/widgets/editors/showcase_editor_calls.h"
#include "features/user/profile/widgets/editors/showcase_editor_kit.h"
#include "features/user/profile/widgets/editors/showcase_editor_shell.h"
#include "platform/async/async.h"
#include "platform/ui/busy_ring.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr char32_t kEmblemPickerRankGlyph = 0xE373;
constexpr int kEmblemPickerMaxWidth = 680;
constexpr int kEmblemPickerCell = 104;
constexpr int kEmblemPickerMinColumns = 3;
constexpr int kEmblemPickerMaxColumns = 6;
constexpr int kEmblemPickerRowGap = ui::space::Px12;
constexpr qreal kEmblemPickerIntro = 13.5;
constexpr qreal kEmblemPickerEmpty = 14;
constexpr int kEmblemPickerSpinner = 24;

constexpr qreal kPickMedallion = 64;
constexpr qreal kPickBadge = 22;
constexpr qreal kPickBadgeBorder = 2;
constexpr qreal kPickBadgeOverlap = 2;
constexpr qreal kPickBadgeText = 11;
constexpr int kPickNameGap = ui::space::Px6;
constexpr qreal kPickName = 11.5;
constexpr qreal kPickTier = 10.5;
constexpr double kPickDimmed = 0.45;

EmblemPicker::Loader &pickerLoader()
{
    // A function-local static is built on first use, so setLoader() works however early it is
    // called. While it is empty, load() falls back to loadPickableEmblems.
    static EmblemPicker::Loader loader;
    return loader;
}

ProfileTextStyle pickNameStyle(bool picked)
{
    ProfileTextStyle s = ProfileType::caption(picked ? QColor(ui::color::TextPrimary) : QColor(ui::color::TextBody));
    s.size = kPickName;
    return s;
}
} // namespace

EmblemPick EmblemPick::start(const QStringList &pinned, int limit)
{
    EmblemPick p;
    // A negative limit counts as 0, because mid() reads a negative length as "to the end" and
    // would keep every pinned id. With five pinned ids and a limit of 3, the first three stay.
    p.limit = std::max(0, limit);
    p.picked = pinned.mid(0, p.limit);
    return p;
}

void EmblemPick::toggle(const QString &id)
{
    // The removal test comes first, so a picked id can be taken out even when the pick is full; a
    // new id is then ignored. Removing b from a, b, c moves c from third to second, and picking b
    // again puts it last.
    if (picked.contains(id))
        picked.removeAll(id);
    else if (!full())
        picked.append(id);
}

EmblemPickTile::EmblemPickTile(Achievement achievement, QWidget *parent) : ui::Pressable(parent), m_achievement(std::move(achievement))
{
    setObjectName(QStringLiteral("EmblemPickTile"));
    setAccessibleName(m_achievement.name);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void EmblemPickTile::setState(int position, bool limitReached)
{
    // refresh() calls this on every tile after each press, so unchanged tiles leave early and are
    // not repainted. The position counts from 0, and a negative one means not picked.
    if (position == m_position && limitReached == m_limitReached)
        return;
    m_position = position;
    m_limitReached = limitReached;
    setAccessibleDescription(position >= 0 ? QStringLiteral("%1º na vitrine").arg(position + 1) : QString());
    update();
}

QSize EmblemPickTile::sizeHint() const
{
    // Two name lines are reserved even for a short name, so the tier lines of a row of tiles stay
    // level. The overlap on top is the room the position badge needs above the medallion.
    const qreal h = kPickBadgeOverlap + kPickMedallion + kPickNameGap + 2 * QFontMetricsF(pickNameStyle(false).font()).lineSpacing()
                    + ProfileType::caption().lineHeightPixels();
    return {kEmblemPickerCell, int(std::ceil(h))};
}

void EmblemPickTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Set before anything is drawn, so the opacity covers the medallion, the badge and both texts
    // alike.
    if (isDimmed())
        p.setOpacity(kPickDimmed);
    const QRectF medal(std::round((width() - kPickMedallion) / 2), kPickBadgeOverlap, kPickMedallion, kPickMedallion);
    p.drawImage(medal.topLeft(), emblemPicture(m_achievement, int(kPickMedallion), devicePixelRatioF()));
    if (m_position >= 0) {
        // The badge sticks out 2 px past the top right of the medallion. In a tile 104 wide the
        // medallion spans x 20 to 84, so the badge spans x 64 to 86 and y 0 to 22.
        const QRectF badge(medal.right() - kPickBadge + kPickBadgeOverlap, medal.top() - kPickBadgeOverlap, kPickBadge, kPickBadge);
        p.setPen(QPen(ui::color::Surface.color(), kPickBadgeBorder));
        p.setBrush(ui::color::Gold.color());
        p.drawEllipse(badge);
        QFont f = ProfileType::caption().font();
        f.setPixelSize(int(kPickBadgeText));
        f.setWeight(QFont::ExtraBold);
        p.setFont(f);
        p.setPen(ui::color::PageBackground.color());
        p.drawText(badge, Qt::AlignCenter, QString::number(m_position + 1));
    }
    const ProfileTextStyle name = pickNameStyle(m_position >= 0);
    const QRectF nameBox(0, medal.bottom() + kPickNameGap, width(), 2 * QFontMetricsF(name.font()).lineSpacing());
    p.setFont(name.font());
    p.setPen(name.color);
    const QFontMetricsF metrics(name.font());
    QString text = m_achievement.name;
    // The name is measured as a single line against two tile widths, less some slack for the space
    // that word wrapping loses. At width 104, a name over 200 px is cut to 208 px minus two
    // average characters.
    if (metrics.horizontalAdvance(text) > 2 * width() - 8)
        text = metrics.elidedText(text, Qt::ElideRight, 2 * width() - metrics.averageCharWidth() * 2);
    p.drawText(nameBox, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
    ProfileTextStyle tier = ProfileType::caption(tierColor(m_achievement.tier));
    tier.size = kPickTier;
    p.setFont(tier.font());
    p.setPen(tier.color);
    p.drawText(QRectF(0, nameBox.bottom(), width(), tier.lineHeightPixels()), Qt::AlignHCenter | Qt::AlignVCenter,
               tierLabel(m_achievement.tier));
}

void EmblemPicker::setLoader(Loader loader)
{
    pickerLoader() = std::move(loader);
}

int EmblemPicker::columnsFor(int width)
{
    // At 680 px, 680 / 104 gives 6 columns. At 250 px the division gives 2, which is raised to 3,
    // so the tiles become narrower than their hint.
    return std::clamp(width / kEmblemPickerCell, kEmblemPickerMinColumns, kEmblemPickerMaxColumns);
}

EmblemPicker::EmblemPicker(bool desktop, QStringList pinned, int slots, QWidget *parent)
    : QWidget(parent), m_pick(EmblemPick::start(pinned, slots))
{
    setObjectName(QStringLiteral("EmblemPicker"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::GapLarge);
    // The desktop dialog carries this sentence as its subtitle, so only the other form needs it in
    // the body.
    if (!desktop)
        column->addWidget(new BoardText(QStringLiteral("Clique na ordem em que quer mostrar."), ProfileType::body(kEmblemPickerIntro), 0));
    auto *pages = new QWidget;
    // The order in which pages are added matters: showCatalogue() picks them by number, with 0 the
    // spinner, 1 the empty text and 2 the grid.
    m_stack = new QStackedLayout(pages);
    auto *spinnerPage = new QWidget;
    auto *spinnerBox = new QVBoxLayout(spinnerPage);
    spinnerBox->addWidget(new ui::BusyRing(kEmblemPickerSpinner, ui::BusyRingStyle{ui::color::Accent, 2}), 0, Qt::AlignCenter);
    spinnerPage->setMinimumHeight(120);
    m_stack->addWidget(spinnerPage);
    auto *empty = new BoardText(QStringLiteral("Você ainda não tem emblema. O primeiro sai com a primeira questão certa."),
                                ProfileType::body(kEmblemPickerEmpty), 0, Qt::AlignHCenter);
    empty->setObjectName(QStringLiteral("EmblemPickerEmpty"));
    m_stack->addWidget(empty);
    m_grid = new ShowcaseGrid({&EmblemPicker::columnsFor, 0, kEmblemPickerRowGap, false});
    m_grid->setObjectName(QStringLiteral("EmblemPickerGrid"));
    m_stack->addWidget(m_grid);
    column->addWidget(pages);
    // The counter and the confirm button are left out of this layout and have no parent yet;
    // build() hands them to the surrounding shell or dialog for its footer.
    m_counter = new BoardText(QString(), ProfileType::caption());
    m_counter->setObjectName(QStringLiteral("EmblemPickerCounter"));
    m_confirm = editorPrimary(QStringLiteral("Fixar na vitrine"));
    // The ids leave in the order they were picked, and pickShowcaseEmblems() receives them as its
    // result.
    m_confirm->onPressedAction = [this] { EditorShell::close(this, m_pick.picked); };
    // Shows the pinned count before any tile exists. load() stays last because a QCoro task starts
    // at once, and a loader that finishes immediately would reach showCatalogue() while still
    // inside this constructor.
    refresh();
    load();
}

EmblemPicker::~EmblemPicker()
{
    // Deletes the counter and the button only if nobody gave them a parent, as when a picker is
    // made without build(). Once placed, they belong to their parent, and deleting them here as
    // well would free them twice.
    if (m_counter && !m_counter->parent())
        delete m_counter;
    if (m_confirm && !m_confirm->parent())
        delete m_confirm;
}

QWidget *EmblemPicker::build(bool desktop, QStringList pinned, int slots)
{
    auto *picker = new EmblemPicker(desktop, std::move(pinned), slots);
    if (!desktop) {
        // Both forms show the same picker, button and counter; only the frame around them differs.
        EditorShellSpec spec;
        spec.title = QStringLiteral("Sua vitrine");
        spec.body = picker;
        spec.actions = {picker->confirmButton()};
        spec.leading = picker->counter();
        return EditorShell::build(false, std::move(spec));
    }
    DesktopDialogOptions options;
    options.icon = kEmblemPickerRankGlyph;
    options.accent = ui::color::Gold;
    options.title = QStringLiteral("Sua vitrine");
    options.subtitle = QStringLiteral("Clique na ordem em que quer mostrar");
    options.body = picker;
    options.actions = {picker->confirmButton()};
    options.footerLeading = EditorShell::footerLeading(picker->counter());
    options.maxWidth = kEmblemPickerMaxWidth;
    options.scrollable = true;
    auto *dialog = new DesktopDialog(options);
    dialog->setObjectName(QStringLiteral("EmblemPickerDialog"));
    return dialog;
}

void EmblemPicker::load()
{
    QPointer<EmblemPicker> self(this);
    // The lambda captures nothing and takes the picker as a parameter, because a coroutine keeps
    // its parameters in its own frame while captures would die with the lambda when load()
    // returns.
    auto run = [](QPointer<EmblemPicker> picker) -> QCoro::Task<> {
        // A local copy keeps the loader alive across the wait, even if setLoader() replaces the
        // shared one meanwhile.
        Loader loader = pickerLoader() ? pickerLoader() : Loader(&loadPickableEmblems);
        const QList<Achievement> all = co_await loader();
        // The editor may have been closed during the wait; the QPointer is then null and the
        // result is dropped.
        if (picker)
            picker->showCatalogue(emblemPickerOrder(all));
    };
    fireAndForget(run(self), "emblem picker catalogue");
}

// Meant to run once per picker: it adds tiles without clearing earlier ones, so a second call
// would show each emblem twice.
void EmblemPicker::showCatalogue(const QList<Achievement> &unlocked)
{
    m_loaded = true;
    for (const Achievement &a : unlocked) {
        auto *tile = new EmblemPickTile(a);
        // Copied so that the handler owns its id; the list behind the reference is gone by the
        // time of a press.
        const QString id = a.id;
        tile->onPressed = [this, id] { toggle(id); };
        m_grid->addCell(tile);
        m_tiles << tile;
    }
    // The grid page is shown only after its cells are added, since Qt shows child widgets along
    // with their parent but leaves ones added to a visible parent hidden.
    m_stack->setCurrentIndex(unlocked.isEmpty() ? 1 : 2);
    refresh();
    updateGeometry();
}

void EmblemPicker::toggle(const QString &id)
{
    m_pick.toggle(id);
    refresh();
}

void EmblemPicker::refresh()
{
    // All tiles are updated, not just the pressed one, because a removal renumbers the later picks
    // and reaching the limit concerns the unpicked tiles too.
    for (EmblemPickTile *tile : m_tiles)
        tile->setState(m_pick.position(tile->achievement().id), m_pick.full());
    m_counter->setText(QStringLiteral("%1 de %2").arg(m_pick.picked.size()).arg(m_pick.limit));
}

QCoro::Task<std::optional<QStringList>> pickShowcaseEmblems(QWidget *context, QStringList pinned, int slots)
{
    // The ids and the slot count are captured by value, so the builder does not depend on the
    // caller's variables.
    std::function<QWidget *(bool)> builder = [pinned, slots](bool desktop) { return EmblemPicker::build(desktop, pinned, slots); };
    QCoro::Task<QVariant> opened = EditorShell::open(context, std::move(builder));
    const QVariant result = co_await std::move(opened);
    // An invalid result means the editor ended without a confirmed pick. A confirmed empty list is
    // still a valid QVariant, so the caller can tell "show nothing" from "change nothing".
    if (!result.isValid())
        co_return std::nullopt;
    co_return result.toStringList();
}

} // namespace kelvra

#include "moc_emblem_picker.cpp"
