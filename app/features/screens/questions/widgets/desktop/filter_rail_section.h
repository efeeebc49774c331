#pragma once
// One group of a filter rail: its title in small capitals, then its chips in a wrapping
// flow 6 px apart, ended by "+N" when the group holds more values than it shows, and
// 18 px below. A group without chips takes no room. setChips() keeps the chips when only
// their states change, so a tap eases the tapped chip instead of replacing it.

#include "features/screens/questions/widgets/desktop/filter_rail_chip.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;

namespace kelvra {

class RailOverflowChip;

struct FilterRailChipSpec {
    QString label;
    bool selected = false;
    std::optional<QColor> accent = std::nullopt;
    std::function<void()> onTap = {};
};

class FilterRailSection : public QWidget {
    Q_OBJECT
public:
    FilterRailSection(QString title, QuestionsDisplayNotifier *display, QWidget *parent = nullptr);

    // more is run by the "+N" chip, shown when hiddenCount is above 0 and more is given.
    void setChips(const QList<FilterRailChipSpec> &chips, int hiddenCount = 0, std::function<void()> more = {});

    [[nodiscard]] QString title() const { return m_title; }
    [[nodiscard]] QList<FilterRailChip *> chips() const;
    [[nodiscard]] RailOverflowChip *overflowChip() const { return m_overflow; }

private:
    void applyTheme();
    void clearFlow();

    QString m_title;
    QPointer<QuestionsDisplayNotifier> m_display;
    QLabel *m_titleLabel;
    QWidget *m_flowBox;
    QList<QPointer<FilterRailChip>> m_chips;
    QPointer<RailOverflowChip> m_overflow;
    int m_hidden = 0;
};

} // namespace kelvra
