#pragma once
// The pieces of the report form: a reason tile (tinted red with a check mark when chosen,
// its hint under the label), a tag chip (red when chosen, muted while three others are
// chosen), a label with a smaller aside, and a note (a small icon and a short text).
//
//   ╭──────────────────────────────╮
//   │ ◉ Gabarito errado            │   chosen: red at 12 %, red border
//   │   A alternativa marcada …    │
//   ╰──────────────────────────────╯
//   (Enunciado) (Figura) (Gabarito)    chips in a wrapping row

#include "core/widgets/report/report_palette.h"
#include "platform/ui/pressable.h"
#include "platform/ui/text_block.h"

#include <QWidget>

namespace kelvra {

class ReportOptionTile : public ui::Pressable {
    Q_OBJECT
public:
    ReportOptionTile(QString label, QString hint, const ReportPalette &palette, QWidget *parent = nullptr);

    void setChosen(bool chosen);
    [[nodiscard]] bool chosen() const { return m_chosen; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ReportPalette m_palette;
    mutable ui::TextBlock m_label;
    mutable ui::TextBlock m_hint;
    bool m_chosen = false;
};

class ReportTagChip : public ui::Pressable {
    Q_OBJECT
public:
    ReportTagChip(QString label, const ReportPalette &palette, QWidget *parent = nullptr);

    void setState(bool chosen, bool muted);
    [[nodiscard]] bool chosen() const { return m_chosen; }
    [[nodiscard]] bool muted() const { return m_muted; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ReportPalette m_palette;
    mutable ui::TextBlock m_label;
    bool m_chosen = false;
    bool m_muted = false;
};

// "Conte mais  obrigatório": the label and its muted aside.
[[nodiscard]] QWidget *reportLabelWithAside(const QString &label, const QString &aside, const ReportPalette &palette);
// A small icon and a short text, in the muted colours unless a colour is given.
[[nodiscard]] QWidget *reportNote(char32_t icon, const QString &text, const QColor &color);

} // namespace kelvra
