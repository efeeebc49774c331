/*
 * Builds one page of option pickers and keeps it in step with the state it is given. A caller
 * passes the whole state to sync, which builds widgets when the style differs from the built one
 * and then lets refresh put the state onto them. Taps travel the other way: a picker's callback
 * only calls an intent, and the page marks the new selection when a later sync brings the changed
 * state. m_items ties items to their widgets, and m_state keeps the last synced options for
 * working out what a toggle writes.
 */
#include "features/user/avatar/widgets/avatar_option_page.h"

#include "features/user/avatar/widgets/avatar_accessory_toggle.h"
#include "features/user/avatar/widgets/avatar_color_swatch.h"
#include "features/user/avatar/widgets/avatar_editor_look.h"
#include "features/user/avatar/widgets/avatar_editor_text.h"
#include "features/user/avatar/widgets/avatar_option_chip.h"
#include "features/user/avatar/widgets/avatar_radius_slider.h"
#include "features/user/avatar/widgets/avatar_wrap_section.h"
#include "platform/ui/bouncing_scroll.h"

#include <QPalette>
#include <QVBoxLayout>

namespace kelvra {

namespace {
using avatar_editor::OptionItem;
using Kind = OptionItem::Kind;

constexpr ui::TextStyle kBlockHeader{11, ui::FontWeight::Bold, 1.2};
constexpr ui::TextStyle kPageNote{14, ui::FontWeight::Regular, 0, 1.5};
constexpr ui::TextStyle kPageCaption{14, ui::FontWeight::SemiBold};
constexpr ui::TextStyle kCredit{11, ui::FontWeight::Regular, 0, 1.4};
} // namespace

// The page keeps its own copy of the intents, and each callback tests the one it needs when
// tapped, so a page works with some of them left empty.
AvatarOptionPage::AvatarOptionPage(avatar_editor::EditorTab tab, AvatarEditorIntents intents, QWidget *parent)
    : QScrollArea(parent), m_tab(tab), m_intents(std::move(intents))
{
    setFrameShape(QFrame::NoFrame);
    // The scroll area sizes the content to the viewport's width as far as its minimum allows,
    // which is why the horizontal bar can stay off.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The page lies on the editor's dark page: the viewport and the content paint it.
    QPalette dark = palette();
    dark.setColor(QPalette::Window, ui::color::PageBackground.color());
    setPalette(dark);
    viewport()->setPalette(dark);
    viewport()->setAutoFillBackground(true);
    ui::useKitScrollBars(this);
    setAccessibleName(avatar_editor::tabTitles().value(int(tab)));
}

void AvatarOptionPage::sync(const AvatarEditorState &state)
{
    // m_style starts empty, so comparing styles alone would leave the page unbuilt when the first
    // state also has an empty style; m_built covers that case.
    const bool rebuild = !m_built || state.style != m_style;
    if (rebuild)
        build(state);
    // Right after a build the pickers take their state at once; animating would show them all
    // moving from their defaults.
    refresh(state, !rebuild);
}

// Creates the pickers with no selection, toggle state or slider value; refresh fills those in, so
// it has to follow every build, as it does in sync.
void AvatarOptionPage::build(const AvatarEditorState &state)
{
    namespace look = avatar_editor::look;
    // These pointers lead into the content about to be replaced. On a page without a radius item
    // m_slider stays null, which refresh checks for.
    m_items.clear();
    m_slider = nullptr;
    auto *content = new QWidget;
    content->setPalette(viewport()->palette());
    content->setAutoFillBackground(true);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(ui::space::GapLarge, ui::space::GapLarge, ui::space::GapLarge, ui::space::GapSection);
    column->setSpacing(ui::space::GapLarge);

    for (const OptionItem &item : avatar_editor::pageItems(m_tab, state.style)) {
        Built built{.item = item};
        switch (item.kind) {
        case Kind::header:
            built.widget = new AvatarEditorText(item.title.toUpper(), kBlockHeader, ui::color::TextMuted);
            break;
        case Kind::choices: {
            QList<QWidget *> chips;
            for (const QString &value : item.values) {
                auto *chip = new AvatarOptionChip(value, avatar_editor::humanize(value, item.labels));
                // The key is copied because item refers to the list being looped over, while the
                // callback lives as long as the chip. The value goes out as a one-element array:
                // tapping "x" under key "k" sends k with ["x"].
                chip->onTap = [this, key = item.key](const QString &v) {
                    if (m_intents.setOption)
                        m_intents.setOption(key, Json::array({v}));
                };
                built.chips << chip;
                chips << chip;
            }
            built.widget = new AvatarWrapSection(item.title, chips, ui::space::GapSmall);
            break;
        }
        case Kind::colors: {
            QList<QWidget *> swatches;
            const bool background = item.key == QLatin1String("backgroundColor");
            for (const QString &value : item.values) {
                auto *swatch = new AvatarColorSwatch(value, item.large ? look::kSwatchLarge : look::kSwatch);
                // The background colour has its own intent and is passed as a plain string, other
                // colours go through setOption as an array. The second test of background matters:
                // without it, a background tap with no setBackgroundColor set would fall through
                // and be written as an option.
                swatch->onTap = [this, key = item.key, background](const QString &v) {
                    if (background && m_intents.setBackgroundColor)
                        m_intents.setBackgroundColor(v);
                    else if (!background && m_intents.setOption)
                        m_intents.setOption(key, Json::array({v}));
                };
                built.swatches << swatch;
                swatches << swatch;
            }
            built.widget = new AvatarWrapSection(item.title, swatches, ui::space::Gap);
            break;
        }
        case Kind::toggle: {
            auto *toggle = new AvatarAccessoryToggle(item.title);
            // Copies the whole item, since tapToggle needs more than the key to work out the
            // writes.
            toggle->onChange = [this, item](bool on) { tapToggle(item, on); };
            built.toggle = toggle;
            built.widget = toggle;
            break;
        }
        case Kind::note:
            built.widget = new AvatarEditorText(item.title, kPageNote, ui::color::TextBody);
            break;
        case Kind::radius: {
            // The caption goes straight into the column; only the slider is recorded as this
            // item's widget.
            column->addWidget(new AvatarEditorText(item.title, kPageCaption, ui::color::TextPrimary));
            auto *slider = new AvatarRadiusSlider;
            slider->onChange = [this](int value) {
                if (m_intents.setRadius)
                    m_intents.setRadius(value);
            };
            m_slider = slider;
            built.widget = slider;
            break;
        }
        case Kind::credit: {
            const QString credit = avatar_editor::creditFor(state.style);
            // Here continue leaves the switch and moves the loop to the next item, so no null
            // widget reaches the column or m_items. refresh and the getters use built.widget
            // without a null check and rely on this.
            if (credit.isEmpty())
                continue;
            built.widget = new AvatarEditorText(credit, kCredit, ui::color::TextMuted);
            break;
        }
        }
        // Without an alignment a widget is given the column's full width; the slider is held to
        // the left instead.
        column->addWidget(built.widget, 0, item.kind == Kind::radius ? Qt::AlignLeft : Qt::Alignment());
        m_items.append(built);
    }
    column->addStretch(1);
    // setWidget deletes the widget it replaces on the spot. Taking the old content out first hands
    // it to this method, and deleteLater lets a tap handler of an old picker finish if that tap is
    // what led to the rebuild.
    QWidget *old = takeWidget();
    setWidget(content);
    if (old)
        old->deleteLater();
    m_style = state.style;
    m_built = true;
    ++m_builds;
}

void AvatarOptionPage::refresh(const AvatarEditorState &state, bool animated)
{
    // Stored before the pickers are updated, so a later toggle tap works from these options.
    m_state = state;
    const ui::Animated how = animated ? ui::Animated::Yes : ui::Animated::No;
    for (const Built &built : std::as_const(m_items)) {
        const OptionItem &item = built.item;
        // A gated item is shown only while the toggle whose key it names is on. The toggle is
        // looked up among this page's own items; if none matches, the gate stays a default item
        // and toggleIsOn decides from that.
        if (!item.onlyWhileOn.isEmpty()) {
            OptionItem gate;
            for (const Built &other : std::as_const(m_items)) {
                if (other.item.kind == Kind::toggle && other.item.key == item.onlyWhileOn)
                    gate = other.item;
            }
            built.widget->setVisible(avatar_editor::toggleIsOn(state.options, gate));
        }
        switch (item.kind) {
        case Kind::choices: {
            // With no value stored for the key, the chip equal to shownWhenUnset is highlighted.
            // If no chip equals the current value, all of them end up unselected.
            const QString current = avatar_editor::firstOrNull(state.options, item.key).value_or(item.shownWhenUnset);
            for (AvatarOptionChip *chip : built.chips)
                chip->setSelected(chip->value() == current, how);
            break;
        }
        case Kind::colors: {
            const bool background = item.key == QLatin1String("backgroundColor");
            const std::optional<QString> current =
                background ? state.backgroundColor : avatar_editor::firstOrNull(state.options, item.key);
            // An empty optional means no colour is set, and then every swatch is deselected.
            for (AvatarColorSwatch *swatch : built.swatches)
                swatch->setSelected(current && swatch->value() == *current, how);
            break;
        }
        case Kind::toggle:
            built.toggle->setOn(avatar_editor::toggleIsOn(state.options, item), how);
            break;
        case Kind::radius:
            if (m_slider)
                m_slider->setValue(state.radius);
            break;
        default:
            break;
        }
    }
}

void AvatarOptionPage::tapToggle(const OptionItem &item, bool on)
{
    if (!m_intents.setOption)
        return;
    // One toggle may write several keys. The list is worked out once, from the options of the last
    // sync, before the first intent runs, so a sync caused by one write does not change the
    // remaining ones.
    for (const auto &[key, value] : avatar_editor::toggleWrites(m_state.options, item, on))
        m_intents.setOption(key, value);
}

QList<AvatarOptionChip *> AvatarOptionPage::chips() const
{
    QList<AvatarOptionChip *> out;
    for (const Built &built : m_items) {
        // isHidden tells whether the item itself was hidden, as refresh does for a gated one.
        // isVisible would also be false for every item while the page as a whole is not on screen.
        if (!built.widget->isHidden())
            out += built.chips;
    }
    return out;
}

QList<AvatarColorSwatch *> AvatarOptionPage::swatches() const
{
    QList<AvatarColorSwatch *> out;
    for (const Built &built : m_items) {
        if (!built.widget->isHidden())
            out += built.swatches;
    }
    return out;
}

QList<AvatarAccessoryToggle *> AvatarOptionPage::toggles() const
{
    QList<AvatarAccessoryToggle *> out;
    for (const Built &built : m_items) {
        if (built.toggle)
            out << built.toggle;
    }
    return out;
}

} // namespace kelvra

#include "moc_avatar_option_page.cpp"
