#pragma once
// The small display pieces of the cycle library: its text style (libText) and plain-text
// label, a rounded box, the item's icon tile, author line and figure line, the tag and
// filter chips, the empty-list block and the item card. None calls a service or keeps
// data beyond its hover flag; every action is handed in.
//
//   ┌ LibraryItemCard ─────────────────────────────┐
//   │ [icon] Title (2 lines)                   ✓   │
//   │        Kelvra ✔ / @autor                     │
//   │ description (2 lines)                        │
//   │ ▤ 6 matérias · 48 conteúdos   ⇩ 1,3 mil ...  │
//   └──────────────────────────────────────────────┘

#include "core/utils/responsive.h"
#include "features/screens/study_cycle/models/library_item.h"
#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <functional>
#include <optional>

namespace kelvra {

[[nodiscard]] ui::TextStyle libText(const Responsive &r, qreal size, ui::FontWeight weight = ui::FontWeight::Regular,
                                    qreal lineHeight = 0, qreal letterSpacing = 0);
// A plain-text paragraph in libText (markup is never read from outside texts).
[[nodiscard]] ui::TextBlockView *libLabel(const Responsive &r, const QString &text, qreal size, QColor color,
                                          ui::FontWeight weight = ui::FontWeight::Regular, int maxLines = 0, qreal lineHeight = 0);
[[nodiscard]] QWidget *libIcon(const Responsive &r, char32_t glyph, qreal size, QColor color);
// A page of the browser (its width capped) at the top left of a holder for a scroll area,
// in a capped row (platform/ui/capped_row.h) so that its wrapped texts get their height.
[[nodiscard]] QWidget *libraryPageHolder(const Responsive &r, QWidget *page);

// A rounded fill with a hairline border behind its children; radius < 0 is a pill.
class LibraryBox : public QWidget {
public:
    LibraryBox(QColor fill, QColor border, qreal radius, QWidget *parent = nullptr);
    void setColors(QColor fill, QColor border, qreal borderWidth = 1);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill, m_border;
    qreal m_radius;
    qreal m_borderWidth = 1;
};

[[nodiscard]] QWidget *libraryItemIcon(const Responsive &r, const LibraryItem &item, qreal size);
[[nodiscard]] QWidget *libraryAuthorLine(const Responsive &r, const LibraryItem &item, qreal textSize);
[[nodiscard]] QWidget *libraryMeta(const Responsive &r, char32_t glyph, const QString &text, QColor color);

class LibraryTagChip : public ui::Pressable {
public:
    LibraryTagChip(const Responsive &r, const QString &tag, bool selected, std::function<void()> onTap = {});
    [[nodiscard]] const QString &tag() const { return m_tag; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_tag;
    bool m_selected;
};

class LibraryFilterChip : public ui::Pressable {
public:
    LibraryFilterChip(const Responsive &r, const QString &label, std::optional<char32_t> glyph, bool selected,
                      std::optional<int> count, std::function<void()> onTap);
    [[nodiscard]] bool selected() const { return m_selected; }
    [[nodiscard]] const QString &label() const { return m_label; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    bool m_selected;
    ui::ValueAnimation m_fade;
};

// "Nenhum ciclo com esses filtros" (with "Limpar filtros") or "A biblioteca está sendo montada".
[[nodiscard]] QWidget *libraryEmptyState(const Responsive &r, bool filtered, std::function<void()> onClear);

class LibraryItemCard : public ui::Pressable {
public:
    LibraryItemCard(const Responsive &r, const LibraryItem &item, bool grid, std::function<void()> onTap);
    [[nodiscard]] const LibraryItem &item() const { return m_item; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hoveredChanged() override;

private:
    LibraryItem m_item;
    ui::TextBlockView *m_title = nullptr;
    ui::TextBlockView *m_description = nullptr;
    QWidget *m_metas = nullptr;
    bool m_grid = false;
    ui::ValueAnimation m_hover;
};

// A text button: an optional icon and a label in one colour.
class LibraryTextButton : public ui::Pressable {
public:
    LibraryTextButton(const Responsive &r, std::optional<char32_t> glyph, const QString &label, QColor color, qreal size = 13);
    [[nodiscard]] const QString &label() const { return m_label; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
};

} // namespace kelvra
