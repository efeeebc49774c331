#pragma once
// A titled group of settings: the title in capitals (11, bold, letter-spaced, grey) above
// a card (surface fill, 1 px outline, radius 12) that stacks the children with a 1 px
// divider between two shown children, indented 52 px so that it starts under the texts,
// and none after the last. An empty title still keeps its line.
//
//   NOTIFICAÇÕES
//   ┌──────────────────────────────┐
//   │ [◻] Tile                     │
//   │     ──────────────────────── │
//   │ [◻] Tile                     │
//   └──────────────────────────────┘

#include <QLine>
#include <QList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace kelvra {

class ConfigSectionBox;

class ConfigSection : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDividerIndent = 52;

    ConfigSection(const QString &title, const QList<QWidget *> &children, QWidget *parent = nullptr);

    [[nodiscard]] QString title() const;
    [[nodiscard]] QList<QWidget *> items() const { return m_children; }
    // The dividers as they are drawn now, in the card's coordinates.
    [[nodiscard]] QList<QLine> dividers() const;
    [[nodiscard]] QWidget *card() const;

private:
    QLabel *m_title;
    ConfigSectionBox *m_card;
    QList<QWidget *> m_children;
};

} // namespace kelvra
