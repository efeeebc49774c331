#pragma once
// A section's header row: its icon, then the title with a count badge (only for a count
// above 0) over an optional subtitle, then an optional trailing view, then a link, shown
// only when both its label and its action are given.

#include "platform/ui/icon_glyph.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

namespace kelvra {

class Responsive;
class SimLinkButton;
class SimLineText;

struct SimSectionHeaderSpec {
    QString title{};
    std::optional<QString> subtitle{};
    std::optional<int> count{};
    ui::IconRef icon{};
    QColor color{};
    std::optional<QString> actionLabel{};
    std::function<void()> onAction{};
    QWidget *trailing = nullptr; // taken over by the header
};

class SimSectionHeader : public QWidget {
    Q_OBJECT
public:
    SimSectionHeader(const Responsive &r, SimSectionHeaderSpec spec, QWidget *parent = nullptr);

    [[nodiscard]] SimLineText *titleText() const { return m_title; }
    [[nodiscard]] SimLineText *subtitleText() const { return m_subtitle; }
    [[nodiscard]] QWidget *countBadge() const { return m_count; }
    [[nodiscard]] SimLinkButton *link() const { return m_link; }

private:
    SimLineText *m_title = nullptr;
    SimLineText *m_subtitle = nullptr;
    QWidget *m_count = nullptr;
    SimLinkButton *m_link = nullptr;
};

} // namespace kelvra
