#pragma once
// The head of a settings section: the section icon in a small purple-tinted box, and to
// its right the title over a one-line subtitle.
//
//   ╭────╮ Estilo dos Cards                 box 30 × 30, radius 8, icon 15
//   │ ✦  │ Como as questões são apresentadas  title 14 semi-bold, 2 gap, subtitle 11
//   ╰────╯

#include "core/widgets/questions/shared/questions_themed_view.h"

namespace kelvra {

class SettingsSectionLabel : public QuestionsThemedView {
    Q_OBJECT
public:
    SettingsSectionLabel(char32_t icon, QString title, QString subtitle, QWidget *parent = nullptr);
    [[nodiscard]] const QString &title() const { return m_title; }
    [[nodiscard]] const QString &subtitle() const { return m_subtitle; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char32_t m_icon;
    QString m_title;
    QString m_subtitle;
};

} // namespace kelvra
