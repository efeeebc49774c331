#pragma once
// A small pill of the header: an icon and a label in one colour, on a tint of it, bordered
// with it. The olympiad badge is the same pill with the name in bold and no icon. On the
// light theme the icon and label take a darker shade of the colour, so that they keep a
// readable contrast on the pale tint.
//
//   ╭──────────────╮ radius pill, padding 10 × 5
//   │ ▥ Nível 2    │ icon 13, gap 5, label 12 (scaled)
//   ╰──────────────╯

#include "core/widgets/questions/shared/questions_themed_view.h"

namespace kelvra {

class InfoChip : public QuestionsThemedView {
    Q_OBJECT
public:
    InfoChip(QString label, char32_t icon, QColor color, bool bold = false, QWidget *parent = nullptr);

    [[nodiscard]] const QString &label() const { return m_label; }
    [[nodiscard]] const QColor &color() const { return m_color; }
    // What the icon and label are drawn in on the current theme.
    [[nodiscard]] QColor inkColor() const;
    // The pill's fill over the card: the colour's tint on the background.
    [[nodiscard]] static QColor tintOn(const QColor &color, const QColor &background);
    // The colour itself when it reads at a 4.5:1 contrast on background, else the
    // lightest darker shade of its hue that does.
    [[nodiscard]] static QColor readableOn(const QColor &color, const QColor &background);
    [[nodiscard]] static double contrast(const QColor &a, const QColor &b);
    [[nodiscard]] QSize sizeHint() const override;
    // Narrowed to its line the label ends in "…" after its first three characters at least.
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void themeChanged() override;

private:
    [[nodiscard]] QFont labelFont() const;

    QString m_label;
    char32_t m_icon;
    QColor m_color;
    bool m_bold;
};

} // namespace kelvra
