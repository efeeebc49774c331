#pragma once
// A small pill of the header: an icon and a label in one colour, on a tint of it, bordered
// with it. The olympiad badge is the same pill with the name in bold and no icon.
//
//   ╭──────────────╮ radius pill, padding 10 × 5
//   │ ▥ Nível 2    │ icon 13, gap 5, label 12 (scaled)
//   ╰──────────────╯

#include "features/screens/questions/widgets/shared/questions_themed_view.h"

namespace kelvra {

class InfoChip : public QuestionsThemedView {
    Q_OBJECT
public:
    InfoChip(QString label, char32_t icon, QColor color, bool bold = false, QWidget *parent = nullptr);

    [[nodiscard]] const QString &label() const { return m_label; }
    [[nodiscard]] const QColor &color() const { return m_color; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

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
