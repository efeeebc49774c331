#pragma once
// What the chat shows while the conversation has no message and no reply is coming: a
// greeting by the local hour and the student's first name, what the tutor is for, and
// four ready questions. A tile sends its full prompt (never its label) through the same
// path as the composer.
//
//   [✦]                                          44 × 44 badge
//   Boa tarde, Bia.                              24 px narrow, 28 wide
//   Vamos transformar seu estudo em um próximo passo claro.
//   COMEÇAR POR
//   [tile 1] [tile 2]      wide (window ≥ 760): two columns, 12 apart both ways
//   [tile 3] [tile 4]      narrow: one column, 10 apart
//
// The column is at most 720 wide, centred, at least as tall as the visible area (so it
// sits in the middle), and scrolls when it does not fit.

#include "platform/ui/icon_glyph.h"
#include "platform/ui/pressable.h"
#include "platform/ui/text_block.h"

#include <QDateTime>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QBoxLayout;
class QScrollArea;

namespace kelvra {

struct ChatSuggestion {
    const char *label;  // shown on the tile
    const char *prompt; // sent
    ui::IconRef glyph;
};

[[nodiscard]] const std::array<ChatSuggestion, 4> &chatSuggestions();

// StudyDay's greeting of the hour at now (on the Brasília clock), then ", " and the first
// word of name when it has one, then a full stop.
[[nodiscard]] QString chatGreeting(const QDateTime &now, const std::optional<QString> &name);

class ChatSuggestionTile : public ui::Pressable {
    Q_OBJECT
public:
    ChatSuggestionTile(const ChatSuggestion &suggestion, std::function<void()> onTap, QWidget *parent = nullptr);
    [[nodiscard]] const ChatSuggestion &suggestion() const { return m_suggestion; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] qreal labelWidth(int width) const;
    ChatSuggestion m_suggestion;
    mutable ui::TextBlock m_label;
};

class ChatEmptyState : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideFrom = 760;
    static constexpr int kMaxColumn = 720;

    // profileName: the signed-in student's name as held in memory (none without a profile).
    ChatEmptyState(std::function<void(const QString &prompt)> onSuggestion, std::optional<QString> profileName,
                   QWidget *parent = nullptr);

    [[nodiscard]] const QString &title() const { return m_title; }
    [[nodiscard]] bool isWideLayout() const { return m_wide; }
    [[nodiscard]] QList<ChatSuggestionTile *> tiles() const { return m_tiles; }
    [[nodiscard]] QWidget *column() const { return m_column; }
    [[nodiscard]] QScrollArea *scrollArea() const { return m_scroll; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void applyWidth();
    void rebuildColumn();

    std::function<void(const QString &)> m_onSuggestion;
    QScrollArea *m_scroll;
    QWidget *m_page;
    QWidget *m_column;
    QBoxLayout *m_pageBox;
    QString m_title;
    QList<ChatSuggestionTile *> m_tiles;
    bool m_wide = false;
    bool m_built = false;
};

} // namespace kelvra
