#pragma once
// The five pages of the avatar editor as data: per page and style, the items in display
// order (block headers, choice groups, colour groups, show/hide toggles, the Lorelei
// note, the rounding slider and the artwork credit), each with its title, key, value
// list and labels. A picker under a toggle names the toggle's key and is shown only
// while that toggle is on. Groups, labels and defaults live in these tables, never in
// branches of the page code.

#include "platform/json/json.h"

#include <QColor>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelvra::avatar_editor {

enum class EditorTab { face, hair, accessories, colors, background };
inline constexpr int kTabCount = 5;

using LabelTable = QList<QPair<QString, QString>>; // value → label, in list order

struct OptionItem {
    enum class Kind { header, choices, colors, toggle, note, radius, credit };
    Kind kind = Kind::header;
    QString title{};     // header and group title, toggle label, note text
    QString key{};       // the options key ("backgroundColor" and "radius" are top-level)
    QStringList values{};
    const LabelTable *labels = nullptr; // none: the labelling rules alone
    QString shownWhenUnset{};           // a choice shown selected while its key has no value
    QString onlyWhileOn{};              // the toggle key this picker depends on
    bool large = false;                 // the larger swatches
    // Toggles: the value a missing key counts as, and the picker key given a value when
    // switched on (only when it has none, unless always).
    int missingValue = 0;
    QString fallbackKey{};
    QString fallbackValue{};
    bool fallbackAlways = false;
};

// The tab titles in order: "Rosto", "Cabelo", "Acessórios", "Cores", "Fundo".
[[nodiscard]] const QStringList &tabTitles();
// The items of a page for a style; a style outside the three gets the "tovik" page.
[[nodiscard]] QList<OptionItem> pageItems(EditorTab tab, const QString &style);

// The label of a chip: its table's entry, else the labelling rules (variant01 →
// "Variante 1", happy07 → "Feliz 7", sad03 → "Triste 3", lovingGrin1 → "Loving Grin 1").
[[nodiscard]] QString humanize(const QString &value, const LabelTable *labels = nullptr);
// The colour of six hex digits, grey when they do not parse.
[[nodiscard]] QColor swatchColor(const QString &hex);
// The check mark's colour on a swatch: near-black on light colours, white on dark ones.
[[nodiscard]] QColor contrastColor(const QColor &swatch);

// The current value of a choice key: the first element of a list, or a bare text.
[[nodiscard]] std::optional<QString> firstOrNull(const Json &options, const QString &key);
// Whether a toggle is on: its whole-number value (or the item's missing value) above 0.
[[nodiscard]] bool toggleIsOn(const Json &options, const OptionItem &toggle);
// The option writes a toggle makes when switched (key → value, in order).
[[nodiscard]] QList<QPair<QString, Json>> toggleWrites(const Json &options, const OptionItem &toggle, bool on);

// The credit shown under the Background page, empty for a style without one.
[[nodiscard]] QString creditFor(const QString &style);

} // namespace kelvra::avatar_editor
