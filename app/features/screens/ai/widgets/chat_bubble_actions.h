#pragma once
// Copying and reporting a finished reply.
//   copyBubbleContent  the reply's stored Markdown source (formula markup included) onto
//                      the clipboard as plain text, then "Resposta copiada." while the
//                      context still lives; a clipboard that takes nothing says so instead.
//   AiBubbleAction     a small grey icon (13 px) and label (10 px), the padded area tappable.
//   AiHoverActions     the wide layout's row under a reply: "Copiar" (then "Copiado" with a
//                      check until the pointer leaves) and, with a report action,
//                      "Denunciar". Transparent until the pointer is over the row, then
//                      fading in over 150 ms; it keeps its space while transparent.

#include "platform/ui/animation.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/pressable.h"

#include <QString>
#include <QWidget>
#include <functional>

namespace kelvra {

inline constexpr char kAiCopiedToast[] = "Resposta copiada.";
inline constexpr char kAiCopyFailedToast[] = "Não foi possível copiar a resposta.";

// True when the clipboard took the text.
bool copyBubbleContent(QWidget *context, const QString &text);

class AiHoverActions;

class AiBubbleAction : public ui::Pressable {
    Q_OBJECT
public:
    AiBubbleAction(ui::IconRef icon, QString label, std::function<void()> onTap, AiHoverActions *row);
    void setLook(ui::IconRef icon, const QString &label);
    [[nodiscard]] const QString &label() const { return m_label; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ui::IconRef m_icon;
    QString m_label;
    AiHoverActions *m_row;
};

class AiHoverActions : public QWidget {
    Q_OBJECT
public:
    static constexpr auto kFade = std::chrono::milliseconds(150);

    AiHoverActions(QString text, std::function<void()> onReport, QWidget *parent = nullptr);

    [[nodiscard]] bool isHovered() const { return m_hovered; }
    [[nodiscard]] bool isCopied() const { return m_copied; }
    // The row's opacity now (0 transparent, 1 shown).
    [[nodiscard]] double opacity() const { return m_fade.value(); }
    [[nodiscard]] AiBubbleAction *copyAction() const { return m_copy; }
    [[nodiscard]] AiBubbleAction *reportAction() const { return m_report; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void copy();
    void setCopied(bool copied);
    void repaintActions();

    QString m_text;
    std::function<void()> m_onReport;
    AiBubbleAction *m_copy;
    AiBubbleAction *m_report = nullptr;
    bool m_hovered = false;
    bool m_copied = false;
    ui::ValueAnimation m_fade{0};
};

} // namespace kelvra
