#pragma once
// One tab page of the avatar editor: a vertically scrolling column of the page's items
// for the current style (from the option tables). A new style builds the page anew;
// every other change only updates the pickers it has (selection, toggles, the pickers a
// toggle shows, the slider), so a tap stays cheap on a page of 48 chips.

#include "features/user/avatar/avatar_option_tables.h"
#include "platform/json/json.h"

#include <QList>
#include <QScrollArea>
#include <functional>
#include <optional>

namespace kelvra {

class AvatarAccessoryToggle;
class AvatarColorSwatch;
class AvatarOptionChip;
class AvatarRadiusSlider;

// What the pages read of the working configuration.
struct AvatarEditorState {
    QString style{};
    Json options = Json::object();
    std::optional<QString> backgroundColor{};
    int radius = 50;
};

// What the pages ask for.
struct AvatarEditorIntents {
    std::function<void(const QString &key, const Json &value)> setOption{};
    std::function<void(const QString &color)> setBackgroundColor{};
    std::function<void(int radius)> setRadius{};
};

class AvatarOptionPage : public QScrollArea {
    Q_OBJECT
public:
    AvatarOptionPage(avatar_editor::EditorTab tab, AvatarEditorIntents intents, QWidget *parent = nullptr);

    void sync(const AvatarEditorState &state);

    [[nodiscard]] avatar_editor::EditorTab tab() const { return m_tab; }
    [[nodiscard]] const QString &builtStyle() const { return m_style; }
    // Every chip, swatch and toggle shown now, in page order (tests read the page this way).
    [[nodiscard]] QList<AvatarOptionChip *> chips() const;
    [[nodiscard]] QList<AvatarColorSwatch *> swatches() const;
    [[nodiscard]] QList<AvatarAccessoryToggle *> toggles() const;
    [[nodiscard]] AvatarRadiusSlider *radiusSlider() const { return m_slider; }
    // How many times the page was built (a style change builds it again).
    [[nodiscard]] int builds() const { return m_builds; }

private:
    struct Built {
        avatar_editor::OptionItem item;
        QWidget *widget = nullptr;
        QList<AvatarOptionChip *> chips{};
        QList<AvatarColorSwatch *> swatches{};
        AvatarAccessoryToggle *toggle = nullptr;
    };

    void build(const AvatarEditorState &state);
    void refresh(const AvatarEditorState &state, bool animated);
    void tapToggle(const avatar_editor::OptionItem &item, bool on);

    avatar_editor::EditorTab m_tab;
    AvatarEditorIntents m_intents;
    AvatarEditorState m_state;
    QString m_style;
    bool m_built = false;
    int m_builds = 0;
    QList<Built> m_items;
    AvatarRadiusSlider *m_slider = nullptr; // inside the page's content
};

} // namespace kelvra
