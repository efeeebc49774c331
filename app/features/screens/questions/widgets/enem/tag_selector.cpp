/*
 * Shows the chosen content tags and the tags found for the current areas and search text, and
 * reports taps as a new tag set. State changes go through rebuild, which derives every chip, link
 * and status line from the members. Loads go through startLoad, which numbers each one, and load
 * accepts an answer only if its number is still the latest. The selection is changed only by
 * setSelection, so a tap has no visible effect until the owner hands the new set back.
 */
#include "features/screens/questions/widgets/enem/tag_selector.h"

#include "features/screens/questions/repository/enem_repository.h"
#include "core/services/questions/questions_display_notifier.h"
#include "features/screens/questions/widgets/enem/tag_search_field.h"
#include "features/screens/questions/widgets/filter/filter_section_title.h"
#include "features/screens/questions/widgets/filter/selectable_chip_flow.h"
#include "features/screens/questions/widgets/shared/bank_panel_shell.h"
#include "features/screens/questions/widgets/shared/questions_spinner.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "platform/async/async.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/fonts.h"
#include "platform/ui/pressable.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QSet>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr QRgb kTagChipPurple = 0xFF8B45A3;
constexpr qreal kTagStatusText = 13;
constexpr int kTagSpinnerSide = 14;
constexpr qreal kMoreText = 13;

// Drops the order, so the same areas picked in another order compare equal and cause no reload.
QSet<EnemDiscipline> asSet(const OrderedSet<EnemDiscipline> &disciplines)
{
    QSet<EnemDiscipline> out;
    for (const EnemDiscipline d : disciplines)
        out.insert(d);
    return out;
}

// "Genetica molecular" for "genetica-molecular": the name made readable the way the list's
// labels are, for the chosen chips that may not be in the list.
QString readableTag(const QString &name)
{
    // Using the option's own label() keeps a chosen chip's wording equal to that tag's chip in the
    // list, which only adds the count.
    EnemTagOption option;
    option.name = name;
    return option.label();
}

// A text link that is exactly as large as its words. The accessible name doubles as the painted
// text, so the two cannot differ.
class TagMoreLink : public ui::Pressable {
public:
    explicit TagMoreLink(QWidget *parent) : ui::Pressable(parent)
    {
        ui::setAccessibleRole(this, QAccessible::Link);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    // Takes a count and hides QWidget::setHidden(bool) by name. It must be called through a
    // TagMoreLink pointer: through a plain ui::Pressable pointer, a count of 36 would convert to
    // true and hide the link.
    void setHidden(int hidden)
    {
        setAccessibleName(QStringLiteral("Ver mais ") + QString::number(hidden));
        const QFontMetricsF fm(font());
        setFixedSize(int(std::ceil(fm.horizontalAdvance(accessibleName()))) + ui::space::Px4, int(std::ceil(fm.height())) + ui::space::Px8);
        update();
    }
    // Shadows QWidget::font() so that measuring and painting use the same font; with different
    // ones the text could be cut off.
    [[nodiscard]] QFont font() const { return ui::font(ui::TextStyle{kMoreText, ui::FontWeight::SemiBold}); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setFont(font());
        p.setPen(QColor(kTagChipPurple));
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, accessibleName());
    }
};
} // namespace

TagSelector::TagSelector(OrderedSet<EnemDiscipline> disciplines, OrderedSet<QString> selectedTags,
                         std::function<void(OrderedSet<QString>)> onChange, TimerSource &timers, QWidget *parent)
    : QuestionsThemedView(parent), m_repository(std::make_shared<EnemRepository>()), m_timers(timers),
      m_disciplines(std::move(disciplines)), m_selected(std::move(selectedTags)), m_onChange(std::move(onChange))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The chip flows wrap, so the height depends on the width; this flag makes layouts ask
    // heightForWidth.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::Px10);
    m_field = new TagSearchField([this] { onKeystroke(); },
                                 [this] {
                                     // Without the cancel, a debounce still pending from earlier
                                     // typing would start a second load after this one.
                                     m_debounce.cancel();
                                     startLoad();
                                 },
                                 this);
    column->addWidget(m_field);
    m_selectedFlow = new SelectableChipFlow(this);
    column->addWidget(m_selectedFlow);
    m_loadingRow = new QWidget(this);
    auto *loadingLine = new QHBoxLayout(m_loadingRow);
    loadingLine->setContentsMargins(0, 0, 0, 0);
    loadingLine->setSpacing(ui::space::Px8);
    m_spinner = new QuestionsSpinner(m_loadingRow);
    m_spinner->setFixedSize(kTagSpinnerSide, kTagSpinnerSide);
    loadingLine->addWidget(m_spinner);
    loadingLine->addWidget(new FilterMutedText(QString::fromUtf8(kLoadingText), kTagStatusText, m_loadingRow));
    loadingLine->addStretch(1);
    column->addWidget(m_loadingRow);
    m_listFlow = new SelectableChipFlow(this);
    column->addWidget(m_listFlow);
    auto *more = new TagMoreLink(this);
    more->onPressed = [this] {
        m_showAll = true;
        rebuild();
    };
    m_more = more;
    column->addWidget(m_more);
    m_empty = new FilterMutedText(QString(), kTagStatusText, this);
    column->addWidget(m_empty);
    // Must come after the last child is created, since rebuild touches all of them. startLoad
    // calls rebuild as well.
    rebuild();
    startLoad();
}

// Loads in flight hold their own reference to the flag, so they can read it after this object is
// gone and stop before touching a member.
TagSelector::~TagSelector()
{
    *m_alive = false;
    m_debounce.cancel();
}

void TagSelector::setSelection(OrderedSet<EnemDiscipline> disciplines, OrderedSet<QString> selectedTags)
{
    // Compared before the moves below overwrite the old areas.
    const bool areasChanged = asSet(disciplines) != asSet(m_disciplines);
    m_disciplines = std::move(disciplines);
    m_selected = std::move(selectedTags);
    if (areasChanged) {
        m_debounce.cancel();
        // No rebuild is needed on this path, because startLoad does one with the new selection
        // already in place.
        startLoad();
        return;
    }
    rebuild();
}

void TagSelector::onKeystroke()
{
    m_debounce.start(m_timers, kSearchDebounce, [this] { startLoad(); });
}

// Marks the state as loading before rebuild reads it, and raises the generation before the load
// starts, so that every earlier load is outdated from here on.
void TagSelector::startLoad()
{
    const QString query = m_field->text().trimmed();
    m_latestQuery = query;
    const quint64 generation = ++m_generation;
    m_loading = true;
    rebuild();
    fireAndForget(load(query, m_disciplines, generation), "tag selector load");
}

QCoro::Task<> TagSelector::load(QString query, OrderedSet<EnemDiscipline> disciplines, quint64 generation)
{
    // Copied before the first suspension, because the selector may be destroyed during the wait.
    // After it, no member may be used until alive has been checked. The parameters are taken by
    // value for the same reason.
    const std::shared_ptr<bool> alive = m_alive;
    const std::shared_ptr<EnemRepository> repository = m_repository;
    QList<EnemTagOption> tags = co_await repository->getTags(disciplines, query);
    if (!*alive)
        co_return;
    // If "gen" starts load 4 and "genet" load 5, the answer to 4 finds m_generation at 5 and is
    // dropped. m_loading stays true, since load 5 is the one that will clear it.
    if (generation != m_generation || query != m_latestQuery) {
        Q_EMIT listChanged();
        co_return;
    }
    m_tags = std::move(tags);
    m_loading = false;
    // A new list starts cut to the first 24 again, even if the previous one was expanded.
    m_showAll = false;
    rebuild();
}

void TagSelector::toggle(const QString &tag)
{
    // Works on a copy: remove fails if the tag was not chosen, and then it is added. m_selected
    // itself stays as it is.
    OrderedSet<QString> next = m_selected;
    if (!next.remove(tag))
        next.insert(tag);
    if (m_onChange)
        m_onChange(std::move(next));
}

ui::Pressable *TagSelector::moreLink() const
{
    // Asks isHidden and not isVisible, which would also be false while a parent is not on screen
    // yet.
    return m_more->isHidden() ? nullptr : m_more;
}

QString TagSelector::emptyText() const
{
    return m_empty->isHidden() ? QString() : m_empty->text();
}

int TagSelector::heightForWidth(int width) const
{
    return layout()->totalHeightForWidth(width);
}

void TagSelector::rebuild()
{
    const QColor purple = QColor::fromRgba(kTagChipPurple);
    // Sorted by raw name, not by the readable label, and on a copy, so the selection keeps its own
    // order.
    QStringList chosen = m_selected.values();
    std::sort(chosen.begin(), chosen.end());
    QList<SelectableChipSpec> selected;
    for (const QString &name : std::as_const(chosen))
        selected << SelectableChipSpec{.label = readableTag(name), .selected = true, .accent = purple, .eased = false,
                                       .onTap = [this, name] { toggle(name); }};
    m_selectedFlow->setChips(std::move(selected));
    m_selectedFlow->setVisible(!chosen.isEmpty());

    // Pointers into m_tags, valid only while that list is unchanged, so they stay inside this
    // call; the tap handlers capture the name by value instead.
    QList<const EnemTagOption *> open;
    for (const EnemTagOption &t : m_tags)
        if (!m_selected.contains(t.name))
            open << &t;
    // With tags chosen but none left to offer, this is still true while shown is 0: the list is
    // hidden, and the empty line stays away too because chosen chips are on screen.
    const bool listShows = !m_loading && (!open.isEmpty() || !m_selected.isEmpty());
    // With 60 open tags, 24 are shown and the link says 36; after a tap on it all 60 are shown,
    // hidden is 0 and the link goes away.
    const int shown = m_showAll ? int(open.size()) : std::min<int>(kShownTags, int(open.size()));
    QList<SelectableChipSpec> list;
    if (listShows) {
        for (int i = 0; i < shown; ++i) {
            const QString name = open[i]->name;
            list << SelectableChipSpec{.label = open[i]->label() + QStringLiteral("  ") + QString::number(open[i]->questionCount),
                                       .selected = false, .accent = purple, .eased = false,
                                       .onTap = [this, name] { toggle(name); }};
        }
    }
    m_listFlow->setChips(std::move(list));
    m_listFlow->setVisible(listShows && shown > 0);
    const int hidden = listShows ? int(open.size()) - shown : 0;
    m_more->setVisible(hidden > 0);
    if (hidden > 0)
        static_cast<TagMoreLink *>(m_more)->setHidden(hidden);
    m_loadingRow->setVisible(m_loading);
    const bool empty = !m_loading && !listShows;
    // Set on each rebuild, even while the line is hidden, which is why emptyText checks visibility
    // first.
    m_empty->setText(m_field->text().trimmed().isEmpty() ? QString::fromUtf8(kNothing) : QString::fromUtf8(kNoMatch));
    m_empty->setVisible(empty);
    // Chips may have changed the number of lines, so the cached layout height is discarded before
    // the parents and the panel are told to measure again.
    layout()->invalidate();
    updateGeometry();
    BankPanelShell::contentResized(this);
    Q_EMIT listChanged();
}

} // namespace kelvra

#include "moc_tag_selector.cpp"
